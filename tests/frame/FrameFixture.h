// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "frame/Main_Menu.h"
#include "frame/MenuTree.h"
#include "platform/ui/MenuDispatch.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Settings in a folder of the test's own, shipped files in another, and a clean dispatch table: every
// test starts as a first run of the program.
class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir_.isValid());
        ASSERT_TRUE(resourceDir_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
        QSettings().clear();
        previousResources_ = qgetenv("TORVIK_RESOURCE_DIR");
        qputenv("TORVIK_RESOURCE_DIR", resourceDir_.path().toUtf8());
    }

    void TearDown() override
    {
        main_.reset();
        clearDispatch();
        MenuDispatch::setReportRunner({});
        MenuDispatch::setErrorReporter({});
        if (previousResources_.isEmpty())
            qunsetenv("TORVIK_RESOURCE_DIR");
        else
            qputenv("TORVIK_RESOURCE_DIR", previousResources_);
    }

    Main_Menu& main()
    {
        if (!main_)
            main_ = std::make_unique<Main_Menu>();
        return *main_;
    }

    // Every name the menu and the toolbar dispatch.
    static QStringList dispatchNames()
    {
        QStringList names;
        for (const MenuTree::Node& n : MenuTree::nodes())
            if (n.kind == MenuTree::Node::Item)
                names << QString::fromLatin1(n.name);
        names << "Calendar"
              << "Calculator"
              << "Contacts"
              << "InventoryList"
              << "Screen";
        return names;
    }

    static void clearDispatch()
    {
        for (const QString& name : dispatchNames())
            MenuDispatch::remove(name);
    }

    QString resourcePath(const QString& relative) const { return resourceDir_.filePath(relative); }
    // An empty report template in the program's resources, so that its menu entry is available.
    bool installTemplate(const char* name) const
    {
        if (!QDir().mkpath(resourcePath("Reports")))
            return false;
        QFile f(resourcePath(QStringLiteral("Reports/") + QString::fromLatin1(name)));
        return f.open(QIODevice::WriteOnly);
    }

    std::unique_ptr<Main_Menu> main_;
    QTemporaryDir settingsDir_;
    QTemporaryDir resourceDir_;
    QByteArray previousResources_;
};
