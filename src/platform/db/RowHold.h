// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class Database;

// Rows a routine tests and then writes, held for the rest of the caller's transaction on both backends,
// so that another connection holding them (a posting, a delete) either finishes first or waits.
namespace RowHold {

// Holds the rows of `table` that `where` finds. On SQLite touching them (`column` set to itself) takes
// the write lock; on a server a locking read leaves no new version of the rows behind.
void hold(Database& db, const QString& table, const QString& column, const QString& where, const QVariantList& params);

// Holds a name (a ledger document number, say) that no row carries yet, against every other
// transaction holding the same `kind` and `name`, until the caller's transaction ends: a test that no
// row has the name and the write that gives it one are then never run by two at once. On a server this
// is a lock of the transaction; SQLite needs none, as the caller's transaction writes and so holds the
// database's write lock.
void holdName(Database& db, const QString& kind, const QString& name);

// The delete of a record that is refused while other rows name it: the record's row (`keyColumn` = `id`,
// without letter case) is held first, then `refusal` (why it may not go, or nothing) and `erase` run, all
// in one transaction. A posting that holds the row commits before the test reads, so its document is
// seen; one that comes later waits and then finds the record gone. Answers the refusal.
std::optional<QString> deleteUnlessNamed(Database& db, const QString& table, const QString& keyColumn, const QString& id,
                                         const std::function<std::optional<QString>()>& refusal, const std::function<void()>& erase);

} // namespace RowHold
