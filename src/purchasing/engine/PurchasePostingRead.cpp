// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/PurchasePosting.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "posting/DocumentPosting.h"
#include "posting/ItemRows.h"
#include "posting/Utility_Module.h"

#include <QSqlRecord>
#include <algorithm>

namespace PurchasePosting {

using DocumentPosting::textValue;

namespace {

// A NULL reads as 0, so an empty quantity adds nothing to the sums below.
double number(const QSqlRecord& r, int i)
{
    return r.isNull(i) ? 0.0 : r.value(i).toDouble();
}

// These must stay the kinds for which lineAccount and itemChanges look up an item: for the others
// readInputs leaves items and breakQty empty, and a lookup would find nothing and fall through to
// the vendor's or the company's account.
bool movesStock(Kind kind)
{
    return kind == Kind::Receiving || kind == Kind::RMA;
}

// Stock and costs are written from what is read here: no other posting may change them first.
QHash<QString, std::optional<Item>> readItems(Database& db, const QStringList& itemIds)
{
    return ItemRows::readHeldAs<Item>(db, itemIds,
                                      QStringLiteral(
                                          "[INV ITEM Id], [INV ITEM Inventory Account], [INV ITEM Qty On Hand], [INV ITEM Qty On Order], "
                                          "[INV ITEM Last Cost], [INV ITEM Average Cost], [INV ITEM Cost of Sales Account], ")
                                          + ItemRows::kKeepsStockColumn,
                                      [](const QSqlRecord& r) {
                                          Item it;
                                          // The columns listed above count from 1 here, so the
                                          // item's ID is 1 and the keeps-stock column, added last,
                                          // is 8. A column put in the middle shifts the index of
                                          // those after it.
                                          it.id = r.value(1).toString();
                                          it.inventoryAccount = textValue(r.value(2));
                                          it.onHand = number(r, 3);
                                          it.onOrder = number(r, 4);
                                          it.lastCost = Money::fromStored(r.value(5));
                                          it.averageCost = Money::fromStored(r.value(6));
                                          it.costOfSalesAccount = textValue(r.value(7));
                                          it.keepsStock = r.value(8).toInt() != 0;
                                          return it;
                                      });
}

// The row of `table` that `where` finds, held for the transaction: on SQLite touching it (`column` set to
// itself) takes the write lock; on a server the read locks it, leaving no new version of the row behind
// and saving a round trip.
QSqlRecord readHeldRow(Database& db, const QString& table, const QString& column, const QString& columns, const QString& where,
                       const QVariantList& params)
{
    // Table, columns and condition go into the SQL as text, so they must be fixed strings of this
    // code; values from a document go through `params`. Both statements on SQLite use the same
    // condition and the same parameters.
    const QString from = QStringLiteral(" FROM [%1] WHERE %2").arg(table, where);
    if (db.backend() == Backend::SQLite) {
        // The update has to come before the read: a row read first could be out of date by the
        // time the lock is taken.
        db.exec(QStringLiteral("UPDATE [%1] SET %2 = %2 WHERE %3").arg(table, column, where), params);
        return db.recordOf(QStringLiteral("SELECT ") + columns + from, params);
    }
    // The lock lasts as long as the transaction, so the caller must have opened one before.
    return db.recordOf(QStringLiteral("SELECT ") + columns + from + QStringLiteral(" FOR UPDATE"), params);
}

// The order by ID matters beyond looks: breakQty and the stock values are matched to the lines by
// position, messages name a line by its index + 1, and a later line of an item starts from the
// figures an earlier one left.
QList<Line> readLines(Database& db, int documentNumber)
{
    QList<Line> out;
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT [AP POD ID], [AP POD Item ID], [AP POD Units], [AP POD Posting Account], [AP POD Qty], "
                       "[AP POD Total Qty Received], [AP POD Unit Cost], [AP POD Item Total], [AP POD Recd From PO No] "
                       "FROM [AP Purchase Detail] WHERE [AP POD Document No] = ? ORDER BY [AP POD ID]"),
        {documentNumber});
    for (const QSqlRecord& r : rows) {
        Line l;
        l.id = r.value(0).toLongLong();
        l.itemId = textValue(r.value(1));
        l.units = textValue(r.value(2));
        l.postingAccount = textValue(r.value(3));
        l.qty = number(r, 4);
        l.received = number(r, 5);
        l.unitCost = Money::fromStored(r.value(6));
        l.itemTotal = Money::fromStored(r.value(7));
        l.fromOrder = textValue(r.value(8));
        out << l;
    }
    return out;
}

// Each line's item and quantity in stock units.
struct Quantity {
    QString item; // in small letters
    double qty = 0;
};
// The rows must carry item, units and quantity as their first three columns; later ones are
// ignored. One entry comes back per row, in the same order and not yet summed: 3 of a unit that
// holds 12 give 36.
QList<Quantity> inStockUnits(Database& db, const QList<QSqlRecord>& rows)
{
    QList<std::pair<QString, QString>> units;
    for (const QSqlRecord& r : rows)
        units.append({textValue(r.value(0)), textValue(r.value(1))});
    // Sizes are matched to the rows by position, which is why rows without an item are asked for
    // too; a size not answered counts as 1.
    const QList<double> sizes = Utility_Module::GetBreakQtys(db, units);
    QList<Quantity> out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out << Quantity{units[i].first.toLower(), number(rows[i], 2) * sizes.value(i, 1.0)};
    return out;
}

// The lines of the order's receivings (posted or still to post, other than `leavingOut`): item, units,
// quantity received, the receiving's number.
QList<QSqlRecord> receivingLinesOf(Database& db, const QString& order, bool posted, int leavingOut)
{
    // The CASE folds the posted flag to 0 or 1 before comparing: NULL counts as not posted and any
    // value other than 0 as posted. A `leavingOut` of 0 excludes nothing but a document numbered
    // 0.
    return db.rows(QStringLiteral("SELECT d.[AP POD Item ID], d.[AP POD Units], d.[AP POD Total Qty Received], p.[AP PO Ext Document No] "
                                  "FROM [AP Purchase Detail] d JOIN [AP Purchase] p ON p.[AP PO Document No] = d.[AP POD Document No] "
                                  "WHERE d.[AP POD Recd From PO No] = ? AND p.[AP PO Document Type] = 'Receiving' "
                                  "AND (CASE WHEN COALESCE(p.[AP PO Posted YN], 0) <> 0 THEN 1 ELSE 0 END) = ? "
                                  "AND p.[AP PO Document No] <> ? ORDER BY d.[AP POD ID]"),
                   {order, posted ? 1 : 0, leavingOut});
}

// Because the quantities are converted first, lines of one item in different units add up: 2 of a
// unit of 12 and 5 of a unit of 1 make 29. Lines without an item gather under the empty key, which
// awaiting never looks up, as its ordered side leaves them out.
QHash<QString, double> sumByItem(Database& db, const QList<QSqlRecord>& rows)
{
    QHash<QString, double> sum;
    for (const Quantity& q : inStockUnits(db, rows))
        sum[q.item] += q.qty;
    return sum;
}

// What the receivings of the order (posted, other than `leavingOut`) took in, per item in small letters.
QHash<QString, double> receivedOn(Database& db, const QString& order, int leavingOut)
{
    return sumByItem(db, receivingLinesOf(db, order, true, leavingOut));
}

// The ordered items decide the result: one received but never ordered is dropped, and one fully
// received stays in with 0. Of 10 ordered, 4 received leave 6, while 12 received leave 0 and not
// -2.
QHash<QString, double> awaiting(const QHash<QString, double>& ordered, const QHash<QString, double>& received)
{
    QHash<QString, double> out;
    for (auto it = ordered.cbegin(); it != ordered.cend(); ++it)
        out.insert(it.key(), std::max(0.0, it.value() - received.value(it.key())));
    return out;
}

// Counts the ordered quantity of the lines, not the received one. It does not check that the
// number belongs to an order; readAwaited asks isOrder first.
QHash<QString, double> orderedOn(Database& db, int order)
{
    QHash<QString, double> ordered;
    for (const Quantity& q :
         inStockUnits(db, db.rows(QStringLiteral("SELECT [AP POD Item ID], [AP POD Units], [AP POD Qty] FROM [AP Purchase Detail] "
                                                 "WHERE [AP POD Document No] = ? ORDER BY [AP POD ID]"),
                                  {order})))
        if (!q.item.isEmpty())
            ordered[q.item] += q.qty;
    return ordered;
}

// The type is part of the condition, so a number that belongs to another kind of document counts
// as an order that is gone.
bool isOrder(Database& db, int order)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM [AP Purchase] WHERE [AP PO Document No] = ? AND [AP PO Document Type] = 'PO'"), {order})
        .isValid();
}

// What each order of the receiving's lines still awaits of their items. Read once the items are held, so
// that a receiving of the same order posting alongside has either committed or waits. An order that is
// gone counts what this receiving ordered of it.
QHash<QString, Awaited> readAwaited(Database& db, const Document& doc, const QList<Line>& lines, const QList<double>& breakQty)
{
    QHash<QString, Awaited> out;
    // Each order is listed once, so its lines and receivings are read once however many lines of
    // the receiving name it.
    QStringList orders;
    for (const Line& l : lines)
        if (!l.fromOrder.isEmpty() && !l.itemId.isEmpty() && !orders.contains(l.fromOrder))
            orders << l.fromOrder;
    for (const QString& order : std::as_const(orders)) {
        bool numeric = false;
        const int key = order.toInt(&numeric);
        // The line keeps its order as text; text that is no number cannot be a stored order and
        // counts as gone without a query.
        const bool kept = numeric && isOrder(db, key);
        QHash<QString, double> ordered;
        if (kept) {
            ordered = orderedOn(db, key);
        } else {
            // Say this receiving ordered 10 and takes in 7, and no other has posted: 10 are
            // awaited. itemChanges then takes 7 off the quantity on order and, as the order is not
            // kept, the remaining 3 as well.
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (lines[i].fromOrder == order && !lines[i].itemId.isEmpty())
                    ordered[lines[i].itemId.toLower()] += lines[i].qty * breakQty.value(i, 1.0);
        }
        // The document itself is left out, so its own quantities never reduce what it may still
        // take in.
        const QHash<QString, double> left = awaiting(ordered, receivedOn(db, order, doc.number));
        // Several lines of one item write the same entry again, and itemChanges then uses it up
        // line by line. An item the order does not have gets 0, so receiving it leaves the
        // quantity on order alone.
        for (const Line& l : lines)
            if (l.fromOrder == order && !l.itemId.isEmpty())
                out.insert(awaitedKey(order, l.itemId), Awaited{left.value(l.itemId.toLower()), kept});
    }
    return out;
}

} // namespace

QHash<QString, double> stillAwaited(Database& db, int order)
{
    return awaiting(orderedOn(db, order), receivedOn(db, QString::number(order), 0));
}

// Unlike stillAwaited, this neither caps at what was ordered nor drops items the order lacks: 12
// received of 10 ordered answer 12.
QHash<QString, double> receivedOnOrder(Database& db, int order)
{
    return receivedOn(db, QString::number(order), 0);
}

Waiting waitingOnOrder(Database& db, int order, int leavingOut)
{
    // One read serves both results, so the quantities and the numbers describe the same
    // receivings.
    const QList<QSqlRecord> rows = receivingLinesOf(db, QString::number(order), false, leavingOut);
    Waiting out;
    out.qty = sumByItem(db, rows);
    // The rows are lines, so a receiving with several of them comes up repeatedly; its number is
    // kept at its first line.
    for (const QSqlRecord& r : rows)
        if (const QString number = textValue(r.value(3)); !out.numbers.contains(number))
            out.numbers << number;
    return out;
}

// itemChanges splits this key at the line break and looks the second part up among its items in
// small letters, so the order must stay first and the item lowered: order 12 and item Bolt give
// "12", a line break, "bolt".
QString awaitedKey(const QString& order, const QString& itemId)
{
    return order + QLatin1Char('\n') + itemId.toLower();
}

// Null covers both an ID that was never asked for, such as a line without an item, and one held in
// the map without a value. The pointer leads into `items` and must not outlive a change to it.
const Item* Inputs::item(const Line& line) const
{
    const auto it = items.constFind(line.itemId.toLower());
    return it == items.cend() || !it->has_value() ? nullptr : &**it;
}

// A document already posted comes back like any other, with `posted` set; refusing it is up to the
// caller.
std::optional<Document> readDocument(Database& db, int documentNumber)
{
    // The posted flag is read and then written by this posting: a second posting of the document waits here.
    const QSqlRecord r = readHeldRow(
        db, QStringLiteral("AP Purchase"), QStringLiteral("[AP PO Posted YN]"),
        QStringLiteral("[AP PO Document No], [AP PO Ext Document No], [AP PO Document Type], [AP PO Posted YN], [AP PO Date], "
                       "[AP PO Vendor ID], [AP PO Vendor Name], [AP PO Vendor Invoice No], [AP PO Description], "
                       "[AP PO Payment Method], [AP PO Check Number], [AP PO Check Acct ID], [AP PO Subtotal], "
                       "[AP PO Discount Amt], [AP PO Misc Charges], [AP PO Shipping], [AP PO Total Amount], [AP PO Amount Paid]"),
        QStringLiteral("[AP PO Document No] = ?"), {documentNumber});
    if (r.isEmpty())
        return std::nullopt;
    Document d;
    d.number = r.value(0).toInt();
    d.extNumber = textValue(r.value(1));
    d.type = textValue(r.value(2));
    d.posted = DbValue::toFlag(r.value(3));
    d.date = DbValue::toDate(r.value(4));
    d.vendorId = textValue(r.value(5));
    d.vendorName = r.isNull(6) ? QString() : r.value(6).toString();
    d.vendorInvoiceNo = textValue(r.value(7));
    // Kept as a variant so that headerOf can tell NULL from text; a NULL or blank description is
    // replaced there by the document number's text.
    d.description = r.value(8);
    // The method is compared exactly, as the list stores it.
    d.paymentMethod = r.isNull(9) ? QString() : r.value(9).toString();
    d.checkNumber = textValue(r.value(10));
    d.checkAccount = textValue(r.value(11));
    d.subtotal = Money::fromStored(r.value(12));
    d.discount = Money::fromStored(r.value(13));
    d.misc = Money::fromStored(r.value(14));
    d.shipping = Money::fromStored(r.value(15));
    d.total = Money::fromStored(r.value(16));
    d.paid = Money::fromStored(r.value(17));
    return d;
}

std::optional<Vendor> readVendor(Database& db, const QString& vendorId)
{
    if (vendorId.isEmpty())
        return std::nullopt;
    const QSqlRecord r = readHeldRow(db, QStringLiteral("AP Vendor"), QStringLiteral("[AP VEN ID]"),
                                     QStringLiteral("[AP VEN ID], [AP VEN Default GL]"), QStringLiteral("LOWER([AP VEN ID]) = LOWER(?)"),
                                     {vendorId});
    if (r.isEmpty())
        return std::nullopt;
    // The ID is returned as the vendor's row spells it, which may differ in case from the
    // document's; buildPlan prefers this spelling for the plan.
    return Vendor{r.value(0).toString(), textValue(r.value(1))};
}

Inputs readInputs(Database& db, Kind kind, const Document& doc, const CompanySettings& company, const QDate& postingDate,
                  std::optional<Vendor> vendor)
{
    Inputs in;
    in.kind = kind;
    in.doc = doc;
    in.company = company;
    in.postingDate = postingDate;
    in.vendor = std::move(vendor);
    in.lines = readLines(db, doc.number);
    if (movesStock(kind)) {
        QList<std::pair<QString, QString>> units;
        QStringList ids;
        for (const Line& l : std::as_const(in.lines)) {
            // Every line adds an entry here, even one without an item, so that breakQty[i] belongs
            // to lines[i]; the item IDs, by contrast, are collected once each and without empty
            // ones.
            units.append({l.itemId, l.units});
            if (!l.itemId.isEmpty() && !ids.contains(l.itemId.toLower()))
                ids << l.itemId.toLower();
        }
        in.breakQty = Utility_Module::GetBreakQtys(db, units);
        in.items = readItems(db, ids);
        // This needs the unit sizes and the held items from the two steps before. An RMA skips it
        // because a return does not move the quantity on order.
        if (kind == Kind::Receiving)
            in.awaited = readAwaited(db, doc, in.lines, in.breakQty);
    }
    return in;
}

QDate postingDateOf(const CompanySettings& company, const Document& doc)
{
    // Only the setting 1 posts on today's date; with any other value the document's date is passed
    // on unchecked.
    return company.glPostByDate() == 1 ? Clock::today() : doc.date;
}

} // namespace PurchasePosting
