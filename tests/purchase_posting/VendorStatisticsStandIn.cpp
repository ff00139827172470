// The vendor figures rule for these tests until its implementation reaches this branch.
#include "posting/VendorStatistics.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
namespace VendorStatistics {
// Adds one posting's amounts and counts to a vendor's running totals in a single UPDATE, so the
// lifetime and year-to-date columns move together or not at all.
void apply(Database& db, const QString& vendorId, const QDate& date, const Change& c)
{
    // A date in an earlier year adds zero to the four YTD columns, while the lifetime columns and
    // the period column still move. A date in a later year counts as year to date.
    const bool ytd = date.year() >= Clock::today().year();
    const int n = db.exec(QStringLiteral("UPDATE [AP Vendor] SET [AP VEN Purchase Lifetime] = [AP VEN Purchase Lifetime] + ?, "
        "[AP VEN Purchase Number Lifetime] = [AP VEN Purchase Number Lifetime] + ?, [AP VEN Payments Lifetime] = [AP VEN Payments Lifetime] + ?, "
        "[AP VEN Payment Number Lifetime] = [AP VEN Payment Number Lifetime] + ?, [AP VEN Financial Period 1] = [AP VEN Financial Period 1] + ?, "
        "[AP VEN Purchase YTD] = [AP VEN Purchase YTD] + ?, [AP VEN Purchase Number YTD] = [AP VEN Purchase Number YTD] + ?, "
        "[AP VEN Payments YTD] = [AP VEN Payments YTD] + ?, [AP VEN Payment Number YTD] = [AP VEN Payment Number YTD] + ? WHERE [AP VEN ID] = ?"),
        {c.purchases.toVariant(), c.purchaseCount, c.payments.toVariant(), c.paymentCount, c.owed.toVariant(),
         (ytd ? c.purchases : Money()).toVariant(), ytd ? c.purchaseCount : 0, (ytd ? c.payments : Money()).toVariant(), ytd ? c.paymentCount : 0, vendorId});
    // An unknown vendor ID is no SQL error: the update just matches zero rows, so the row count
    // has to be checked.
    if (n != 1) throw DbError(DbError::Kind::NotFound, QStringLiteral("no vendor"));
}
void recalculate(Database&, const QString&, const QDate&) {}
}
