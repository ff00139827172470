// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Database;

// The trial balances of the Reports menu (TrialBalanceRun.h runs them from the menu). Both work tables are work tables of the connection
// (TEMP). Heading rows ("Report Title") are left out; every other account is listed, also one without a type.
namespace TrialBalanceReports {

inline const QString kSummary = QStringLiteral("rptTrialBalanceSummary");
// One row per account of the detail, by account number: its number, balance type, name, [Beg Balance]
// and [Ending Balance], its balance (GL_Module::GetAccountBalance: the beginning amount plus the debits
// less the credits of its lines in the detail, when its period amounts agree with its lines).
inline const QString kDetailEnding = QStringLiteral("rptTrialBalanceEnding");

// Fills rptTrialBalanceDetail (made empty by GL_Module::PrepareTrialBalanceDetail or
// CreateTrialBalanceDetailTable) from the chart and the posted ledger lines: one row per account and line, or one row with empty ledger
// columns for an account without lines. [Beg Balance] is the account's beginning amount, so the lines listed are those of periods 1 to 13
// (a line dated before period 1 is in the beginning amount); [End Balance] the line's net amount in the direction of the account's balance
// type ("Debit": debit less credit; otherwise credit less debit); [GL TRANSD Number] stays empty. Makes rptTrialBalanceEnding afresh first.
// Throws DbError.
void FillTrialBalanceDetail(Database& db);
// rptTrialBalanceDetail made afresh and filled, all or nothing: what the report runs on.
void BuildTrialBalanceDetail(Database& db);

// Builds rptTrialBalanceSummary, one row per account: [Beg Balance] the beginning amount, the debit and
// credit columns the sums of the debits and of the credits posted to periods 1 to 13 (the rows of the
// detail), [End Balance] debits less credits in the direction of the balance type. Reads the totals the
// postings keep, not the ledger lines, so it answers at once however long the ledger is. Throws DbError.
void BuildTrialBalanceSummary(Database& db);

} // namespace TrialBalanceReports
