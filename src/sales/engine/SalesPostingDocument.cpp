// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/engine/SalesPostingDocument.h"

#include "platform/db/Database.h"
#include "posting/ItemRows.h"

#include <QSqlRecord>

namespace SalesPosting {

// Reads the stored rows of a sales document, its lines, its items and its customer, and turns them
// into typed values. The column lists and the decoders are tied by position: documentFrom(),
// lineFrom() and itemFrom() take each value by its offset from `at`. That lets them serve both the
// single-table reads here, from column 0, and the wide rows of ServerRead, where each kind starts
// further right. A column added, dropped or moved must change in list and decoder together, and a
// new count also shifts the offsets in ServerRead.
const QString kDocumentColumns = QStringLiteral(
    "[AR SALE Document #], [AR SALE Ext Document #], [AR SALE Document Type], [AR SALE Posted YN], "
    "[AR SALE Date], [AR SALE Customer ID], [AR SALE Bill To], [AR SALE Description], [AR SALE Tax Group], "
    "[AR SALE Check Number], [AR SALE Check Acct ID], [AR SALE Recur Type], [AR SALE Payment Terms], "
    "[AR SALE Subtotal], [AR SALE Discount Amount], [AR SALE Taxable Subtotal], [AR SALE Sales Tax], "
    "[AR SALE Freight], [AR SALE Total], [AR SALE Amount Paid]");
const QString kLineColumns = QStringLiteral("[AR SALED ID], [AR SALED Item ID], [AR SALED Units], [AR SALED Row Type], "
                                            "[AR SALED Posting Account], [AR SALED Qty], [AR SALED Item Total], [AR SALED Item Cost]");
// The last column is computed: COALESCE turns a missing type into '', which differs from
// 'Service', so an item without a type counts as keeping stock.
const QString kItemColumns = QStringLiteral("[INV ITEM Id], [INV ITEM Average Cost], [INV ITEM Standard Cost], [INV ITEM Sales Account], "
                                            "[INV ITEM Inventory Account], [INV ITEM Cost Of Sales Account], [INV ITEM Qty On Hand], "
                                            "CASE WHEN COALESCE([INV ITEM Type], '') <> 'Service' THEN 1 ELSE 0 END");

std::optional<Document> readDocument(Database& db, int documentNumber)
{
    static const QString sql = QStringLiteral("SELECT %1 FROM [AR Sales] WHERE [AR SALE Document #] = ?").arg(kDocumentColumns);
    const QSqlRecord r = db.recordOf(sql, {documentNumber});
    if (r.isEmpty())
        return std::nullopt;
    return documentFrom(r, 0);
}

Document documentFrom(const QSqlRecord& r, int at)
{
    const auto v = [&](int i) { return r.value(at + i); };
    const auto null = [&](int i) { return r.isNull(at + i); };
    Document d;
    d.number = v(0).toInt();
    d.extNumber = textValue(v(1));
    d.type = textValue(v(2));
    d.posted = DbValue::toFlag(v(3));
    d.date = DbValue::toDate(v(4));
    d.customerId = textValue(v(5));
    // Taken as stored, not through textValue() as the codes around it are; the recurrence type and
    // payment terms are read the same way.
    d.billTo = null(6) ? QString() : v(6).toString();
    d.description = v(7);
    d.taxGroup = textValue(v(8));
    d.checkNumber = textValue(v(9));
    d.checkAccount = textValue(v(10));
    d.recurType = null(11) ? QString() : v(11).toString();
    // Kept apart from the text, which is "" both for a null and for an empty value.
    d.paymentTermsNull = null(12);
    d.paymentTerms = null(12) ? QString() : v(12).toString();
    d.subtotal = Money::fromStored(v(13));
    d.discount = Money::fromStored(v(14));
    d.taxableSubtotal = Money::fromStored(v(15));
    d.salesTax = Money::fromStored(v(16));
    d.freight = Money::fromStored(v(17));
    d.total = Money::fromStored(v(18));
    d.amountPaid = Money::fromStored(v(19));
    return d;
}

QList<DocumentLine> readLines(Database& db, int documentNumber)
{
    // The line order carries meaning: costLines() runs an item's stock on hand from one line to
    // the next, and break quantities are matched to lines by index.
    static const QString sql = QStringLiteral("SELECT %1 FROM [AR Sales Detail] WHERE [AR SALED Document #] = ? ORDER BY [AR SALED ID]")
                                   .arg(kLineColumns);
    QList<DocumentLine> out;
    const QList<QSqlRecord> rows = db.rows(sql, {documentNumber});
    for (const QSqlRecord& r : rows)
        out << lineFrom(r, 0);
    return out;
}

DocumentLine lineFrom(const QSqlRecord& r, int at)
{
    DocumentLine l;
    l.id = r.value(at).toLongLong();
    l.itemId = textValue(r.value(at + 1));
    l.units = textValue(r.value(at + 2));
    l.rowType = textValue(r.value(at + 3));
    l.postingAccount = textValue(r.value(at + 4));
    l.qty = r.isNull(at + 5) ? 0.0 : r.value(at + 5).toDouble();
    l.itemTotal = Money::fromStored(r.value(at + 6));
    l.itemCost = Money::fromStored(r.value(at + 7));
    return l;
}

Item itemFrom(const QSqlRecord& r, int at)
{
    Item it;
    // The ID as the item's own row spells it, which may differ in case from the line's.
    // stockMovements() passes it on, and the stock update compares it exactly, so the line's
    // spelling could miss the row.
    it.id = r.value(at).toString();
    it.averageCost = Money::fromStored(r.value(at + 1));
    it.standardCost = Money::fromStored(r.value(at + 2));
    it.salesAccount = textValue(r.value(at + 3));
    it.inventoryAccount = textValue(r.value(at + 4));
    it.costOfSalesAccount = textValue(r.value(at + 5));
    it.onHand = r.isNull(at + 6) ? 0.0 : r.value(at + 6).toDouble();
    it.keepsStock = r.value(at + 7).toInt() != 0;
    return it;
}

QHash<QString, std::optional<Item>> readItems(Database& db, const QStringList& itemIds)
{
    // The costs read here are written into the lines and the ledger: no other posting may change them
    // before this one ends.
    return ItemRows::readHeldAs<Item>(db, itemIds, kItemColumns, [](const QSqlRecord& r) { return itemFrom(r, 1); });
}

// Letter case is ignored, so "acme" finds "ACME". A customer whose account is empty gives "",
// which must stay distinct from no value, the sign of an unknown customer.
std::optional<QString> readCustomerSalesAccount(Database& db, const QString& customerId)
{
    const QSqlRecord r = db.recordOf(
        QStringLiteral(
            "SELECT [AR CUST Customer ID], [AR CUST Sales Account] FROM [AR Customer] WHERE LOWER([AR CUST Customer ID]) = LOWER(?)"),
        {customerId});
    if (r.isEmpty())
        return std::nullopt;
    return textValue(r.value(1));
}

} // namespace SalesPosting
