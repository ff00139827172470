// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Server.h"
#include "platform/db/Transaction.h"

#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

// The backends the suite runs on: SQLite always, PostgreSQL when $TORVIK_TEST_PG names a server
// ("Data Source=host:port;User ID=...;Password=...").
std::vector<Backend> testBackends();
std::string backendName(const ::testing::TestParamInfo<Backend>& info);

// A fresh company database on one backend (Full: made as New Company makes it, with new.sql and the
// seeds; Empty: no tables), opened as the program's company connection
// (CompanyDb) and dropped again when the object goes.
class TestCompany {
public:
    enum class Schema { Empty, Full };
    explicit TestCompany(Backend backend, Schema schema = Schema::Full);
    ~TestCompany();

    Database& db();
    Backend backend() const { return backend_; }
    const Server& server() const { return *server_; }
    QString name() const { return name_; }
    // A second, independent connection to the same company (another workstation).
    std::unique_ptr<Database> openSecondConnection() const;
    ConnectionString connectionString() const;

    // The server a test may create its own databases on (the store folder or the test server).
    static Server testServer(Backend backend, const QString& storeFolder);

private:
    Backend backend_;
    QTemporaryDir dir_;
    std::optional<Server> server_;
    QString name_;
};

// Base for tests that run once per backend: a fresh company before each test.
class CompanyTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { company_ = std::make_unique<TestCompany>(GetParam(), schema()); }
    // A fault a test armed goes with it, even when the test fails before it disarms.
    void TearDown() override
    {
        FaultSeam::disarm();
        company_.reset();
    }
    virtual TestCompany::Schema schema() const { return TestCompany::Schema::Full; }
    Database& db() { return company_->db(); }
    // Two workstations at once: work(db(), 0) here while work(<a second connection>, 1) runs on a thread
    // of its own; returns when both have ended.
    void onTwoWorkstations(const std::function<void(Database&, int)>& work)
    {
        std::thread other([&] {
            auto d = company_->openSecondConnection();
            work(*d, 1);
        });
        work(db(), 0);
        other.join();
    }
    // A server's two workstations in a race: `open` runs on a second connection in a transaction that
    // stays open while `change` runs on a third, on a thread of its own; the transaction commits once
    // `change` waits for a lock (or has ended without waiting: a routine that holds nothing).
    // What `change` answered, or "error: " and its error's text.
    QString raceWithOpenWork(const std::function<void(Database&)>& open, const std::function<QString(Database&)>& change)
    {
        auto holder = company_->openSecondConnection();
        Transaction held(*holder);
        open(*holder);
        QString outcome;
        std::atomic<bool> ended{false};
        std::thread other([&] {
            auto d = company_->openSecondConnection();
            try {
                outcome = change(*d);
            } catch (const DbError& e) {
                outcome = QStringLiteral("error: ") + e.text();
            }
            ended = true;
        });
        while (!ended
               && db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                             "AND wait_event_type = 'Lock'"))
                          .toInt()
                      == 0)
            std::this_thread::yield();
        held.commit();
        other.join();
        return outcome;
    }
    // The same race the other way round, for what runs on this thread (a window's button): `open` is
    // written on a second connection, on a thread of its own, in a transaction that stays open while
    // `press` runs here; it commits once `press` waits for a lock (or has ended without waiting).
    // Whether `press` waited.
    bool pressWhileOpenWorkWaits(const std::function<void(Database&)>& open, const std::function<void()>& press)
    {
        std::atomic<bool> opened{false}, pressed{false}, waited{false};
        std::thread other([&] {
            auto holder = company_->openSecondConnection();
            auto watch = company_->openSecondConnection();
            Transaction held(*holder);
            open(*holder);
            opened = true;
            while (!pressed
                   && watch->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                                   "AND wait_event_type = 'Lock'"))
                              .toInt()
                          == 0)
                std::this_thread::yield();
            waited = !pressed;
            held.commit();
        });
        while (!opened)
            std::this_thread::yield();
        press();
        pressed = true;
        other.join();
        return waited;
    }
    std::unique_ptr<TestCompany> company_;
};

#define TORVIK_ON_EVERY_BACKEND(Suite) INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(testBackends()), backendName)

// Writes over every page of an SQLite company file but its first, the schema's, as another program may:
// the file still opens, and reading its rows finds them malformed. False when the file is too small to
// have pages past the schema's or cannot be written.
bool writeOverPagesAfterTheSchema(Database& db);

// Ends the server session of a connection from another one, as a server restart or a cut network ends
// it: the connection finds out at its next statement. PostgreSQL only.
void cutServerSession(Database& db);

// From now on every change of a row of `table` fails in the database: as a full disk fails it, refused by
// the database for a reason of its own, or (PostgreSQL only) with the connection's server session ended
// under it. dropFailingUpdates() ends it.
enum class UpdateFailure { Refused, DiskFull, SessionEnded };
void failUpdatesOf(Database& db, const QString& table, UpdateFailure how);
void dropFailingUpdates(Database& db, const QString& table);
