/*
 * Describes the vendor side of the books as one fixed set of statements, setting columns and
 * message words, and passes it with the caller's connection and day to AgedBalances::Build, which
 * does the reading, aging and writing.
 */
#include "posting/AgedPayables.h"

#include "companydata/CompanySettings.h"

namespace Purchasing_Module {

namespace {

// Documents and payments are ordered by date, undated ones first on both backends.
const AgedBalances::Side& payables()
{
    using C = CompanySettings::Col;
    // Filled by position, in the order Side declares its members: nearly all are QStrings, so two
    // swapped entries would still compile. In the payment statements a NULL void flag counts as
    // not void (COALESCE turns it into 0), while a NULL posted flag fails the = 1 test and leaves
    // the row out.
    static const AgedBalances::Side side{
        kAgedPayablesWork,
        QStringLiteral("Vendor ID"),
        QStringLiteral("SELECT [AP VEN ID] FROM [AP Vendor] ORDER BY [AP VEN ID]"),
        QStringLiteral("SELECT [AP PO Vendor ID], [AP PO Document No], [AP PO Document Type], [AP PO Ext Document No], "
                       "[AP PO Description], [AP PO Date], [AP PO Due Date], [AP PO Total Amount] FROM [AP Purchase] "
                       "WHERE [AP PO Posted YN] = 1 AND [AP PO Document Type] IN ('Receiving', 'Beginning Balance', 'Voucher') "
                       "ORDER BY CASE WHEN [AP PO Date] IS NULL THEN 0 ELSE 1 END, [AP PO Date], [AP PO Document No]"),
        QStringLiteral("SELECT [AP CROSS Payed ID], [AP PAY Transaction Date], [AP PAY Type], [AP PAY Check No], "
                       "[AP CROSS Applied Amount], [AP CROSS Discount Taken], [AP CROSS Write Off Amount] FROM [qryVendorPayments] "
                       "WHERE [AP PAY Posted YN] = 1 AND COALESCE([AP PAY Void], 0) = 0 ORDER BY [AP CROSS ID]"),
        QStringLiteral("SELECT [AP PAY Vendor No], [AP PAY Transaction Date], [AP PAY Type], [AP PAY Check No], "
                       "[AP PAY UnApplied Amount] FROM [qryVendorPayments2] WHERE [AP PAY UnApplied Amount] > 0 "
                       "AND [AP PAY Posted YN] = 1 AND COALESCE([AP PAY Void], 0) = 0 "
                       "ORDER BY CASE WHEN [AP PAY Transaction Date] IS NULL THEN 0 ELSE 1 END, [AP PAY Transaction Date], [AP PAY ID]"),
        {C::PurchasePeriod1, C::PurchasePeriod2, C::PurchasePeriod3},
        C::PurchaseAgeInvoicesBy,
        QStringLiteral("vendor"),
        QStringLiteral("Purchase Setup"),
        QStringLiteral("BuildAgedPayables"),
    };
    return side;
}

} // namespace

AgedBalances::Outcome BuildAgedPayables(Database& db, const QDate& today)
{
    // A refusal or a database error comes back as an Outcome with ok false and its notices, and
    // the table keeps its earlier rows, so test the result before reading the table.
    return AgedBalances::Build(db, payables(), today);
}

} // namespace Purchasing_Module
