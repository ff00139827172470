// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/StatementWatch.h"

#include <QString>
#include <memory>

class QSqlDatabase;
struct pg_conn;

// How the program talks to a PostgreSQL server so that a lost server or a dead network path ends in a
// message within about half a minute instead of a window that waits for ever.
namespace ServerConnection {

// libpq's connect options for every server connection: a bounded connect, TCP keepalives on an idle
// connection, and a bound on how long sent data may stay unacknowledged on a path that stopped answering.
// TORVIK_PG_TIMEOUT_MS, when set, shortens the bounds (tests of a dead path).
QString connectOptions();
// How long a statement waits for a row that another workstation holds before it gives up.
int lockTimeoutMs();
// libpq's connection under the driver's, or null when the driver is not Qt's PostgreSQL one.
pg_conn* connectionOf(QSqlDatabase& db);
// Whether libpq knows the connection to be broken (QPSQL does not always say so in its error).
bool isBroken(QSqlDatabase& db);
// What a statement that waits long on a server connection is shown to wait for.
QString waitText(const QString& where);
// The message when a server cannot be reached at all.
QString unreachableText(const QString& where);

// The probe of an open connection's network path: a statement that has waited long has its path tried
// by a fresh connection to the same server. When that cannot connect, or the server says the waiting
// session is gone or has long been idle (its answer lost on the way), the waiting connection is cut, so
// the statement fails as a lost connection instead of waiting for ever.
std::shared_ptr<const StatementWatch::PathProbe> probeOf(QSqlDatabase& db, qint64 backendPid);

} // namespace ServerConnection
