#pragma once
#include "ledger/ReportBuildRun.h"
#include "ledger/StatementLines.h"

#include <QString>
#include <functional>

class Database;

// The balance sheets and income statements of the Reports menu: each fills its work table, writes its
// fixed layout into rptBalanceSheet and runs its template. A failure while building shows the error
// (and logs it) instead of a partial statement, and runs no report.
namespace FinancialStatements {

using ReportRunner = ReportBuildRun::ReportRunner;

QString balanceSheetTemplate(StatementVariant variant);
QString incomeStatementTemplate(StatementVariant variant);

// Build the statement into rptBalanceSheet. Throw on failure (DbError, std::invalid_argument).
void BuildBalanceSheet(Database& db, StatementVariant variant);
void BuildIncomeStatement(Database& db, StatementVariant variant);

// The menu handlers: build, then run the template. False (after the error message) when the build failed.
bool RunBalanceSheet(Database& db, StatementVariant variant, const ReportRunner& runReport);
bool RunIncomeStatement(Database& db, StatementVariant variant, const ReportRunner& runReport);

} // namespace FinancialStatements
