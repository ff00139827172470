// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/SessionValues.h" // gNewDocNumber
#include "platform/db/Money.h"

#include <QDate>
#include <QString>

class Database;

// Account balances and the trial balance work tables (the reversal the window shows is GL_ModuleShown.h).
// Database failures throw DbError.
namespace GL_Module {

// Names of the trial balance work tables. Both are work tables of the connection (TEMP): two
// workstations running a trial balance at once each see their own.
inline const QString kTrialBalanceLines = QStringLiteral("111");
inline const QString kTrialBalanceDetail = QStringLiteral("rptTrialBalanceDetail");

// The account's current-year balance: its beginning amount plus its 13 period amounts (an empty amount
// counts as 0). 0 for an account number that is not in the chart.
Money GetAccountBalance(const QString& accountNo);
Money GetAccountBalance(Database& db, const QString& accountNo);
// The same balance as an SQL expression over the chart row named `alias`, for a statement over many accounts;
// a balance beyond the money range fails the statement.
QString AccountBalanceSql(const QString& alias);

// Rebuilds [111], one row per line of a posted entry with its header's columns, and creates
// rptTrialBalanceDetail afresh and empty. All or nothing.
void PrepareTrialBalanceDetail();
void PrepareTrialBalanceDetail(Database& db);
// The same with only the lines dated from `from` to `to` (an invalid date leaves that side open), for a
// report over a period range.
void PrepareTrialBalanceDetail(Database& db, const QDate& from, const QDate& to);
// Creates rptTrialBalanceDetail afresh and empty (the second half of PrepareTrialBalanceDetail), for a
// report that fills it straight from the ledger.
void CreateTrialBalanceDetailTable(Database& db);

} // namespace GL_Module
