// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payments/engine/PayManyRun.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
class PayManyDocumentModel;
class PayManyVendorModel;

// Pay Many Vendors: a check run over every vendor that is owed on posted documents. The window lists
// the vendors with what each would be paid (the connection's selection tables) and the current
// vendor's documents, takes the paying bank, the check date, a due date up to which documents are
// listed, which vendors to pay and how much, and Post runs the checks.
class frm_AP_Pay_Many_Vendors : public QWidget {
    Q_OBJECT
public:
    explicit frm_AP_Pay_Many_Vendors(QWidget* parent = nullptr);
    ~frm_AP_Pay_Many_Vendors() override;

    QSize sizeHint() const override;

    void Form_Load();
    void cmdbankAccount_Click();
    void ValidateCashAccount();
    void LoadFirstCashAcct();
    // 0: "All"; 1: the check date's calendar; 2: the due date's calendar.
    void cmdDate_Click(int index);
    void cmdPost_Click();
    void cmdClose1_Click();
    void BuildPayManyTables();
    void CalcManyTotals();
    void CalcVendorTotals();

    // The vendor whose documents are shown (empty: none).
    QString currentVendor() const;
    void showVendor(int row);

    // How the checks are shown and a used check number asked about again (tests install their own;
    // empty: the report viewer and an input box).
    static void setReportRunner(std::function<void(const QString& templateFile)> runner);
    static void setNumberAsker(std::function<std::optional<QString>(const QString& used)> asker);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    // What each txtFields(i) box holds; the index is the box's control name, so it never changes.
    enum Box : int {
        Applied = 0, // the current vendor's applied amount
        BankAccount = 1,
        Unapplied = 2, // the current vendor's unapplied amount
        CheckDate = 4,
        BegBalance = 5,
        CheckTotal = 6,
        EndBalance = 7,
        FirstCheckNo = 8, // the computer check number the run starts at
        DueBy = 14,
    };
    QLineEdit* box(Box which) const { return txtFields_.at(which); }
    void rebuild();
    // After the check date changed: the discounts follow it, the vendors chosen and payments typed stay.
    void rebuildKeepingChoices();
    // A date box left: its date, empty when allowed; a text that is no date is refused and the box shows
    // the date listed again.
    std::optional<QDate> dateLeft(QLineEdit* box, const QDate& listed, bool emptyMeansNone);
    void dueDateLeft();
    void checkDateLeft();
    void showBankBalance(const QString& account);
    PayManyRun::Inputs inputs() const;
    void guarded(const std::function<void()>& handler);
    // Asks about each check run cut off (its checks neither posted nor voided) and carries out the
    // answer; whether any was posted or voided. `leftForLater`, when given, is told whether any was left
    // for later (Cancel).
    bool resumeCutOffRuns(bool* leftForLater = nullptr);
    // After a run that wrote checks: the bank's next number and the list as stored now.
    void rebuildAfterRun(const QString& nextCheckNo);
    // PayManyRun::Hooks::keepHeld: the run's hold renewed from this window's event loop while its
    // question waits; no renewal stops it.
    void keepRunHeld(std::function<void()> renew);

    std::map<int, QLineEdit*> txtFields_;
    std::map<int, QPushButton*> cmdDate_;
    QRadioButton* optSortOrder_ = nullptr;
    QRadioButton* optZip_ = nullptr;
    QPushButton* cmdPost_ = nullptr;
    QPushButton* cmdClose1_ = nullptr;
    QPushButton* cmdbankAccount_ = nullptr;
    QTableView* grdDataGrid_ = nullptr;
    QTableView* DataGridDetaila_ = nullptr;
    QLabel* lblDocuments_ = nullptr;
    QLabel* lblOverdrawn_ = nullptr;
    PayManyVendorModel* vendors_ = nullptr;
    PayManyDocumentModel* documents_ = nullptr;
    QTimer* runHoldRenewal_ = nullptr;
    std::function<void()> renewRunHold_;
    // Set while the lists are rebuilt and during a check run.
    bool busy_ = false;
    // The due date and check date the list was last built for.
    QDate listedDueBy_;
    QDate listedCheckDate_;
};
