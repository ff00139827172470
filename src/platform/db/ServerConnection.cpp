// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/ServerConnection.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>

#include <libpq-fe.h>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

namespace ServerConnection {

namespace {

int timeoutOverrideMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TORVIK_PG_TIMEOUT_MS", &ok);
    return ok && ms > 0 ? ms : 0;
}

// How long a statement waits before its path is tried, and again between tries.
std::chrono::milliseconds probeAfter()
{
    const int overrideMs = timeoutOverrideMs();
    return std::chrono::milliseconds(overrideMs ? overrideMs : 10000);
}

// How long the probe's connection may take (libpq counts whole seconds, two at least).
int probeConnectSeconds()
{
    return qMax(2, int(probeAfter().count() / 1000));
}

// How long a connection to the server may take before it is given up.
int connectSeconds()
{
    const int overrideMs = timeoutOverrideMs();
    return overrideMs ? qMax(2, overrideMs / 1000) : 10;
}

QAtomicInt probeCounter;

class Probe : public StatementWatch::PathProbe {
public:
    Probe(QSqlDatabase& db, int socket, qint64 backendPid)
        : host_(db.hostName()), port_(db.port()), database_(db.databaseName()), user_(db.userName()), password_(db.password()),
          socket_(socket), backendPid_(backendPid)
    {
    }

    std::chrono::milliseconds after() const override { return probeAfter(); }

    bool pathIsDead() const override
    {
        bool dead = false;
        withConnection(probeConnectSeconds(), [&](QSqlDatabase& db) {
            if (!db.isOpen()) {
                // No connection through the same path: the waiting one has none either. A server that
                // refuses for another reason (too many connections) says nothing of the path.
                const QString why = db.lastError().text().toLower();
                dead = why.contains(QLatin1String("timeout")) || why.contains(QLatin1String("could not connect"))
                       || why.contains(QLatin1String("connection refused")) || why.contains(QLatin1String("no route"))
                       || why.contains(QLatin1String("network is unreachable"));
                return;
            }
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT state = 'idle' AND now() - state_change > interval '2 seconds' "
                                     "FROM pg_stat_activity WHERE pid = ?"));
            q.addBindValue(backendPid_);
            if (q.exec())
                dead = !q.next() || q.value(0).toBool();
        });
        return dead;
    }

    Activity activity() const override
    {
        // Asked with the shortest connect bound libpq has: a path that does not answer at once is told as
        // a wait (the path's own try, later, judges it dead or not).
        Activity found = Activity::Unknown;
        withConnection(2, [&](QSqlDatabase& db) {
            if (!db.isOpen())
                return;
            QSqlQuery q(db);
            // A heavyweight lock is what another session holds (a row, a table); anything else the
            // session does while active is its own work. Idle with the statement in flight: its answer is
            // on the way, or lost.
            q.prepare(QStringLiteral("SELECT wait_event_type = 'Lock', state = 'active' FROM pg_stat_activity WHERE pid = ?"));
            q.addBindValue(backendPid_);
            if (!q.exec() || !q.next())
                return;
            if (q.value(0).toBool())
                found = Activity::WaitingForOthers;
            else if (q.value(1).toBool())
                found = Activity::Working;
        });
        return found;
    }

    void cut() const override
    {
#ifdef Q_OS_UNIX
        if (socket_ >= 0)
            ::shutdown(socket_, SHUT_RDWR);
#endif
    }

private:
    // A connection of its own to the same server, open or with the reason it is not, for `use`.
    void withConnection(int connectSeconds, const std::function<void(QSqlDatabase&)>& use) const
    {
        const QString name = QStringLiteral("torvik-probe-%1").arg(probeCounter.fetchAndAddRelaxed(1));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(host_);
            if (port_ > 0)
                db.setPort(port_);
            db.setDatabaseName(database_);
            db.setUserName(user_);
            db.setPassword(password_);
            db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(connectSeconds));
            db.open();
            use(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QString host_;
    int port_;
    QString database_;
    QString user_;
    QString password_;
    int socket_;
    qint64 backendPid_;
};

} // namespace

QString connectOptions()
{
    const int overrideMs = timeoutOverrideMs();
    const int userTimeoutMs = overrideMs ? overrideMs : 20000;
    const int idleSeconds = overrideMs ? qMax(1, overrideMs / 4000) : 10;
    // No JIT compilation: the program's queries are short, and compiling a plan costs more than
    // running it (a trial balance of a large book took twice as long).
    return QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=%2;keepalives_interval=%3;keepalives_count=3;"
                          "tcp_user_timeout=%4;options=-cjit=off")
        .arg(connectSeconds())
        .arg(idleSeconds)
        .arg(qMax(1, idleSeconds / 2))
        .arg(userTimeoutMs);
}

int lockTimeoutMs()
{
    const int overrideMs = timeoutOverrideMs();
    return overrideMs ? overrideMs : 30000;
}

pg_conn* connectionOf(QSqlDatabase& db)
{
    if (!db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // libpq's PGconn is a typedef of struct pg_conn, and the driver's type is named by either.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<pg_conn* const*>(handle.constData());
}

bool isBroken(QSqlDatabase& db)
{
    PGconn* conn = connectionOf(db);
    return conn && PQstatus(conn) == CONNECTION_BAD;
}

std::shared_ptr<const StatementWatch::PathProbe> probeOf(QSqlDatabase& db, qint64 backendPid)
{
    PGconn* conn = connectionOf(db);
    if (!conn)
        return nullptr;
    return std::make_shared<Probe>(db, PQsocket(conn), backendPid);
}

QString waitText(const QString& where)
{
    // The longest wait: a statement that waits for a row held elsewhere until the lock's bound, or on a
    // dead path until the probe has tried the path and cut it; then one try to connect again (the wait's
    // statements after a try that waited in vain fail at once).
    const int deadPathMs = int(probeAfter().count()) + probeConnectSeconds() * 1000;
    const int longestSeconds = (qMax(lockTimeoutMs(), deadPathMs) + connectSeconds() * 1000) / 1000;
    return QStringLiteral("Waiting for the server %1. Another workstation may be holding what this work needs, or the "
                          "network may have stopped answering. The wait ends by itself within %2 seconds.")
        .arg(where)
        .arg(longestSeconds);
}

QString unreachableText(const QString& where)
{
    return QStringLiteral("The server %1 cannot be reached. Nothing was saved; what you typed is still here. "
                          "Check that the server is running and the network is connected, then try again.")
        .arg(where);
}

} // namespace ServerConnection
