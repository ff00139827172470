// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pick-list pattern: loading, sorting, the find highlight, Select, double-click and Close.
#include "LookupFixture.h"
#include "lookups/BankAccountCodes.h"
#include "lookups/frm_LookupBankAccount.h"
#include "lookups/frm_LookupCOA.h"
#include "lookups/frm_LookupCreditCards.h"
#include "lookups/frm_LookupCustomer.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using UiDriver::child;

// The tests below count on exactly these nine accounts, seven of which begin with "1". An account
// added here changes the expected row, match and range counts.
class PickListTest : public LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        addAccount(QStringLiteral("1000"), QStringLiteral("Checking"), QStringLiteral("Cash"));
        // Begins with the whole of 1000, so a prefix search for "1000" finds two accounts while
        // only one is an exact match.
        addAccount(QStringLiteral("10001"), QStringLiteral("Petty Cash"), QStringLiteral("Cash"));
        addAccount(QStringLiteral("1100"), QStringLiteral("Receivables"), QStringLiteral("Accounts Receivable"));
        // The next four come in pairs: an underscore taken as a wildcard would make "1_" match 1XB
        // as well as 1_B, and a percent sign would make "1%" match 1ZA as well as 1%A.
        addAccount(QStringLiteral("1_B"), QStringLiteral("Underscore"), QStringLiteral("Other Assets"));
        addAccount(QStringLiteral("1XB"), QStringLiteral("Letter X"), QStringLiteral("Other Assets"));
        addAccount(QStringLiteral("1%A"), QStringLiteral("Percent"), QStringLiteral("Other Assets"));
        addAccount(QStringLiteral("1ZA"), QStringLiteral("Letter Z"), QStringLiteral("Other Assets"));
        // The apostrophe would end a quoted SQL text early if a value were pasted into a statement
        // instead of being bound or escaped.
        addAccount(QStringLiteral("O'Brien"), QStringLiteral("Apostrophe"), QStringLiteral("Expense"));
        addAccount(QStringLiteral("2000"), QStringLiteral("Payables"), QStringLiteral("Accounts Payable"));
    }
};

TEST_P(PickListTest, LoadsTheOpenersListWithItsCaptionAndColumns)
{
    frm_LookupCOA coa;
    // The list is told what to read before open() loads it; the tests on this form keep that
    // order.
    coa.openStandard(3);
    open(coa);
    EXPECT_EQ(coa.windowTitle(), QStringLiteral("GL Accounts"));
    QAbstractItemModel* m = gridOf(coa)->model();
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Account No"));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Account Type"));
    EXPECT_EQ(m->rowCount(), 9);
    // The label in front of the find box names the column being searched, and its two trailing
    // spaces are part of the text compared.
    EXPECT_EQ(UiDriver::textOf(&coa, QStringLiteral("lblfieldsSearch(1)")), QStringLiteral("Account No:  "));
}

// Each find highlights exactly the rows whose number begins with the text, wildcards taken literally;
// the first match in list order becomes the current row.
TEST_P(PickListTest, TheSortListAndTheFindBoxAreNamedByTheirCaptions)
{
    frm_LookupCOA coa;
    coa.openStandard(3);
    open(coa);
    // Asks Qt's accessibility layer for the name, which is what a screen reader announces, so a
    // caption that merely stands beside the control is not enough.
    auto nameOf = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    EXPECT_EQ(nameOf(child<QComboBox>(&coa, QStringLiteral("cbPurchase"))), QStringLiteral("Search / Sorting:"));
    EXPECT_EQ(nameOf(child<QLineEdit>(&coa, QStringLiteral("txtFieldFind"))), QStringLiteral("Find what:"));
}

TEST_P(PickListTest, FindHighlightsPrefixMatchesWithWildcardsLiteral)
{
    // The expected rows are in list order and must not be empty, because the first of them is also
    // checked as the current row.
    struct Case {
        QString text;
        QStringList expected;
    };
    const QList<Case> cases{
        {QStringLiteral("10"), {QStringLiteral("1000"), QStringLiteral("10001")}},
        {QStringLiteral("1000"), {QStringLiteral("1000"), QStringLiteral("10001")}},
        {QStringLiteral("1_"), {QStringLiteral("1_B")}},
        {QStringLiteral("1%"), {QStringLiteral("1%A")}},
        {QStringLiteral("o'b"), {QStringLiteral("O'Brien")}},
        {QStringLiteral("2"), {QStringLiteral("2000")}},
    };
    frm_LookupCOA coa;
    coa.openStandard(3);
    open(coa);
    // One list serves all the cases, so each find also has to clear the highlight of the one
    // before: "1_" after "1000" must leave 1_B alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        find(coa, c.text);
        EXPECT_EQ(highlighted(coa), c.expected);
        EXPECT_EQ(currentText(coa), c.expected.first());
        EXPECT_EQ(coa.matchCount(), c.expected.size());
    }
}

// Neighbouring matches are highlighted as one range, as a long list needs (a range a row costs the grid
// a look at every range for every row it paints); rows that are not neighbours keep ranges of their own.
TEST_P(PickListTest, NeighbouringMatchesAreOneRange)
{
    frm_LookupCOA coa;
    coa.openStandard(3);
    open(coa);
    // selection() counts ranges while selectedRows() counts rows. The latter takes in only rows
    // selected across all their columns, so a range must span the full width of the grid.
    QItemSelectionModel* sel = gridOf(coa)->selectionModel();
    // The list is sorted by number, so the seven accounts beginning with "1" stand together and
    // fit in one range. A range for each row would give 7 instead of 1.
    find(coa, QStringLiteral("1"));
    EXPECT_EQ(highlighted(coa).size(), 7);
    EXPECT_EQ(sel->selection().size(), 1);
    EXPECT_EQ(sel->selectedRows().size(), 7);
    find(coa, QStringLiteral("10"));
    EXPECT_EQ(sel->selection().size(), 1);
    EXPECT_EQ(highlighted(coa), (QStringList{QStringLiteral("1000"), QStringLiteral("10001")}));
}

// Letters beyond ASCII match without case on every backend, and a NUL in the find text (pasted) cuts
// nothing off what is searched.
TEST_P(PickListTest, FindFoldsEveryLetterAndTakesANulLiterally)
{
    addAccount(QStringLiteral("ÉCOLE"), QStringLiteral("Upper"), QStringLiteral("Other Assets"));
    addAccount(QStringLiteral("écru"), QStringLiteral("Lower"), QStringLiteral("Other Assets"));
    frm_LookupCOA coa;
    coa.openStandard(3);
    open(coa);
    auto* box = child<QLineEdit>(&coa, QStringLiteral("txtFieldFind"));
    // "ÉC" finds both accounts and "ÉCR" only écru, so letter case is ignored for É as it is for
    // plain letters, while the rest of the prefix still counts.
    const QList<std::pair<QString, QStringList>> cases{
        {QStringLiteral("école"), {QStringLiteral("ÉCOLE")}},
        {QStringLiteral("ÉC"), {QStringLiteral("ÉCOLE"), QStringLiteral("écru")}},
        {QStringLiteral("ÉCR"), {QStringLiteral("écru")}},
        {QStringLiteral("10") + QChar(0) + QStringLiteral("00"), {QStringLiteral("1000"), QStringLiteral("10001")}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        // The text is set at once instead of typed, so no shorter text such as "é" stands in the
        // box on the way.
        box->setText(text);
        QStringList found = highlighted(coa);
        // Only which rows are found matters here, not the list's order of accented letters. The
        // plain sort puts É before é, as the expected lists are written.
        found.sort();
        EXPECT_EQ(found, expected);
    }
}

TEST_P(PickListTest, FindWithoutMatchOrClearedLeavesTheCurrentRow)
{
    frm_LookupCOA coa;
    coa.openStandard(3);
    open(coa);
    find(coa, QStringLiteral("11"));
    EXPECT_EQ(currentText(coa), QStringLiteral("1100"));
    // No account begins with "9": the highlight goes and the count falls to 0, but the current row
    // stays at 1100, where the find before had put it.
    find(coa, QStringLiteral("9"));
    EXPECT_TRUE(coa.highlightedRows().isEmpty());
    EXPECT_EQ(coa.matchCount(), 0);
    EXPECT_EQ(currentText(coa), QStringLiteral("1100"));
    find(coa, QStringLiteral("1"));
    const QStringList ones = highlighted(coa);
    ASSERT_EQ(ones.size(), 7);
    // Several matches move the current row to the first one in list order, not to the nearest one
    // below the old row.
    EXPECT_EQ(currentText(coa), ones.first());
    // Clearing the box counts as no search, not as a prefix that every row begins with, so nothing
    // is highlighted and the current row stays.
    child<QLineEdit>(&coa, QStringLiteral("txtFieldFind"))->clear();
    EXPECT_TRUE(coa.highlightedRows().isEmpty());
    EXPECT_EQ(coa.matchCount(), 0);
    EXPECT_EQ(currentText(coa), ones.first());
}

TEST_P(PickListTest, SelectWithSeveralHighlightedWarnsAndStaysOpen)
{
    MessageScript script;
    script.expect(QStringLiteral("You should select one vendor"), {}, Messages::Icon::Warning, Messages::Buttons::Ok);
    frm_LookupCOA coa;
    coa.openStandard(3);
    open(coa);
    // Two accounts begin with "10", so it is not clear which one Select should take, and it asks
    // instead of choosing.
    find(coa, QStringLiteral("10"));
    UiDriver::click(&coa, QStringLiteral("CmdSelect"));
    EXPECT_TRUE(coa.isVisible());
    EXPECT_FALSE(coa.chosen());
    // The warning leaves the highlight as it was, so the user can narrow the find or click one of
    // the rows.
    EXPECT_EQ(highlighted(coa).size(), 2);
}

TEST_P(PickListTest, DoubleClickHandsBackTheRowEvenWithSeveralHighlighted)
{
    frm_LookupCOA coa;
    coa.openStandard(3);
    open(coa);
    find(coa, QStringLiteral("1"));
    // Seven rows are highlighted, which Select would refuse. A double-click points at one row, so
    // that row is handed back and the others do not matter.
    doubleClickRow(coa, rowOf(coa, QStringLiteral("1100")));
    ASSERT_TRUE(coa.chosen());
    EXPECT_EQ(coa.chosen()->text(0), QStringLiteral("1100"));
    EXPECT_EQ(coa.chosen()->text(1), QStringLiteral("Receivables"));
    EXPECT_FALSE(coa.isVisible());
}

// The account clicked is the one handed back, even when another number begins with its own.
TEST_P(PickListTest, SelectHandsBackTheSelectedRowNotALongerMatch)
{
    frm_LookupCOA coa;
    coa.openStandard(3);
    open(coa);
    clickRow(coa, rowOf(coa, QStringLiteral("1000")));
    UiDriver::click(&coa, QStringLiteral("CmdSelect"));
    ASSERT_TRUE(coa.chosen());
    EXPECT_EQ(coa.chosen()->text(0), QStringLiteral("1000"));
    // text() reads a displayed column by its position and value() reads a field by its database
    // name, so an opener can ask for a field without knowing where it is shown.
    EXPECT_EQ(coa.chosen()->value(QStringLiteral("GL COA Asset Type")).toString(), QStringLiteral("Cash"));
}

TEST_P(PickListTest, SelectAfterAFindWithOneMatchHandsBackThatMatch)
{
    frm_LookupBankAccount list;
    // BankAccountCodes supplies the fields, table and condition for OpenFind, so the test reads
    // the same list as a caller that uses these codes.
    const auto l = BankAccountCodes::ledgerAccounts();
    list.OpenFind(QStringLiteral("Account Description"), 26, l.fld1, l.fld2, l.tbl, l.str);
    open(list);
    // Only 1100 begins with "11", so one row is highlighted and Select needs no click on the grid
    // first.
    find(list, QStringLiteral("11"));
    UiDriver::click(&list, QStringLiteral("CmdSelect"));
    ASSERT_TRUE(list.chosen());
    EXPECT_EQ(list.chosen()->text(0), QStringLiteral("1100"));
    EXPECT_EQ(list.chosen()->text(1), QStringLiteral("Receivables"));
}

// Enter in the find box or in the grid takes the account that is exactly what was typed, else the first
// that begins with it; Select itself still warns about several highlighted rows.
TEST_P(PickListTest, EnterTakesTheExactMatchElseTheFirst)
{
    // These two share "533" and part at the fourth digit: "533" leaves both and Enter takes the
    // first, 533000, while "5333" leaves only 533300.
    addAccount(QStringLiteral("533000"), QStringLiteral("Office Supplies"), QStringLiteral("Expense"));
    addAccount(QStringLiteral("533300"), QStringLiteral("Amortization Expense"), QStringLiteral("Expense"));
    // The control is the object name of the widget that gets the keys, typed is what is entered
    // there, and chosen is the account Enter must hand back.
    struct Case {
        const char* control;
        QString typed, chosen;
    };
    const QList<Case> cases{
        {"txtFieldFind", QStringLiteral("533"), QStringLiteral("533000")},
        {"txtFieldFind", QStringLiteral("5333"), QStringLiteral("533300")},
        {"txtFieldFind", QStringLiteral("1000"), QStringLiteral("1000")},
        {"txtFieldFind", QStringLiteral("1x"), QStringLiteral("1XB")},
        {"txtFieldFind", QStringLiteral("11"), QStringLiteral("1100")},
        // Typing into the grid types into the find box.
        {"grdDataGrid", QStringLiteral("533"), QStringLiteral("533000")},
        {"grdDataGrid", QStringLiteral("10001"), QStringLiteral("10001")},
    };
    // Enter closes the list, so each case needs a new one.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.typed.toStdString());
        MessageScript script; // Enter asks nothing
        frm_LookupCOA coa;
        coa.openStandard(3);
        open(coa);
        auto* control = child<QWidget>(&coa, QString::fromLatin1(c.control));
        control->setFocus();
        UiDriver::typeInto(control, c.typed);
        // For the grid cases this proves that the keys went on to the find box, whole and in
        // order.
        EXPECT_EQ(UiDriver::textOf(&coa, QStringLiteral("txtFieldFind")), c.typed);
        // The first letter tells the two controls apart: "txtFieldFind" gets the main Return key
        // and "grdDataGrid" the Enter key of the number pad, so both key codes are covered.
        UiDriver::press(control, c.control[0] == 't' ? Qt::Key_Return : Qt::Key_Enter);
        ASSERT_TRUE(coa.chosen());
        EXPECT_EQ(coa.chosen()->text(0), c.chosen);
        EXPECT_FALSE(coa.isVisible());
    }

    // A row clicked after a find is the row Enter takes.
    MessageScript script;
    frm_LookupCOA coa;
    coa.openStandard(3);
    open(coa);
    find(coa, QStringLiteral("533"));
    // After the find the current row is 533000, the first match. The click moves it, and Enter
    // must follow the click instead of going back to the first match.
    clickRow(coa, rowOf(coa, QStringLiteral("533300")));
    UiDriver::press(&coa, QStringLiteral("grdDataGrid"), Qt::Key_Return);
    ASSERT_TRUE(coa.chosen());
    EXPECT_EQ(coa.chosen()->text(0), QStringLiteral("533300"));
}

TEST_P(PickListTest, CloseHandsBackNothing)
{
    frm_LookupCOA coa;
    coa.openStandard(3);
    open(coa);
    // A row is picked first, so Close has to drop a real selection and not just report that there
    // was none.
    clickRow(coa, 1);
    UiDriver::click(&coa, QStringLiteral("CmdClose"));
    EXPECT_FALSE(coa.chosen());
    EXPECT_FALSE(coa.isVisible());
}

TEST_P(PickListTest, PayRunListAndFindLeaveOutHeadingRows)
{
    // This number is a prefix match for the find on "1" below, so a find that forgot the list's
    // condition would highlight the heading.
    addAccount(QStringLiteral("1"), QStringLiteral("ASSETS"), QStringLiteral("Report Title"));
    // An account without a type is no heading: it takes postings, so the lists offer it.
    CompanyRows::addAccount(db(), QStringLiteral("1900"), QStringLiteral("Untyped"));
    frm_LookupBankAccount list;
    const auto l = BankAccountCodes::payRunAccounts();
    list.OpenFind(QStringLiteral("Account Description"), 42, l.fld1, l.fld2, l.tbl, l.str);
    open(list);
    // The nine accounts of the fixture plus 1900 make 10; the heading "1" would be the eleventh.
    EXPECT_EQ(gridOf(list)->model()->rowCount(), 10);
    find(list, QStringLiteral("1"));
    EXPECT_FALSE(highlighted(list).contains(QStringLiteral("1")));
    EXPECT_TRUE(highlighted(list).contains(QStringLiteral("1900")));
    // The seven accounts of the fixture that begin with "1", plus 1900.
    EXPECT_EQ(highlighted(list).size(), 8);
}

// Each fixture class needs a line like this of its own; the one for PickListTest does nothing for
// the classes below.
TORVIK_ON_EVERY_BACKEND(PickListTest);

// Lists with a sort chooser, on the credit cards.
class SortedPickListTest : public LookupTest {
protected:
    // Card name, holder and card number each put the cards in another order, so a sort on the
    // wrong column is noticed. The two Visa cards can be told apart only by holder and number.
    void SetUp() override
    {
        LookupTest::SetUp();
        addCard(QStringLiteral("Visa"), QStringLiteral("Zed"), QStringLiteral("4111"));
        addCard(QStringLiteral("Amex"), QStringLiteral("Abe"), QStringLiteral("3700"));
        addCard(QStringLiteral("Visa"), QStringLiteral("Mia"), QStringLiteral("4222"));
        addCard(QStringLiteral("MC"), QStringLiteral("Bob"), QStringLiteral("5500"));
    }
    // Returns the column for every row in the order shown, while highlighted() returns only the
    // marked rows.
    static QStringList column(PickList& list, int c)
    {
        QStringList out;
        QAbstractItemModel* m = gridOf(list)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString();
        return out;
    }
};

TEST_P(SortedPickListTest, SortReordersAndRepeatsTheFindOnTheNewColumn)
{
    frm_LookupCreditCards cards;
    cards.OpenLookupForm(QStringLiteral("frm_LIST_Credit_Cards"));
    open(cards);
    EXPECT_EQ(cards.windowTitle(), QStringLiteral("Credit Card Type"));
    EXPECT_EQ(column(cards, 0), (QStringList{"Amex", "MC", "Visa", "Visa"}));
    find(cards, QStringLiteral("m"));
    // Amex has an "m" too, but not at its beginning, so only MC matches.
    EXPECT_EQ(highlighted(cards), (QStringList{"MC"}));

    ASSERT_TRUE(UiDriver::selectCombo(&cards, QStringLiteral("cbPurchase"), QStringLiteral("Cardholder")));
    EXPECT_EQ(cards.searchField(), QStringLiteral("LIST CC Cardholder"));
    EXPECT_EQ(column(cards, 1), (QStringList{"Abe", "Bob", "Mia", "Zed"}));
    // The "m" still in the find box is searched again in the new column: it now means Mia, and
    // MC's card, held by Bob, is no longer marked.
    EXPECT_EQ(highlighted(cards, 1), (QStringList{"Mia"}));
    EXPECT_EQ(currentText(cards, 1), QStringLiteral("Mia"));

    ASSERT_TRUE(UiDriver::selectCombo(&cards, QStringLiteral("cbPurchase"), QStringLiteral("Card No")));
    EXPECT_EQ(column(cards, 2), (QStringList{"3700", "4111", "4222", "5500"}));
    // No card number begins with "m", so the repeated find marks nothing, although the text stays
    // in the box.
    EXPECT_TRUE(cards.highlightedRows().isEmpty());
}

TEST_P(SortedPickListTest, SelectReturnsTheClickedRowAfterASort)
{
    frm_LookupCreditCards cards;
    cards.OpenLookupForm(QStringLiteral("frm_LIST_Credit_Cards"));
    open(cards);
    ASSERT_TRUE(UiDriver::selectCombo(&cards, QStringLiteral("cbPurchase"), QStringLiteral("Cardholder")));
    // Row 2 counts from 0 in the cardholder order Abe, Bob, Mia, Zed. The holder and number
    // checked below are needed because "Visa" alone would fit Zed's card too.
    clickRow(cards, 2);
    UiDriver::click(&cards, QStringLiteral("CmdSelect"));
    ASSERT_TRUE(cards.chosen());
    EXPECT_EQ(cards.chosen()->text(0), QStringLiteral("Visa"));
    EXPECT_EQ(cards.chosen()->text(1), QStringLiteral("Mia"));
    EXPECT_EQ(cards.chosen()->text(2), QStringLiteral("4222"));
}

TEST_P(SortedPickListTest, EmptyListShowsTheMessageAndLeavesOnlyClose)
{
    db().exec(QStringLiteral("DELETE FROM [LIST Credit Cards]"));
    MessageScript script;
    // The message comes while open() loads the list, so it has to be expected before that call.
    script.expect(QStringLiteral("No data to publish."), {}, Messages::Icon::Information, Messages::Buttons::Ok);
    frm_LookupCreditCards cards;
    open(cards);
    EXPECT_FALSE(child<QPushButton>(&cards, QStringLiteral("CmdSelect"))->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(&cards, QStringLiteral("txtFieldFind"))->isEnabled());
    EXPECT_FALSE(child<QComboBox>(&cards, QStringLiteral("cbPurchase"))->isEnabled());
    // Close has to stay usable, as it is the way out of a list with nothing to choose.
    EXPECT_TRUE(child<QPushButton>(&cards, QStringLiteral("CmdClose"))->isEnabled());
    doubleClickRow(cards, 0);
    EXPECT_FALSE(cards.chosen());
}

// A long customer list sorted by Name: typing a letter goes to the first name with it, shown at the top of
// the grid, however many names below it share it; Enter hands that first one back.
TEST_P(SortedPickListTest, FindGoesToTheFirstMatchOfALongList)
{
    // Customers 0 to 79 are named Alpha and 80 to 119 Zulu, which makes 40 matches for "Z". The
    // numbers are padded to three digits so that text order is number order; unpadded, "Zulu
    // Trading 100" would sort before "Zulu Trading 80".
    for (int i = 0; i < 120; ++i)
        db().exec(
            QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) VALUES (?, ?)"),
            {QStringLiteral("C%1").arg(i, 3, 10, QChar(u'0')),
             QStringLiteral("%1 Trading %2").arg(i < 80 ? QStringLiteral("Alpha") : QStringLiteral("Zulu")).arg(i, 3, 10, QChar(u'0'))});
    frm_LookupCustomer customers;
    open(customers);
    ASSERT_TRUE(UiDriver::selectCombo(&customers, QStringLiteral("cbPurchase"), QStringLiteral("Name")));
    find(customers, QStringLiteral("Z"));
    EXPECT_EQ(customers.matchCount(), 40);
    EXPECT_EQ(highlighted(customers, 1).size(), 40);
    EXPECT_EQ(currentText(customers, 1), QStringLiteral("Zulu Trading 080"));
    QTableView* grid = gridOf(customers);
    // rowAt(0) is the row at the top edge of the viewport. It can be the first Zulu only while the
    // 40 rows from there to the end fill the grid; a much taller window or fewer Zulu names would
    // stop the scrolling short.
    EXPECT_EQ(grid->rowAt(0), customers.list()->currentRow());
    // The recordset and the grid each keep a current row, and the find has to move both together.
    EXPECT_EQ(grid->currentIndex().row(), customers.list()->currentRow());

    // The second find has to go back up the list, so scrolling must work in both directions and
    // not only towards later rows.
    find(customers, QStringLiteral("Alpha"));
    EXPECT_EQ(currentText(customers, 1), QStringLiteral("Alpha Trading 000"));
    EXPECT_EQ(grid->rowAt(0), 0);
}

TORVIK_ON_EVERY_BACKEND(SortedPickListTest);

// Derives from LookupTest and not from PickListTest, whose SetUp would fill the chart with
// accounts.
class EmptyChartTest : public LookupTest {};

TEST_P(EmptyChartTest, EmptyChartSaysSorryAndDisablesSelectAndFind)
{
    MessageScript script;
    // Here the window title is checked too, while the other empty-list tests pass an empty one.
    script.expect(QStringLiteral("No data to publish."), QStringLiteral("I'm sorry"), Messages::Icon::Information, Messages::Buttons::Ok);
    frm_LookupCOA coa;
    coa.openStandard(13);
    open(coa);
    EXPECT_FALSE(child<QPushButton>(&coa, QStringLiteral("CmdSelect"))->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(&coa, QStringLiteral("txtFieldFind"))->isEnabled());
    // Close still answers after the empty load, and the list ends with no row chosen.
    UiDriver::click(&coa, QStringLiteral("CmdClose"));
    EXPECT_FALSE(coa.chosen());
}

TORVIK_ON_EVERY_BACKEND(EmptyChartTest);
