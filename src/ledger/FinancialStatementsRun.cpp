#include "ledger/FinancialStatementsRun.h"

#include "ledger/engine/FinancialStatements.h"

namespace FinancialStatements {

bool RunBalanceSheet(Database& db, StatementVariant variant, const ReportRunner& runReport)
{
    return ReportBuildRun::run(
        "BuildWorkBalanceSheet", [&] { BuildBalanceSheet(db, variant); }, balanceSheetTemplate(variant), runReport);
}

bool RunIncomeStatement(Database& db, StatementVariant variant, const ReportRunner& runReport)
{
    return ReportBuildRun::run(
        "BuildWorkIncomeStatement", [&] { BuildIncomeStatement(db, variant); }, incomeStatementTemplate(variant), runReport);
}

} // namespace FinancialStatements
