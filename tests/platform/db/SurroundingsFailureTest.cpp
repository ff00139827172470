// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/db/StatementWatch.h"
#include "platform/db/Transaction.h"
#include "support/EnvironmentValue.h"
#include "support/TcpRelay.h"
#include "support/TestCompany.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace {

DbError failureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const DbError& e) {
        return e;
    }
    return DbError(DbError::Kind::Other, QStringLiteral("no failure"));
}

// What the watch tells an observer of the waits, as it tells it (on its own thread).
struct ToldWaits {
    std::mutex m;
    std::condition_variable changed;
    QStringList told;
    int ended = 0;
    StatementWatch::Observer observer()
    {
        return {[this](const QString& text) {
                    std::lock_guard<std::mutex> g(m);
                    told << text;
                },
                [this] {
                    std::lock_guard<std::mutex> g(m);
                    ++ended;
                    changed.notify_all();
                }};
    }
    // Until a wait has ended, then stops watching.
    void untilEnded()
    {
        {
            std::unique_lock<std::mutex> g(m);
            changed.wait(g, [&] { return ended > 0; });
        }
        StatementWatch::observe({}, std::chrono::milliseconds(50));
    }
};

} // namespace

// What the drivers say of a failure of the surroundings, and the kind and words the program makes of it.
TEST(SurroundingsFailureWords, DriverTextsAreToldInTheProgramsWords)
{
    struct Case {
        const char* code;
        const char* text;
        DbError::Kind kind;
        const char* words;
    };
    const Case cases[] = {
        {"", "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally",
         DbError::Kind::ConnectionLost, "The connection to the server"},
        {"57P01", "FATAL:  terminating connection due to administrator command", DbError::Kind::ConnectionLost,
         "The connection to the server"},
        {"08006", "could not send data to server: Broken pipe", DbError::Kind::ConnectionLost, "was lost"},
        {"13", "database or disk is full", DbError::Kind::DiskFull, "The disk that holds the company is full."},
        {"53100", "could not extend file \"base/1/2\": No space left on device", DbError::Kind::DiskFull, "is full"},
        {"5", "database is locked", DbError::Kind::CompanyBusy, "The company is busy"},
        {"55P03", "canceling statement due to lock timeout", DbError::Kind::CompanyBusy, "The company is busy"},
        {"8", "attempt to write a readonly database", DbError::Kind::FileReadOnly, "is read-only"},
        {"26", "file is not a database", DbError::Kind::NotACompany, "it is not a company database"},
        {"11", "database disk image is malformed", DbError::Kind::FileDamaged,
         "is damaged: what it holds is no longer a sound company database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QSqlError driver(QString(), QString::fromUtf8(c.text), QSqlError::StatementError, QString::fromUtf8(c.code));
        const DbError e = DbError::fromStatement(driver, QStringLiteral("UPDATE [GL Account] SET x = 1"));
        EXPECT_EQ(e.kind(), c.kind);
        EXPECT_TRUE(e.isEnvironmental());
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.words))) << e.text().toStdString();
        EXPECT_FALSE(e.text().contains(QString::fromUtf8(c.text).left(12))) << "the driver's words stay out of the message";
        EXPECT_EQ(e.detail(), QString::fromUtf8(c.text).trimmed());
        // The error log gets the statement and the driver's words.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.text).trimmed()));
    }
    // What is asked wrongly keeps the driver's text and is no failure of the surroundings.
    const DbError dup = DbError::fromSql(
        QSqlError(QString(), QStringLiteral("UNIQUE constraint failed: x.y"), QSqlError::StatementError, QStringLiteral("2067")));
    EXPECT_EQ(dup.kind(), DbError::Kind::UniqueViolation);
    EXPECT_FALSE(dup.isEnvironmental());
}

class SurroundingsFailureTest : public CompanyTest {
protected:
    TestCompany::Schema schema() const override { return TestCompany::Schema::Empty; }
    void SetUp() override
    {
        CompanyTest::SetUp();
        createSampleTables(db());
        // Each test is an action of its own: a wait the test before ended in is not this one's.
        StatementWatch::newWait();
    }
    // How long the company connection waits for what another connection holds, so a test does not wait
    // the program's own.
    void shortenTheWait(int ms)
    {
        if (GetParam() == Backend::PostgreSQL)
            db().exec(QStringLiteral("SET lock_timeout = %1").arg(ms));
        else
            db().query(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
    }
    int samples() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]")).toInt(); }
};

TEST_P(SurroundingsFailureTest, AReadAfterTheServerSessionEndedConnectsAgainAndKeepsTheWorkTables)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's session";
    insertSample(db(), QStringLiteral("kept"));
    db().createTempTable(QStringLiteral("tmpSurvivor"), QStringLiteral("[N] INTEGER"));
    const QVariant before = db().scalar(QStringLiteral("SELECT pg_backend_pid()"));
    cutServerSession(db());

    EXPECT_EQ(samples(), 1) << "a read connects again by itself";
    EXPECT_FALSE(db().isLost());
    EXPECT_NE(db().scalar(QStringLiteral("SELECT pg_backend_pid()")), before);
    db().exec(QStringLiteral("INSERT INTO [tmpSurvivor] ([N]) VALUES (?)"), {7});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM([N]) FROM [tmpSurvivor]")).toInt(), 7);
    // The session's settings came back with it.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT current_setting('client_min_messages')")).toString(), QStringLiteral("warning"));
    EXPECT_NE(db().scalar(QStringLiteral("SELECT current_setting('lock_timeout')")).toString(), QStringLiteral("0"));
}

TEST_P(SurroundingsFailureTest, ARowByRowReadAfterTheServerSessionEndedConnectsAgain)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's session";
    insertSample(db(), QStringLiteral("kept"));
    cutServerSession(db());
    QStringList names;
    db().eachRow(QStringLiteral("SELECT [Sample Name] FROM [Torvik Sample]"), {},
                 [&names](const QSqlQuery& r) { names << r.value(0).toString(); });
    EXPECT_EQ(names, QStringList{"kept"});
    EXPECT_FALSE(db().isLost());
}

TEST_P(SurroundingsFailureTest, AWriteOnALostConnectionIsRefusedInWordsAndTheNextOneWorks)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's session";
    cutServerSession(db());
    const DbError e = failureOf([&] { insertSample(db(), QStringLiteral("first")); });
    EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost);
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("The connection to the server %1 was lost. Nothing was saved; "
                                                   "what you typed is still here.")
                                        .arg(db().location())))
        << e.text().toStdString();
    EXPECT_TRUE(db().isLost());

    insertSample(db(), QStringLiteral("again"));
    EXPECT_EQ(samples(), 1);
}

TEST_P(SurroundingsFailureTest, ATransactionCutMidwayKeepsNothingAndTheNextOneCommits)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's session";
    {
        Transaction t(db());
        insertSample(db(), QStringLiteral("half"));
        cutServerSession(db());
        EXPECT_EQ(failureOf([&] { insertSample(db(), QStringLiteral("other half")); }).kind(), DbError::Kind::ConnectionLost);
        const DbError atCommit = failureOf([&] { t.commit(); });
        EXPECT_EQ(atCommit.kind(), DbError::Kind::ConnectionLost) << atCommit.what();
    }
    {
        Transaction t(db()); // its BEGIN finds the connection lost and connects again
        insertSample(db(), QStringLiteral("whole"));
        t.commit();
    }
    EXPECT_EQ(samples(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Sample Name] FROM [Torvik Sample]")).toString(), QStringLiteral("whole"));
}

// On a server a transaction's start goes with its first statement. A session cut before that statement
// (the transaction's start included) took nothing of the transaction with it: the transaction begins again on a new session, whichever
// way its first statement is sent, and commits whole.
TEST_P(SurroundingsFailureTest, ATransactionWhoseFirstStatementMeetsACutSessionBeginsAgainOnANewOne)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's session";
    const QString add = QStringLiteral("INSERT INTO [Torvik Sample] ([Sample Name], [Sample Amount]) VALUES (?, 0) RETURNING [Sample ID]");
    const struct {
        const char* way;
        QString name; // short: a sample's name is
        std::function<void(const QString&)> first;
    } ways[] = {
        {"a plain write", QStringLiteral("plain"), [&](const QString& name) { insertSample(db(), name); }},
        {"a write answered in one round trip", QStringLiteral("answered"),
         [&](const QString& name) { EXPECT_EQ(db().rowsOfWrite(add, {name}).size(), 1); }},
        {"a read after a lock", QStringLiteral("locked"),
         [&](const QString& name) {
             EXPECT_EQ(db().rowsAfter(QStringLiteral("SELECT pg_advisory_xact_lock_shared(1)"), QStringLiteral("SELECT 1")).size(), 1);
             insertSample(db(), name);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        const QVariant session = db().scalar(QStringLiteral("SELECT pg_backend_pid()"));
        cutServerSession(db());
        {
            Transaction t(db());
            w.first(w.name);
            insertSample(db(), w.name + QStringLiteral(" too"));
            t.commit();
        }
        EXPECT_NE(db().scalar(QStringLiteral("SELECT pg_backend_pid()")), session);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample] WHERE [Sample Name] LIKE ?"),
                              {w.name + QStringLiteral("%")})
                      .toInt(),
                  2);
    }
    EXPECT_FALSE(db().isLost());
}

// A level's statement that goes with the level's start in one round trip (rowsOfWrite): its rows, a
// refusal that takes back the level alone, and a cut session, after which the next transaction works.
TEST_P(SurroundingsFailureTest, AStatementSentWithItsLevelsStartAnswersFailsAndConnectsAgainLikeAnyOther)
{
    const QString add = QStringLiteral("INSERT INTO [Torvik Sample] ([Sample Name], [Sample Amount]) VALUES (?, ?) "
                                       "RETURNING [Sample ID], [Sample Name]");
    const auto level = [&](const QString& name) {
        Transaction l(db());
        const QList<QSqlRecord> rows = db().rowsOfWrite(add, {name, QVariant::fromValue(Money::fromCents(5))});
        l.commit();
        return rows;
    };
    {
        Transaction t(db());
        const QList<QSqlRecord> first = level(QStringLiteral("a"));
        ASSERT_EQ(first.size(), 1);
        EXPECT_GT(first[0].value(0).toInt(), 0);
        EXPECT_EQ(first[0].value(1).toString(), QStringLiteral("a"));
        EXPECT_EQ(failureOf([&] { level(QStringLiteral("a")); }).kind(), DbError::Kind::UniqueViolation);
        EXPECT_EQ(level(QStringLiteral("b")).size(), 1) << "the refused level alone was taken back";
        t.commit();
    }
    EXPECT_EQ(samples(), 2);
    if (GetParam() != Backend::PostgreSQL)
        return;
    {
        Transaction t(db());
        level(QStringLiteral("c"));
        cutServerSession(db());
        const DbError e = failureOf([&] { level(QStringLiteral("d")); });
        EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost) << e.what();
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("The connection to the server"))) << e.text().toStdString();
    }
    {
        Transaction t(db()); // connects again
        EXPECT_EQ(level(QStringLiteral("e")).size(), 1);
        t.commit();
    }
    QStringList names;
    for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [Sample Name] FROM [Torvik Sample] ORDER BY [Sample Name]")))
        names << r.value(0).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("e")}));
}

TEST_P(SurroundingsFailureTest, AServerThatCannotBeReachedIsSaidSoWithoutTheDriversWords)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's session";
    ConnectionString cs = db().connectionString();
    cs.set(ConnKeys::DataSource, QStringLiteral("127.0.0.1:1"));
    const DbError e = failureOf([&] { Database::open(cs); });
    EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost);
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("The server 127.0.0.1:1 cannot be reached."))) << e.text().toStdString();
    EXPECT_FALSE(e.detail().isEmpty());
}

TEST_P(SurroundingsFailureTest, ARowAnotherWorkstationHoldsEndsTheWaitInWords)
{
    insertSample(db(), QStringLiteral("held"));
    auto other = company_->openSecondConnection();
    Transaction held(*other, Transaction::Mode::Immediate);
    other->exec(QStringLiteral("UPDATE [Torvik Sample] SET [Sample Amount] = 1"));
    shortenTheWait(100);
    // The row is met by a plain statement, and by one sent with its level's start (on a server, a
    // statement prepared in that same round trip): both end in words, and both run once it is let go.
    const auto plain = [&](qint64 amount) {
        Transaction t(db(), Transaction::Mode::Immediate);
        db().exec(QStringLiteral("UPDATE [Torvik Sample] SET [Sample Amount] = ?"), {QVariant::fromValue(amount)});
        t.commit();
    };
    const auto inLevel = [&](qint64 amount) {
        Transaction t(db(), Transaction::Mode::Immediate);
        Transaction level(db());
        const QList<QSqlRecord> rows = db().rowsOfWrite(QStringLiteral(
                                                            "UPDATE [Torvik Sample] SET [Sample Amount] = ? RETURNING [Sample ID]"),
                                                        {QVariant::fromValue(amount)});
        level.commit();
        t.commit();
        EXPECT_EQ(rows.size(), 1);
    };
    const QList<std::pair<const char*, std::function<void(qint64)>>> ways = {{"plain", plain}, {"in a level", inLevel}};
    for (const auto& [way, write] : ways) {
        SCOPED_TRACE(way);
        const DbError e = failureOf([&] { write(2); });
        EXPECT_EQ(e.kind(), DbError::Kind::CompanyBusy) << e.text().toStdString() << " / " << e.detail().toStdString();
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("The company is busy"))) << e.text().toStdString();
    }
    held.commit();
    qint64 amount = 3;
    for (const auto& [way, write] : ways) {
        SCOPED_TRACE(way);
        write(amount);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Sample Amount] FROM [Torvik Sample]")).toLongLong(), amount);
        ++amount;
    }
}

// A company file another program holds: the notice promises a bound, and the bound is the whole
// action's. Once one statement has waited it out, the statements of the same action that still find the
// file held (the failure's row in the error log, say) fail at once instead of waiting it out again; the
// next action, after the user was told, waits afresh.
TEST_P(SurroundingsFailureTest, TheWaitForAHeldCompanyFileIsBoundForTheWholeAction)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "the company file's wait";
    insertSample(db(), QStringLiteral("held"));
    std::unique_ptr<Database> desk;
    {
        const EnvironmentValue bound("TORVIK_SQLITE_BUSY_MS", "200");
        desk = company_->openSecondConnection();
    }
    auto other = company_->openSecondConnection();
    Transaction held(*other, Transaction::Mode::Immediate);
    other->exec(QStringLiteral("UPDATE [Torvik Sample] SET [Sample Amount] = 1"));
    const auto post = [&] {
        Transaction t(*desk, Transaction::Mode::Immediate);
        desk->exec(QStringLiteral("UPDATE [Torvik Sample] SET [Sample Amount] = 2"));
        t.commit();
    };
    const auto logTheFailure = [&] { desk->exec(QStringLiteral("INSERT INTO [Torvik Sample] ([Sample Name]) VALUES ('logged')")); };

    EXPECT_EQ(failureOf(post).kind(), DbError::Kind::CompanyBusy);
    const quint64 waited = desk->companyFileWaits();
    EXPECT_GT(waited, 0u);
    EXPECT_EQ(failureOf(logTheFailure).kind(), DbError::Kind::CompanyBusy);
    EXPECT_EQ(desk->companyFileWaits(), waited) << "the second statement of the action waited again";

    StatementWatch::newWait();
    EXPECT_EQ(failureOf(post).kind(), DbError::Kind::CompanyBusy);
    EXPECT_GT(desk->companyFileWaits(), waited);

    held.commit();
    post();
    logTheFailure();
    EXPECT_EQ(samples(), 2);
}

// A row another workstation holds on a server: the server bounds each statement's wait, the notice
// promises one bound for the action. Once one statement has waited it out, the statements of the same
// action (the failure's row in the error log, a second row it would take) have none of it left and fail
// at once; the next action, after the user was told, has the whole bound again.
TEST_P(SurroundingsFailureTest, TheWaitForARowHeldOnTheServerIsBoundForTheWholeAction)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's lock bound";
    insertSample(db(), QStringLiteral("held"));
    std::unique_ptr<Database> desk;
    {
        const EnvironmentValue bound("TORVIK_PG_TIMEOUT_MS", "300");
        desk = company_->openSecondConnection();
    }
    auto other = company_->openSecondConnection();
    std::optional<Transaction> held(std::in_place, *other, Transaction::Mode::Immediate);
    other->exec(QStringLiteral("UPDATE [Torvik Sample] SET [Sample Amount] = 1"));
    const auto post = [&] {
        Transaction t(*desk, Transaction::Mode::Immediate);
        desk->exec(QStringLiteral("UPDATE [Torvik Sample] SET [Sample Amount] = 2"));
        t.commit();
    };
    const auto boundLeft = [&] { return desk->scalar(QStringLiteral("SELECT current_setting('lock_timeout')")).toString(); };

    for (int action = 1; action <= 2; ++action) {
        SCOPED_TRACE(action);
        EXPECT_EQ(boundLeft(), QStringLiteral("300ms")) << "a new action waits afresh";
        EXPECT_EQ(failureOf(post).kind(), DbError::Kind::CompanyBusy);
        EXPECT_EQ(failureOf(post).kind(), DbError::Kind::CompanyBusy);
        EXPECT_EQ(boundLeft(), QStringLiteral("1ms")) << "the action's statements after the wait would wait again";
        StatementWatch::newWait();
    }
    held.reset();
    // A statement in flight when the action ends: taken back with its transaction, the bound is still put back.
    {
        Transaction t(*desk, Transaction::Mode::Immediate);
        EXPECT_EQ(boundLeft(), QStringLiteral("300ms"));
    }
    EXPECT_EQ(boundLeft(), QStringLiteral("300ms"));
    post();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Sample Amount] FROM [Torvik Sample]")).toLongLong(), 2);
}

TEST_P(SurroundingsFailureTest, AFullDiskRefusesTheWriteInWordsAndKeepsWhatWasStored)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "the company file's own bound stands for the disk";
    insertSample(db(), QStringLiteral("stored"));
    // The file may grow by no page: the next page it needs fails as a full disk does.
    const int pages = db().scalar(QStringLiteral("PRAGMA page_count")).toInt();
    db().query(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    const DbError e = failureOf([&] {
        Transaction t(db(), Transaction::Mode::Immediate);
        for (int i = 0; i < 5000; ++i)
            insertSample(db(), QStringLiteral("more %1").arg(i));
        t.commit();
    });
    EXPECT_EQ(e.kind(), DbError::Kind::DiskFull) << e.text().toStdString() << " " << e.nativeCode().toStdString();
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("The disk that holds the company is full. Nothing was saved;")));
    EXPECT_EQ(samples(), 1);
}

TEST_P(SurroundingsFailureTest, AStatementThatWaitsLongIsShownAsAWaitUntilItReturns)
{
    insertSample(db(), QStringLiteral("held"));
    // The program's own bounds, shortened: the company file is waited for by the program's own busy
    // handler (a PRAGMA busy_timeout would put SQLite's in its place).
    std::unique_ptr<Database> desk;
    {
        const EnvironmentValue serverBound("TORVIK_PG_TIMEOUT_MS", "600");
        const EnvironmentValue fileBound("TORVIK_SQLITE_BUSY_MS", "600");
        desk = company_->openSecondConnection();
    }
    ToldWaits waits;
    {
        auto other = company_->openSecondConnection();
        Transaction held(*other, Transaction::Mode::Immediate);
        other->exec(QStringLiteral("UPDATE [Torvik Sample] SET [Sample Amount] = 1"));
        // Watched from here on: the statements that set the wait up may take long on a busy machine too.
        StatementWatch::observe(waits.observer(), std::chrono::milliseconds(50));
        StatementWatch::newWait();
        EXPECT_EQ(failureOf([&] {
                      Transaction t(*desk, Transaction::Mode::Immediate);
                      desk->exec(QStringLiteral("UPDATE [Torvik Sample] SET [Sample Amount] = 2"));
                  }).kind(),
                  DbError::Kind::CompanyBusy);
    }
    waits.untilEnded();
    ASSERT_EQ(waits.told.size(), 1);
    EXPECT_TRUE(waits.told.first().startsWith(GetParam() == Backend::PostgreSQL ? QStringLiteral("Waiting for the server ")
                                                                                : QStringLiteral("Waiting for the company file ")))
        << waits.told.first().toStdString();
    EXPECT_TRUE(waits.told.first().contains(QStringLiteral("The wait ends by itself within")));
}

// A statement that only works long (a large report) waits for nobody: no wait is told, though it takes
// many times the moment after which a wait would be.
TEST_P(SurroundingsFailureTest, AStatementThatOnlyWorksLongIsNoWait)
{
    ToldWaits waits;
    StatementWatch::observe(waits.observer(), std::chrono::milliseconds(50));
    QElapsedTimer took;
    took.start();
    if (GetParam() == Backend::PostgreSQL)
        db().scalar(QStringLiteral("SELECT pg_sleep(0.7)"));
    else
        db().scalar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000000) "
                                   "SELECT COUNT(*) FROM n"));
    const qint64 ms = took.elapsed();
    // The watch's last look, after the statement has returned.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    StatementWatch::observe({}, std::chrono::milliseconds(50));
    std::lock_guard<std::mutex> g(waits.m);
    EXPECT_TRUE(waits.told.isEmpty()) << ms << " ms: " << waits.told.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(ms, 200) << "the statement did not work long enough to be watched";
}

// A wait is told to an observer from its beginning or not at all: one that began before the observer came
// (shown to nobody, or to the observer before it) is not ended on the new one, and the next wait is told
// whole though it follows at once, before the watch had a turn to see the first one end.
TEST_P(SurroundingsFailureTest, AnObserverIsToldOnlyTheWaitsItSawBegin)
{
    insertSample(db(), QStringLiteral("held"));
    std::unique_ptr<Database> desk;
    {
        const EnvironmentValue serverBound("TORVIK_PG_TIMEOUT_MS", "300");
        const EnvironmentValue fileBound("TORVIK_SQLITE_BUSY_MS", "300");
        desk = company_->openSecondConnection();
    }
    auto other = company_->openSecondConnection();
    Transaction held(*other, Transaction::Mode::Immediate);
    other->exec(QStringLiteral("UPDATE [Torvik Sample] SET [Sample Amount] = 1"));
    const auto post = [&] {
        return failureOf([&] {
                   Transaction t(*desk, Transaction::Mode::Immediate);
                   desk->exec(QStringLiteral("UPDATE [Torvik Sample] SET [Sample Amount] = 2"));
               })
            .kind();
    };
    ToldWaits waits;
    StatementWatch::observe({}, std::chrono::milliseconds(50));
    EXPECT_EQ(post(), DbError::Kind::CompanyBusy);
    StatementWatch::observe(waits.observer(), std::chrono::milliseconds(50));
    StatementWatch::newWait();
    EXPECT_EQ(post(), DbError::Kind::CompanyBusy);
    waits.untilEnded();
    EXPECT_EQ(waits.told.size(), 1) << "the second wait was told as it began";
    EXPECT_EQ(waits.ended, 1);
}

// A read on a path that stopped answering: the probe ends it, the read tries a new connection, which
// waits in vain too, and it fails as a lost connection. The statement that follows in the same wait fails
// at once, without waiting for the server again; the whole is one wait, shown once from its start, and
// the notice's promise holds for it. The next wait connects again.
TEST_P(SurroundingsFailureTest, AStatementOnANetworkPathThatStoppedAnsweringEndsAsALostConnection)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's network path";
    insertSample(db(), QStringLiteral("kept"));
    // Short bounds, so the test does not wait the program's own.
    const EnvironmentValue shortBound("TORVIK_PG_TIMEOUT_MS", "1000");
    const QString source = db().location();
    TcpRelay relay(source.section(QLatin1Char(':'), 0, 0).toLatin1().constData(), source.section(QLatin1Char(':'), 1).toInt());
    ConnectionString cs = db().connectionString();
    cs.set(ConnKeys::DataSource, QStringLiteral("127.0.0.1:%1").arg(relay.port()));
    std::unique_ptr<Database> desk = Database::open(cs);
    EXPECT_EQ(desk->scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]")).toInt(), 1);

    ToldWaits waits;
    StatementWatch::observe(waits.observer(), std::chrono::milliseconds(50));
    relay.hang();
    const DbError e = failureOf([&] { desk->scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]")); });
    EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost) << e.text().toStdString();
    EXPECT_TRUE(desk->isLost());
    const int tried = relay.taken();
    const DbError again = failureOf([&] { desk->scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]")); });
    EXPECT_EQ(again.kind(), DbError::Kind::ConnectionLost);
    EXPECT_TRUE(again.text().startsWith(QStringLiteral("The server 127.0.0.1:%1 cannot be reached.").arg(relay.port())))
        << again.text().toStdString();
    EXPECT_EQ(relay.taken(), tried) << "the server is not waited for again in the same wait";
    waits.untilEnded();
    EXPECT_EQ(waits.told.size(), 1) << waits.told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(waits.ended, 1);
    // The promise covers the probe's try of the path and one try to connect again.
    if (!waits.told.isEmpty()) {
        EXPECT_TRUE(waits.told.first().contains(QStringLiteral("The wait ends by itself within 5 seconds.")))
            << waits.told.first().toStdString();
    }

    relay.resume();
    EXPECT_EQ(desk->scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]")).toInt(), 1);
    desk.reset();
}

TORVIK_ON_EVERY_BACKEND(SurroundingsFailureTest);

TEST(CompanyFileOpen, AFileThatIsNoDatabaseIsRefusedAndLeftAsItWas)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {{"empty.db", QByteArray()}, {"notes.db", QByteArray("just some text, no database\n")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        ConnectionString cs;
        cs.set(ConnKeys::Provider, QStringLiteral("SQLite"));
        cs.set(ConnKeys::DataSource, path);
        const DbError e = failureOf([&] { Database::open(cs); });
        EXPECT_EQ(e.kind(), DbError::Kind::NotACompany);
        EXPECT_TRUE(e.text().contains(QStringLiteral("it is not a company database"))) << e.text().toStdString();
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), c.content) << "nothing was written into it";
    }
}

// A company file deleted, moved away or replaced while it is open: SQLite would go on writing into the
// file it holds, which nothing names any more, and every posting would be lost with it. Each write that
// starts a transaction of its own, and each transaction, is refused in words before it writes.
TEST(CompanyFileGone, AWriteIntoACompanyFileNoPathNamesIsRefusedInWords)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> takeAway;
    };
    const Case cases[] = {
        {"deleted", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }},
        {"moved away", [](const QString& path) { ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".moved"))); }},
        {"replaced by a copy of itself",
         [](const QString& path) {
             const QString copy = path + QStringLiteral(".copy");
             ASSERT_TRUE(QFile::copy(path, copy));
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::rename(copy, path));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCompany company(Backend::SQLite, TestCompany::Schema::Empty);
        Database& db = company.db();
        createSampleTables(db);
        insertSample(db, QStringLiteral("before"));
        db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const QString path = db.location();
        c.takeAway(path);
        const auto expectGone = [&](const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::FileGone) << e.text().toStdString();
            EXPECT_TRUE(e.isEnvironmental());
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("The company file \"%1\" is no longer there: it was deleted, moved "
                                                           "or replaced by another file while the company was open. Nothing "
                                                           "was saved; what you typed is still here.")
                                                .arg(path)))
                << e.text().toStdString();
            EXPECT_TRUE(e.postingText().contains(QStringLiteral("Nothing was posted;"))) << e.postingText().toStdString();
        };
        expectGone(failureOf([&] {
            Transaction t(db, Transaction::Mode::Immediate);
            insertSample(db, QStringLiteral("in a transaction"));
            t.commit();
        }));
        expectGone(failureOf([&] { insertSample(db, QStringLiteral("alone")); }));
        EXPECT_EQ(db.transactionDepth(), 0);
        // What the open file holds can still be read, to be copied off before the company is closed.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Torvik Sample]")).toInt(), 1);
    }
}

// A file the company still opens, written over by another program: SQLite finds its pages malformed,
// and the program says that the company file is damaged and what to do.
TEST(CompanyFileDamaged, AFileWrittenOverIsSaidToBeDamagedInTheProgramsWords)
{
    TestCompany company(Backend::SQLite, TestCompany::Schema::Empty);
    createSampleTables(company.db());
    {
        Transaction t(company.db());
        for (int i = 0; i < 400; ++i)
            insertSample(company.db(), QStringLiteral("sample %1").arg(i));
        t.commit();
    }
    const QString path = company.db().location();
    ASSERT_TRUE(writeOverPagesAfterTheSchema(company.db()));
    const DbError e = failureOf([&] {
        auto desk = company.openSecondConnection();
        desk->scalar(QStringLiteral("SELECT SUM([Sample Amount]) FROM [Torvik Sample]"));
    });
    EXPECT_EQ(e.kind(), DbError::Kind::FileDamaged) << e.text().toStdString() << " " << e.nativeCode().toStdString();
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("The company file \"%1\" is damaged: what it holds is no longer a sound "
                                                   "company database (another program may have written over it).")
                                        .arg(path)))
        << e.text().toStdString();
    EXPECT_TRUE(e.text().endsWith(QStringLiteral("Close the company and restore the file from a backup.")));
    EXPECT_FALSE(e.text().contains(QStringLiteral("malformed")));
}
