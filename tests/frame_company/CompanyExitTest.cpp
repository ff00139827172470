// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program ends cleanly with a company open: a new company is made (as File > New Company makes it)
// and the application object goes with the company's connection still open, in a program of its own.
#include "common/CompanyCreator.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/ResourceFiles.h"
#include "support/TestCompany.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr char kChildBackend[] = "TORVIK_EXIT_CHILD_BACKEND";
constexpr char kChildFolder[] = "TORVIK_EXIT_CHILD_FOLDER";
constexpr char kChildName[] = "TORVIK_EXIT_CHILD_NAME";

class CompanyExitTest : public ::testing::TestWithParam<Backend> {};

// Run only as the child program: makes the company and leaves it open for the end of the program.
TEST(CompanyExitChild, MakesACompanyAndLeavesItOpen)
{
    if (qEnvironmentVariableIsEmpty(kChildBackend))
        GTEST_SKIP() << "run by CompanyExitTest in a program of its own";
    // As the program starts: the main window asks whether a company is open before any connection is made.
    ASSERT_FALSE(CompanyDb::isOpen());
    const Backend backend = qEnvironmentVariable(kChildBackend) == QLatin1String("PostgreSQL") ? Backend::PostgreSQL : Backend::SQLite;
    const Server server = TestCompany::testServer(backend, qEnvironmentVariable(kChildFolder));
    CompanyCreator(ResourceFiles::path(QStringLiteral("new.sql"))).create(server, qEnvironmentVariable(kChildName));
    ASSERT_TRUE(CompanyDb::isOpen());
    EXPECT_EQ(CompanyDb::db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")).toInt(), 0);
}

TEST_P(CompanyExitTest, TheProgramEndsCleanlyWithTheNewCompanyOpen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = QStringLiteral("torvik_exit%1").arg(QCoreApplication::applicationPid());
    const Server server = TestCompany::testServer(GetParam(), folder.path());
    if (server.exists(name))
        server.dropDatabase(name);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildBackend),
               GetParam() == Backend::PostgreSQL ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
    env.insert(QString::fromLatin1(kChildFolder), folder.path());
    env.insert(QString::fromLatin1(kChildName), name);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CompanyExitChild.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const std::string said = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(child.exitCode(), 0) << said;
    EXPECT_NE(said.find("[  PASSED  ] 1 test"), std::string::npos) << said;
    try {
        if (server.exists(name))
            server.dropDatabase(name);
    } catch (...) {
    }
}

TORVIK_ON_EVERY_BACKEND(CompanyExitTest);

} // namespace
