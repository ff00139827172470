// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The generic list editor: a list chosen by its own window's name, each list's texts and lengths, the
// duplicate and delete messages, a switch that leaves no half-made row, the two flags on closing.
#include "SetupFixture.h"

#include "platform/ui/TextLimit.h"
#include "setup/frm_LIST_ALL_Types.h"

#include <QRadioButton>

namespace {

// The fixture adds only the editor shortcut; the table, button and message helpers come from
// SetupFormTest.
class GenericListTest : public SetupFormTest {
protected:
    // Fetching the editor does not show it: a test that passes ListType an unknown name still
    // finds it hidden. ListType is the call that loads a list and brings the window up.
    frm_LIST_ALL_Types* editor() { return Forms::get<frm_LIST_ALL_Types>(); }
};

TEST_P(GenericListTest, ListTypeOpensTheNamedListWithItsTexts)
{
    insert("LIST Vendor Types", "LIST VENDOR Types", {"Supplier", "Contractor"});
    auto* f = editor();
    f->ListType("frm_LIST_Vendor_Types");
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->optType(4)->isChecked());
    EXPECT_EQ(f->windowTitle(), "Maintain Vendor Type");
    EXPECT_EQ(UiDriver::textOf(f, "lblLabels"), "Vendor Type:");
    EXPECT_EQ(box(f, 0)->text(), "Supplier");
    // The limit comes with the chosen list, so it is read after ListType; for vendor types it is
    // 20 characters.
    EXPECT_EQ(TextLimit::of(box(f, 0)), 20);
    EXPECT_EQ(status(f), "Record: 1 of 2");
}

TEST_P(GenericListTest, AnyOtherNameDoesNothing)
{
    auto* f = editor();
    // Only the small t in "types" differs from the name that opens the vendor list, so the match
    // has to be case-sensitive.
    f->ListType("frm_LIST_Vendor_types");
    // The list's own name without the window prefix is not accepted either.
    f->ListType("Vendor Types");
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->isListOpen());
}

TEST_P(GenericListTest, AnEmptyListIsAnnouncedAndStartsAdding)
{
    auto* f = editor();
    MessageScript script;
    // The message comes up inside ListType, so it has to be scripted before that call.
    script.expect("Item Categories is empty. Creating new Item Categories.", "Information");
    // The window's name is spelt "Catagories", while the table and the message say "Categories".
    // The lookup goes by the window's spelling, so correcting it on one side alone would leave the
    // list unopened.
    f->ListType("frm_LIST_Item_Catagories");
    script.verify();
    EXPECT_TRUE(f->isAdding());
    EXPECT_EQ(caption(f), "&Cancel");
    type(f, 0, "Hardware");
    click(f, "cmdUpdate");
    EXPECT_EQ(column("SELECT [Category] FROM [LIST Item Categories]"), QStringList{"Hardware"});
}

TEST_P(GenericListTest, ADuplicateIsReportedUnderTheProgramsTitle)
{
    insert("LIST Payment Methods", "LIST PAY Method", {"Cash"});
    auto* f = editor();
    f->ListType("frm_LIST_Payment_Methods");
    click(f, "cmdAdd");
    type(f, 0, "Cash");
    {
        MessageScript script;
        script.expect("Item with that ID already exists, enter different ID!", "", Messages::Icon::None, Messages::Buttons::Ok);
        click(f, "cmdUpdate");
    }
    // The refused text is cleared but the form stays in add mode, so another name can be typed at
    // once.
    EXPECT_EQ(box(f, 0)->text(), "");
    EXPECT_TRUE(f->isAdding());
}

TEST_P(GenericListTest, DeleteAsksAndNavigationNeedsNoKey)
{
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS", "FedEx"});
    auto* f = editor();
    f->ListType("frm_LIST_Shipping_Methods");
    {
        MessageScript script;
        // The answer is No, so both rows must still be there after the click.
        script.expect("Are you sure that you want delete current record ?", "", Messages::Icon::None, Messages::Buttons::YesNo,
                      Messages::Answer::No);
        click(f, "cmdDelete");
    }
    EXPECT_EQ(column("SELECT [LIST SHIP Method] FROM [LIST Shipping Methods]").size(), 2);
    // The first row's text is emptied without pressing Update. The move that follows stores it as
    // an empty string, which is why the table then reads "" and "FedEx".
    UiDriver::setText(f, "txtFields(0)", "");
    click(f, "cmdNext");
    EXPECT_EQ(status(f), "Record: 2 of 2");
    EXPECT_EQ(column("SELECT [LIST SHIP Method] FROM [LIST Shipping Methods] ORDER BY [Shipping Method ID]"), (QStringList{"", "FedEx"}));
}

TEST_P(GenericListTest, SwitchingListsDropsTheRowBeingAddedAndBrowsesTheOther)
{
    insert("LIST Customer Types", "Customer Type", {"Retail"});
    insert("LIST Vendor Types", "LIST VENDOR Types", {"Supplier"});
    auto* f = editor();
    f->ListType("frm_LIST_Customer_Types");
    click(f, "cmdAdd");
    type(f, 0, "Half typed");
    // The switch comes in the middle of an add. The half-typed customer type must not be stored,
    // and the add mode must not carry over to the vendor list.
    f->ListType("frm_LIST_Vendor_Types");
    EXPECT_FALSE(f->isAdding());
    EXPECT_EQ(caption(f), "&Add");
    EXPECT_EQ(box(f, 0)->text(), "Supplier");
    // Typing now changes the vendor type shown, as on any list.
    type(f, 0, "Supplier Ltd");
    // With add mode off, Update overwrites row 1, so the vendor table still holds one row, now
    // "Supplier Ltd".
    click(f, "cmdUpdate");
    EXPECT_EQ(column("SELECT [Customer Type] FROM [LIST Customer Types]"), QStringList{"Retail"});
    EXPECT_EQ(column("SELECT [LIST VENDOR Types] FROM [LIST Vendor Types]"), QStringList{"Supplier Ltd"});
}

TEST_P(GenericListTest, TheFocusComingOntoTheOptionsTogglesAdd)
{
    insert("LIST Customer Types", "Customer Type", {"Retail"});
    auto* f = editor();
    f->ListType("frm_LIST_Customer_Types");
    // The handler is called directly, so the test does not depend on real focus. The first call
    // starts an add and the second cancels it, which brings "Retail" back into the box.
    f->optType_GotFocus(0);
    EXPECT_TRUE(f->isAdding());
    f->optType_GotFocus(0);
    EXPECT_FALSE(f->isAdding());
    EXPECT_EQ(box(f, 0)->text(), "Retail");
}

TEST_P(GenericListTest, ClosingRecordsTheShippingAndCategoryFlags)
{
    // Both flags start opposite to what the tables hold, so each must be rewritten on closing:
    // shipping methods has one row and turns true, item categories has none and turns false. The
    // list on screen is vendor types, so neither flag depends on its own list being open.
    setSetupFlag("Shipping Methods", false);
    setSetupFlag("Item Categories", true);
    insert("LIST Shipping Methods", "LIST SHIP Method", {"UPS"});
    insert("LIST Vendor Types", "LIST VENDOR Types", {"Supplier"});
    auto* f = editor();
    f->ListType("frm_LIST_Vendor_Types");
    click(f, "cmdClose");
    // The closed window is deleted later through the event loop; this finishes that before the
    // flags are read.
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(setupFlag("Shipping Methods"), true);
    EXPECT_EQ(setupFlag("Item Categories"), false);
}

} // namespace

TORVIK_ON_EVERY_BACKEND(GenericListTest);
