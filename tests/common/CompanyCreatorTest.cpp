// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CompanyCreator.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Money.h"
#include "platform/db/ResourceFiles.h"
#include "platform/db/SqlScript.h"
#include "support/TcpRelay.h"
#include "support/TestCompany.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// Drives CompanyCreator against real databases and checks both outcomes of a making: the new
// company complete and open, or the company opened before still open with no trace of the new one.
// Tests take a name from newName(), run create() on the fixture's server, sometimes with a script
// from writeScript(), and after a failure call expectNothingLeft(), which compares the open
// connection with what SetUp() recorded. A test that opens another company on the way must reopen
// the fixture's own before making that check. Names in made_ are dropped in TearDown().
class CompanyCreatorTest : public CompanyTest {
protected:
    // The server is copied before the base class tears down, so the drops don't rely on company_
    // afterwards. A name whose company was never made may make dropDatabase() throw; the error is
    // swallowed per name so that the remaining ones are still dropped.
    void TearDown() override
    {
        const Server server = company_->server();
        CompanyTest::TearDown();
        for (const QString& name : made_)
            try {
                server.dropDatabase(name);
            } catch (...) {
            }
    }

    // The process id keeps test processes running side by side apart, and the static counter keeps
    // names apart within one: process 4711 gets torvik_cc4711_0, then torvik_cc4711_1. The name is
    // recorded before anything is made, so a test that stops early is still cleaned up.
    QString newName()
    {
        static int counter = 0;
        const QString name = QStringLiteral("torvik_cc%1_%2").arg(QCoreApplication::applicationPid()).arg(counter++);
        made_ << name;
        return name;
    }

    // new.sql with its third batch replaced by one that cannot run.
    QString scriptWithBrokenThirdBatch()
    {
        QStringList batches = SqlScript::splitBatches(SqlScript::readFile(ResourceFiles::path(QStringLiteral("new.sql"))));
        // Makes sure that index 2 exists and that a batch follows it. With two batches in the
        // file, Filler 2 and Filler 3 are added, and Filler 2 is then the one overwritten.
        while (batches.size() < 4)
            batches << QStringLiteral("CREATE TABLE [Filler %1] ([F] INTEGER)\n").arg(batches.size());
        // The parenthesis is never closed, so the statement can't be parsed. Two good batches come
        // before it, so the failure strikes a database that already has content.
        batches[2] = QStringLiteral("CREATE TABLE [Broken] ([B] INTEGER,\n");
        // The closing GO is needed: text after the last GO is an error of its own and would hide
        // the one intended here.
        return writeScript(batches.join(QStringLiteral("GO\n")) + QStringLiteral("GO\n"));
    }

    // Writes the text to a fresh file and returns its path. The QFile closes when it goes out of
    // scope, so the content is on disk before a creator reads it. The open is checked with EXPECT
    // because ASSERT can't be used in a function that returns a value.
    QString writeScript(const QString& text)
    {
        const QString path = scripts_.filePath(QStringLiteral("script%1.sql").arg(scriptCount_++));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return path;
    }

    // Nothing of the company may be left: not in the list, not on the server, no hidden file.
    void expectNothingLeft(const QString& name)
    {
        const Server& server = company_->server();
        EXPECT_FALSE(server.exists(name));
        EXPECT_FALSE(server.databases().contains(name));
        if (server.isLocal()) {
            // Qt leaves hidden files out unless asked for them. Matching on a part of the file
            // name also catches side files that carry the company's name with something added.
            const QStringList left = QDir(Server::storeFolder()).entryList(QDir::Files | QDir::Hidden);
            for (const QString& f : left)
                EXPECT_FALSE(f.contains(name)) << f.toStdString();
        }
        // The company open before is still the company.
        EXPECT_EQ(gConnectionString, openBefore_);
        // An equal connection string doesn't prove a working connection, so a query is run as
        // well; 4 is the number of seeded recurrence types.
        EXPECT_EQ(CompanyDb::db().scalar(QStringLiteral("SELECT COUNT(*) FROM [RECUR_TYPE]")).toInt(), 4);
    }

    void SetUp() override
    {
        CompanyTest::SetUp();
        // Read after the base SetUp, so that it holds the connection the test body starts with.
        openBefore_ = gConnectionString;
    }

    // Names to drop in TearDown(), whether or not their company came to exist.
    QStringList made_;
    // Removed with its files when the fixture is destroyed, so script paths stay valid for the
    // whole test.
    QTemporaryDir scripts_;
    int scriptCount_ = 0;
    QString openBefore_;
};

TEST_P(CompanyCreatorTest, NewCompanyHoldsTheSeeds)
{
    QStringList types;
    for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [RECURR TYPE] FROM [RECUR_TYPE]")))
        types << r.value(0).toString();
    // The query has no ORDER BY, so the rows may come in any order.
    types.sort();
    EXPECT_EQ(types, (QStringList{"Annually", "Monthly", "Never", "Quarterly"}));

    const auto items = db().rows(QStringLiteral(
        "SELECT [PyrlItemID], [Description], [Basis], [Type], [Account], [Default] FROM [Pyrl - Payroll Items] ORDER BY [PyrlItemID]"));
    // Fatal, because the loop below indexes six rows.
    ASSERT_EQ(items.size(), 6);
    // Cells stand in the order of the SELECT list, and rows in the order of PyrlItemID.
    const QStringList expected[] = {
        {"401k", "401k Retirement Plan", "Gross", "Deduction", "241500", "408(k)(6) SEP Plan"},
        {"AEIC", "Advanced EIC", "AGI", "Addition", "231100", ""},
        {"EntExp", "Entertainment Exp", "Net", "Addition", "800000", "Local Income Tax"},
        {"LocalTax", "Local Income Taxes", "AGI", "Local Tax", "231600", "Local Income Tax"},
        {"StateTax", "State Income Tax", "AGI", "State Tax", "231500", "State Income Tax"},
        {"Tips", "Tip Income", "Gross", "Addition", "720000", "Tips"},
    };
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(items[i].value(c).toString(), expected[i][c]) << i << "," << c;
    // toString() gives an empty string for NULL too, so the loop can't tell the two apart for
    // AEIC.
    EXPECT_TRUE(items[1].value(5).isNull()) << "AEIC has no tracking category";

    const auto setup = db().rows(
        QStringLiteral("SELECT [PYRL CASH ACCT], [WAGES PAY ACCT], [SUI EXP ACCT], [FICASS], [FICAMED], [FICA EMPL PERCENT], [SUIRATE], "
                       "[FUTARATE], [OTAfter], [PAYALLCOMMISSIONS], [CREATE PYRL YN], [SSWAGEBASE], [MEDIWAGEBASE], [FUTAWAGEBASE], "
                       "[SUIWAGEBASE], [State], [FederalIDNo], [StateIDNo], [LocalityName] FROM [Pyrl - Setup]"));
    ASSERT_EQ(setup.size(), 1);
    // Values are read by their position in the SELECT list: 11 is SSWAGEBASE, 18 is LocalityName.
    // A column added in the middle shifts all the numbers after it.
    const QSqlRecord& s = setup.front();
    EXPECT_EQ(s.value(0).toString(), "111000");
    EXPECT_EQ(s.value(1).toString(), "241000");
    EXPECT_EQ(s.value(2).toString(), "131000");
    EXPECT_DOUBLE_EQ(s.value(3).toDouble(), 16.6);
    EXPECT_DOUBLE_EQ(s.value(4).toDouble(), 2.9);
    EXPECT_DOUBLE_EQ(s.value(5).toDouble(), 50);
    EXPECT_DOUBLE_EQ(s.value(6).toDouble(), 5.9);
    EXPECT_DOUBLE_EQ(s.value(7).toDouble(), 6.2);
    EXPECT_DOUBLE_EQ(s.value(8).toDouble(), 40);
    EXPECT_TRUE(DbValue::toFlag(s.value(9)));
    EXPECT_FALSE(DbValue::toFlag(s.value(10)));
    EXPECT_EQ(Money::fromVariant(s.value(11)), Money::fromWhole(65400));
    EXPECT_EQ(Money::fromVariant(s.value(12)), Money::fromWhole(0));
    EXPECT_EQ(Money::fromVariant(s.value(13)), Money::fromWhole(7000));
    EXPECT_EQ(Money::fromVariant(s.value(14)), Money::fromWhole(9000));
    EXPECT_EQ(s.value(15).toString(), "TX");
    // Just the shape of the two ID numbers is checked: two digits, a dash and seven digits for the
    // federal one, ten digits for the state one.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d-\\d{7}$")).match(s.value(16).toString()).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{10}$")).match(s.value(17).toString()).hasMatch());
    EXPECT_TRUE(s.value(18).isNull());
}

TEST_P(CompanyCreatorTest, CreatedCompanyIsListedAndOpen)
{
    const QString name = newName();
    CompanyCreator().create(company_->server(), name);
    EXPECT_TRUE(company_->server().databases().contains(name));
    // create() also opens what it made: the global connection now points to the new company, so
    // the counts below are read from it.
    EXPECT_EQ(gConnectionString, company_->server().connectionFor(name).toString());
    EXPECT_EQ(CompanyDb::db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Payroll Items]")).toInt(), 6);
    // The new company starts with an empty checklist and an empty company row.
    EXPECT_EQ(CompanyDb::db().scalar(QStringLiteral("SELECT COUNT(*) FROM [SYS Setup]")).toInt(), 0);
    EXPECT_EQ(CompanyDb::db().scalar(QStringLiteral("SELECT COUNT(*) FROM [SYS Company]")).toInt(), 0);
}

TEST_P(CompanyCreatorTest, FailingScriptLeavesNothingBehind)
{
    const QString name = newName();
    try {
        // FAIL() returns from the test, so the check after the catch block runs only when create()
        // threw a DbError.
        CompanyCreator(scriptWithBrokenThirdBatch()).create(company_->server(), name);
        FAIL() << "a broken script must fail";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.text().isEmpty());
    }
    expectNothingLeft(name);
}

TEST_P(CompanyCreatorTest, TextAfterTheLastGoIsAnError)
{
    const QString name = newName();
    // Both statements are valid SQL; the one fault is that no GO follows the second. The script
    // must be refused rather than run without its tail.
    const QString script = writeScript(QStringLiteral("CREATE TABLE [A] ([X] INTEGER)\nGO\nCREATE TABLE [B] ([Y] INTEGER)\n"));
    try {
        CompanyCreator(script).create(company_->server(), name);
        FAIL() << "a script cut short must fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Syntax);
    }
    expectNothingLeft(name);

    // Blank lines after the last "GO" are no statement.
    const QString blankTail = writeScript(SqlScript::readFile(ResourceFiles::path(QStringLiteral("new.sql"))) + QStringLiteral("\n  \n\n"));
    // The same name is used again on purpose: this succeeds only if the refused attempt left it
    // free.
    CompanyCreator(blankTail).create(company_->server(), name);
    EXPECT_TRUE(company_->server().exists(name));
}

TEST_P(CompanyCreatorTest, MissingScriptCreatesNothing)
{
    const QString name = newName();
    try {
        // The path lies in the test's own temporary folder, where writeScript() never makes a file
        // of this name.
        CompanyCreator(scripts_.filePath(QStringLiteral("none.sql"))).create(company_->server(), name);
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::NotFound);
    }
    expectNothingLeft(name);
}

// The message names the rule the name breaks.
TEST_P(CompanyCreatorTest, InvalidNamesAreRefusedWithAClearMessage)
{
    // Some names break more than one rule, and the table fixes which is reported: " lead" doesn't
    // begin with a letter either, but the blank is what the message must name.
    struct Case {
        QString name;
        const char* reason;
    } cases[] = {
        {QStringLiteral("O'Hara"), "it holds the character '''"},
        {QStringLiteral("a\"b"), "it holds the character '\"'"},
        {QStringLiteral("x; DROP TABLE y"), "it holds the character ';'"},
        {QStringLiteral(""), "it is empty"},
        {QStringLiteral(" lead"), "it begins or ends with a blank"},
        {QStringLiteral("trail "), "it begins or ends with a blank"},
        {QStringLiteral("Acme  Books"), "it has two blanks in a row"},
        {QStringLiteral("1st"), "it does not begin with a letter or '_'"},
        {QStringLiteral("-x"), "it does not begin with a letter or '_'"},
        {QStringLiteral("a/b"), "it holds the character '/'"},
        {QString(70, QLatin1Char('n')), "it has 70 characters, more than 63"},
    };
    for (const Case& c : cases) {
        try {
            CompanyCreator().create(company_->server(), c.name);
            // Reached only if a bad name was accepted; recording it lets TearDown() drop the
            // database.
            made_ << c.name;
            ADD_FAILURE() << "accepted " << c.name.toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::InvalidName) << c.name.toStdString();
            // Passing both values to one arg() call fills them in together, so a "%2" inside a
            // name would not be taken for a placeholder.
            EXPECT_EQ(e.text(), QStringLiteral("\"%1\" is not a valid database name: %2. Use letters, digits, blanks, '_' and '-', "
                                               "starting with a letter or '_', at most 63 characters, with one blank between words.")
                                    .arg(c.name, QString::fromLatin1(c.reason)));
        }
    }
    EXPECT_EQ(gConnectionString, openBefore_);
    // The accepted side of the rules: single blanks, a leading '_', inner '-' and digits, and a
    // length of exactly 63. Nothing is created here.
    for (const QString& name : {QStringLiteral("Acme Books"), QStringLiteral("_x-1 2"), QString(63, QLatin1Char('n'))})
        EXPECT_TRUE(Server::isValidDatabaseName(name)) << name.toStdString();
}

// A company is built under a name of its own and takes its name only once complete: up to then (the
// moment a workstation may die) the name is free and nothing new is listed. A failure there leaves nothing.
TEST_P(CompanyCreatorTest, CompanyTakesItsNameOnlyOnceComplete)
{
    const Server& server = company_->server();
    // The completing pass opens its new company, so it must reopen the fixture's own at its end;
    // otherwise expectNothingLeft() in the failing pass would find the wrong connection.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing" : "completing");
        const QString name = newName();
        // False and empty to begin with, so the checks below fail if the fault point is never
        // reached.
        bool nameFree = false;
        QStringList listed;
        QString building;
        // The callback runs inside create(), on the database being built, and records what others
        // could see at that moment. It captures this pass's locals by reference, so it must be
        // disarmed before they go out of scope.
        FaultSeam::arm(CompanyCreator::kFaultPoint, [&](Database& db, int) {
            building = db.databaseName();
            nameFree = !server.exists(name);
            listed = server.databases();
            if (fails)
                throw DbError::withDetail(DbError::Kind::ConnectionLost, DbError::environmentalText(DbError::Kind::ConnectionLost),
                                          QStringLiteral("server closed the connection unexpectedly"));
        });
        try {
            CompanyCreator().create(server, name);
            EXPECT_FALSE(fails);
        } catch (const DbError& e) {
            EXPECT_TRUE(fails) << e.text().toStdString();
        }
        // Placed after the catch block so that it runs whether create() returned or threw a
        // DbError.
        FaultSeam::disarm();
        EXPECT_TRUE(nameFree);
        EXPECT_FALSE(building.isEmpty());
        EXPECT_NE(building, name);
        EXPECT_FALSE(listed.contains(name));
        // Unfinished builds must not show up in the list under their dotted names either.
        for (const QString& l : listed)
            EXPECT_FALSE(l.startsWith(QLatin1Char('.'))) << l.toStdString();
        if (fails) {
            expectNothingLeft(name);
        } else {
            EXPECT_TRUE(server.databases().contains(name));
            EXPECT_EQ(gConnectionString, server.connectionFor(name).toString());
            CompanyDb::open(company_->connectionString());
        }
        if (!server.isLocal()) {
            EXPECT_FALSE(server.exists(building)) << "the building name is gone: renamed, or dropped";
        }
    }
}

// A build cut off (its connection gone, as when its workstation dies) leaves no database of the name.
TEST_P(CompanyCreatorTest, BuildCutOffLeavesNothingBehind)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's connection";
    const QString name = newName();
    QStringList batches = SqlScript::splitBatches(SqlScript::readFile(ResourceFiles::path(QStringLiteral("new.sql"))));
    // The session ends itself halfway through: with ten batches this goes in at index 5, after
    // five have run. The batches that follow have no connection left.
    batches.insert(batches.size() / 2, QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid())\n"));
    try {
        CompanyCreator(writeScript(batches.join(QStringLiteral("GO\n")) + QStringLiteral("GO\n"))).create(company_->server(), name);
        FAIL() << "a cut connection must fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost) << e.text().toStdString();
    }
    expectNothingLeft(name);
}

// A build killed midway leaves its database under a building name: the next build removes it, and
// only it: not a build in progress at another workstation (held, or connected to), not a database whose
// name merely starts the same way.
TEST_P(CompanyCreatorTest, WhatABuildKilledMidwayLeftGoesAtTheNextBuild)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's databases";
    const Server& server = company_->server();
    const QString left = Server::buildingName();
    const QString held = Server::buildingName();
    const QString connected = Server::buildingName();
    // Shares the beginning of a building name but has more text after the closing quote, so a
    // sweep that compared just the prefix would wrongly drop it.
    const QString lookalike = QStringLiteral(".building \"%1\"; else").arg(QUuid::createUuid().toString(QUuid::Id128));
    // Held before they exist, as a build holds its own: the builds of other tests may sweep meanwhile.
    const std::unique_ptr<Database> hold = server.holdBuilding(held);
    std::unique_ptr<Database> inside;
    {
        // Protects the database until a connection to it is open. The hold ends with this block,
        // so from then on the open connection alone must keep the sweep away.
        const std::unique_ptr<Database> whileMade = server.holdBuilding(connected);
        for (const QString& name : {left, held, connected, lookalike})
            server.createDatabase(name);
        inside = Database::open(server.connectionFor(connected));
    }
    // The sweep happens as part of an ordinary making; its own company isn't looked at.
    CompanyCreator().create(server, newName());
    CompanyDb::open(company_->connectionString());
    EXPECT_FALSE(server.exists(left));
    for (const QString& name : {held, connected, lookalike}) {
        EXPECT_TRUE(server.exists(name)) << name.toStdString();
        // These names aren't in made_, so TearDown() would not remove them.
        server.dropDatabase(name);
    }
}

// The server lost once the new company is whole and named, before it is opened: it can be neither opened
// nor taken away again, so it stays, and the message says so rather than that nothing was saved.
TEST_P(CompanyCreatorTest, ACompanyMadeWholeWhenTheServerIsLostStaysAndIsSaidToStay)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's connections";
    const auto pg = ConnectionString::parse(qEnvironmentVariable("TORVIK_TEST_PG"));
    const QString address = pg.value(ConnKeys::DataSource);
    // The data source is split at the colon: "localhost:5432" gives the host "localhost" and the
    // port 5432. Connections made with the login below go through the relay, which can cut them.
    TcpRelay relay(address.section(QLatin1Char(':'), 0, 0).toLatin1().constData(), address.section(QLatin1Char(':'), 1).toInt());
    const Server through = Server::login(QStringLiteral("127.0.0.1:%1").arg(relay.port()), pg.value(ConnKeys::UserId),
                                         pg.value(ConnKeys::Password));
    // The connections a whole making takes: its last one opens the new company.
    const int before = relay.taken();
    CompanyCreator().create(through, newName());
    // Counted in a trial run instead of written as a number, so the test follows changes in how
    // many connections a making takes. If the count goes from 1 to 7, making is 6 and the cut
    // comes after 5 more, at the opening. Both makings must take equally many connections for this
    // to hold.
    const int making = relay.taken() - before;

    const QString name = newName();
    relay.failAfter(making - 1, TcpRelay::Failure::Cut);
    try {
        CompanyCreator().create(through, name);
        FAIL() << "the opening must fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost);
        EXPECT_EQ(e.text(), QStringLiteral("The company \"%1\" was made on the server, but the server could not be reached to open it. "
                                           "It is kept: open it from Open Company once the server can be reached.")
                                .arg(name));
    }
    relay.resume();
    EXPECT_TRUE(company_->server().databases().contains(name));
    // Opened on a connection of its own; the four seeded rows show that the kept company has its
    // content.
    auto kept = Database::open(company_->server().connectionFor(name));
    EXPECT_EQ(kept->scalar(QStringLiteral("SELECT COUNT(*) FROM [RECUR_TYPE]")).toInt(), 4);
}

TEST_P(CompanyCreatorTest, ExistingNameIsRefusedAndKeepsTheCompany)
{
    // A fifth row beside the four seeds marks this company: had it been replaced by a new one, the
    // count at the end would be 4.
    db().exec(QStringLiteral("INSERT INTO [RECUR_TYPE] ([RECURR TYPE]) VALUES (?)"), {QStringLiteral("Weekly")});
    try {
        CompanyCreator().create(company_->server(), company_->name());
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::UniqueViolation);
        EXPECT_EQ(e.text(), QStringLiteral("Database \"%1\" already exists.").arg(company_->name()));
    }
    // A separate connection reads what the database itself holds, independent of the one that
    // inserted the row.
    auto other = company_->openSecondConnection();
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM [RECUR_TYPE]")).toInt(), 5);
}

} // namespace

// Runs the suite once per backend, with GetParam() giving the current one. The three tests that
// rely on server connections skip themselves unless it is PostgreSQL.
TORVIK_ON_EVERY_BACKEND(CompanyCreatorTest);
