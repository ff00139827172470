// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/BankingMenuEntries.h"

#include "banking/engine/BankReports.h"
#include "banking/frm_Bank_Reconciliation.h"
#include "banking/frm_Bank_Transaction.h"
#include "banking/frm_SYS_Setup_Banks.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/MenuDispatch.h"

namespace BankingMenuEntries {

namespace {

MenuAction forecast(const QString& templateFile, BankReports::Bucket bucket)
{
    return MenuAction::report(templateFile, [bucket] { BankReports::BuildCashForecast(CompanyDb::db(), bucket); });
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
        {QStringLiteral("mnuBankRegister"),
         A::report(QStringLiteral("Bank_Register.htm"), [] { BankReports::BuildBankRegister(CompanyDb::db()); })},
        {QStringLiteral("mnuDailyCashForecast"), forecast(QStringLiteral("Daily_Cash_Forecast.htm"), B::Day)},
        {QStringLiteral("mnuWeeklyCashForecast"), forecast(QStringLiteral("Weekly_Cash_Forecast.htm"), B::Week)},
        {QStringLiteral("mnuMonthlyCashForecast"), forecast(QStringLiteral("Monthly_Cash_Forecast.htm"), B::Month)},
        {QStringLiteral("mnuYearlyCashForecast"), forecast(QStringLiteral("Yearly_Cash_Forecast.htm"), B::Year)},
    });
}

} // namespace BankingMenuEntries
