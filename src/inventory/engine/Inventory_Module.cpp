// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/engine/Inventory_Module.h"

#include "platform/db/Database.h"
#include "platform/db/RowHold.h"

#include <QSqlRecord>

namespace Inventory_Module {

// Rounds amounts to cents and guards the deletion of items. DeleteRefusal asks one question after
// another, from stock on hand through movements and assemblies to unposted documents, and answers
// with the first reason it meets. A table of document kinds drives two of those passes through
// onDocuments, once for posted and once for unposted lines. DeleteItem hands the same check to
// RowHold together with the delete, so both work on the held row.
Money CyRoundCents(Money amount)
{
    return amount.roundedHalfEven(2);
}

namespace {

// The document lines that name an item, with the header whose posted flag tells a movement from work in
// hand (quotes and orders move no stock: always work in hand).
struct DocumentLines {
    const char* lines;
    const char* itemColumn;
    const char* linkColumn;
    const char* header;
    const char* keyColumn;
    // Null for a kind without a posted flag; onDocuments then treats all its lines as unposted.
    const char* postedColumn;
    // Plural words that end the refusal sentence, as in "it is on lines of unposted sales
    // documents".
    const char* what;
};

// The order decides which kind is named when an item is on several. A new document table with item
// lines needs an entry here, or its lines will not stop a deletion.
const DocumentLines kDocumentLines[] = {
    {"AR Sales Detail", "AR SALED Item Id", "AR SALED Document #", "AR Sales", "AR SALE Document #", "AR SALE Posted YN",
     "sales documents"},
    {"AR Order Detail", "AR ORDERD Item ID", "AR ORDERD Document #", "AR Order", "AR ORDER Document #", nullptr, "quotes or orders"},
    {"AP Purchase Detail", "AP POD Item ID", "AP POD Document No", "AP Purchase", "AP PO Document No", "AP PO Posted YN",
     "purchase documents"},
    {"INV Adjustment Detail", "INV ADJD Item ID", "INV ADJD Document No", "INV Adjustment", "INV ADJ Document No", "INV ADJ Posted YN",
     "inventory adjustments"},
    {"INV Production Detail", "INV PROD Item ID", "INV PROD Document No", "INV Production", "INV PRO Document No", "INV PRO Posted YN",
     "production documents"},
};

bool onDocuments(Database& db, const DocumentLines& d, const QString& itemId, bool posted)
{
    // A kind without a flag has no posted lines, so the posted pass skips it without a query.
    if (!d.postedColumn && posted)
        return false;
    // An empty flag counts as 0, so unposted; any other value than 0 counts as posted, be it 1 or
    // -1. The condition "1 = 1" lets kinds without a flag share the same statement.
    const QString state = !d.postedColumn ? QStringLiteral("1 = 1")
                                          : QStringLiteral("COALESCE(h.[%1], 0) %2 0")
                                                .arg(QLatin1String(d.postedColumn), posted ? QLatin1String("<>") : QLatin1String("="));
    // The join leaves out lines whose header is gone: they block nothing. One row is enough, as
    // only its existence matters.
    const QString sql = QStringLiteral("SELECT 1 FROM [%1] l JOIN [%2] h ON h.[%3] = l.[%4] WHERE LOWER(l.[%5]) = LOWER(?) AND %6 LIMIT 1")
                            .arg(QLatin1String(d.lines), QLatin1String(d.header), QLatin1String(d.keyColumn), QLatin1String(d.linkColumn),
                                 QLatin1String(d.itemColumn), state);
    return db.scalar(sql, {itemId}).isValid();
}

QString refused(const QString& why)
{
    return QStringLiteral("This item cannot be deleted: %1.").arg(why);
}

} // namespace

std::optional<QString> DeleteRefusal(Database& db, const QString& itemId)
{
    const QSqlRecord item = db.recordOf(QStringLiteral(
                                            "SELECT [INV ITEM Qty On Hand] FROM [INV Items] WHERE LOWER([INV ITEM Id]) = LOWER(?)"),
                                        {itemId});
    // An item that is not in the list gives no reason to refuse.
    if (item.isEmpty())
        return std::nullopt;
    // Stock carries value in the inventory account: it goes out through an adjustment, not with the item.
    const double onHand = item.isNull(0) ? 0.0 : item.value(0).toDouble();
    // Stock below zero refuses as well. Fifteen significant digits hide binary remainders: a stock
    // of 0.1 + 0.2 reads as 0.3.
    if (onHand != 0)
        return refused(QStringLiteral("it still has %1 on hand").arg(QString::number(onHand, 'g', 15)));
    if (db.scalar(QStringLiteral("SELECT 1 FROM [INV History] WHERE LOWER([INV HIST Item ID]) = LOWER(?) LIMIT 1"), {itemId}).isValid())
        return refused(QStringLiteral("it has movements in the item history"));
    // Asked in addition to the history, so that a posted line refuses even when no history row
    // names the item.
    for (const DocumentLines& d : kDocumentLines)
        if (onDocuments(db, d, itemId, true))
            return refused(QStringLiteral("it has movements on posted %1").arg(QLatin1String(d.what)));
    // The lowest line ID is taken, so the same assembly is named each time while the kit lines
    // stay as they are.
    const QVariant assembly = db.scalar(QStringLiteral("SELECT [INV KIT Item ID] FROM [INV KIT Items] WHERE LOWER([INV KIT Sub Item ID]) = "
                                                       "LOWER(?) ORDER BY [INV KIT Line ID] LIMIT 1"),
                                        {itemId});
    if (assembly.isValid())
        return refused(QStringLiteral("it is a component of the assembly %1").arg(assembly.toString().trimmed()));
    // Deleting the item would leave its kit lines behind with a parent that no longer exists.
    if (db.scalar(QStringLiteral("SELECT 1 FROM [INV KIT Items] WHERE LOWER([INV KIT Item ID]) = LOWER(?) LIMIT 1"), {itemId}).isValid())
        return refused(QStringLiteral("it is an assembly with components"));
    // Comes last, so an item with movements is refused for those and not for work in hand. Quotes
    // and orders are found only in this pass.
    for (const DocumentLines& d : kDocumentLines)
        if (onDocuments(db, d, itemId, false))
            return refused(QStringLiteral("it is on lines of unposted %1").arg(QLatin1String(d.what)));
    return std::nullopt;
}

std::optional<QString> DeleteItem(Database& db, const QString& itemId)
{
    // DeleteRefusal on its own holds nothing, and its answer can be out of date by the time of a
    // delete. Passing it as a callback lets it be asked within the deletion itself.
    return RowHold::deleteUnlessNamed(
        db, QStringLiteral("INV Items"), QStringLiteral("INV ITEM Id"), itemId, [&] { return DeleteRefusal(db, itemId); },
        [&] { db.exec(QStringLiteral("DELETE FROM [INV Items] WHERE LOWER([INV ITEM Id]) = LOWER(?)"), {itemId}); });
}

} // namespace Inventory_Module
