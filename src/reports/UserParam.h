// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
struct UserParamRequest;

// The prompt for one parameter marker of a report template: a label, an entry box and OK. OK accepts
// the entry only when it is a valid value of the parameter's Format; closing the window instead
// cancels the report.
class UserParam : public QDialog {
    Q_OBJECT
public:
    explicit UserParam(QWidget* parent = nullptr);

    // The marker's Format (any letter case) that the entry is checked against.
    void setFormat(const QString& format) { format_ = format; }
    // The accepted text, exactly as typed.
    QString value() const { return value_; }

    // The message that refuses a text under a Format, or nothing when the text is accepted.
    static std::optional<QString> refusal(const QString& format, const QString& text);
    // The word the refusal names for a Format: "short date", "long date", "integer", "real", "currency".
    static QString formatWord(const QString& format);

    // Shows a prompt for a marker modally; nothing when it was closed without OK.
    static std::optional<QString> ask(const UserParamRequest& request, QWidget* parent = nullptr);

    QLabel* CaptionLabel;
    QLineEdit* Text1;
    QPushButton* Command1;

private:
    void Command1_Click();

    QString format_;
    QString value_;
};
