// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/PurchaseNumbers.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QSqlQuery>

namespace PurchaseNumbers {

namespace {

// A key no document has, for a document not stored yet.
QVariant keyOrNone(const QVariant& self)
{
    // SQL's <> NULL is not true for any row, so a null key passed on to VendorInvoiceTaken's query
    // would hide every duplicate.
    return self.isNull() ? QVariant(-1) : self;
}

bool anyRow(Database& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = db.query(sql, params);
    return q.next();
}

} // namespace

// Takes no key to leave out: a stored document's own number counts as taken, so asking about an
// unchanged number answers true.
bool DocumentNumberTaken(Database& db, const QString& documentType, const QString& number)
{
    return anyRow(db,
                  QStringLiteral(
                      "SELECT [AP PO Document No] FROM [AP Purchase] WHERE [AP PO Document Type] = ? AND [AP PO Ext Document No] = ?"),
                  {documentType, number});
}

// The vendor ID matches in any case of letters, the invoice number only as the database's =
// compares it.
bool VendorInvoiceTaken(Database& db, const QString& number, const QString& vendorId, const QVariant& self)
{
    return anyRow(
        db,
        QStringLiteral(
            "SELECT [AP PO Document No] FROM [AP Purchase] WHERE [AP PO Vendor Invoice No] = ? AND LOWER([AP PO Vendor ID]) = LOWER(?) "
            "AND [AP PO Document No] <> ?"),
        {number, vendorId, keyOrNone(self)});
}

// The document's own payments are those its cross reference rows name. For a new document that set
// is empty, so a payment with this number counts whichever document it pays.
bool CheckNumberTaken(Database& db, const QString& number, const QVariant& self)
{
    return anyRow(db,
                  QStringLiteral("SELECT [AP PAY ID] FROM [AP Payment Header] WHERE [AP PAY Check No] = ? AND [AP PAY ID] NOT IN "
                                 "(SELECT [AP CROSS Payment ID] FROM [AP Payment Invoice Cross Reference] WHERE [AP CROSS Payed ID] = ?)"),
                  {number, keyOrNone(self)});
}

QString StoredText(Database& db, const QVariant& key, const QString& column)
{
    if (key.isNull())
        return QString();
    // A column name cannot be a bound value, so it goes into the text; it must be a name from the
    // program, not something typed.
    return db.scalar(QStringLiteral("SELECT [%1] FROM [AP Purchase] WHERE [AP PO Document No] = ?").arg(column), {key}).toString();
}

QString VoucherNumber(const QString& pending, const QVariant& key)
{
    // Pending number "A1" and key 152 on 9 March give "VEA10309152".
    return QStringLiteral("VE") + pending + Clock::today().toString(QStringLiteral("MMdd")) + key.toString().trimmed();
}

void GiveVoucherNumber(Database& db, const QVariant& key, const QString& pending)
{
    // When the number has changed since, no row matches and nothing is said; the other window's
    // number stands.
    db.exec(QStringLiteral(
                "UPDATE [AP Purchase] SET [AP PO Ext Document No] = ? WHERE [AP PO Document No] = ? AND [AP PO Ext Document No] = ?"),
            {VoucherNumber(pending, key), key, pending});
}

} // namespace PurchaseNumbers
