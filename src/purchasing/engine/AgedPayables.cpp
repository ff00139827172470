// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/AgedPayables.h"

#include "companydata/CompanySettings.h"

namespace Purchasing_Module {

namespace {

// The side's rows under the names AgedBalances reads; it puts them in order. Flags are tested without
// COALESCE, so that a server's planner can estimate how many rows match.
const AgedBalances::Side& payables()
{
    using C = CompanySettings::Col;
    // Built on the first call and shared afterwards. The values are positional, so their order
    // must follow the members of AgedBalances::Side, and the aliases (party, docKey, paidKey and
    // the rest) are the names it reads by. paidKey holds the key of the paid document, the same
    // key docKey carries. A NULL void flag counts as not void, while a NULL posted flag drops the
    // row, since NULL = 1 is not true.
    static const AgedBalances::Side side{
        kAgedPayablesWork,
        QStringLiteral("Vendor ID"),
        QStringLiteral("SELECT [AP VEN ID] AS [party] FROM [AP Vendor]"),
        QStringLiteral("SELECT [AP PO Vendor ID] AS [party], [AP PO Document No] AS [docKey], [AP PO Document Type] AS [docType], "
                       "[AP PO Ext Document No] AS [docExt], [AP PO Description] AS [docDescription], [AP PO Date] AS [docDate], "
                       "[AP PO Due Date] AS [docDue], [AP PO Total Amount] AS [docTotal] FROM [AP Purchase] "
                       "WHERE [AP PO Posted YN] = 1 AND [AP PO Document Type] IN ('Receiving', 'Beginning Balance', 'Voucher')"),
        QStringLiteral("SELECT [AP CROSS Payed ID] AS [paidKey], [AP CROSS ID] AS [crossKey], [AP PAY Transaction Date] AS [payDate], "
                       "[AP PAY Type] AS [payType], [AP PAY Check No] AS [checkNo], [AP CROSS Applied Amount] AS [applied], "
                       "[AP CROSS Discount Taken] AS [discount], [AP CROSS Write Off Amount] AS [writeOff] FROM [qryVendorPayments] "
                       "WHERE [AP PAY Posted YN] = 1 AND ([AP PAY Void] IS NULL OR [AP PAY Void] = 0)"),
        QStringLiteral("SELECT [AP PAY Vendor No] AS [party], [AP PAY ID] AS [payKey], [AP PAY Transaction Date] AS [payDate], "
                       "[AP PAY Type] AS [payType], [AP PAY Check No] AS [checkNo], [AP PAY UnApplied Amount] AS [amount] "
                       "FROM [qryVendorPayments2] WHERE [AP PAY UnApplied Amount] > 0 "
                       "AND [AP PAY Posted YN] = 1 AND ([AP PAY Void] IS NULL OR [AP PAY Void] = 0)"),
        {C::PurchasePeriod1, C::PurchasePeriod2, C::PurchasePeriod3},
        C::PurchaseAgeInvoicesBy,
        QStringLiteral("vendor"),
        QStringLiteral("Purchase Setup"),
        QStringLiteral("BuildAgedPayables"),
    };
    return side;
}

} // namespace

// Hands the payables side to the shared builder; `today` is a parameter, so a caller can age the
// documents as of another day.
AgedBalances::Outcome BuildAgedPayables(Database& db, const QDate& today)
{
    return AgedBalances::Build(db, payables(), today);
}

// Uses the same side as BuildAgedPayables, so a change to a query in payables() reaches both ways
// of writing the rows.
AgedBalances::Batches AgedPayablesBatches(Database& db, const QDate& today)
{
    return AgedBalances::Batches(db, payables(), today);
}

} // namespace Purchasing_Module
