// `torvik --help` and `--version` answer without a display: the window system is never started.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <vector>

struct CommandLineAsked {
    const char* option;
    const char* printed;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineAsked> {};

TEST_P(CommandLineTest, AnsweredWithoutADisplay)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TORVIK_PROGRAM), {QString::fromLatin1(GetParam().option)});
    ASSERT_TRUE(program.waitForFinished(30000));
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
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QStringList arguments;
    for (const char* a : GetParam().arguments)
        arguments << QString::fromLatin1(a);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TORVIK_PROGRAM), arguments);
    ASSERT_TRUE(program.waitForFinished(30000));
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
