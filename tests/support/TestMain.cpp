// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of every test program: the program's application object on the offscreen platform, then GoogleTest.
#include "platform/db/LocalTimeZone.h"
#include "platform/ui/GuardedHandler.h"
#include "posting/AccountBalances.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    LocalTimeZone::settle();
    AccountBalances::giveTotalsFillToUpgrade();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvik"));
    QApplication::setOrganizationName(QStringLiteral("Torvik-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
