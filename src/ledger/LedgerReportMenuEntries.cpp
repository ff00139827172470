// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/LedgerReportMenuEntries.h"

#include "ledger/FinancialStatementsRun.h"
#include "ledger/TrialBalanceRun.h"
#include "ledger/engine/TrialBalanceReports.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/MenuDispatch.h"
#include "reports/RunReport.h"

namespace LedgerReportMenuEntries {

namespace {

// Menu reports never wait for their viewer. The engine reads on the company connection, so it sees the
// work tables the builders leave there.
void launch(const QString& templateFile)
{
    Reports::RunReport(templateFile, false);
}

MenuAction balanceSheet(StatementVariant v)
{
    return MenuAction::reportHandler([v] { FinancialStatements::RunBalanceSheet(CompanyDb::db(), v, launch); });
}

MenuAction incomeStatement(StatementVariant v)
{
    return MenuAction::reportHandler([v] { FinancialStatements::RunIncomeStatement(CompanyDb::db(), v, launch); });
}

} // namespace

void Install()
{
    // The chart of accounts and the two general journals are plain templates: enabled by their files.
    MenuDispatch::set({
        {QStringLiteral("mnuBalanceSheet"), balanceSheet(StatementVariant::Plain)},
        {QStringLiteral("mnuBalanceSheetwBudget"), balanceSheet(StatementVariant::Budget)},
        {QStringLiteral("mnuBalanceSheetwPreviousYear"), balanceSheet(StatementVariant::PreviousYear)},
        {QStringLiteral("mnuIncomeStatement"), incomeStatement(StatementVariant::Plain)},
        {QStringLiteral("mnuIncomeStatementwBudget"), incomeStatement(StatementVariant::Budget)},
        {QStringLiteral("mnuIncomeStatementwPreviousYear"), incomeStatement(StatementVariant::PreviousYear)},
        {QStringLiteral("mnuTrialBalanceDetail"), MenuAction::reportHandler([] {
             TrialBalanceReports::RunTrialBalanceDetail(CompanyDb::db(), [](const QString& templateFile, const WorkTableBatches& batches) {
                 Reports::RunReport(templateFile, false, &batches);
             });
         })},
        {QStringLiteral("mnuTrialBalanceSummary"),
         MenuAction::reportHandler([] { TrialBalanceReports::RunTrialBalanceSummary(CompanyDb::db(), launch); })},
    });
}

} // namespace LedgerReportMenuEntries
