// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The item, project and credit-card pick lists.
#include "LookupFixture.h"
#include "lookups/HandBack.h"
#include "lookups/frm_LookupCreditCards.h"
#include "lookups/frm_LookupItem.h"
#include "lookups/frm_LookupProject.h"
#include "platform/db/Recordset.h"

#include <QPushButton>

using Writes = QMap<QString, QString>;

// Checks what the item, project and credit-card lists show, how their find box and Select button
// behave, and what a choice does to the window that asked. A test opens a list for a named form,
// picks a row, and passes chosen() to the list's targets(). There the form decides the outcome:
// some windows get the value written into controls, others have their recordset moved to the
// matching record and no control written. All calls use code 0, and chosen() is asserted before it
// is dereferenced, since it is empty until a row has been picked.
class ItemProjectCardTest : public LookupTest {
protected:
    // Called by the tests that want items and not from a SetUp, because the empty-list test needs
    // the table without them. Two ids begin with A, which gives an ambiguous search, and the only
    // assembly is A-200.
    void addItems()
    {
        addItem(QStringLiteral("A-100"), QStringLiteral("Anchor"), 4, QStringLiteral("Stock"));
        addItem(QStringLiteral("A-200"), QStringLiteral("Axle"), 2, QStringLiteral("Assembly"));
        addItem(QStringLiteral("B-100"), QStringLiteral("Bolt"), 50, QStringLiteral("Stock"));
    }
};

TEST_P(ItemProjectCardTest, ItemListShowsTheTypeOnlyForTheItemWindow)
{
    addItems();
    frm_LookupItem items;
    items.OpenLookupProduct(QStringLiteral("frm_SYS_Setup_Items"));
    open(items);
    EXPECT_EQ(items.windowTitle(), QStringLiteral("Item Lookup"));
    EXPECT_EQ(gridOf(items)->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Type"));
    // Row 1 is A-200, the second id in order and the one item whose type is Assembly.
    EXPECT_EQ(gridOf(items)->model()->index(1, 2).data().toString(), QStringLiteral("Assembly"));
    EXPECT_FALSE(UiDriver::child<QComboBox>(&items, QStringLiteral("cbPurchase"))->isVisible());

    // The same object is opened a second time for another form; the third column must follow the
    // new form and not keep the heading of the first.
    items.OpenLookupProduct(QStringLiteral("frm_SYS_Setup_Items_Assemblies"));
    open(items);
    EXPECT_EQ(gridOf(items)->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Qty On hand"));
}

TEST_P(ItemProjectCardTest, ItemFindSearchesTheIdAndWarnsWithInformation)
{
    addItems();
    MessageScript script;
    script.expect(QStringLiteral("You should select one product"), {}, Messages::Icon::Information, Messages::Buttons::Ok);
    frm_LookupItem items;
    items.OpenLookupProduct(QStringLiteral("frm_SYS_Setup_Items_Assemblies"));
    open(items);
    // A small a matches both A-100 and A-200, so case is ignored. With two rows highlighted Select
    // makes no choice and shows the scripted message; A-2 then leaves a single row and the choice
    // goes through.
    find(items, QStringLiteral("a"));
    EXPECT_EQ(highlighted(items), (QStringList{"A-100", "A-200"}));
    UiDriver::click(&items, QStringLiteral("CmdSelect"));
    EXPECT_FALSE(items.chosen());
    find(items, QStringLiteral("A-2"));
    UiDriver::click(&items, QStringLiteral("CmdSelect"));
    ASSERT_TRUE(items.chosen());

    // A component always starts with no quantity.
    StandInOpener assembly(QStringLiteral("frm_SYS_Setup_Items_Assemblies"));
    // Starts from 7 so that the 0 expected below can only come from the hand-back.
    UiDriver::setText(&assembly, QStringLiteral("txtfieldQty"), QStringLiteral("7"));
    EXPECT_TRUE(frm_LookupItem::targets().apply(0, *items.chosen(), &assembly));
    EXPECT_EQ(assembly.written(), (Writes{{"txtfieldSubID", "A-200"}, {"txtfieldQty", "0"}}));
}

TEST_P(ItemProjectCardTest, ItemWindowJumpsToTheChosenItem)
{
    addItems();
    Recordset setupItems(db());
    // Sorted by description downwards the order is Bolt, Axle, Anchor, so A-100 is the last record
    // and the recordset has to move to reach it.
    setupItems.open(QStringLiteral("SELECT * FROM [INV Items] ORDER BY [INV ITEM Description] DESC"));
    StandInOpener window(QStringLiteral("frm_SYS_Setup_Items"));
    frm_LookupItem items;
    items.OpenLookupProduct(QStringLiteral("frm_SYS_Setup_Items"));
    open(items);
    doubleClickRow(items, rowOf(items, QStringLiteral("A-100")));
    ASSERT_TRUE(items.chosen());
    EXPECT_TRUE(frm_LookupItem::targets().apply(0, *items.chosen(), &window, &setupItems));
    EXPECT_EQ(setupItems.text(QStringLiteral("INV ITEM Id")), QStringLiteral("A-100"));
    EXPECT_TRUE(window.written().isEmpty());
}

TEST_P(ItemProjectCardTest, EmptyItemListSaysSo)
{
    MessageScript script;
    script.expect(QStringLiteral("No data to publish."), {}, Messages::Icon::Information, Messages::Buttons::Ok);
    frm_LookupItem items;
    // The message appears while the list opens, so the script must already be in place. Select is
    // disabled afterwards.
    open(items);
    EXPECT_FALSE(UiDriver::child<QPushButton>(&items, QStringLiteral("CmdSelect"))->isEnabled());
}

TEST_P(ItemProjectCardTest, ProjectGoesIntoTheProjectColumnOfTheCurrentLine)
{
    addProject(QStringLiteral("P2"), QStringLiteral("Alpha"));
    addProject(QStringLiteral("P1"), QStringLiteral("Beta"));
    frm_LookupProject projects;
    projects.OpenLookupForm(QStringLiteral("frm_INV_Production"));
    open(projects);
    EXPECT_EQ(projects.windowTitle(), QStringLiteral("Project"));
    // P2 was added first, yet P1 is current: the list is sorted by id, not by order of entry.
    EXPECT_EQ(currentText(projects), QStringLiteral("P1"));
    ASSERT_TRUE(UiDriver::selectCombo(&projects, QStringLiteral("cbPurchase"), QStringLiteral("Name")));
    // With Name chosen in the combo, the text is matched against the names: al finds Alpha, which
    // is P2.
    find(projects, QStringLiteral("al"));
    EXPECT_EQ(highlighted(projects), (QStringList{"P2"}));
    UiDriver::click(&projects, QStringLiteral("CmdSelect"));
    ASSERT_TRUE(projects.chosen());

    StandInOpener production(QStringLiteral("frm_INV_Production"));
    EXPECT_TRUE(frm_LookupProject::targets().apply(0, *projects.chosen(), &production));
    EXPECT_EQ(production.written(), (Writes{{"grdDataGrid[1,5]", "P2"}}));
    StandInOpener other(QStringLiteral("frm_AR_Sales_Entry"));
    // A form without a target gets false and no write, even with a valid choice.
    EXPECT_FALSE(frm_LookupProject::targets().apply(0, *projects.chosen(), &other));
    EXPECT_TRUE(other.written().isEmpty());
}

TEST_P(ItemProjectCardTest, EmptyProjectListOpensWithoutMessage)
{
    MessageScript script; // no message expected
    frm_LookupProject projects;
    projects.OpenLookupForm(QStringLiteral("frm_INV_Production"));
    open(projects);
    EXPECT_TRUE(UiDriver::child<QPushButton>(&projects, QStringLiteral("CmdSelect"))->isEnabled());
    ASSERT_TRUE(UiDriver::selectCombo(&projects, QStringLiteral("cbPurchase"), QStringLiteral("Name")));
    find(projects, QStringLiteral("x"));
    EXPECT_TRUE(projects.highlightedRows().isEmpty());
    // Unlike the item list, this one stays quiet: Select remains enabled with no rows, and
    // clicking it gives neither a choice nor a message.
    UiDriver::click(&projects, QStringLiteral("CmdSelect"));
    EXPECT_FALSE(projects.chosen());
}

// Two cards of one type: the credit-card window lands on the first of them in its own order.
TEST_P(ItemProjectCardTest, CreditCardWindowMovesToTheFirstCardOfTheChosenType)
{
    addCard(QStringLiteral("Visa"), QStringLiteral("Zed"), QStringLiteral("4111"));
    addCard(QStringLiteral("Amex"), QStringLiteral("Abe"), QStringLiteral("3700"));
    addCard(QStringLiteral("Visa"), QStringLiteral("Mia"), QStringLiteral("4222"));
    Recordset cards(db());
    // By cardholder the order is Abe, Mia, Zed, which puts Mia's Visa before Zed's.
    cards.open(QStringLiteral("SELECT * FROM [LIST Credit Cards] ORDER BY [LIST CC Cardholder]"));
    StandInOpener window(QStringLiteral("frm_LIST_Credit_Cards"));

    frm_LookupCreditCards list;
    list.OpenLookupForm(QStringLiteral("frm_LIST_Credit_Cards"));
    open(list);
    ASSERT_TRUE(UiDriver::selectCombo(&list, QStringLiteral("cbPurchase"), QStringLiteral("Card No")));
    find(list, QStringLiteral("4111"));
    UiDriver::click(&list, QStringLiteral("CmdSelect"));
    ASSERT_TRUE(list.chosen());
    EXPECT_EQ(list.chosen()->text(1), QStringLiteral("Zed"));
    // The row picked is Zed's, but the window is matched on the card type alone. The search for
    // Visa stops at Mia, so the record shown is not the one chosen in the list.
    EXPECT_TRUE(frm_LookupCreditCards::targets().apply(0, *list.chosen(), &window, &cards));
    EXPECT_EQ(cards.text(QStringLiteral("LIST CC Cardholder")), QStringLiteral("Mia"));
}

TORVIK_ON_EVERY_BACKEND(ItemProjectCardTest);
