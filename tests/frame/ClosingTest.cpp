// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Close All, Close Active Form and Exit: which windows close, and whether they keep their edits.
#include "FakeForms.h"
#include "FrameFixture.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include "frame/FrameWindows.h"
#include "frame/Menu_Calculator.h"
#include "platform/ui/Forms.h"

#include <QMdiArea>

class ClosingTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        FormLog::entries().clear();
        main().show();
    }
    void TearDown() override
    {
        // Close what a test left open without asking anything.
        gClosingAllForms = true;
        Forms::closeAll();
        gClosingAllForms = false;
        UiDriver::processDeferredDeletes();
        FrameFixture::TearDown();
    }
};

// Close All closes each window as its own Close does: each asks about its unsaved work once, and the
// first Cancel stops it there with that window and those after it open.
TEST_F(ClosingTest, CloseAllAsksEachWindowOnceAndStopsAtACancel)
{
    Forms::show<RecordForm>();
    Forms::show<ChildForm>(); // the active window closes first
    FrameWindows::showSingle<Menu_Calculator>();
    ASSERT_TRUE(Forms::find<RecordForm>()->isVisible());
    {
        MessageScript script;
        script.expect("Save changes to frm_Fake1?", "Confirmation", Messages::Answer::Yes);
        script.expect("Save changes to frm_Fake3?", "Confirmation", Messages::Answer::Cancel);
        main().menuEntry("mnuCloseAll")->trigger();
    }
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(FormLog::entries(), (QStringList{"frm_Fake1 saved", "frm_Fake3 kept"}));
    EXPECT_FALSE(Forms::find<ChildForm>());
    ASSERT_TRUE(Forms::find<RecordForm>());
    EXPECT_TRUE(main().findChild<Menu_Calculator*>()); // after the window that refused

    {
        MessageScript script;
        script.expect("Save changes to frm_Fake3?", "Confirmation", Messages::Answer::No);
        main().menuEntry("mnuCloseAll")->trigger();
    }
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(FormLog::entries().last(), "frm_Fake3 dropped");
    EXPECT_EQ(FormLog::entries().size(), 3);
    EXPECT_TRUE(Forms::openForms().isEmpty());
    EXPECT_TRUE(main().mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(main().findChild<Menu_Calculator*>());
    EXPECT_FALSE(gClosingAllForms);
    EXPECT_TRUE(main().isVisible());
}

TEST_F(ClosingTest, CloseAllStopsAtAWindowThatRefusesAndClearsTheFlag)
{
    Forms::show<ChildForm>()->alwaysRefuse = true;
    EXPECT_FALSE(main().CloseAllForms());
    EXPECT_FALSE(gClosingAllForms);
    EXPECT_TRUE(Forms::find<ChildForm>());
    Forms::find<ChildForm>()->alwaysRefuse = false;
}

TEST_F(ClosingTest, ExitAsksEveryWindowAndARefusalKeepsTheProgramRunning)
{
    Forms::show<RecordForm>();
    Forms::show<ChildForm>(); // the active window closes first
    {
        MessageScript script;
        script.expect("Save changes to frm_Fake1?", "Confirmation", Messages::Answer::Yes);
        script.expect("Save changes to frm_Fake3?", "Confirmation", Messages::Answer::Cancel);
        main().menuEntry("mnuFileExit")->trigger();
    }
    EXPECT_TRUE(main().isVisible());
    EXPECT_TRUE(Forms::find<RecordForm>());
    EXPECT_EQ(FormLog::entries(), (QStringList{"frm_Fake1 saved", "frm_Fake3 kept"}));

    {
        MessageScript script;
        script.expect("Save changes to frm_Fake3?", "Confirmation", Messages::Answer::No);
        main().menuEntry("mnuFileExit")->trigger();
    }
    EXPECT_FALSE(main().isVisible());
    EXPECT_TRUE(Forms::openForms().isEmpty());
    EXPECT_EQ(FormLog::entries().last(), "frm_Fake3 dropped");
}

// Close Active Form is the window's own Close: it asks about the edit, and Cancel keeps the window.
TEST_F(ClosingTest, CloseActiveFormClosesOnlyTheCurrentChildAndAsksAboutItsEdit)
{
    {
        MessageScript script;
        main().menuEntry("mnuCloseActive")->trigger(); // no child: nothing happens
        EXPECT_FALSE(gClosingAllForms);
    }
    Forms::show<ChildForm>();
    Forms::show<OtherChildForm>();
    ASSERT_EQ(main().ActiveForm(), Forms::find<OtherChildForm>());
    {
        MessageScript script;
        script.expect("Save changes to frm_Fake2?", "Confirmation", Messages::Answer::Cancel);
        main().menuEntry("mnuCloseActive")->trigger();
    }
    EXPECT_EQ(FormLog::entries(), QStringList{"frm_Fake2 kept"});
    ASSERT_TRUE(Forms::find<OtherChildForm>());
    EXPECT_EQ(main().ActiveForm(), Forms::find<OtherChildForm>());
    {
        MessageScript script;
        script.expect("Save changes to frm_Fake2?", "Confirmation", Messages::Answer::Yes);
        main().menuEntry("mnuCloseActive")->trigger();
    }
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(FormLog::entries().last(), "frm_Fake2 saved");
    EXPECT_FALSE(gClosingAllForms);
    EXPECT_FALSE(Forms::find<OtherChildForm>());
    ASSERT_TRUE(Forms::find<ChildForm>());
    EXPECT_EQ(FormLog::entries().size(), 2);
}

TEST_F(ClosingTest, AFormShownTwiceIsOneWindow)
{
    MenuDispatch::set("mnuSalesSalesEntry", MenuAction::show<ChildForm>());
    main().EnableCompanyMenus(true, true);
    main().menuEntry("mnuSalesSalesEntry")->trigger();
    main().menuEntry("mnuSalesSalesEntry")->trigger();
    EXPECT_EQ(main().mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(main().ActiveForm(), Forms::find<ChildForm>());
}
