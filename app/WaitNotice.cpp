// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaitNotice.h"

#include "platform/db/StatementWatch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Starts a second copy of the program to show a wait and ends it when the wait is over. install()
// notes the program's path and hands begin() and end() to the statement watch. begin() spawns that
// path with the flag, the text and its own process id; in the new process runIfAsked() reads them
// from argv and runs the window. end() terminates the child and collects it, and stop() takes the
// two functions off the watch.
extern char** environ;

namespace WaitNotice {

namespace {

constexpr const char* kFlag = "--wait-notice";
// A wait shorter than this is no wait worth a window.
constexpr std::chrono::milliseconds kShownAfter{1500};

std::string& programPath()
{
    static std::string path;
    return path;
}

// Touched only by the watch's thread.
pid_t shownBy = 0;

void begin(const QString& text)
{
    const QByteArray words = text.toUtf8();
    const std::string parent = std::to_string(getpid());
    char* args[] = {const_cast<char*>(programPath().c_str()), const_cast<char*>(kFlag), const_cast<char*>(words.constData()),
                    const_cast<char*>(parent.c_str()), nullptr};
    pid_t pid = 0;
    // A failed start leaves shownBy at 0, and end() then has nothing to do.
    if (posix_spawn(&pid, programPath().c_str(), nullptr, nullptr, args, environ) == 0)
        shownBy = pid;
}

void end()
{
    // kill() with 0 or a negative number would signal whole process groups, this program's own
    // among them.
    if (shownBy <= 0)
        return;
    kill(shownBy, SIGTERM);
    waitpid(shownBy, nullptr, 0);
    shownBy = 0;
}

} // namespace

std::optional<int> runIfAsked(int argc, char* argv[])
{
    if (argc < 4 || std::strcmp(argv[1], kFlag) != 0)
        return std::nullopt;
    const QString text = QString::fromUtf8(argv[2]);
    const pid_t parent = static_cast<pid_t>(std::atoi(argv[3]));
    QApplication app(argc, argv);
    QWidget box(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    box.setWindowTitle(QStringLiteral("Waiting"));
    box.setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(&box);
    auto* words = new QLabel(text);
    words->setWordWrap(true);
    words->setMinimumWidth(420);
    auto* elapsed = new QLabel;
    layout->addWidget(words);
    layout->addWidget(elapsed);
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    // The wait began a moment before this window: the count starts there.
    const qint64 alreadyMs = kShownAfter.count();
    auto update = [&] {
        // A process whose parent dies is given another one, so a changed parent id means the
        // program is gone.
        if (getppid() != parent)
            app.quit();
        // With 2600 ms on the clock, 2600 + 1500 = 4100 ms shows as 4 seconds.
        elapsed->setText(QStringLiteral("Waited %1 seconds so far.").arg((clock.elapsed() + alreadyMs) / 1000));
    };
    QObject::connect(&tick, &QTimer::timeout, &app, update);
    update();
    tick.start(500);
    box.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        box.move(screen->availableGeometry().center() - box.rect().center());
    box.show();
    return app.exec();
}

void install()
{
    // Set before the watch is turned on, since begin() reads it.
    programPath() = QCoreApplication::applicationFilePath().toStdString();
    StatementWatch::observe({begin, end}, kShownAfter);
}

void stop()
{
    // A wait shown now ends with its window's own check of the program that started it.
    StatementWatch::observe({}, kShownAfter);
}

} // namespace WaitNotice
