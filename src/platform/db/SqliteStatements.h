// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// Statements run through SQLite's own interface, on the connection Qt's driver opened, for what a
// posting runs most: a keyed write and a value read back. The driver names every bound value anew on
// each run (a text made and hashed per value) and describes a result's columns again on every run,
// which cost a batch posting more than SQLite's own work. Values are bound and read back exactly as
// the driver binds and reads them, and a failure is the driver's error, so callers cannot tell the two
// apart. Each statement is prepared once per text and reset after each run.
class SqliteStatements {
public:
    SqliteStatements() = default;
    ~SqliteStatements();
    SqliteStatements(const SqliteStatements&) = delete;
    SqliteStatements& operator=(const SqliteStatements&) = delete;

    // The connection the statements run on. Statements of a former connection are finalized.
    void attach(sqlite3* connection);
    // Finalizes every statement: before the connection closes (SQLite keeps a connection with live
    // statements open).
    void clear();

    struct Result {
        QSqlError error;       // of the prepare or the run; no error on success
        int changes = 0;       // the rows the statement wrote
        QVariant first;        // the first column of the first row; invalid when there was no row
        bool prepared = false; // whether the statement was prepared for this run
        bool ok() const { return !error.isValid(); }
    };
    // Runs the statement cached under `key` (prepared from textOf() on first use) with `params`, which
    // are values as the driver takes them (Database::toDb). With `readFirst` the run stops at the first
    // row and answers its first column; otherwise it runs to its end.
    Result run(const QString& key, const std::function<QString()>& textOf, const QVariantList& params, bool readFirst);

private:
    sqlite3* connection_ = nullptr;
    QHash<QString, sqlite3_stmt*> statements_;
};
