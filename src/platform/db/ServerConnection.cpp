#include "platform/db/ServerConnection.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

namespace ServerConnection {

namespace {

int timeoutOverrideMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TORVIK_PG_TIMEOUT_MS", &ok);
    return ok && ms > 0 ? ms : 0;
}

// libpq's PQstatus, looked up in the libpq that Qt's driver has loaded: the program itself does not
// link libpq. Null where it cannot be found.
using PQstatusFn = int (*)(const void*);
PQstatusFn pqStatus()
{
#ifdef Q_OS_UNIX
    static const PQstatusFn fn = [] {
        for (const char* name : {"libpq.so.5", "libpq.so"}) {
            if (void* lib = dlopen(name, RTLD_LAZY | RTLD_NOLOAD))
                return reinterpret_cast<PQstatusFn>(dlsym(lib, "PQstatus"));
        }
        return PQstatusFn(nullptr);
    }();
    return fn;
#else
    return nullptr;
#endif
}

constexpr int kConnectionBad = 1; // ConnStatusType CONNECTION_BAD

} // namespace

QString connectOptions()
{
    const int overrideMs = timeoutOverrideMs();
    const int userTimeoutMs = overrideMs ? overrideMs : 20000;
    const int connectSeconds = overrideMs ? qMax(2, overrideMs / 1000) : 10;
    const int idleSeconds = overrideMs ? qMax(1, overrideMs / 4000) : 10;
    // No JIT compilation: the program's queries are short, and compiling a plan costs more than
    // running it (a trial balance of a large book took twice as long).
    return QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=%2;keepalives_interval=%3;keepalives_count=3;"
                          "tcp_user_timeout=%4;options=-cjit=off")
        .arg(connectSeconds)
        .arg(idleSeconds)
        .arg(qMax(1, idleSeconds / 2))
        .arg(userTimeoutMs);
}

int lockTimeoutMs()
{
    const int overrideMs = timeoutOverrideMs();
    return overrideMs ? overrideMs : 30000;
}

bool isBroken(QSqlDatabase& db)
{
    const PQstatusFn status = pqStatus();
    if (!status || !db.driver())
        return false;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return false;
    const void* conn = *static_cast<void* const*>(handle.constData());
    return conn && status(conn) == kConnectionBad;
}

QString waitText(const QString& where)
{
    const int overrideMs = timeoutOverrideMs();
    const int longestSeconds = (overrideMs ? overrideMs * 2 : qMax(lockTimeoutMs(), 20000) + 10000) / 1000;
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
