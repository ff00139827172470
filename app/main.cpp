// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "MenuTable.h"
#include "SmokeTest.h"
#include "TorvikVersion.h"
#include "WaitNotice.h"
#include "frame/Main_Access.h"
#include "platform/db/LocalTimeZone.h"
#include "platform/ui/GuardedHandler.h"
#include "posting/AccountBalances.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (const std::optional<int> answered = CommandLine::answerIfAsked(argc, argv))
        return *answered;
    LocalTimeZone::settle();
    AccountBalances::giveTotalsFillToUpgrade();
    if (const std::optional<int> shown = WaitNotice::runIfAsked(argc, argv))
        return *shown;
    if (const std::optional<int> refused = CommandLine::refusalIfUnable(argc, argv))
        return *refused;
    // The web views refuse to start as root unless their sandbox is off before the first one exists.
    if (geteuid() == 0) {
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    }
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GuardedApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Torvik"));
    QApplication::setApplicationName(QStringLiteral("Torvik"));
    QApplication::setApplicationVersion(QLatin1String(kTorvikVersion));
    // The desktop's menu entry: the window is shown as the program it starts.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.torvik.torvik"));
    // The icon of the desktop's menu entry, in every size it was rendered in.
    QIcon icon;
    for (const QString& png : QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.png")}))
        icon.addFile(QStringLiteral(":/icons/") + png);
    QApplication::setWindowIcon(icon);

    MenuTable::Install();
    WaitNotice::install();
#ifdef TORVIK_HAS_REPORTS
    if (const std::optional<const char*> folder = SmokeTest::folderAsked(argc, argv)) {
        const int rc = SmokeTest::run(*folder);
        WaitNotice::stop();
        return rc;
    }
#endif
    const int rc = Main_Access::Main();
    WaitNotice::stop();
    return rc;
}
