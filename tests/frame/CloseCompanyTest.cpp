// Close Company through the menu: the company's windows go (mend: also those outside the main window),
// the status bar says so and the company menus go off.
#include "FakeForms.h"
#include "support/MessageScript.h"
#include "support/TestCompany.h"
#include "support/UiDriver.h"

#include "frame/Main_Menu.h"
#include "platform/ui/MenuDispatch.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/Forms.h"

#include <QMdiArea>
#include <QSettings>
#include <QTemporaryDir>

#if __has_include("frame/CompanyCommands.h")

class CloseCompanyTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ASSERT_TRUE(settings_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        FormLog::entries().clear();
    }
    QTemporaryDir settings_;
};

TEST_P(CloseCompanyTest, ClosesEveryWindowOfTheCompanyAndSwitchesTheMenusOff)
{
    Main_Menu main;
    main.show();
    main.EnableCompanyMenus(true, true);
    main.SetCompanyStatus("Company database x on (local) server");
    main.SetLoginStatus("Logged as sa");
    ASSERT_TRUE(CompanyDb::isOpen());
    Forms::show<RecordForm>();
    Forms::show<ChildForm>(); // the active window closes first

    {
        MessageScript script;
        ASSERT_TRUE(main.menuEntry("mnuFileClose")->isEnabled());
        main.menuEntry("mnuFileClose")->trigger();
    }
    UiDriver::processDeferredDeletes();

    EXPECT_EQ(FormLog::entries(), (QStringList{"frm_Fake1 dropped", "frm_Fake3 dropped"}));
    EXPECT_TRUE(Forms::openForms().isEmpty());
    EXPECT_FALSE(CompanyDb::isOpen());
    EXPECT_EQ(main.panelText(1), "No Connection");
    EXPECT_EQ(main.panelText(2), "Logged as sa");
    EXPECT_FALSE(main.menuEntry("mnuFileClose")->isEnabled());
    EXPECT_FALSE(main.menuEntry("mnuSetup")->isEnabled());
    EXPECT_FALSE(main.toolButton("stop")->isEnabled());
    EXPECT_TRUE(main.toolButton("Open")->isEnabled());
}

TORVIK_ON_EVERY_BACKEND(CloseCompanyTest);

#endif
