// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Projects: the one definition of actual cost and revenue, ReCalculate in the window, the variance boxes,
// the save refusal, and the generic lookup's customer hand-back and record-mode browse.
#include "CustomersFixture.h"

#include "customers/engine/Project_Module.h"
#include "customers/frm_AR_Cust_Projects.h"
#include "lookups/AllLookup.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

using I = Messages::Icon;
using B = Messages::Buttons;

// Checks project costing at two levels: the engine's totals straight from the database, and the
// project window with its buttons, amount boxes and lookups. The helpers write a document header
// first and then one detail line that carries the project ID, because it is the line that ties an
// amount to a project. Window tests seed their rows before opening the form, then drive it by box
// number and button name and read the result back from the boxes or the table. Expected messages
// are registered before the action that raises them.
class ProjectsTest : public CustomersTest {
protected:
    // Without a customer the column is stored as NULL, not as empty text. The manager is always
    // Kim, and B1 gets the name "B1 job".
    void addProject(const QString& id, double estCost = 0, double estRevenue = 0, const QString& customer = {})
    {
        db().exec("INSERT INTO [PROJ Projects] ([PROJ ID], [PROJ Name], [PROJ Project Manager], [PROJ Estimated Cost], "
                  "[PROJ Estimated Revenue], [PROJ Customer ID]) VALUES (?, ?, 'Kim', ?, ?, ?)",
                  {id, id + " job", Money::fromDouble(estCost).toVariant(), Money::fromDouble(estRevenue).toVariant(),
                   customer.isEmpty() ? QVariant() : QVariant(customer)});
    }
    // Header and line carry the same total, so the document is consistent whichever of the two is
    // summed. The customer is always C1, whether or not the test has added that customer.
    void saleLine(const QString& type, bool posted, const QString& project, double total)
    {
        const qlonglong doc = addSale("C1", type, QDate(2026, 1, 5), total, posted);
        db().exec("INSERT INTO [AR Sales Detail] ([AR SALED Document #], [AR SALED Item Total], [AR SALED Project]) VALUES (?, ?, ?)",
                  {doc, Money::fromDouble(total).toVariant(), project});
    }
    // The header gets no total, only a type and the posted flag; the amount sits on the line.
    void purchaseLine(const QString& type, bool posted, const QString& project, double total)
    {
        const qlonglong doc = db().insertReturning("INSERT INTO [AP Purchase] ([AP PO Document Type], [AP PO Posted YN]) VALUES (?, ?) "
                                                   "RETURNING [AP PO Document No]",
                                                   {type, posted ? 1 : 0})
                                  .toLongLong();
        db().exec("INSERT INTO [AP Purchase Detail] ([AP POD Document No], [AP POD Item Total], [AP POD Project ID]) VALUES (?, ?, ?)",
                  {doc, Money::fromDouble(total).toVariant(), project});
    }
    // Always posted. The cost is per unit, so a line is worth cost times quantity: 5 and 2 make
    // 10.
    void adjustmentLine(const QString& type, const QString& project, double cost, double qty)
    {
        const qlonglong doc = db().insertReturning("INSERT INTO [INV Adjustment] ([INV ADJ Type], [INV ADJ Posted YN]) VALUES (?, 1) "
                                                   "RETURNING [INV ADJ Document No]",
                                                   {type})
                                  .toLongLong();
        db().exec("INSERT INTO [INV Adjustment Detail] ([INV ADJD Document No], [INV ADJD Cost], [INV ADJD Adjusted Qty], "
                  "[INV ADJD Project]) VALUES (?, ?, ?, ?)",
                  {doc, Money::fromDouble(cost).toVariant(), qty, project});
    }
};

// Gives P1 one line of each kind, with amounts chosen so that a line wrongly counted, left out or
// given the wrong sign changes the sum.
TEST_P(ProjectsTest, ActualsCountPostedLinesOfTheProjectOnly)
{
    addProject("P1");
    addProject("P2");
    saleLine("Invoice", true, "P1", 100);
    saleLine("Credit Memo", true, "p1", 30); // the project's ID in another letter case
    saleLine("Invoice", false, "P1", 1000);  // not posted
    saleLine("Invoice", true, "P2", 77);
    purchaseLine("Receiving", true, "P1", 50);
    purchaseLine("Credit Memo", true, "P1", 20);
    purchaseLine("PO", true, "P1", 500); // an order costs nothing yet
    purchaseLine("RMA", true, "P1", 40); // goods sent back lower the cost
    // A decrease takes stock for the project and adds 5 x 2 = 10 to its cost. The increase below
    // adds 4 x 3 = 12 to its revenue instead of lowering the cost.
    adjustmentLine("Decrease", "P1", 5, 2);
    adjustmentLine("Increase", "P1", 4, 3);
    // History rows count as well, with 1 for cost and 2 for revenue. They have no document and no
    // posted flag here.
    db().exec("INSERT INTO [PROJ History] ([PROJ HIST Project ID], [PROJ HIST Cost], [PROJ HIST Revenue]) VALUES ('P1', ?, ?)",
              {Money::fromWhole(1).toVariant(), Money::fromWhole(2).toVariant()});
    const Project_Module::Actuals a = Project_Module::ActualCostAndRevenue(db(), "P1");
    // Receiving 50, history 1 and the decrease 10, less the credit memo 20 and the RMA 40, leave a
    // cost of 1. Revenue is 100 + 2 + 12 - 30 = 84.
    EXPECT_EQ(a.cost, Money::fromWhole(50 + 1 + 10 - 20 - 40));
    EXPECT_EQ(a.revenue, Money::fromWhole(100 + 2 + 12 - 30));
    // A project without any rows gives zero totals rather than an error.
    EXPECT_EQ(Project_Module::ActualCostAndRevenue(db(), "P3"), Project_Module::Actuals{});
}

TEST_P(ProjectsTest, ReCalculateStoresTheActualsAndShowsTheVariances)
{
    addCustomer("C1", "Acme");
    db().exec("UPDATE [AR Customer] SET [AR CUST Phone] = '555', [AR CUST Phone Ext] = '12'");
    // A1 sorts ahead of B1 and is there so that the recalculated project is not the first one;
    // only then can the test see the window go back to the start.
    addProject("A1");
    addProject("B1", 1000, 1100, "C1");
    purchaseLine("Voucher", true, "B1", 1200);
    saleLine("Invoice", true, "B1", 900);
    auto* f = open<frm_AR_Cust_Projects>();
    click(f, "cmdNext");
    EXPECT_EQ(box(f, 0)->text(), "B1");
    EXPECT_EQ(f->lblfields(0)->text(), "Acme");
    EXPECT_EQ(f->lblfields(1)->text(), "555 Ext. 12");
    click(f, "ReCalcButton");
    EXPECT_EQ(money("SELECT [PROJ Actual Cost] FROM [PROJ Projects] WHERE [PROJ ID] = 'B1'"), Money::fromWhole(1200));
    EXPECT_EQ(money("SELECT [PROJ Actual Revenue] FROM [PROJ Projects] WHERE [PROJ ID] = 'B1'"), Money::fromWhole(900));
    // The window shows the first project again.
    EXPECT_EQ(box(f, 0)->text(), "A1");
    // The recalculated project has to be brought back before its variances can be read.
    click(f, "cmdNext");
    // The figures fit estimate minus actual: cost 1000 - 1200 = -200 and revenue 1100 - 900 = 200.
    // Then come the estimated profit 1100 - 1000 = 100, the actual profit 900 - 1200 = -300, and
    // their difference 100 - (-300) = 400. Negative amounts are shown in brackets.
    EXPECT_EQ(f->computed(15)->text(), "($200.00)");
    EXPECT_EQ(f->computed(16)->text(), "$200.00");
    EXPECT_EQ(f->computed(17)->text(), "$100.00");
    EXPECT_EQ(f->computed(18)->text(), "($300.00)");
    EXPECT_EQ(f->computed(19)->text(), "$400.00");
}

// An amount box keeps what was typed: a text that is no amount is refused when the box is left, naming
// the box, and nothing of it is stored; an estimate is never below 0.
TEST_P(ProjectsTest, AmountBoxesKeepWhatWasTypedOrRefuseItNamingTheBox)
{
    addProject("B1", 1000, 1100);
    auto* f = open<frm_AR_Cust_Projects>();
    // The refusal comes when focus leaves the box, and Qt delivers focus changes only in an active
    // window.
    ASSERT_TRUE(UiDriver::showActive(f));
    // Covers letters inside a number, a negative estimate, an exponent, a comma that does not
    // group thousands, and a third decimal.
    const struct {
        int box;
        const char* typed;
        const char* refusal;
    } refused[] = {
        {8, "0x2y.50", "The number [0x2y.50] in \"Estimated Cost\" is not a valid number."},
        {9, "7a.5", "The number [7a.5] in \"Estimated Revenue\" is not a valid number."},
        {8, "-5", "The number [-5] in \"Estimated Cost\" cannot be negative."},
        {9, "1e20", "The number [1e20] in \"Estimated Revenue\" is not a valid number."},
        {8, "12,34", "The number [12,34] in \"Estimated Cost\" is not a valid number."},
        {9, "0.005", "The number [0.005] in \"Estimated Revenue\" has more decimals than an amount can hold (two)."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        // The valid text is put back after each refusal, so that the box can be left and the next
        // case starts from a clean state.
        const QString before = box(f, c.box)->text();
        type(f, c.box, c.typed);
        EXPECT_TRUE(UiDriver::tabOutRefused(box(f, c.box), c.refusal));
        EXPECT_EQ(box(f, c.box)->text(), QString::fromLatin1(c.typed));
        type(f, c.box, before);
        UiDriver::leave(box(f, c.box));
    }
    type(f, 8, "1234.5");
    UiDriver::leave(box(f, 8));
    click(f, "cmdUpdate");
    EXPECT_EQ(money("SELECT [PROJ Estimated Cost] FROM [PROJ Projects] WHERE [PROJ ID] = 'B1'"), Money::fromCents(123450));
    // Still the seeded 1100: none of the texts refused in this box reached the table with the
    // save.
    EXPECT_EQ(money("SELECT [PROJ Estimated Revenue] FROM [PROJ Projects] WHERE [PROJ ID] = 'B1'"), Money::fromWhole(1100));
}

TEST_P(ProjectsTest, UpdateWithABlankIDIsRefused)
{
    MessageScript m;
    // The message comes up while the window opens on an empty table, so it has to be expected
    // before open.
    m.expect("Projects is empty. Creating new Projects.", "Information", I::Information, B::Ok);
    auto* f = open<frm_AR_Cust_Projects>();
    // Blanks alone count as no ID.
    type(f, 0, "  ");
    m.expect("Project ID must be filled. Please try again before Update.", "Information", I::Information, B::Ok);
    click(f, "cmdUpdate");
    m.verify();
    EXPECT_EQ(column("SELECT COUNT(*) FROM [PROJ Projects]"), QStringList{"0"});
    // The refused record stays open for editing: with an ID typed in, the same Update button
    // stores it, and as the only row.
    type(f, 0, "NEW");
    type(f, 1, "New job");
    click(f, "cmdUpdate");
    EXPECT_EQ(column("SELECT [PROJ ID] || '|' || COALESCE([PROJ Notes], '') FROM [PROJ Projects]"), QStringList{"NEW|"});
}

// A box stored as one blank by an older save reads as empty: what is typed into it later is stored as
// typed, without the blank, and a box left as it was keeps what is stored.
TEST_P(ProjectsTest, AStoredBlankReadsAsEmptyAndTypingStoresNoBlank)
{
    addProject("P1");
    db().exec("UPDATE [PROJ Projects] SET [PROJ Project Manager] = ' ', [PROJ Notes] = ' '");
    auto* f = open<frm_AR_Cust_Projects>();
    EXPECT_EQ(box(f, 3)->text(), "");
    EXPECT_EQ(UiDriver::textOf(f, "txtFields(2)"), "");
    box(f, 3)->setFocus();
    // The cursor goes to the end, where a user would carry on typing. Had the stored blank been
    // loaded into the box, the result would be " Kim".
    box(f, 3)->end(false);
    QTest::keyClicks(box(f, 3), "Kim");
    click(f, "cmdUpdate");
    // The manager was typed and is stored without the blank; the notes were not touched and keep
    // theirs.
    EXPECT_EQ(column("SELECT [PROJ Project Manager] || '|' || [PROJ Notes] FROM [PROJ Projects]"), QStringList{"Kim| "});
}

TEST_P(ProjectsTest, TheGenericLookupHandsTheCustomerBackIntoTheProject)
{
    addCustomer("C1", "Acme");
    addCustomer("C2", "Beta");
    addProject("P1");
    auto* f = open<frm_AR_Cust_Projects>();
    // The lookup is modal, so the click below does not return until it closes. The steps inside it
    // are queued beforehand and run in the lookup's own event loop.
    QTimer::singleShot(0, [] {
        auto* l = qobject_cast<AllLookup*>(QApplication::activeModalWidget());
        ASSERT_TRUE(l);
        EXPECT_EQ(l->windowTitle(), "Lookup - Customer Information");
        auto* grid = UiDriver::child<QTableView>(l, "grdAllLookup");
        EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Name");
        // Row 1 is the second customer, C2. Taking the first row would not show whether the
        // selection is really followed.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        EXPECT_EQ(UiDriver::textOf(l, "Text1"), "C2");
        UiDriver::click(l, "CmdSelect");
    });
    click(f, "btCust");
    // The handed-back ID also refreshes the customer's name beside it, before anything is saved.
    EXPECT_EQ(box(f, 6)->text(), "C2");
    EXPECT_EQ(f->lblfields(0)->text(), "Beta");
    click(f, "cmdUpdate");
    EXPECT_EQ(column("SELECT [PROJ Customer ID] FROM [PROJ Projects]"), QStringList{"C2"});
}

// The window keeps its size whatever the screen: on a 1280x800 screen the main window leaves its child
// windows about 656 pixels, and every box and button of the project must be in sight there.
TEST_P(ProjectsTest, TheWholeWindowFitsALaptopScreen)
{
    addProject("P1");
    auto* f = open<frm_AR_Cust_Projects>();
    // The layout may ask for at most 626 pixels of height, as 626 + 30 = 656.
    EXPECT_LE(f->sizeHint().height() + 30, 656); // with the child window's title bar
    EXPECT_LE(f->sizeHint().width(), 1280);
}

// Here the lookup's choice moves the window to another project, where the customer lookup fills in
// a box of the current one.
TEST_P(ProjectsTest, RecordModeMovesTheProjectWindow)
{
    addProject("P1");
    addProject("P2");
    addProject("P3");
    auto* f = open<frm_AR_Cust_Projects>();
    QTimer::singleShot(0, [] {
        auto* l = qobject_cast<AllLookup*>(QApplication::activeModalWidget());
        ASSERT_TRUE(l);
        auto* grid = UiDriver::child<QTableView>(l, "grdAllLookup");
        // The manager column is shown and the one after it stays hidden, though the model still
        // holds it.
        EXPECT_FALSE(grid->isColumnHidden(2));
        EXPECT_TRUE(grid->isColumnHidden(3));
        EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "Manager");
        // Row 2 is the third project, P3, while the window still stands on P1.
        grid->setCurrentIndex(grid->model()->index(2, 0));
        UiDriver::click(l, "CmdSelect");
    });
    click(f, "cmdProjectID");
    EXPECT_EQ(box(f, 0)->text(), "P3");
}

TEST_P(ProjectsTest, AnEmptyListShowsSorryAndOpensNothing)
{
    // No customer is added, so the customer lookup has nothing to list.
    addProject("P1");
    auto* f = open<frm_AR_Cust_Projects>();
    MessageScript m;
    m.expect("No data to publish.", "I'm sorry", I::Information, B::Ok);
    click(f, "btCust");
    m.verify();
    // The click returns without a lookup to close, and the project's customer box is left empty.
    EXPECT_EQ(box(f, 6)->text(), "");
}

// Needs no database, so it is a plain TEST outside the fixture. Empty parts are kept: there is one
// caption more than there are separators, so "ID//" gives two and an empty text gives one.
// Dropping them would shift captions against their columns.
TEST(AllLookupHeaderTest, CaptionsSplitAtDoubleSlashes)
{
    EXPECT_EQ(AllLookup::captionsOf("ID//Name"), (QStringList{"ID", "Name"}));
    EXPECT_EQ(AllLookup::captionsOf(""), QStringList{""});
    EXPECT_EQ(AllLookup::captionsOf("ID//"), (QStringList{"ID", ""}));
}

// GoogleTest runs TEST_P cases only for a suite that is instantiated; the plain TEST above does
// not depend on this line.
TORVIK_ON_EVERY_BACKEND(ProjectsTest);

} // namespace
