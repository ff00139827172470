// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/FinancialStatementsRun.h"

#include "ledger/engine/FinancialStatements.h"

namespace FinancialStatements {

bool RunBalanceSheet(Database& db, StatementVariant variant, const ReportRunner& runReport)
{
    // The build is passed as a lambda, so its exceptions arise inside ReportBuildRun::run, which
    // can then skip the report.
    return ReportBuildRun::run(
        "BuildWorkBalanceSheet", [&] { BuildBalanceSheet(db, variant); }, balanceSheetTemplate(variant), runReport);
}

bool RunIncomeStatement(Database& db, StatementVariant variant, const ReportRunner& runReport)
{
    // The same variant must choose both the build and the template, or the template would meet
    // another layout.
    return ReportBuildRun::run(
        "BuildWorkIncomeStatement", [&] { BuildIncomeStatement(db, variant); }, incomeStatementTemplate(variant), runReport);
}

} // namespace FinancialStatements
