// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The menu items of the settings, tax and checklist windows, their account and authority pick lists,
// and the checklist's buttons opening the module windows.
#include "setup/SetupFixture.h"

#include "lookups/PickList.h"
#include "platform/ui/MenuDispatch.h"
#include "setup/SetupMenuEntries.h"
#include "setup/frm_SYS_Setup_Checklist.h"
#include "setup/frm_SYS_Setup_Company.h"
#include "setup/frm_SYS_Setup_Inventory.h"
#include "setup/frm_SYS_Setup_Purchases.h"
#include "setup/frm_SYS_Setup_Sales.h"
#include "setup/frm_SYS_Setup_Tax_Authorities.h"
#include "setup/frm_SYS_Setup_Tax_Group.h"

#include "support/PickListDriver.h"

#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <QTimer>

namespace {

// Drives the setup windows as a user would, through menu items, button clicks and pick lists, then
// checks the boxes, the open windows and the database. Each test puts in the rows it needs, opens
// or reaches a window, acts on it and closes what it opened. Where a pick list or a message is
// expected, its handler is registered before the click that brings it up. The tests are
// parameterized, so their bodies run only through the instantiation at the end.
class WiringTest : public SetupFormTest {
protected:
    void SetUp() override
    {
        SetupFormTest::SetUp();
        // The menu items are looked up by name through MenuDispatch, so their entries must be in
        // place before a test body runs.
        SetupMenuEntries::Install();
    }
    // The type is the same for every account, even a payable one, because the tests look only at
    // the number that ends up in a box or column.
    void account(const QString& number, const QString& name)
    {
        db().exec("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type]) "
                  "VALUES (?, ?, 'Other Assets')",
                  {number, name});
    }
};

TEST_P(WiringTest, EachMenuItemShowsItsWindow)
{
    db().exec("INSERT INTO [SYS Company] ([SYS COM ID]) VALUES ('NW')");
    const struct {
        const char* item;
        const char* form;
    } cases[] = {{"mnuDataSYS_Setup_Checklist", "frm_SYS_Setup_Checklist"},
                 {"mnuDataSYS_Setup_Company", "frm_SYS_Setup_Company"},
                 {"mnuDataSYS_Setup_Sales", "frm_SYS_Setup_Sales"},
                 {"mnuDataSYS_Setup_Inventory", "frm_SYS_Setup_Inventory"}};
    insert("LIST Payment Terms", "LIST PAY Description", {"Net 30"});
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS"});
    for (const auto& c : cases) {
        ASSERT_TRUE(MenuDispatch::run(c.item)) << c.item;
        // Reset for each case, so a window found for an earlier item cannot pass for this one.
        QWidget* shown = nullptr;
        for (QWidget* w : Forms::openForms())
            if (w->objectName() == QLatin1String(c.form))
                shown = w;
        // Must be an ASSERT: the next line dereferences the pointer.
        ASSERT_NE(shown, nullptr) << c.item;
        EXPECT_TRUE(shown->isVisible()) << c.item;
    }
    // These three are only checked for being available; their windows are not opened here.
    for (const char* item : {"mnuDataSYS_Setup_Purchases", "mnuTaxAuthorities", "mnuTaxGroup"})
        EXPECT_TRUE(MenuDispatch::available(item)) << item;
    // The loop leaves its windows open, so they are closed together at the end.
    Forms::closeAll();
}

TEST_P(WiringTest, AChecklistButtonOpensItsModuleWindow)
{
    db().exec("INSERT INTO [SYS Tax] ([SYS TAX ID], [SYS TAX Percent]) VALUES ('CA', 7.25)");
    auto* f = open<frm_SYS_Setup_Checklist>();
    UiDriver::click(f->cmdCheckList(14));
    auto* tax = Forms::find<frm_SYS_Setup_Tax_Authorities>();
    ASSERT_NE(tax, nullptr);
    EXPECT_TRUE(tax->isVisible());
    EXPECT_TRUE(f->isVisible()); // the checklist stays open
    closeForm(tax);
    // Read after the tax window has closed, with the authority CA in its table.
    EXPECT_EQ(setupFlag("Tax Authorities"), true);
    // A module whose windows are not there yet opens nothing.
    const int before = Forms::openForms().size();
    UiDriver::click(f->cmdCheckList(4));
    // Calls the handler directly with 99, so the index does not depend on a button that could be
    // clicked.
    f->cmdCheckList_Click(99);
    EXPECT_EQ(Forms::openForms().size(), before);
    closeForm(f);
}

TEST_P(WiringTest, AnAccountButtonFillsItsOwnBox)
{
    account("5100", "Freight In");
    db().exec("INSERT INTO [SYS Company] ([SYS COM ID]) VALUES ('NW')");
    insert("LIST Payment Terms", "LIST PAY Description", {"Net 30"});
    insert("LIST Payment Methods", "LIST PAY Method", {"Check"});
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS"});
    auto* p = open<frm_SYS_Setup_Purchases>();
    PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, "51"); });
    click(p, "btGLPurchaseFreight");
    UiDriver::processDeferredDeletes();
    // Checks all nine boxes, so a pick that lands in a neighbour's box as well as in box 5 fails
    // too.
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(box(p, i)->text(), i == 5 ? "5100" : "") << i;
    // The pick fills only the box; the column stays NULL until cmdUpdate.
    EXPECT_TRUE(db().scalar("SELECT [SYS COM Purchase Freight Acct] FROM [SYS Company]").isNull());
    {
        MessageScript script;
        // One required box is still empty, yet the update is not all or nothing: the message
        // appears and the freight account is stored all the same, as the query after this block
        // shows.
        script.expect("GL Purchase Number: data must be filled\n\nThe other settings are saved.", "Error");
        click(p, "cmdUpdate");
    }
    EXPECT_EQ(db().scalar("SELECT [SYS COM Purchase Freight Acct] FROM [SYS Company]").toString(), "5100");
    {
        MessageScript script;
        // The required box is still empty on closing, so the window asks; Yes lets it close.
        script.expect("GL Purchase Number: data must be filled\n\nClose the window anyway? Changes not saved are discarded.", "Error",
                      Messages::Answer::Yes);
        closeForm(p);
    }

    auto* s = open<frm_SYS_Setup_Sales>();
    PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, "51"); });
    click(s, "Command1");
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(box(s, 100)->text(), "5100");
    // Box 10 must stay empty while box 100 takes the account, which shows that the two indexes are
    // not mixed up.
    EXPECT_EQ(box(s, 10)->text(), "");
    {
        MessageScript script;
        // The picked account was never saved, so closing asks; No leaves it unsaved.
        script.expect("Save changes?", "", Messages::Answer::No);
        closeForm(s);
    }
}

TEST_P(WiringTest, TheAuthorityAccountComesFromThePickList)
{
    account("2300", "Sales Tax Payable");
    db().exec("INSERT INTO [SYS Tax] ([SYS TAX ID], [SYS TAX Percent]) VALUES ('CA', 7.25)");
    auto* f = open<frm_SYS_Setup_Tax_Authorities>();
    PickListDriver::whenOpens([](PickList& list) {
        // Runs inside the callback, while the list is open, since its title cannot be read once it
        // has closed.
        EXPECT_EQ(list.windowTitle(), "Lookup - Account Description");
        PickListDriver::findAndSelect(list, "23");
    });
    click(f, "btItemCostOfSales");
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(box(f, 10)->text(), "2300");
    click(f, "cmdUpdate");
    // Here the pick reaches the table through cmdUpdate, on the row of the authority CA.
    EXPECT_EQ(db().scalar("SELECT [SYS TAX Account] FROM [SYS Tax] WHERE [SYS TAX ID] = 'CA'").toString(), "2300");
    closeForm(f);
}

TEST_P(WiringTest, TheMemberGridTakesAPickedAuthority)
{
    db().exec("INSERT INTO [SYS Tax] ([SYS TAX ID], [SYS TAX Description], [SYS TAX Percent]) VALUES ('CA', 'California', 7.25)");
    db().exec("INSERT INTO [SYS Tax] ([SYS TAX ID], [SYS TAX Description], [SYS TAX Percent]) VALUES ('LA', 'Los Angeles', 2.25)");
    db().exec("INSERT INTO [SYS Tax Group] ([SYS TAXGRP ID], [SYS TAXGRP Name]) VALUES ('G1', 'Los Angeles')");
    auto* f = open<frm_SYS_Setup_Tax_Group>();
    auto* grid = UiDriver::child<QTableView>(f, "grdDataGrid");
    ASSERT_EQ(grid->model()->rowCount(), 1); // only the new row
    PickListDriver::whenOpens([](PickList& list) {
        EXPECT_EQ(list.windowTitle(), "Lookup - Tax Authorities");
        PickListDriver::findAndSelect(list, "LA");
    });
    // Column 0 holds the authority; its button handler is called directly instead of clicking in
    // the cell.
    f->grdDataGrid_ButtonClick(0);
    UiDriver::processDeferredDeletes();
    // No cmdUpdate comes before this: the pick itself writes the member row for group G1.
    EXPECT_EQ(db().scalar("SELECT [SYS TAXGRPD Tax ID] FROM [SYS Tax Group Detail] WHERE [SYS TAXGRPD Group ID] = 'G1'").toString(), "LA");
    // From 1 to 2: the member LA and a fresh new row below it.
    EXPECT_EQ(grid->model()->rowCount(), 2);
    closeForm(f);
}

} // namespace

TORVIK_ON_EVERY_BACKEND(WiringTest);
