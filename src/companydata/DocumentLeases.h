// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

class Database;

// Which workstation has a stored document open for editing, so that batch work leaves it alone. A
// window holds the document it shows (a row of [SYS Document Lease] naming it) and renews the hold
// while it stays on it; a hold not renewed within kLapseSeconds counts for nothing, so a workstation
// that died leaves nothing held for long. On a server a hold also names the session that took it and
// counts for nothing as soon as that session is gone (its workstation died or lost the server); on
// SQLite it names the program that took it, and counts for nothing once that program has ended. Times
// are the database's clock: the server's, or on SQLite (whose company lives on one machine) that
// machine's. The same rows on SQLite and on a server.
namespace DocumentLeases {

inline constexpr int kRenewSeconds = 60;
inline constexpr int kLapseSeconds = 180;

struct Holder {
    QString workstation;
};

// Takes, or renews, a hold on the document with that key in that header table for `owner` (this
// connection when empty; a window passes a name of its own, so that batch work on the same connection
// sees the window's hold as another's). When another owner holds it, nothing is taken and that holder is
// answered. Inside a caller's transaction the hold is the caller's until it ends: another workstation
// taking it waits (on a server) or is refused. Throws DbError.
std::optional<Holder> take(Database& db, const QString& table, const QVariant& key, const QString& owner = {});
// Whether a renewal timer's tick may renew now: not while the connection is inside a transaction of
// other work (a run that shows its progress lets timers run between its steps), whose rollback would
// take the renewal along. The hold is then renewed at a later tick, long before it lapses.
bool mayRenewNow(const Database& db);
// Lets go of the owner's hold (nothing when it has none).
void release(Database& db, const QString& table, const QVariant& key, const QString& owner = {});
// Another owner's live hold on the document (another connection's, or a window's), if any.
std::optional<Holder> heldElsewhere(Database& db, const QString& table, const QVariant& key);

// The documents of a header table that other owners hold now, with the workstation of each.
QHash<qlonglong, QString> heldElsewhere(Database& db, const QString& table);

// The name other workstations are shown for this one: the machine, the user and when the program
// started ("vm (ann, started 09:15)"), so that two runs on one machine can be told apart.
QString workstationName();

// SQL that is true for a row `alias` of [SYS Document Lease] whose hold counts: renewed within the
// lapse and, on a server, of a session that is still there. It takes no parameters.
QString liveCondition(Database& db, const QString& alias);

} // namespace DocumentLeases
