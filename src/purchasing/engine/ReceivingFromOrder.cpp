// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/ReceivingFromOrder.h"

#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "posting/DocumentPosting.h"
#include "posting/ItemRows.h"
#include "posting/Utility_Module.h"
#include "purchasing/engine/PurchasePosting.h"
#include "purchasing/engine/PurchaseTotals.h"

#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace ReceivingFromOrder {

namespace {

// A null column counts as zero, so an unset quantity or percentage adds nothing to the sums.
double numberAt(const QSqlRecord& r, int i)
{
    return r.isNull(i) ? 0.0 : r.value(i).toDouble();
}

// The receiving's totals from its lines as they now stand; nothing is paid on a new receiving.
void retotal(Database& db, int receiving)
{
    const QSqlRecord h = db.recordOf(QStringLiteral(
                                         "SELECT [AP PO Discount Percent], [AP PO Misc Percent], [AP PO Shipping] FROM [AP Purchase] "
                                         "WHERE [AP PO Document No] = ?"),
                                     {receiving});
    Purchase_Entry_Module::TotalsInput in;
    // The subtotal is summed from the lines in the database, so the line updates must already have
    // been written on this connection.
    in.subtotal = Purchase_Entry_Module::SumLines(db, receiving).subtotal;
    in.discountPercent = numberAt(h, 0);
    in.miscPercent = numberAt(h, 1);
    in.shipping = Money::fromStored(h.value(2));
    const Purchase_Entry_Module::Totals t = Purchase_Entry_Module::DocumentTotals(in);
    db.exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Subtotal] = ?, [AP PO Discount Amt] = ?, [AP PO Misc Charges] = ?, "
                           "[AP PO Total Amount] = ?, [AP PO Balance Due] = ? WHERE [AP PO Document No] = ?"),
            {t.subtotal.toVariant(), t.discount.toVariant(), t.misc.toVariant(), t.total.toVariant(), t.balanceDue.toVariant(), receiving});
}

} // namespace

// Pools, per item, what the other receivings took or are to take, then walks the copied lines in
// ID order and lets each one use up the pool before it receives anything itself.
void receiveWhatIsAwaited(Database& db, int order, int receiving)
{
    const QList<QSqlRecord> lines = db.rows(
        QStringLiteral(
            "SELECT [AP POD ID], [AP POD Item ID], [AP POD Units], [AP POD Qty], [AP POD Total Qty Received], [AP POD Unit Cost] "
            "FROM [AP Purchase Detail] WHERE [AP POD Document No] = ? ORDER BY [AP POD ID]"),
        {receiving});
    // Holds one entry per line, including lines without an item, because the unit sizes fetched
    // from it below are matched to the lines by index.
    QList<std::pair<QString, QString>> units;
    QStringList items;
    for (const QSqlRecord& line : lines) {
        units.append({DocumentPosting::textValue(line.value(1)), DocumentPosting::textValue(line.value(2))});
        if (!units.last().first.isEmpty())
            items << units.last().first.toLower();
    }
    // A receiving of the order posting meanwhile has either committed or waits for this one.
    items.removeDuplicates();
    // The hold comes before the received and waiting quantities are read; figures read earlier
    // could be outdated by the time the lines are written.
    ItemRows::hold(db, items);
    QHash<QString, double> received = PurchasePosting::receivedOnOrder(db, order);
    const QHash<QString, double> waiting = PurchasePosting::waitingOnOrder(db, order, receiving).qty;
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it)
        received[it.key()] += it.value();
    if (std::none_of(received.cbegin(), received.cend(), [](double q) { return q > 0; }))
        return;
    const QList<double> sizes = Utility_Module::GetBreakQtys(db, units);
    bool changed = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString item = units[i].first.toLower();
        if (item.isEmpty())
            continue;
        const double size = sizes.value(i, 1.0);
        // Quantities are compared in the item's smallest unit: 3 cases of 12 count as 36. A
        // negative quantity counts as nothing ordered.
        const double ordered = std::max(0.0, numberAt(lines[i], 3) * size);
        // A reference, so that what this line uses up is gone for the next line of the same item.
        // An item not yet in the map starts at zero.
        double& left = received[item];
        // With 30 received and lines of 2 and 1 cases of 12, the first line takes 24 and awaits 0;
        // the second takes the remaining 6 of its 12 and awaits 0.5 case.
        const double taken = std::clamp(left, 0.0, ordered);
        left -= taken;
        const double awaited = (ordered - taken) / size;
        // A line that already holds this quantity is left alone, the tolerance absorbing rounding
        // from the division. A null quantity is written even when the result is zero.
        if (!lines[i].isNull(4) && std::abs(numberAt(lines[i], 4) - awaited) < 1e-9)
            continue;
        const Money total = Purchase_Entry_Module::LineTotal(awaited, Money::fromStored(lines[i].value(5)));
        db.exec(QStringLiteral(
                    "UPDATE [AP Purchase Detail] SET [AP POD Total Qty Received] = ?, [AP POD Item Total] = ? WHERE [AP POD ID] = ?"),
                {awaited, total.toVariant(), lines[i].value(0)});
        changed = true;
    }
    // The document's totals can only differ when a line was rewritten.
    if (changed)
        retotal(db, receiving);
}

// Compares, item by item, what the order still awaits with what its unposted receivings hold; one
// item with something left over is enough to allow the conversion.
QString refusalWhileReceived(Database& db, int order)
{
    const PurchasePosting::Waiting waiting = PurchasePosting::waitingOnOrder(db, order);
    // With nothing waiting there is no refusal here, even for an order its posted receivings have
    // completed.
    if (std::none_of(waiting.qty.cbegin(), waiting.qty.cend(), [](double q) { return q > 0; }))
        return {};
    const QHash<QString, double> awaited = PurchasePosting::stillAwaited(db, order);
    // Awaiting 10 with 6 waiting leaves 4 to receive, so the answer is empty; with 10 waiting
    // nothing is left and the refusal is built. An item no receiving holds counts as 0 waiting.
    for (auto it = awaited.cbegin(); it != awaited.cend(); ++it)
        if (it.value() - waiting.qty.value(it.key()) > 1e-9)
            return {};
    const QString number = DocumentPosting::textValue(
        db.scalar(QStringLiteral("SELECT [AP PO Ext Document No] FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {order}));
    return QStringLiteral("Order %1 is received in full by its receivings not yet posted (%2): a new receiving would take in the "
                          "same goods again. Post those receivings, or take off them what they do not receive, before "
                          "converting the order again. Nothing was converted.")
        .arg(number, waiting.numbers.join(QStringLiteral(", ")));
}

} // namespace ReceivingFromOrder
