// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Server.h"

#include "platform/db/CompanyFile.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

namespace {

QString quotedName(QString name)
{
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Starts with a dot, which no valid name does.
const QString kBuildingPrefix = QStringLiteral(".building ");

bool isBuilding(const QString& name)
{
    return name.startsWith(kBuildingPrefix);
}

// The server's note on a database that holds a company complete with its tables: read with the list of
// databases from the server's shared catalog, so that listing the companies takes one query instead of a
// connection to every database.
const QString kCompanyMark = QStringLiteral("Torvik company");

// A name buildingName() gives, exactly.
bool isBuildingName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.building [0-9a-f]{32}$"));
    return pattern.match(name).hasMatch();
}

// The holds of builds are the server's advisory locks of this class, one per building name, on the
// maintenance database.
constexpr int kBuildHoldClass = 0x546f7276;

// A name the server's statements may carry: a valid one, or a company's while it is being built.
void checkServerName(const QString& database)
{
    if (!Server::isValidDatabaseName(database) && !isBuilding(database))
        throw DbError(DbError::Kind::InvalidName, QStringLiteral("\"%1\" is not a valid database name.").arg(database));
}

DbError alreadyExists(const QString& database)
{
    return DbError(DbError::Kind::UniqueViolation, QStringLiteral("Database \"%1\" already exists.").arg(database));
}

DbError holdsNoCompany(const QString& where, const QString& detail)
{
    return DbError::withDetail(DbError::Kind::NotACompany, DbError::environmentalText(DbError::Kind::NotACompany, where), detail);
}

// Whether an SQLite file has the company's table, read through a connection of its own that cannot write
// (so the file is left exactly as it is, and the company's settings on a connection are not needed).
bool sqliteFileHoldsCompany(const QString& file)
{
    const QString name = QStringLiteral("torvik-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool holds = false;
    QSqlError failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            failure = db.lastError();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND LOWER(name) = 'sys company'")))
                failure = q.lastError();
            else
                holds = q.next();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (failure.isValid()) {
        // A company in use elsewhere, or on a drive that fails, is said as such: only a file that cannot
        // be read as a database holds no company.
        const DbError e = DbError::fromSql(failure);
        if (e.kind() == DbError::Kind::CompanyBusy || e.kind() == DbError::Kind::DiskFull)
            throw e;
        throw holdsNoCompany(file, failure.text());
    }
    return holds;
}

} // namespace

Server Server::login(const QString& server, const QString& user, const QString& password)
{
    const QString name = server.trimmed();
    if (name.isEmpty() || name.compare(kLocal, Qt::CaseInsensitive) == 0) {
        Server s(Backend::SQLite, kLocal, user, password);
        QDir().mkpath(storeFolder());
        return s;
    }
    Server s(Backend::PostgreSQL, name, user, password);
    Database::open(s.maintenanceConnection()); // throws on a refused login
    return s;
}

QString Server::storeFolder()
{
    QString env = qEnvironmentVariable("TORVIK_STORE_DIR");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/companies");
}

QString Server::companyFile(const QString& database) const
{
    return QDir(storeFolder()).filePath(database + QLatin1String(kCompanyFileSuffix));
}

bool Server::isValidDatabaseName(const QString& name)
{
    return invalidNameReason(name).isEmpty();
}

QString Server::invalidNameReason(const QString& name)
{
    static const QRegularExpression notAllowed(QStringLiteral("[^A-Za-z0-9_ \\-]"));
    static const QRegularExpression firstAllowed(QStringLiteral("^[A-Za-z_]"));
    QString reason;
    if (name.isEmpty())
        reason = QStringLiteral("it is empty");
    else if (name.size() > 63)
        reason = QStringLiteral("it has %1 characters, more than 63").arg(name.size());
    else if (const QRegularExpressionMatch bad = notAllowed.match(name); bad.hasMatch())
        reason = QStringLiteral("it holds the character '%1'").arg(bad.captured());
    else if (name.startsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char(' ')))
        reason = QStringLiteral("it begins or ends with a blank");
    else if (name.contains(QLatin1String("  ")))
        // Two blanks read as one: the name typed again with one would not find the company.
        reason = QStringLiteral("it has two blanks in a row");
    else if (!firstAllowed.match(name).hasMatch())
        reason = QStringLiteral("it does not begin with a letter or '_'");
    if (reason.isEmpty())
        return {};
    return QStringLiteral("\"%1\" is not a valid database name: %2. Use letters, digits, blanks, '_' and '-', "
                          "starting with a letter or '_', at most 63 characters, with one blank between words.")
        .arg(name, reason);
}

QString Server::buildingName()
{
    return kBuildingPrefix + QUuid::createUuid().toString(QUuid::Id128);
}

std::unique_ptr<Database> Server::holdBuilding(const QString& building) const
{
    if (isLocal())
        return nullptr;
    auto db = Database::open(maintenanceConnection());
    db->scalar(QStringLiteral("SELECT pg_advisory_lock(?, hashtext(?))"), {kBuildHoldClass, building});
    return db;
}

void Server::removeLeftBuilds() const
{
    if (isLocal())
        return;
    try {
        auto db = Database::open(maintenanceConnection());
        const QList<QSqlRecord> left = db->rows(QStringLiteral(
                                                    "SELECT d.datname FROM pg_database d WHERE starts_with(d.datname, ?) "
                                                    "AND NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.datname = d.datname)"),
                                                {kBuildingPrefix});
        for (const QSqlRecord& r : left) {
            const QString name = r.value(0).toString();
            if (!isBuildingName(name))
                continue;
            if (!db->scalar(QStringLiteral("SELECT pg_try_advisory_lock(?, hashtext(?))"), {kBuildHoldClass, name}).toBool())
                continue; // a build in progress
            try {
                // Without FORCE: a database someone is connected to is refused, and stays.
                db->execRaw(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quotedName(name)));
            } catch (const DbError& e) {
                if (e.kind() == DbError::Kind::ConnectionLost)
                    return;
            }
            db->scalar(QStringLiteral("SELECT pg_advisory_unlock(?, hashtext(?))"), {kBuildHoldClass, name});
        }
    } catch (const DbError&) {
        // The build that follows meets the same failure and says it.
    }
}

void Server::checkNewName(const QString& database) const
{
    const QString reason = invalidNameReason(database);
    if (!reason.isEmpty())
        throw DbError(DbError::Kind::InvalidName, reason);
    if (exists(database))
        throw alreadyExists(database);
}

ConnectionString Server::maintenanceConnection() const
{
    ConnectionString cs;
    cs.set(ConnKeys::Provider, QStringLiteral("PostgreSQL"));
    cs.set(ConnKeys::DataSource, name_);
    cs.set(ConnKeys::InitialCatalog, QStringLiteral("postgres"));
    cs.set(ConnKeys::UserId, user_);
    cs.set(ConnKeys::Password, password_);
    return cs;
}

ConnectionString Server::connectionFor(const QString& database) const
{
    ConnectionString cs;
    if (isLocal()) {
        cs.set(ConnKeys::Provider, QStringLiteral("SQLite"));
        cs.set(ConnKeys::DataSource, companyFile(database));
        return cs;
    }
    cs = maintenanceConnection();
    cs.set(ConnKeys::InitialCatalog, database);
    return cs;
}

QStringList Server::databases() const
{
    QStringList names;
    if (isLocal()) {
        const QString pattern = QLatin1Char('*') + QLatin1String(kCompanyFileSuffix);
        for (const QFileInfo& fi : QDir(storeFolder()).entryInfoList({pattern}, QDir::Files, QDir::Name))
            names << fi.completeBaseName();
        return names;
    }
    // The maintenance connection is closed before any other is opened: one the server stops answering
    // midway would otherwise be held, and wait, while the others are tried.
    const QList<QSqlRecord> candidates =
        Database::open(maintenanceConnection())
            ->rows(QStringLiteral(
                       "SELECT datname, CASE WHEN shobj_description(oid, 'pg_database') = ? THEN 1 ELSE 0 END FROM pg_database "
                       "WHERE NOT datistemplate AND datallowconn AND datname <> 'postgres' AND has_database_privilege(oid, 'CONNECT') "
                       "ORDER BY datname"),
                   {kCompanyMark});
    // Only what holds a company: an empty database (another program's, or one that failed to become a
    // company) would open as a company with nothing in it. A database without the mark (made before
    // companies were marked) is looked into, and marked when it holds one and this login may.
    for (const QSqlRecord& r : candidates) {
        const QString name = r.value(0).toString();
        if (isBuilding(name))
            continue;
        if (r.value(1).toInt() == 1) {
            names << name;
            continue;
        }
        try {
            if (!Database::open(connectionFor(name))->relationExists(QStringLiteral("SYS Company")))
                continue;
        } catch (const DbError& e) {
            // Dropped meanwhile (its connection cut), or closed to this login: not one to choose. But a
            // server lost midway leaves no list to show: a fresh connection tells the two apart, and
            // throws for a lost server, rather than every company after it going missing unsaid.
            if (e.kind() == DbError::Kind::ConnectionLost)
                exists(name);
            continue;
        }
        names << name;
        try {
            markCompany(name);
        } catch (const DbError& e) {
            // Another login's database stays unmarked and is looked into again next time.
            if (e.kind() == DbError::Kind::ConnectionLost)
                throw;
        }
    }
    return names;
}

void Server::markCompany(const QString& database) const
{
    if (isLocal())
        return;
    checkServerName(database);
    // COMMENT takes no parameters: the name was validated and is quoted, the mark is the program's own.
    Database::open(maintenanceConnection())
        ->execRaw(QStringLiteral("COMMENT ON DATABASE %1 IS '%2'").arg(quotedName(database), kCompanyMark));
}

bool Server::exists(const QString& database) const
{
    if (isLocal())
        return QFile::exists(companyFile(database));
    auto db = Database::open(maintenanceConnection());
    return db->scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {database}).isValid();
}

void Server::createDatabase(const QString& database) const
{
    if (isBuilding(database))
        checkServerName(database);
    else
        checkNewName(database);
    if (isLocal()) {
        Database::open(connectionFor(database), true);
        return;
    }
    auto db = Database::open(maintenanceConnection());
    // CREATE DATABASE takes no parameters: the name was validated above and is quoted here, keeping its case.
    db->execRaw(QStringLiteral("CREATE DATABASE %1").arg(quotedName(database)));
}

void Server::dropDatabase(const QString& database) const
{
    checkServerName(database);
    if (isLocal()) {
        const QString file = companyFile(database);
        QFile::remove(file + QStringLiteral("-wal"));
        QFile::remove(file + QStringLiteral("-shm"));
        if (QFile::exists(file) && !QFile::remove(file))
            throw DbError(DbError::Kind::Other, QStringLiteral("Cannot remove company file \"%1\".").arg(file));
        return;
    }
    auto db = Database::open(maintenanceConnection());
    db->execRaw(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedName(database)));
}

void Server::renameDatabase(const QString& from, const QString& to) const
{
    checkServerName(from);
    checkServerName(to);
    if (isLocal())
        throw DbError(DbError::Kind::Other, QStringLiteral("The embedded store renames no database."));
    auto db = Database::open(maintenanceConnection());
    try {
        // The server waits a few seconds for the connections to `from` that just closed to end.
        db->execRaw(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedName(from), quotedName(to)));
    } catch (const DbError& e) {
        if (e.nativeCode() == QLatin1String("42P04"))
            throw alreadyExists(to);
        throw;
    }
}

void Server::checkCompany(const QString& database) const
{
    if (!isLocal()) {
        if (!exists(database))
            throw DbError(DbError::Kind::NotFound, QStringLiteral("Database \"%1\" does not exist.").arg(database));
        if (!Database::open(connectionFor(database))->relationExists(QStringLiteral("SYS Company")))
            throw holdsNoCompany(database, QStringLiteral("no table \"SYS Company\""));
        return;
    }
    const QString file = companyFile(database);
    const QFileInfo info(file);
    if (!info.exists())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Company file \"%1\" does not exist.").arg(file));
    if (!info.isReadable())
        throw DbError(DbError::Kind::Other, QStringLiteral("The company file \"%1\" cannot be read.").arg(file));
    // The driver would make an empty file, or any that is no database, a database of its own, writing to it.
    if (!CompanyFile::looksLikeDatabase(file))
        throw holdsNoCompany(file, info.size() == 0 ? QStringLiteral("an empty file") : QStringLiteral("not an SQLite database"));
    // The company writes its log beside the file: both must take writes.
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
        throw DbError::withDetail(DbError::Kind::FileReadOnly,
                                  QStringLiteral("The company file \"%1\" is read-only, so the company cannot be opened: "
                                                 "the program saves to it as it works. Allow writing to the file and its folder, "
                                                 "then open it again.")
                                      .arg(file),
                                  info.isWritable() ? QStringLiteral("read-only folder") : QStringLiteral("read-only file"));
    if (!sqliteFileHoldsCompany(file))
        throw holdsNoCompany(file, QStringLiteral("no table \"SYS Company\""));
}
