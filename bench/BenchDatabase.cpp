// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchDatabase.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/LocalTimeZone.h"
#include "platform/db/ResourceFiles.h"
#include "platform/db/SchemaUpgrade.h"
#include "platform/db/SqlScript.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>
#include <cstdio>

// Gives SQLite first, the order createAll keeps. A variable set to an empty string counts as
// unset.
std::vector<Backend> BenchDatabase::backends()
{
    std::vector<Backend> out{Backend::SQLite};
    if (!qEnvironmentVariableIsEmpty("TORVIK_TEST_PG"))
        out.push_back(Backend::PostgreSQL);
    return out;
}

// Any non-empty value keeps the books, even "0".
bool BenchDatabase::keepBooks()
{
    return !qEnvironmentVariableIsEmpty("TORVIK_BENCH_KEEP");
}

void BenchDatabase::keepFolder(QTemporaryDir& folder)
{
    if (!keepBooks())
        return;
    // Without this the QTemporaryDir would delete the SQLite files when it goes out of scope.
    folder.setAutoRemove(false);
    std::fprintf(stderr, "SQLite books kept in %s\n", qPrintable(folder.path()));
}

std::vector<std::unique_ptr<BenchDatabase>> BenchDatabase::createAll(const QString& prefix, const QString& storeFolder)
{
    std::vector<std::unique_ptr<BenchDatabase>> out;
    for (Backend b : backends())
        out.push_back(std::make_unique<BenchDatabase>(b, prefix, storeFolder));
    return out;
}

Server BenchDatabase::serverFor(Backend backend, const QString& storeFolder)
{
    // Before the first connection; a benchmark has one thread.
    LocalTimeZone::settle();
    if (backend == Backend::SQLite) {
        // The login below is given no folder, so the store's place travels through the
        // environment. That holds for the whole process: a later call with another folder replaces
        // it.
        qputenv("TORVIK_STORE_DIR", storeFolder.toUtf8());
        return Server::login(Server::kLocal, {}, {});
    }
    const auto pg = ConnectionString::parse(qEnvironmentVariable("TORVIK_TEST_PG"));
    return Server::login(pg.value(ConnKeys::DataSource), pg.value(ConnKeys::UserId), pg.value(ConnKeys::Password));
}

BenchDatabase::BenchDatabase(Backend backend, const QString& prefix, const QString& storeFolder) : backend_(backend)
{
    server_ = serverFor(backend, storeFolder);
    // The process id keeps runs side by side apart: prefix torvik_bench_aging1000 in process 4321
    // gives torvik_bench_aging1000_4321. Within one process each set needs its own prefix, or the
    // next lines drop the earlier database.
    name_ = QStringLiteral("%1_%2").arg(prefix).arg(QCoreApplication::applicationPid());
    if (server_->exists(name_))
        server_->dropDatabase(name_);
    server_->createDatabase(name_);
    db_ = Database::open(server_->connectionFor(name_));
}

BenchDatabase::~BenchDatabase()
{
    // The connection closes first, since PostgreSQL refuses to drop a database that still has
    // sessions.
    db_.reset();
    if (keepBooks()) {
        std::fprintf(stderr, "kept database %s\n", qPrintable(name_));
        return;
    }
    // An exception leaving a destructor would terminate the program.
    try {
        server_->dropDatabase(name_);
    } catch (...) {
        // A benchmark's leftover database is no reason to fail the run.
    }
}

void BenchDatabase::loadCompanySchema()
{
    // As New Company makes it: the script, then what the script cannot write.
    SqlScript::run(*db_, SqlScript::readFile(ResourceFiles::path(QStringLiteral("new.sql"))));
    SchemaUpgrade::stamp(*db_);
}

// Needs the schema loaded first, for [SYS Company] to exist.
void BenchDatabase::addFiscalYear2024()
{
    QStringList cols{QStringLiteral("[SYS COM ID]"), QStringLiteral("[SYS COM Fiscal Start Date]"),
                     QStringLiteral("[SYS COM Fiscal End Date]")};
    QVariantList values{QStringLiteral("BENCH"), QDate(2024, 1, 1), QDate(2024, 12, 31)};
    // Columns and values grow in step, as they are bound by position.
    for (int m = 1; m <= 12; ++m) {
        cols << QStringLiteral("[SYS COM P%1 Date]").arg(m);
        values << QDate(2024, m, 1);
    }
    // One "?" plus one fewer ", ?" than there are columns: 3 + 12 = 15 columns give 1 + 14
    // placeholders.
    db_->exec(QStringLiteral("INSERT INTO [SYS Company] (%1) VALUES (?%2)")
                  .arg(cols.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(cols.size() - 1)),
              values);
}
