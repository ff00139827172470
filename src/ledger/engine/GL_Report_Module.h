// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QString>
#include <QVariant>
#include <array>
#include <vector>

class Database;

// The statement work tables: every account of the chart with its balances in the sign a statement shows
// them, rolled up to a reporting level. Both tables are work tables of the connection (TEMP), so two
// workstations building a statement at once never mix their rows. A missing amount counts as 0; any
// other failure throws (DbError, or std::invalid_argument for a period outside 0 to 13) and leaves the
// table as it was before the build.
namespace GL_Report_Module {

inline const QString kWorkBalanceSheet = QStringLiteral("Work - Balance Sheet");
inline const QString kWorkIncomeStatement = QStringLiteral("Work - Income Statement");
inline const QString kCurrentEarningsAccount = QStringLiteral("399999");

// One row in the roll-up: its account number, its reporting level (null when the chart has none) and its
// balances, which the roll-up replaces.
struct RollUpRow {
    QString accountNo;
    QVariant reportingLevel;
    std::vector<Money> balances;
};

// Puts the rows in account-number order and rolls each hidden row (level above `reportingLevel`) into the
// nearest row above it that is not hidden; hidden rows that come before every shown row go into the
// first shown row after them, so no amount is lost. Hidden rows end with 0. A row without a level is not
// hidden here.
void rollUp(std::vector<RollUpRow>& rows, int reportingLevel);

// Fills [Work - Balance Sheet]: one row per account, balances from the beginning amount through
// `throughPeriod`, plus the Current Earnings row (account 399999), the ratios to total assets and the
// nine group totals.
void BuildWorkBalanceSheet(Database& db, int reportingLevel, int throughPeriod);

// Fills [Work - Income Statement]: one row per account, movements of periods `fromPeriod` to `toPeriod`
// and year-to-date balances, the ratios to sales and the eighteen group totals.
void BuildWorkIncomeStatement(Database& db, int reportingLevel, int fromPeriod, int toPeriod);

} // namespace GL_Report_Module
