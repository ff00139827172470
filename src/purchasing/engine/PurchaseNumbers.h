// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QVariant>

class Database;

// The numbers a purchase document carries and who else may carry them: its Order Document number within
// its kind, the vendor's invoice number within the vendor, and its payment's check number. Read only,
// but the voucher's own number. Database failures throw DbError.
namespace PurchaseNumbers {

// Whether a document of the kind already has the Order Document number.
bool DocumentNumberTaken(Database& db, const QString& documentType, const QString& number);
// Whether another document of the vendor has the vendor's invoice number; `self` is the document's key
// (null for a new one), which never counts.
bool VendorInvoiceTaken(Database& db, const QString& number, const QString& vendorId, const QVariant& self);
// Whether a payment other than the document's own carries the check number.
bool CheckNumberTaken(Database& db, const QString& number, const QVariant& self);
// What the stored document holds in one of its columns; empty for a new one (a null key).
QString StoredText(Database& db, const QVariant& key, const QString& column);

// The number a new voucher takes once the database gave it its key: "VE", the pending number it was
// saved under, today's "MMdd" and the key.
QString VoucherNumber(const QString& pending, const QVariant& key);
// Gives the voucher its number, in one statement and only while it still has the pending number it was
// saved under (another window may have renumbered it meanwhile).
void GiveVoucherNumber(Database& db, const QVariant& key, const QString& pending);

} // namespace PurchaseNumbers
