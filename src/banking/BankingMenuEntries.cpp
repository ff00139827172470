// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/BankingMenuEntries.h"

#include "banking/engine/BankReports.h"
#include "banking/frm_Bank_Reconciliation.h"
#include "banking/frm_Bank_Transaction.h"
#include "banking/frm_SYS_Setup_Banks.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/MenuDispatch.h"
#include "reports/RunReport.h"

namespace BankingMenuEntries {

namespace {

MenuAction forecast(const QString& templateFile, BankReports::Bucket bucket)
{
    return MenuAction::report(templateFile, [bucket] { BankReports::BuildCashForecast(CompanyDb::db(), bucket); });
}

// The register's first items are written before its template runs, the rest as the template reads it.
// A failed start (the menu says it, once) runs no report.
void bankRegister()
{
    BankReports::RegisterBatches batches(CompanyDb::db());
    batches.start();
    const WorkTableBatches reading = batches.reading();
    Reports::RunReport(QStringLiteral("Bank_Register.htm"), false, &reading);
}

} // namespace

void Install()
{
    using A = MenuAction;
    using B = BankReports::Bucket;
    MenuDispatch::set({
        {QStringLiteral("mnuDataSYS_Setup_Banks"), A::showToFront<frm_SYS_Setup_Banks>()},
        {QStringLiteral("mnuAccountingBankTransactions"), A::showToFront<frm_Bank_Transaction>()},
        {QStringLiteral("mnuAccountingBankReconsiliation"), A::showToFront<frm_Bank_Reconciliation>()},
        {QStringLiteral("mnuBankRegister"), A::reportHandler(bankRegister)},
        {QStringLiteral("mnuDailyCashForecast"), forecast(QStringLiteral("Daily_Cash_Forecast.htm"), B::Day)},
        {QStringLiteral("mnuWeeklyCashForecast"), forecast(QStringLiteral("Weekly_Cash_Forecast.htm"), B::Week)},
        {QStringLiteral("mnuMonthlyCashForecast"), forecast(QStringLiteral("Monthly_Cash_Forecast.htm"), B::Month)},
        {QStringLiteral("mnuYearlyCashForecast"), forecast(QStringLiteral("Yearly_Cash_Forecast.htm"), B::Year)},
    });
}

} // namespace BankingMenuEntries
