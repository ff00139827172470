// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vendors/engine/Vendor_Module.h"

#include "platform/db/Database.h"
#include "platform/db/RowHold.h"

namespace Vendor_Module {

// Decides whether a vendor may be deleted and whether a document may name it. DeleteRefusal tries
// its holders in turn and answers with the first that has a row, so a vendor with opening invoices
// is told of those even though the broader purchase test would match too. DeleteVendor hands this
// check and the DELETE to RowHold, and NotListed looks the vendor up under a hold of its own. Both
// refusals come back as text, with nullopt meaning no objection.
std::optional<QString> DeleteRefusal(Database& db, const QString& vendorId)
{
    struct Holder {
        const char* table;
        const char* column;
        const char* condition; // narrows the holder to one kind of row; the program's constant
        const char* what;
    };
    // Opening balances first: they are what a bookkeeper who never posted for the vendor still has.
    const Holder holders[] = {
        {"AP Purchase", "AP PO Vendor ID", "[AP PO Document Type] = 'Beginning Balance'", "opening invoices"},
        {"AP Payment Header", "AP PAY Vendor No", "[AP PAY Type] = 'Beg Balance Receipt'", "opening payments"},
        {"AP Purchase", "AP PO Vendor ID", "1 = 1", "purchase documents"},
        {"AP Payment Header", "AP PAY Vendor No", "1 = 1", "payments"},
    };
    for (const Holder& h : holders) {
        const QVariant found = db.scalar(QStringLiteral("SELECT 1 FROM [%1] WHERE LOWER([%2]) = LOWER(?) AND %3 LIMIT 1")
                                             .arg(QLatin1String(h.table), QLatin1String(h.column), QLatin1String(h.condition)),
                                         {vendorId});
        if (found.isValid())
            return QStringLiteral("This vendor cannot be deleted: it still has %1.").arg(QLatin1String(h.what));
    }
    return std::nullopt;
}

std::optional<QString> DeleteVendor(Database& db, const QString& vendorId)
{
    // The check is passed as a callback, not as a finished answer, so that it can run while the
    // vendor's row is held.
    return RowHold::deleteUnlessNamed(
        db, QStringLiteral("AP Vendor"), QStringLiteral("AP VEN ID"), vendorId, [&] { return DeleteRefusal(db, vendorId); },
        [&] { db.exec(QStringLiteral("DELETE FROM [AP Vendor] WHERE LOWER([AP VEN ID]) = LOWER(?)"), {vendorId}); });
}

std::optional<QString> NotListed(Database& db, const QString& vendorId)
{
    const QString byId = QStringLiteral("LOWER([AP VEN ID]) = LOWER(?)");
    // Held before the lookup; the other way round, the vendor could be deleted between being found
    // and being held.
    RowHold::hold(db, QStringLiteral("AP Vendor"), QStringLiteral("[AP VEN ID]"), byId, {vendorId});
    if (db.scalar(QStringLiteral("SELECT 1 FROM [AP Vendor] WHERE ") + byId, {vendorId}).isValid())
        return std::nullopt;
    return QStringLiteral("The vendor \"%1\" of this document is not in the vendor list.").arg(vendorId);
}

} // namespace Vendor_Module
