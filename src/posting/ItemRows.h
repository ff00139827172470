// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The item rows a posting reads figures from and then writes figures to.
namespace ItemRows {

// The condition on an [INV Items] row that it keeps stock: every type but "Service". A service (hours of
// work, say) has no quantity on hand, so a posting moves none for it.
inline const QString kKeepsStock = QStringLiteral("COALESCE([INV ITEM Type], '') <> 'Service'");
// The same as a column a posting reads with the row it then rewrites: 1 when the item keeps stock, else 0.
inline const QString kKeepsStockColumn = QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(kKeepsStock);
// An item's quantity on hand after a posting moves `moved` of it: as it was for an item that keeps no
// stock. Its costs move as ever: a service bought at a cost still has that cost.
inline double onHandAfter(double onHand, double moved, bool keepsStock)
{
    return keepsStock ? onHand + moved : onHand;
}

// Holds the item's row for the rest of the caller's transaction, on both backends: a posting on another
// connection waits here instead of reading on-hand and cost figures this one is about to change.
void hold(Database& db, const QString& itemId);
// The same for several items in one statement, in the order of their folded IDs, so that two postings
// never wait on each other in a circle.
void hold(Database& db, const QStringList& itemIds);
// The rows of the items of the given IDs (compared without letter case), held as hold() holds them, in
// one read where the backend allows: per ID as given (empty IDs and IDs of no item have none), a record of
// that ID followed by `columns` of [INV Items].
QHash<QString, QSqlRecord> readHeld(Database& db, const QStringList& itemIds, const QString& columns);

// readHeld(), each record made into the caller's item by `make`; no value for an ID of no item.
template <class Item, class Make>
QHash<QString, std::optional<Item>> readHeldAs(Database& db, const QStringList& itemIds, const QString& columns, Make make)
{
    const QHash<QString, QSqlRecord> rows = readHeld(db, itemIds, columns);
    QHash<QString, std::optional<Item>> out;
    for (const QString& id : itemIds) {
        if (id.isEmpty())
            continue;
        const auto r = rows.constFind(id);
        out.insert(id, r == rows.cend() ? std::nullopt : std::optional<Item>(make(*r)));
    }
    return out;
}

} // namespace ItemRows
