// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>
#include <functional>
#include <optional>

class QListWidget;

// A small modal list of payroll words with Ok and Cancel: the pay periods and the filing statuses of the
// withholding table. Ok hands back the selected word (empty text when none is selected).
class PayrollWordList : public QDialog {
    Q_OBJECT
public:
    PayrollWordList(const QString& formName, const QString& caption, const QString& listName, const QStringList& words,
                    QWidget* parent = nullptr);

    // Shows the list modally; the word chosen with Ok, or none after Cancel.
    std::optional<QString> choose();
    QListWidget* list() const { return list_; }
    void cmdOk_Click();
    void cmdCancel_Click();
    const std::optional<QString>& chosen() const { return chosen_; }

    // Runs instead of the modal loop while set (tests drive the list through it).
    static void setDriver(std::function<void(PayrollWordList&)> driver);

private:
    QListWidget* list_ = nullptr;
    std::optional<QString> chosen_;
};

// The pay period list; its caller names which grid asks ("Pyrl_Withholding" or "Allowances").
class frm_Payroll_Period : public PayrollWordList {
    Q_OBJECT
public:
    explicit frm_Payroll_Period(QWidget* parent = nullptr);
    void OpenPeriod(const QString& name) { caller_ = name; }
    QString caller() const { return caller_; }

private:
    QString caller_;
};

class frm_Filing_Status : public PayrollWordList {
    Q_OBJECT
public:
    explicit frm_Filing_Status(QWidget* parent = nullptr);
};
