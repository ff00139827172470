// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "ledger/engine/StatementLines.h"

#include <QString>

class Database;

// The balance sheets and income statements of the Reports menu: each fills its work table and writes
// its fixed layout into rptBalanceSheet, for its template (ledger/FinancialStatementsRun runs them).
namespace FinancialStatements {

QString balanceSheetTemplate(StatementVariant variant);
QString incomeStatementTemplate(StatementVariant variant);

// Build the statement into rptBalanceSheet. Throw on failure (DbError, std::invalid_argument).
void BuildBalanceSheet(Database& db, StatementVariant variant);
void BuildIncomeStatement(Database& db, StatementVariant variant);

} // namespace FinancialStatements
