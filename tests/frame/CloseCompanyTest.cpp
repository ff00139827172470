// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Close Company through the menu: every window of the company goes (mend: also those outside the main
// window), each with a pending edit asking about it first as its own Close does, and a Cancel keeps the
// company open; the status bar says so and the company menus go off. The windows are gone before the
// connection is.
#include "FakeForms.h"
#include "support/MessageScript.h"
#include "support/TestCompany.h"
#include "support/UiDriver.h"

#include "frame/Main_Menu.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MenuDispatch.h"

#include <QMdiArea>
#include <QSettings>
#include <QTemporaryDir>

#if __has_include("frame/CompanyCommands.h")

namespace {

// A data window that, as it goes, writes what it still holds to the company, as a form's last writes
// do; it logs whether the company was there.
class LastWriteForm : public QWidget {
public:
    LastWriteForm() { setObjectName(QStringLiteral("frm_LastWrite")); }
    ~LastWriteForm() override { FormLog::entries() << QStringLiteral("destroyed ") + lastWrite(); }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        FormLog::entries() << QStringLiteral("closed ") + lastWrite();
        e->accept();
    }

private:
    static QString lastWrite()
    {
        try {
            CompanyDb::db().exec(QStringLiteral("UPDATE [SYS Setup] SET [Company] = [Company]"));
            return QStringLiteral("with the company");
        } catch (const DbError& e) {
            return e.text();
        }
    }
};

} // namespace

class CloseCompanyTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ASSERT_TRUE(settings_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        FormLog::entries().clear();
        main_.show();
        main_.EnableCompanyMenus(true, true);
        main_.SetCompanyStatus("Company database x on (local) server");
        main_.SetLoginStatus("Logged as sa");
    }
    void TearDown() override
    {
        gClosingAllForms = true;
        Forms::closeAll();
        gClosingAllForms = false;
        UiDriver::processDeferredDeletes();
        CompanyTest::TearDown();
    }
    void closeCompany()
    {
        ASSERT_TRUE(main_.menuEntry("mnuFileClose")->isEnabled());
        main_.menuEntry("mnuFileClose")->trigger();
    }
    // The fake window's question about its pending edit, answered.
    static void askedToSave(MessageScript& script, const QString& form, Messages::Answer answer)
    {
        script.expect("Save changes to " + form + "?", "Confirmation", Messages::Icon::Question, Messages::Buttons::YesNoCancel, answer);
    }
    QTemporaryDir settings_;
    Main_Menu main_;
};

TEST_P(CloseCompanyTest, AsksAboutEachPendingEditThenClosesEveryWindowAndSwitchesTheMenusOff)
{
    ASSERT_TRUE(CompanyDb::isOpen());
    Forms::show<RecordForm>();
    Forms::show<ChildForm>(); // the active window closes first

    {
        MessageScript script;
        askedToSave(script, "frm_Fake1", Messages::Answer::Yes);
        askedToSave(script, "frm_Fake3", Messages::Answer::No);
        closeCompany();
    }
    UiDriver::processDeferredDeletes();

    EXPECT_EQ(FormLog::entries(), (QStringList{"frm_Fake1 saved", "frm_Fake3 dropped"}));
    EXPECT_TRUE(Forms::openForms().isEmpty());
    EXPECT_FALSE(CompanyDb::isOpen());
    EXPECT_EQ(main_.panelText(1), "No Connection");
    EXPECT_EQ(main_.panelText(2), "Logged as sa");
    EXPECT_FALSE(main_.menuEntry("mnuFileClose")->isEnabled());
    EXPECT_FALSE(main_.menuEntry("mnuSetup")->isEnabled());
    EXPECT_FALSE(main_.toolButton("stop")->isEnabled());
    EXPECT_TRUE(main_.toolButton("Open")->isEnabled());
}

TEST_P(CloseCompanyTest, CancelAtAPendingEditKeepsTheWindowAndTheCompany)
{
    Forms::show<RecordForm>();
    Forms::show<ChildForm>();
    {
        MessageScript script;
        askedToSave(script, "frm_Fake1", Messages::Answer::Cancel);
        closeCompany();
    }
    UiDriver::processDeferredDeletes();

    EXPECT_EQ(FormLog::entries(), (QStringList{"frm_Fake1 kept"}));
    ASSERT_TRUE(Forms::find<ChildForm>());
    EXPECT_TRUE(Forms::find<ChildForm>()->isVisible());
    EXPECT_TRUE(Forms::find<RecordForm>());
    EXPECT_TRUE(CompanyDb::isOpen());
    EXPECT_EQ(main_.panelText(1), "Company database x on (local) server");
    EXPECT_TRUE(main_.menuEntry("mnuFileClose")->isEnabled());
    EXPECT_TRUE(main_.menuEntry("mnuSetup")->isEnabled());

    // Answered again, the company closes.
    {
        MessageScript script;
        askedToSave(script, "frm_Fake1", Messages::Answer::No);
        askedToSave(script, "frm_Fake3", Messages::Answer::No);
        closeCompany();
    }
    EXPECT_FALSE(CompanyDb::isOpen());
    EXPECT_EQ(main_.panelText(1), "No Connection");
}

// A window's last writes, as it closes and as it is destroyed, still find the company; nothing of it is
// left to meet the connection once it is gone.
TEST_P(CloseCompanyTest, WindowsAreGoneBeforeTheConnection)
{
    auto* form = new LastWriteForm;
    form->setAttribute(Qt::WA_DeleteOnClose);
    main_.ShowChild(form);
    QPointer<LastWriteForm> watched = form;
    {
        MessageScript script;
        closeCompany();
    }
    EXPECT_FALSE(watched) << "destroyed within Close Company";
    EXPECT_EQ(FormLog::entries(), (QStringList{"closed with the company", "destroyed with the company"}));
    EXPECT_FALSE(CompanyDb::isOpen());
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(FormLog::entries().size(), 2);
}

TORVIK_ON_EVERY_BACKEND(CloseCompanyTest);

#endif
