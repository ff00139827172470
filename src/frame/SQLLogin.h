// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// "Select Server": the server, login, password and name of a new company database.
class SQLLogin : public QDialog {
    Q_OBJECT
public:
    explicit SQLLogin(QWidget* parent = nullptr);

    // "1" after OK, "0" after Cancel or any other way of closing.
    QString Result() const { return result_; }

    // Set by OK from the four boxes.
    QString Server;
    QString UserName;
    QString Pass;
    QString DBName;

    QLineEdit* Text1;      // server
    QLineEdit* Text2;      // login
    QLineEdit* Text3;      // password, masked
    QLineEdit* Text4;      // database name
    QPushButton* Command1; // OK
    QPushButton* Command2; // Cancel

private:
    void Command1_Click();
    void Command2_Click();

    QString result_ = QStringLiteral("0");
};
