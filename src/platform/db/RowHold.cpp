// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/RowHold.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace RowHold {

// Locks are taken by plain statements and end with the transaction around them, so hold() and
// holdName() need one already begun, while deleteUnlessNamed() begins its own.
void hold(Database& db, const QString& table, const QString& column, const QString& where, const QVariantList& params)
{
    if (db.backend() == Backend::SQLite)
        db.exec(QStringLiteral("UPDATE [%1] SET %2 = %2 WHERE %3").arg(table, column, where), params);
    else
        db.rows(QStringLiteral("SELECT 1 FROM [%1] WHERE %2 FOR UPDATE").arg(table, where), params);
}

void holdName(Database& db, const QString& kind, const QString& name)
{
    // Names whose hashes agree share one lock: they wait for each other needlessly, but the same
    // name always meets the same lock.
    if (db.backend() == Backend::PostgreSQL)
        db.rows(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?), hashtext(?))"), {kind, name});
}

std::optional<QString> deleteUnlessNamed(Database& db, const QString& table, const QString& keyColumn, const QString& id,
                                         const std::function<std::optional<QString>()>& refusal, const std::function<void()>& erase)
{
    Transaction t(db, Transaction::Mode::Immediate);
    const QString column = QStringLiteral("[%1]").arg(keyColumn);
    // An id of "ab1" holds the row "AB1"; when no row matches, refusal() and erase() still run.
    hold(db, table, column, QStringLiteral("LOWER(%1) = LOWER(?)").arg(column), {id});
    // A refusal leaves before erase() and commit().
    if (auto why = refusal())
        return why;
    erase();
    t.commit();
    return std::nullopt;
}

} // namespace RowHold
