#pragma once
#include "platform/db/ConnectionString.h"
#include "platform/db/Dialect.h"

#include <QStringList>

// A database server the user logs in to. The server "(local)" (or an empty name) is the embedded store:
// a folder of SQLite company files. Any other name is a PostgreSQL server at host[:port].
class Server {
public:
    static inline const QString kLocal = QStringLiteral("(local)");
    static constexpr const char* kCompanyFileSuffix = ".torvik";

    // Checks the login (PostgreSQL: a real connection the server accepts). Throws DbError LoginFailed.
    static Server login(const QString& server, const QString& user, const QString& password);

    bool isLocal() const { return backend_ == Backend::SQLite; }
    Backend backend() const { return backend_; }
    QString name() const { return name_; }
    QString user() const { return user_; }

    // The server's company databases, sorted, without system databases.
    QStringList databases() const;
    bool exists(const QString& database) const;
    // Creates an empty database. Throws InvalidName for a name that is not a valid database name and
    // UniqueViolation when it exists.
    void createDatabase(const QString& database) const;
    void dropDatabase(const QString& database) const;
    ConnectionString connectionFor(const QString& database) const;

    // Letters, digits, blanks, '_' and '-', starting with a letter or '_', at most 63 characters.
    static bool isValidDatabaseName(const QString& name);
    // The store folder: $TORVIK_STORE_DIR, or the per-user data folder's "companies".
    static QString storeFolder();
    QString companyFile(const QString& database) const;

private:
    Server(Backend b, QString name, QString user, QString password)
        : backend_(b), name_(std::move(name)), user_(std::move(user)), password_(std::move(password)) {}
    ConnectionString maintenanceConnection() const;

    Backend backend_;
    QString name_;
    QString user_;
    QString password_;
};
