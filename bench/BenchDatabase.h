// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Database.h"
#include "platform/db/Server.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A throwaway database for a benchmark: created fresh on one backend (SQLite in a store folder of the
// caller's, PostgreSQL on the server $TORVIK_TEST_PG names) and dropped again when the object goes.
class BenchDatabase {
public:
    // The backends to run on: SQLite always, PostgreSQL when $TORVIK_TEST_PG is set.
    static std::vector<Backend> backends();
    // TORVIK_BENCH_KEEP=1: the books stay for study, the server's databases (their names are printed when
    // they go out of scope) and the SQLite files (a benchmark keeps its store folder; see keepFolder).
    static bool keepBooks();
    // Keeps the SQLite store folder when the books are kept, and says where it is.
    static void keepFolder(QTemporaryDir& folder);
    // One database per backend, named <prefix>_<pid>.
    static std::vector<std::unique_ptr<BenchDatabase>> createAll(const QString& prefix, const QString& storeFolder);
    // The server a benchmark makes its databases on: the SQLite store in storeFolder, or $TORVIK_TEST_PG.
    static Server serverFor(Backend backend, const QString& storeFolder);

    BenchDatabase(Backend backend, const QString& prefix, const QString& storeFolder);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    Backend backend() const { return backend_; }
    std::string backendName() const { return backend_ == Backend::SQLite ? "SQLite" : "PostgreSQL"; }
    Database& db() { return *db_; }
    Database* get() { return db_.get(); }

    // Runs the company schema (new.sql).
    void loadCompanySchema();
    // The company row with monthly periods for 2024.
    void addFiscalYear2024();

private:
    Backend backend_;
    std::optional<Server> server_;
    QString name_;
    std::unique_ptr<Database> db_;
};
