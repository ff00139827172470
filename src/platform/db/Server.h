// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/ConnectionString.h"
#include "platform/db/Dialect.h"

#include <QStringList>
#include <memory>

class Database;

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

    // The companies to choose from, sorted: the store's company files; the server's databases that hold
    // a company (neither system databases, nor other programs' databases, nor companies being built).
    // Throws DbError ConnectionLost when the server is lost while the list is read.
    QStringList databases() const;
    bool exists(const QString& database) const;
    // Throws InvalidName (naming the rule broken) for a name that is not a valid database name and
    // UniqueViolation when one of that name exists.
    void checkNewName(const QString& database) const;
    // Creates an empty database. Throws as checkNewName.
    void createDatabase(const QString& database) const;
    void dropDatabase(const QString& database) const;
    // Gives a database of the server its new name (PostgreSQL). Throws UniqueViolation when one of that
    // name exists.
    void renameDatabase(const QString& from, const QString& to) const;
    // On a server: notes in the server's catalog that the database holds a company complete with its
    // tables, which lets databases() list it without connecting to it. Nothing on the embedded store.
    void markCompany(const QString& database) const;
    ConnectionString connectionFor(const QString& database) const;

    // Tests, reading only, that the database holds a company this program can work in, before it is
    // opened: an embedded company file is not touched by the database driver until it passes. Throws
    // DbError NotFound (it is gone), NotACompany (an empty file, a file that is no database, a database
    // without the company's tables) or FileReadOnly (a company file that cannot be written to).
    void checkCompany(const QString& database) const;

    // Letters, digits, blanks, '_' and '-', starting with a letter or '_', at most 63 characters, no
    // blank at either end nor two in a row.
    static bool isValidDatabaseName(const QString& name);
    // Why a name is not a valid database name, in a sentence; empty for a valid one.
    static QString invalidNameReason(const QString& name);
    // The name a company is built under on a server until it is complete: one that databases() never
    // lists and no company can have, so that an interrupted build is never taken for a company.
    static QString buildingName();
    // On a server: holds a building name at this workstation for as long as the answer lives (a build in
    // progress), so that removeLeftBuilds() at any workstation leaves it alone. Null on the embedded store.
    std::unique_ptr<Database> holdBuilding(const QString& building) const;
    // Removes what builds killed midway left on a server: databases of a building name that no build holds
    // and nobody is connected to. What cannot be removed now is left for the next time; never throws.
    void removeLeftBuilds() const;
    // The store folder: $TORVIK_STORE_DIR, or the per-user data folder's "companies".
    static QString storeFolder();
    QString companyFile(const QString& database) const;

private:
    Server(Backend b, QString name, QString user, QString password)
        : backend_(b), name_(std::move(name)), user_(std::move(user)), password_(std::move(password))
    {
    }
    ConnectionString maintenanceConnection() const;

    Backend backend_;
    QString name_;
    QString user_;
    QString password_;
};
