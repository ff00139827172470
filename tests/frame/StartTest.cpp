// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The start routine refuses to run without new.sql, before any window exists.
#include "FrameFixture.h"
#include "support/MessageScript.h"

#include "frame/FrameGlobals.h"
#include "frame/Main_Access.h"

#include <QApplication>

class StartTest : public FrameFixture {};

TEST_F(StartTest, MissingNewSqlStopsWithTheCriticalMessage)
{
    ASSERT_FALSE(QFileInfo::exists(resourcePath("new.sql")));
    MessageScript script;
    script.expect("Someone has deleted new.sql, the basic file.\n"
                  "Request the file from Quenmark. The application will stop executing",
                  "Critical Error", Messages::Icon::Critical, Messages::Buttons::Ok);
    EXPECT_NE(Main_Access::Main(), 0);
    script.verify();
    EXPECT_EQ(gMainForm, nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<Main_Menu*>(w));
}
