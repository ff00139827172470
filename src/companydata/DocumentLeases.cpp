// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "companydata/DocumentLeases.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlRecord>
#include <QSysInfo>
#include <QTime>

#include <map>
#include <memory>

namespace DocumentLeases {

namespace {

// When this program started, to tell two of its runs on one machine apart.
const QTime kLeaseProgramStarted = QTime::currentTime();

QString ownerOr(Database& db, const QString& owner)
{
    return owner.isEmpty() ? db.sessionId() : owner;
}

// On SQLite a hold names the program that took it by its process id, and the program keeps a lock file
// of that id beside the company while it runs: when the program ends, killed or not, the lock goes
// with it and its holds count for nothing at once.
QString programLockPath(Database& db, qint64 pid)
{
    return db.location() + QStringLiteral("-programs/") + QString::number(pid) + QStringLiteral(".lock");
}

// This program's lock beside the company; false when none can be made there (the holds then lapse by
// time alone).
// The program's locks, by company file, held for the program's life.
std::map<QString, std::unique_ptr<QLockFile>>& programLocks()
{
    // Never destroyed: at the end the system lets go of them; a clean end removes the files still there.
    static auto* held = new std::map<QString, std::unique_ptr<QLockFile>>;
    return *held;
}

void removeProgramLocks()
{
    for (auto& [path, lock] : programLocks())
        if (lock && QFileInfo::exists(path))
            lock->unlock();
}

bool holdProgramLock(Database& db)
{
    const QString path = programLockPath(db, QCoreApplication::applicationPid());
    std::map<QString, std::unique_ptr<QLockFile>>& held = programLocks();
    if (held.empty() && QCoreApplication::instance())
        qAddPostRoutine(removeProgramLocks);
    std::unique_ptr<QLockFile>& lock = held[path];
    if (lock && lock->isLocked())
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    return lock->tryLock(0);
}

// Whether the program of that id has let go of its lock: it has ended.
bool programGone(Database& db, qint64 pid)
{
    if (pid == QCoreApplication::applicationPid())
        return false;
    QLockFile probe(programLockPath(db, pid));
    probe.setStaleLockTime(0);
    if (!probe.tryLock(0))
        return false; // held, or not to be told: it counts
    probe.unlock();
    return true;
}

// The holds on SQLite whose program has ended, as SQL that leaves them out (their ids are numbers read
// from the table); empty when there are none.
QString goneProgramsCondition(Database& db, const QString& alias)
{
    QStringList gone;
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("SELECT DISTINCT [SYS DL Backend] FROM [SYS Document Lease] WHERE [SYS DL Backend] IS NOT NULL")))
        if (const qint64 pid = r.value(0).toLongLong(); programGone(db, pid))
            gone << QString::number(pid);
    if (gone.isEmpty())
        return {};
    return QStringLiteral(" AND COALESCE(%1.[SYS DL Backend], 0) NOT IN (%2)").arg(alias, gone.join(QLatin1Char(',')));
}

// This connection's server session, or on SQLite this program, stored with each hold it takes.
QString backendValue(Database& db)
{
    if (db.backend() == Backend::PostgreSQL)
        return QStringLiteral("pg_backend_pid()");
    return holdProgramLock(db) ? QString::number(QCoreApplication::applicationPid()) : QStringLiteral("NULL");
}

// A hold of another owner that counts, or none.
std::optional<Holder> liveHolder(Database& db, const QString& table, const QVariant& key, const QString& owner)
{
    const QSqlRecord r = db.recordOf(QStringLiteral("SELECT l.[SYS DL Workstation] FROM [SYS Document Lease] l WHERE l.[SYS DL Table] = ? "
                                                    "AND l.[SYS DL Document #] = ? AND l.[SYS DL Session] <> ? AND %1")
                                         .arg(liveCondition(db, QStringLiteral("l"))),
                                     {table, key, owner});
    if (r.isEmpty())
        return std::nullopt;
    return Holder{DbValue::text(r.value(0))};
}

} // namespace

QString liveCondition(Database& db, const QString& alias)
{
    QString renewed = QStringLiteral("%1.[SYS DL Renewed] >= %2 - %3").arg(alias, db.dialect().nowSeconds()).arg(kLapseSeconds);
    if (db.backend() != Backend::PostgreSQL)
        return QStringLiteral("(%1%2)").arg(renewed, goneProgramsCondition(db, alias));
    // A workstation that died or lost its connection holds nothing from that moment on.
    return QStringLiteral("(%1 AND (%2.[SYS DL Backend] IS NULL OR %2.[SYS DL Backend] IN (SELECT pid FROM pg_stat_activity)))")
        .arg(renewed, alias);
}

bool mayRenewNow(const Database& db)
{
    return db.transactionDepth() == 0;
}

std::optional<Holder> take(Database& db, const QString& table, const QVariant& key, const QString& ownerName)
{
    const QString owner = ownerOr(db, ownerName);
    Transaction tx(db, Transaction::Mode::Immediate);
    // This connection's own hold is renewed; one of anyone's that no longer counts is dropped.
    db.exec(QStringLiteral("DELETE FROM [SYS Document Lease] WHERE [SYS DL Table] = ? AND [SYS DL Document #] = ? "
                           "AND ([SYS DL Session] = ? OR NOT %1)")
                .arg(liveCondition(db, QStringLiteral("[SYS Document Lease]"))),
            {table, key, owner});
    // A workstation taking it at the same moment: on a server this waits for that one's transaction.
    const int taken = db.exec(QStringLiteral("INSERT INTO [SYS Document Lease] ([SYS DL Table], [SYS DL Document #], [SYS DL Session], "
                                             "[SYS DL Workstation], [SYS DL Renewed], [SYS DL Backend]) VALUES (?, ?, ?, ?, %1, %2) "
                                             "ON CONFLICT DO NOTHING")
                                  .arg(db.dialect().nowSeconds(), backendValue(db)),
                              {table, key, owner, workstationName().left(100)});
    std::optional<Holder> holder;
    if (taken == 0)
        holder = liveHolder(db, table, key, owner).value_or(Holder{});
    tx.commit();
    return holder;
}

void release(Database& db, const QString& table, const QVariant& key, const QString& owner)
{
    db.exec(QStringLiteral(
                "DELETE FROM [SYS Document Lease] WHERE [SYS DL Table] = ? AND [SYS DL Document #] = ? AND [SYS DL Session] = ?"),
            {table, key, ownerOr(db, owner)});
}

std::optional<Holder> heldElsewhere(Database& db, const QString& table, const QVariant& key)
{
    return liveHolder(db, table, key, db.sessionId());
}

QHash<qlonglong, QString> heldElsewhere(Database& db, const QString& table)
{
    QHash<qlonglong, QString> out;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT l.[SYS DL Document #], l.[SYS DL Workstation] FROM [SYS Document Lease] l "
                                                      "WHERE l.[SYS DL Table] = ? AND l.[SYS DL Session] <> ? AND %1")
                                           .arg(liveCondition(db, QStringLiteral("l"))),
                                       {table, db.sessionId()}))
        out.insert(r.value(0).toLongLong(), DbValue::text(r.value(1)));
    return out;
}

QString workstationName()
{
    const QString host = QSysInfo::machineHostName();
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    const QString started = QStringLiteral("started ") + kLeaseProgramStarted.toString(QStringLiteral("HH:mm"));
    const QString who = user.isEmpty() ? started : user + QStringLiteral(", ") + started;
    return (host.isEmpty() ? QStringLiteral("another workstation") : host) + QStringLiteral(" (") + who + QLatin1Char(')');
}

} // namespace DocumentLeases
