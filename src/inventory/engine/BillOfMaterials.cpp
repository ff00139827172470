// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/engine/BillOfMaterials.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QSqlRecord>

namespace Inventory_Module {

namespace {

// Flattens assemblies from a picture of the item and kit tables held in memory, so the descent
// through the levels runs no queries. The constructor loads both tables; flatten() then starts a
// depth-first walk that hands the top assembly, the item directly above and the running quantity
// down, and add() merges what it meets into rows. FlattenAssembly loads a picture for one answer,
// while FlattenAssemblies loads one inside its transaction and stores the rows of every parent.
// Lookups use lower-cased IDs; the rows carry IDs as stored.
const QString kMain = QStringLiteral("Main");

// The contents of every item and the type of every item, read once; item IDs compare without case.
class Bom {
public:
    explicit Bom(Database& db)
    {
        for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [INV ITEM Id], [INV ITEM Type] FROM [INV Items]")))
            items_.insert(r.value(0).toString().toLower(), {r.value(0).toString(), r.value(1).toString()});
        for (const QSqlRecord& r : db.rows(QStringLiteral(
                 "SELECT [INV KIT Item ID], [INV KIT Sub Item ID], [INV KIT Qty] FROM [INV KIT Items] ORDER BY [INV KIT Line ID]"))) {
            const QString parent = r.value(0).toString().toLower();
            // Must run before contents_[parent] below, which creates the entry: after that the
            // parent would look known and never reach parents_.
            if (!contents_.contains(parent))
                parents_ << parent;
            // An empty quantity counts as 0, so the component still gets a row.
            contents_[parent].append({r.value(1).toString().toLower(), r.value(1).toString(), r.isNull(2) ? 0.0 : r.value(2).toDouble()});
        }
    }

    // Items with contents, in the order their first content row was entered.
    const QStringList& parents() const { return parents_; }

    QList<KitRow> flatten(const QString& assemblyId) const
    {
        const QString top = assemblyId.toLower();
        QList<KitRow> rows;
        // An assembly missing from the item list has no rows, even when kit lines name it as their
        // parent.
        if (!items_.contains(top))
            return rows;
        walk(items_[top].id, kMain, top, 1.0, 1, rows);
        return rows;
    }

private:
    struct Item {
        QString id;
        QString type;
    };
    struct Content {
        QString item;   // folded
        QString stored; // as the row names it
        double qty;
    };

    bool isSubAssembly(const QString& item) const
    {
        // The type alone is not enough: an "Assembly" without contents would be walked into and
        // leave no row, so its use would be lost.
        return items_[item].type.compare(QLatin1String("Assembly"), Qt::CaseInsensitive) == 0 && contents_.contains(item);
    }

    void walk(const QString& top, const QString& above, const QString& item, double qty, int level, QList<KitRow>& rows) const
    {
        for (const Content& c : contents_.value(item)) {
            // With 2 frames per assembly and 3 screws per frame, the frame gives 1 x 2 = 2 and its
            // screws 2 x 3 = 6.
            const double q = qty * c.qty;
            if (!items_.contains(c.item)) {
                // Gone from the item list: kept, so that a build that would take it is refused.
                if (!c.item.trimmed().isEmpty())
                    add(rows, {top, above, c.stored, q, false});
                continue;
            }
            // level + 1 is the level of c.item. Sub-assemblies at levels 2 to 4 are opened and one
            // at level 5 becomes a row, which also ends the walk when an assembly contains itself.
            if (level + 1 < kDeepestLevel && isSubAssembly(c.item)) {
                walk(top, items_[c.item].id, c.item, q, level + 1, rows);
                continue;
            }
            add(rows, {top, above, items_[c.item].id, q});
        }
    }

    static void add(QList<KitRow>& rows, const KitRow& row)
    {
        // The same pair can come up along different branches: 6 screws under a frame and later 4
        // more become one row of 10. The assembly is not compared, since a list serves one
        // assembly.
        for (KitRow& r : rows) {
            if (r.subAssembly.compare(row.subAssembly, Qt::CaseInsensitive) == 0
                && r.component.compare(row.component, Qt::CaseInsensitive) == 0) {
                r.quantity += row.quantity;
                return;
            }
        }
        rows << row;
    }

    QHash<QString, Item> items_;
    QHash<QString, QList<Content>> contents_;
    QStringList parents_;
};

} // namespace

QList<KitRow> FlattenAssembly(Database& db, const QString& assemblyId)
{
    return Bom(db).flatten(assemblyId);
}

void FlattenAssemblies(Database& db)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    // Read after the transaction opens, so the picture and the refill made from it belong to the
    // same transaction.
    const Bom bom(db);
    db.exec(QStringLiteral("DELETE FROM [INV Kit Items 2]"));
    for (const QString& parent : bom.parents())
        for (const KitRow& r : bom.flatten(parent))
            if (r.listed)
                db.exec(QStringLiteral("INSERT INTO [INV Kit Items 2] ([INV KIT Item ID], [INV KIT SubAssem ID], [INV KIT Sub Item ID], "
                                       "[INV KIT Qty]) VALUES (?, ?, ?, ?)"),
                        {r.assembly, r.subAssembly, r.component, r.quantity});
    tx.commit();
}

} // namespace Inventory_Module
