// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/ItemRows.h"

#include "platform/db/Database.h"

namespace ItemRows {

void hold(Database& db, const QString& itemId)
{
    hold(db, QStringList{itemId});
}

void hold(Database& db, const QStringList& itemIds)
{
    if (itemIds.isEmpty())
        return;
    QVariantList params;
    for (const QString& id : itemIds)
        params << id;
    const QString keys = QStringLiteral("LOWER([INV ITEM Id]) IN (LOWER(?)%1)")
                             .arg(QStringLiteral(", LOWER(?)").repeated(itemIds.size() - 1));
    if (db.backend() == Backend::SQLite) {
        // Touching the rows takes the write lock; the values stay as they are.
        db.exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = [INV ITEM Qty On Hand] WHERE ") + keys, params);
        return;
    }
    // A row lock leaves no new version of the row behind, as an update would.
    db.rows(QStringLiteral("SELECT 1 FROM [INV Items] WHERE %1 ORDER BY LOWER([INV ITEM Id]) FOR UPDATE").arg(keys), params);
}

QHash<QString, QSqlRecord> readHeld(Database& db, const QStringList& itemIds, const QString& columns)
{
    QHash<QString, QSqlRecord> out;
    QStringList ids;
    QVariantList params;
    for (const QString& id : itemIds)
        if (!id.isEmpty() && !ids.contains(id)) {
            ids << id;
            params << id;
        }
    if (ids.isEmpty())
        return out;
    // On PostgreSQL the read takes the row locks itself, in the order hold() takes them.
    const bool lockedByRead = db.backend() == Backend::PostgreSQL;
    if (!lockedByRead)
        hold(db, ids);
    const QList<QSqlRecord> rows = db.rows(QStringLiteral("SELECT v.column1, %1 FROM (VALUES (CAST(? AS VARCHAR))%2) AS v JOIN [INV Items] "
                                                          "i ON LOWER(i.[INV ITEM Id]) = LOWER(v.column1)%3")
                                               .arg(columns, QStringLiteral(", (CAST(? AS VARCHAR))").repeated(ids.size() - 1),
                                                    lockedByRead ? QStringLiteral(" ORDER BY LOWER(i.[INV ITEM Id]) FOR UPDATE OF i")
                                                                 : QString()),
                                           params);
    for (const QSqlRecord& r : rows)
        out.insert(r.value(0).toString(), r);
    return out;
}

} // namespace ItemRows
