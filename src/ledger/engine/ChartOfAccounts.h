// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QString>
#include <QStringList>

class Database;

// The rules of keeping the chart of accounts by hand: the values its lists offer, the query the chart
// window lists, and when an account may be deleted. Database failures throw DbError.
namespace ChartOfAccounts {

inline const QString kTable = QStringLiteral("GL Chart Of Accounts");
inline const QString kAccountNo = QStringLiteral("GL COA Account No");
inline const QString kAccountName = QStringLiteral("GL COA Account Name");
inline const QString kAssetType = QStringLiteral("GL COA Asset Type");
inline const QString kBalance = QStringLiteral("GL COA Account Balance");
inline const QString kBalanceType = QStringLiteral("GL COA Balance Type");

// The account types the rest of the system gives a meaning to, headings ("Report Title") included.
const QStringList& AccountTypes();
// The sides an account normally carries its balance on: "Debit", "Credit", "N/A".
const QStringList& BalanceTypes();

// The five columns of the chart window, in grid order.
const QStringList& ChartColumns();
// The chart window's list: every account by number, or by the column of a grid heading (0 to 4).
QString ChartQuery(int sortColumn = -1);

// The running balance an account ought to carry: its beginning amount plus its 13 period amounts.
Money ComputedBalance(Database& db, const QString& accountNo);

// Why the account may not be deleted, as a message for the user; empty when it may. An account goes only
// while every amount it carries is zero and no ledger line, staged line, bank account or setting names it.
QString DeleteRefusal(Database& db, const QString& accountNo);

// Why the number of an existing account may not be changed: the same rule as deleting it, since the
// amounts, lines, banks and settings that name it would lose their account. Empty when it may.
QString RenumberRefusal(Database& db, const QString& accountNo);

// Deletes the account after the test above; the refusal when it was refused, empty when it went.
QString DeleteAccount(Database& db, const QString& accountNo);

} // namespace ChartOfAccounts
