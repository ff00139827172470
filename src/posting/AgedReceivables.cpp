/*
 * Describes the customer side of the books (which sales documents and payments count, which
 * settings give the periods, how messages name things) and has AgedBalances::Build turn that
 * description into the work table for the given day.
 */
#include "posting/AgedReceivables.h"

#include "companydata/CompanySettings.h"

namespace Sales_Module {

namespace {

// Documents and payments are ordered by date, undated ones first on both backends.
const AgedBalances::Side& receivables()
{
    using C = CompanySettings::Col;
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid after the call. The period columns stand from first to third because their limits are
    // tested in that order: with 30, 60 and 90, an age of 45 days fails the first test and lands
    // in Period 2. An unapplied amount of zero or NULL fails the > 0 test and gives no row.
    static const AgedBalances::Side side{
        kAgedReceivablesWork,
        QStringLiteral("Customer ID"),
        QStringLiteral("SELECT [AR CUST Customer ID] FROM [AR Customer] ORDER BY [AR CUST Customer ID]"),
        QStringLiteral("SELECT [AR SALE Customer ID], [AR SALE Document #], [AR SALE Document Type], [AR SALE Ext Document #], "
                       "[AR SALE Description], [AR SALE Date], [AR SALE Due Date], [AR SALE Total] FROM [AR Sales] "
                       "WHERE [AR SALE Posted YN] = 1 AND [AR SALE Document Type] IN ('Invoice', 'Service Invoice', "
                       "'Beginning Balance', 'Sales Memo', 'Finance Charge') "
                       "ORDER BY CASE WHEN [AR SALE Date] IS NULL THEN 0 ELSE 1 END, [AR SALE Date], [AR SALE Document #]"),
        QStringLiteral("SELECT [AR CROSS Payed ID], [AR PAY Transaction Date], [AR PAY Type], [AR PAY Check No], "
                       "[AR CROSS Applied Amount], [AR CROSS Discount Taken], [AR CROSS Write Off Amount] FROM [qryCustomerPayments] "
                       "WHERE [AR PAY Posted YN] = 1 AND COALESCE([AR PAY NSF], 0) = 0 ORDER BY [AR CROSS ID]"),
        QStringLiteral("SELECT [AR PAY Customer No], [AR PAY Transaction Date], [AR PAY Type], [AR PAY Check No], "
                       "[AR PAY UnApplied Amount] FROM [qryCustomerPayments2] WHERE [AR PAY UnApplied Amount] > 0 "
                       "AND [AR PAY Posted YN] = 1 AND COALESCE([AR PAY NSF], 0) = 0 "
                       "ORDER BY CASE WHEN [AR PAY Transaction Date] IS NULL THEN 0 ELSE 1 END, [AR PAY Transaction Date], [AR PAY ID]"),
        {C::SalesPeriod1, C::SalesPeriod2, C::SalesPeriod3},
        C::SalesAgeInvoicesBy,
        QStringLiteral("customer"),
        QStringLiteral("Sales Setup"),
        QStringLiteral("BuildAgedReceivables"),
    };
    return side;
}

} // namespace

AgedBalances::Outcome BuildAgedReceivables(Database& db, const QDate& today)
{
    // Ages count back from today: with limits 30, 60 and 90 on 2024-03-31, the date 2024-03-01 is
    // still in Period 1 and 2024-02-29 is in Period 2.
    return AgedBalances::Build(db, receivables(), today);
}

} // namespace Sales_Module
