// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// `torvik --help` and `--version` answer without a display: the window system is never started; without
// one, or with an option it does not know, the program says so.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <memory>
#include <vector>

namespace {

// The program started with `arguments` and no display, once it has ended.
std::unique_ptr<QProcess> runWithoutDisplay(const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(env);
    program->start(QStringLiteral(TORVIK_PROGRAM), arguments);
    program->waitForFinished(30000);
    return program;
}

} // namespace

struct CommandLineAsked {
    const char* option;
    const char* printed;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineAsked> {};

TEST_P(CommandLineTest, AnsweredWithoutADisplay)
{
    const std::unique_ptr<QProcess> run = runWithoutDisplay({QString::fromLatin1(GetParam().option)});
    QProcess& program = *run;
    ASSERT_EQ(program.state(), QProcess::NotRunning);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(program.readAllStandardOutput()).contains(QString::fromLatin1(GetParam().printed)));
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLineTest,
                         ::testing::Values(CommandLineAsked{"--help", "Usage: torvik"},
                                           CommandLineAsked{"--version", "torvik " TORVIK_VERSION}));

// Without a display, or with an option it does not know, the program says what is missing and ends
// with exit code 2, before the window system could abort with words of its own.
struct CommandLineRefused {
    std::vector<const char*> arguments;
    const char* said;
};

class CommandLineRefusalTest : public ::testing::TestWithParam<CommandLineRefused> {};

TEST_P(CommandLineRefusalTest, SaysWhatIsMissingAndExitsWithTwo)
{
    QStringList arguments;
    for (const char* a : GetParam().arguments)
        arguments << QString::fromLatin1(a);
    const std::unique_ptr<QProcess> run = runWithoutDisplay(arguments);
    QProcess& program = *run;
    ASSERT_EQ(program.state(), QProcess::NotRunning);
    const QString said = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 2) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromLatin1(GetParam().said))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Reinstalling"))) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, CommandLineRefusalTest,
    ::testing::Values(CommandLineRefused{{"--smoke-test", "/tmp/torvik-smoke-unused"},
                                         "there is no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set"},
                      CommandLineRefused{{}, "there is no display to open the window on"},
                      CommandLineRefused{{"--frobnicate"}, "torvik: unknown option \"--frobnicate\"."},
                      CommandLineRefused{{"--smoke-test"}, "--smoke-test needs the folder to check the program in."}));
