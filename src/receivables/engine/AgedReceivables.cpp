// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "receivables/engine/AgedReceivables.h"

#include "companydata/CompanySettings.h"

namespace Sales_Module {

namespace {

// The side's rows under the names AgedBalances reads; it puts them in order. Flags are tested without
// COALESCE, so that a server's planner can estimate how many rows match.
const AgedBalances::Side& receivables()
{
    using C = CompanySettings::Col;
    // Built on the first call and then shared. The values are matched to the fields of Side by
    // position, so their order matters, and the aliases in the queries are the names read later.
    // paidKey carries the document number that docKey gives, which ties a payment to its document.
    // A missing NSF flag counts as not set, and only receipts with an unapplied amount above zero
    // are taken.
    static const AgedBalances::Side side{
        kAgedReceivablesWork,
        QStringLiteral("Customer ID"),
        QStringLiteral("SELECT [AR CUST Customer ID] AS [party] FROM [AR Customer]"),
        QStringLiteral("SELECT [AR SALE Customer ID] AS [party], [AR SALE Document #] AS [docKey], [AR SALE Document Type] AS [docType], "
                       "[AR SALE Ext Document #] AS [docExt], [AR SALE Description] AS [docDescription], [AR SALE Date] AS [docDate], "
                       "[AR SALE Due Date] AS [docDue], [AR SALE Total] AS [docTotal] FROM [AR Sales] "
                       "WHERE [AR SALE Posted YN] = 1 AND [AR SALE Document Type] IN ('Invoice', 'Service Invoice', "
                       "'Beginning Balance', 'Sales Memo', 'Finance Charge')"),
        QStringLiteral("SELECT [AR CROSS Payed ID] AS [paidKey], [AR CROSS ID] AS [crossKey], [AR PAY Transaction Date] AS [payDate], "
                       "[AR PAY Type] AS [payType], [AR PAY Check No] AS [checkNo], [AR CROSS Applied Amount] AS [applied], "
                       "[AR CROSS Discount Taken] AS [discount], [AR CROSS Write Off Amount] AS [writeOff] FROM [qryCustomerPayments] "
                       "WHERE [AR PAY Posted YN] = 1 AND ([AR PAY NSF] IS NULL OR [AR PAY NSF] = 0)"),
        QStringLiteral("SELECT [AR PAY Customer No] AS [party], [AR PAY ID] AS [payKey], [AR PAY Transaction Date] AS [payDate], "
                       "[AR PAY Type] AS [payType], [AR PAY Check No] AS [checkNo], [AR PAY UnApplied Amount] AS [amount] "
                       "FROM [qryCustomerPayments2] WHERE [AR PAY UnApplied Amount] > 0 "
                       "AND [AR PAY Posted YN] = 1 AND ([AR PAY NSF] IS NULL OR [AR PAY NSF] = 0)"),
        {C::SalesPeriod1, C::SalesPeriod2, C::SalesPeriod3},
        C::SalesAgeInvoicesBy,
        QStringLiteral("customer"),
        QStringLiteral("Sales Setup"),
        QStringLiteral("BuildAgedReceivables"),
    };
    // The reference stays valid after the return because the object is static.
    return side;
}

} // namespace

// Runs the whole build in one call and hands back its outcome, for callers that need all rows
// before they read.
AgedBalances::Outcome BuildAgedReceivables(Database& db, const QDate& today)
{
    return AgedBalances::Build(db, receivables(), today);
}

// Uses the same description of the side as BuildAgedReceivables, so a change to the queries
// reaches both. The caller drives the work: the menu calls start, shows its notices, and asks for
// reading only if the outcome is good.
AgedBalances::Batches AgedReceivablesBatches(Database& db, const QDate& today)
{
    return AgedBalances::Batches(db, receivables(), today);
}

} // namespace Sales_Module
