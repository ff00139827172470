// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Database;

// The payroll's cash account, [PYRL CASH ACCT] of the first payroll settings row: the bank account the
// pay run offers to pay its checks from.
namespace PayrollCashAccount {

// The account as stored; empty when payroll has no settings row or the account is not set.
QString Read(Database& db);

// Makes `account` the payroll's cash account. Without a settings row nothing is written.
void Keep(Database& db, const QString& account);

} // namespace PayrollCashAccount
