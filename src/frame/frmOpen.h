// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Server.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

// "Connect to server": logs in to a server and lists its company databases; Open picks one.
class frmOpen : public QDialog {
    Q_OBJECT
public:
    explicit frmOpen(QWidget* parent = nullptr);
    ~frmOpen() override;

    // "1" after Open, "0" after Cancel or any other way of closing.
    QString Result() const { return result_; }
    // The server the login was checked on, and the database chosen; valid when Result() is "1".
    const Server* ConnectedServer() const { return server_ ? &*server_ : nullptr; }
    QString SelectedDatabase() const { return database_; }

    QLineEdit* Text1;         // server
    QLineEdit* Text2;         // login
    QLineEdit* Text3;         // password, masked
    QPushButton* Command1;    // Connect
    QListWidget* cbCommands;  // the server's databases
    QPushButton* Command2[2]; // Open, Cancel

private:
    void Command1_Click();
    void Command2_Click(int index);
    void cbCommands_DblClick();
    void ListDatabases(bool connected);

    std::optional<Server> server_;
    bool connected_ = false;
    QString result_ = QStringLiteral("0");
    QString database_;
};
