#include "platform/db/Server.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString quotedName(QString name)
{
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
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
    const QString env = qEnvironmentVariable("TORVIK_STORE_DIR");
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
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ \\-]{0,62}$"));
    return re.match(name).hasMatch() && name == name.trimmed();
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
    auto db = Database::open(maintenanceConnection());
    // By oid: a database dropped by another session meanwhile then gives NULL instead of an error.
    for (const QSqlRecord& r : db->rows(QStringLiteral(
             "SELECT datname FROM pg_database WHERE NOT datistemplate AND datname <> 'postgres' "
             "AND has_database_privilege(oid, 'CONNECT') ORDER BY datname")))
        names << r.value(0).toString();
    return names;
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
    if (!isValidDatabaseName(database))
        throw DbError(DbError::Kind::InvalidName,
                      QStringLiteral("\"%1\" is not a valid database name: use letters, digits, blanks, '_' and '-', "
                                     "starting with a letter, at most 63 characters.").arg(database));
    if (exists(database))
        throw DbError(DbError::Kind::UniqueViolation, QStringLiteral("Database \"%1\" already exists.").arg(database));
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
    if (!isValidDatabaseName(database))
        throw DbError(DbError::Kind::InvalidName, QStringLiteral("\"%1\" is not a valid database name.").arg(database));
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
