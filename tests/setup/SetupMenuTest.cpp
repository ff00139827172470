// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The menu items and toolbar buttons that open the code-list windows, and Close Company taking them
// all down (after each has done its closing work on the company).
#include "SetupFixture.h"

#include "frame/Main_Menu.h"
#include "platform/ui/MenuDispatch.h"
#include "setup/SetupMenuEntries.h"
#include "setup/frm_LIST_Credit_Cards.h"
#include "setup/frm_LIST_Payment_Methods.h"
#include "setup/frm_LIST_Shipping_Methods.h"
#include "setup/frm_Menu_Contacts.h"

#include "support/PickListDriver.h"

#include <QMdiSubWindow>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// These strings are the lookup keys handed to MenuDispatch as they stand, so their spelling has to
// match the installed entry names exactly, odd spellings included.
const char* const kItems[] = {"mnuDataLIST_Item_Catagories",  "mnuSetupItemTypes",
                              "mnuDataLIST_Customer_Types",   "mnuDataLIST_Vendor_Types",
                              "mnuDataLIST_Shipping_Methods", "mnuDataLIST_Payment_Terms",
                              "mnuDataLIST_Payment_Methods",  "mnuDatafrmLISTCreditCards",
                              "mnuDataLIST_Employee_Types",   "mnuDataLIST_Project_Types"};

// Adds to the fresh company what the menu route needs: a private settings directory, the installed
// menu entries and a customer table.
class SetupMenuTest : public SetupFormTest {
protected:
    void SetUp() override
    {
        // The base goes first because it sets up the company that db() uses below.
        SetupFormTest::SetUp();
        ASSERT_TRUE(settings_.isValid());
        // The path is process-wide and affects only QSettings objects constructed afterwards, so
        // it is set before the entries are installed and before a test builds a Main_Menu.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        SetupMenuEntries::Install();
        // The guard lets the same SetUp run whether or not the company already has this table. The
        // table created here starts without rows.
        if (!db().relationExists("AR Customer"))
            db().execDdl("CREATE TABLE [AR Customer] ([AR CUST Customer ID] VARCHAR(20) NOT NULL PRIMARY KEY, "
                         "[AR CUST Name] VARCHAR(50), [AR CUST Contact] VARCHAR(50), [AR CUST Phone] VARCHAR(30), "
                         "[AR CUST Phone Ext] VARCHAR(10), [AR CUST Sales YTD] BIGINT DEFAULT 0, [AR CUST Notes] TEXT)");
    }
    // Removed with the fixture object, after TearDown, so windows closed there still find the
    // directory.
    QTemporaryDir settings_;
};

TEST_P(SetupMenuTest, EachItemShowsItsOneWindow)
{
    // EXPECT rather than ASSERT, so one run names every unavailable item.
    for (const char* item : kItems)
        EXPECT_TRUE(MenuDispatch::available(item)) << item;
    EXPECT_TRUE(MenuDispatch::available("Contacts"));
    EXPECT_TRUE(MenuDispatch::available("InventoryList"));

    insert("LIST Payment Methods", "LIST PAY Method", {"Cash"});
    ASSERT_TRUE(MenuDispatch::run("mnuDataLIST_Payment_Methods"));
    auto* f = Forms::find<frm_LIST_Payment_Methods>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(box(f, 0)->text(), "Cash");
    // The unsaved text is a marker: if the second run reloaded or rebuilt the window, box 0 would
    // read "Cash" again.
    type(f, 0, "Cash on delivery");
    // Chosen again, the open window comes back as it is.
    ASSERT_TRUE(MenuDispatch::run("mnuDataLIST_Payment_Methods"));
    EXPECT_EQ(Forms::find<frm_LIST_Payment_Methods>(), f);
    EXPECT_EQ(box(f, 0)->text(), "Cash on delivery");
}

TEST_P(SetupMenuTest, CloseCompanyClosesTheWindowsAfterTheirClosingWork)
{
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS"});
    db().exec("INSERT INTO [LIST Credit Cards] ([LIST CC Name], [LIST Account Number]) VALUES ('Visa', '1000')");
    // Starts the flag at false, and makes the row if there is none, so the true read at the end
    // must come from the closing work.
    setSetupFlag("Credit Cards Used", false);
    Main_Menu main;
    main.show();
    main.EnableCompanyMenus(true, true);
    main.refreshMenuAvailability();
    // Checked before the triggers, so a disabled entry is reported here and not as a missing
    // window further down.
    ASSERT_TRUE(main.menuEntry("mnuDatafrmLISTCreditCards")->isEnabled());
    ASSERT_TRUE(main.toolButton("Contacts")->isEnabled());
    main.menuEntry("mnuDatafrmLISTCreditCards")->trigger();
    main.menuEntry("mnuDataLIST_Shipping_Methods")->trigger();
    main.toolbarClick("Contacts");
    auto* cards = Forms::find<frm_LIST_Credit_Cards>();
    auto* shipping = Forms::find<frm_LIST_Shipping_Methods>();
    auto* contacts = Forms::find<frm_Menu_Contacts>();
    ASSERT_TRUE(cards && shipping && contacts);
    // Record windows and pop-up lists alike are child windows of the main window.
    EXPECT_NE(Forms::subWindowOf(cards), nullptr);
    EXPECT_NE(Forms::subWindowOf(contacts), nullptr);
    type(shipping, 0, "UPS Air"); // asked about, answered No: dropped, never saved
    // Opened while the company is still open: the checks after the close need a connection that
    // does not go down with it.
    auto other = company_->openSecondConnection();

    {
        MessageScript script;
        script.expect("Save changes?", Messages::programTitle(), Messages::Icon::Question, Messages::Buttons::YesNoCancel,
                      Messages::Answer::No);
        main.menuEntry("mnuFileClose")->trigger();
    }
    // Lets the queued deletions of the closed windows run before the open forms are counted.
    UiDriver::processDeferredDeletes();

    EXPECT_TRUE(Forms::openForms().isEmpty());
    EXPECT_FALSE(CompanyDb::isOpen());
    // The flag went from false to true, so the card window could still write before the company
    // closed.
    EXPECT_EQ(DbValue::toFlag(other->scalar("SELECT [Credit Cards Used] FROM [SYS Setup]")), true);
    EXPECT_EQ(other->scalar("SELECT [LIST SHIP Method] FROM [LIST Shipping Methods]").toString(), "UPS");
}

TEST_P(SetupMenuTest, TheCreditCardWindowOpensTheAccountPickList)
{
    db().exec("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type]) "
              "VALUES ('210000', 'Card Payable', 'Credit Card')");
    // The stored account, 1000, differs from the one to be picked, so 210000 in box 0 at the end
    // shows that the choice arrived.
    db().exec("INSERT INTO [LIST Credit Cards] ([LIST CC Name], [LIST Account Number]) VALUES ('Visa', '1000')");
    auto* f = open<frm_LIST_Credit_Cards>();
    ASSERT_TRUE(button(f, "btCCardAcc")->isEnabled());
    ASSERT_TRUE(button(f, "btCCardType")->isEnabled());

    QString title;
    // Registered before the click that opens the list. If the callback never runs, title stays
    // empty and the title check fails.
    PickListDriver::whenOpens([&title](PickList& list) {
        title = list.windowTitle();
        auto* grid = UiDriver::child<QTableView>(&list, QStringLiteral("grdDataGrid"));
        QAbstractItemModel* m = grid->model();
        // The row is found by account number, as its position depends on what else the chart
        // holds. visualRect gives viewport coordinates, hence the double click goes to the
        // viewport and not to the grid.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == QLatin1String("210000"))
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(m->index(r, 0)).center());
    });
    ASSERT_TRUE(click(f, "btCCardAcc"));
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(title, "GL Accounts");
    EXPECT_EQ(box(f, 0)->text(), "210000");
}

} // namespace

// TEST_P only defines the test bodies; without an instantiation none of them would run.
TORVIK_ON_EVERY_BACKEND(SetupMenuTest);
