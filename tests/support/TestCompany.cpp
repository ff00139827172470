// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestCompany.h"

#include "common/CompanyCreator.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/ResourceFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <atomic>

// Gives each test a throwaway company database on SQLite, and on PostgreSQL too when
// TORVIK_TEST_PG is set, along with helpers that make a database fail on purpose. A TestCompany
// logs in to a server, creates a database under a name of its own and opens it through CompanyDb,
// which db() then reads. Its destructor closes that connection and drops the database. The failure
// helpers work on whichever connection they are given.
std::vector<Backend> testBackends()
{
    std::vector<Backend> b{Backend::SQLite};
    if (!qEnvironmentVariableIsEmpty("TORVIK_TEST_PG"))
        b.push_back(Backend::PostgreSQL);
    return b;
}

// Becomes part of the test's name, where GoogleTest takes only letters, digits and underscores.
std::string backendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

Server TestCompany::testServer(Backend backend, const QString& storeFolder)
{
    if (backend == Backend::SQLite) {
        // Set before the login and for the whole process, so it stays in force after this call.
        qputenv("TORVIK_STORE_DIR", storeFolder.toUtf8());
        return Server::login(Server::kLocal, {}, {});
    }
    const ConnectionString pg = ConnectionString::parse(qEnvironmentVariable("TORVIK_TEST_PG"));
    return Server::login(pg.value(ConnKeys::DataSource), pg.value(ConnKeys::UserId), pg.value(ConnKeys::Password));
}

TestCompany::TestCompany(Backend backend, Schema schema) : backend_(backend)
{
    static std::atomic<int> counter{0};
    server_ = testServer(backend, dir_.path());
    // The process id keeps test programs running side by side on one server apart, the counter the
    // companies within one: process 4711 makes torvik_t4711_0, then torvik_t4711_1. Process ids
    // come round again, so a database left by an earlier run may already have the name.
    name_ = QStringLiteral("torvik_t%1_%2").arg(QCoreApplication::applicationPid()).arg(counter++);
    if (server_->exists(name_))
        server_->dropDatabase(name_);
    if (schema == Schema::Full) {
        // The New Company code path: new.sql and the seeds, opened as the company.
        CompanyCreator(ResourceFiles::path(QStringLiteral("new.sql"))).create(*server_, name_);
        return;
    }
    // Without the full schema new.sql is not run, and the empty database has to be opened here.
    server_->createDatabase(name_);
    CompanyDb::open(server_->connectionFor(name_));
}

TestCompany::~TestCompany()
{
    // Closed first, because PostgreSQL refuses to drop a database that is in use. An exception
    // leaving a destructor would end the test program, so a failed drop is passed over.
    CompanyDb::close();
    try {
        server_->dropDatabase(name_);
    } catch (...) {
    }
}

Database& TestCompany::db()
{
    return CompanyDb::db();
}

ConnectionString TestCompany::connectionString() const
{
    return server_->connectionFor(name_);
}

std::unique_ptr<Database> TestCompany::openSecondConnection() const
{
    return Database::open(connectionString());
}

bool writeOverPagesAfterTheSchema(Database& db)
{
    // Moves the pages in the write-ahead log into the main file and empties the log; otherwise
    // SQLite could go on reading intact copies from there.
    db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const int pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    QFile f(db.location());
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const qint64 size = f.size();
    // Page 1, with the file header and the root of the schema table, is left as it is. With
    // 4096-byte pages a file of 40960 bytes has 36864 overwritten; one of three pages or fewer is
    // not touched.
    if (size <= 3 * pageSize || !f.seek(pageSize))
        return false;
    return f.write(QByteArray(size - pageSize, '\x5a')) == size - pageSize;
}

void cutServerSession(Database& db)
{
    // Asked on db itself, so it names the session to end. A second connection ends it, as it must
    // still be there to watch the session go: pg_terminate_backend() only sends a signal and does
    // not wait.
    const QVariant pid = db.scalar(QStringLiteral("SELECT pg_backend_pid()"));
    auto other = Database::open(db.connectionString());
    other->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    // The session is gone once the server no longer lists it.
    while (other->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() > 0)
        std::this_thread::yield();
}

void failUpdatesOf(Database& db, const QString& table, UpdateFailure how)
{
    const QString t = db.dialect().quoteIdentifier(table);
    if (db.backend() == Backend::PostgreSQL) {
        // The quotes are doubled because the body goes inside the quoted function text below.
        const QString body = how == UpdateFailure::DiskFull
                                 ? QStringLiteral("RAISE EXCEPTION ''could not extend file'' USING ERRCODE = ''53100''")
                             : how == UpdateFailure::Refused ? QStringLiteral("RAISE EXCEPTION ''refused by a rule of the database''")
                                                             : QStringLiteral("PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW");
        // The function outlives dropFailingUpdates(), hence OR REPLACE. Tables share it, so a
        // later call changes how updates fail on a table set up earlier.
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION torvik_fail_updates() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN %1; END'")
                    .arg(body));
        db.exec(QStringLiteral("CREATE TRIGGER torvik_fail_updates BEFORE UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION torvik_fail_updates()")
                    .arg(t));
    } else {
        // RAISE(ABORT) undoes the statement but leaves the transaction open. SQLite reports a
        // constraint error either way, so only the text tells the two apart.
        db.exec(QStringLiteral("CREATE TRIGGER torvik_fail_updates BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, '%2'); END")
                    .arg(t, how == UpdateFailure::DiskFull ? QStringLiteral("database or disk is full")
                                                           : QStringLiteral("refused by a rule of the database")));
    }
}

void dropFailingUpdates(Database& db, const QString& table)
{
    // PostgreSQL names triggers per table and needs ON; SQLite names them per database and takes
    // the name alone.
    db.exec(QStringLiteral("DROP TRIGGER torvik_fail_updates")
            + (db.backend() == Backend::PostgreSQL ? QStringLiteral(" ON ") + db.dialect().quoteIdentifier(table) : QString()));
}
