// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <vector>

class Database;

// The chart of accounts read once when a payroll window opens, for the names shown beside its account
// boxes. Numbers compare exactly.
class AccountNames {
public:
    void load(Database& db);
    bool isEmpty() const { return accounts_.empty(); }

    struct Found {
        QString name = QStringLiteral(" "); // a single blank when the number is no account
        bool heading = false;               // the account is a "Report Title", not one to post to
    };
    Found find(const QString& number) const;
    // The name, or a single blank.
    QString name(const QString& number) const { return find(number).name; }

private:
    struct Account {
        QString number, name, type;
    };
    std::vector<Account> accounts_;
};
