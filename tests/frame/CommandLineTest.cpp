// `torvik --help` and `--version` answer without a display: the window system is never started.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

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
