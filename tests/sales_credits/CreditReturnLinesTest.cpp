// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CreditReturnFixture.h"
#include "sales/frm_AR_Credit_Entry.h"
#include "sales/frm_AR_Return_Entry.h"
#include "support/GridTyping.h"
#include "support/MessageScript.h"
#include "support/PickListDriver.h"

#include <gtest/gtest.h>

using UiDriver::click;
using Icon = Messages::Icon;
using Buttons = Messages::Buttons;
using Answer = Messages::Answer;

// The lines of a credit memo and a return, typed and picked through the window as the user does.
class CreditReturnLinesTest : public CreditReturnTest {
protected:
    QTableView* view() { return form->grid(); }
    QString cell(int row, int column) { return lines()->index(row, column).data().toString(); }
    QString storedLine(const QString& column)
    {
        // The query gives back its first row, so this is the line with the lowest ID. It is meant
        // for tests with a single stored line.
        return db().scalar(QStringLiteral("SELECT [%1] FROM [AR Sales Detail] ORDER BY [AR SALED ID]").arg(column)).toString();
    }
    void openActive(bool credit)
    {
        // The script is in place before the window opens, because with no documents yet the window
        // announces that it is creating a new one. It stays alive until the window has been shown.
        MessageScript script;
        script.expect(credit ? QStringLiteral("Credit Entry is empty. Creating new Credit Entry.")
                             : QStringLiteral("Return Entry is empty. Creating new Return Entry."),
                      QStringLiteral("Information"));
        if (credit)
            open<frm_AR_Credit_Entry>();
        else
            open<frm_AR_Return_Entry>();
        ASSERT_TRUE(UiDriver::showActive(form.get()));
    }
};

TEST_P(CreditReturnLinesTest, ACreditMemoLineKeepsItsTypedDescription)
{
    openActive(true);
    pickAndSave();
    // A line without its account takes no keys, and says so.
    {
        // The inner block ends this script before the next steps, so it covers the one click only.
        MessageScript script;
        script.expect(QStringLiteral("Choose the line's account first, with the button in its Account No cell."),
                      QStringLiteral("Credit Memo"), Icon::Information, Buttons::Ok);
        GridTyping::clickCell(view(), 0, 1);
        script.verify();
        // The click was on column 1, but the grid moves back to the account cell that has to be
        // filled first.
        EXPECT_EQ(view()->currentIndex().column(), 0);
    }
    // The handler is registered before the click, since the pick list opens during the click and
    // has to be answered there.
    PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("4010")); });
    GridTyping::clickCellButton(view(), 0, 0);
    ASSERT_EQ(cell(0, 0), QStringLiteral("4010"));
    GridTyping::clickCell(view(), 0, 1);
    ASSERT_TRUE(GridTyping::typeKeys(view(), QStringLiteral("Damaged in transit")));
    GridTyping::clickCell(view(), 0, 2);
    ASSERT_TRUE(GridTyping::typeKeys(view(), QStringLiteral("150")));
    click(button(QStringLiteral("cmdUpdate")));
    click(button(QStringLiteral("cmdRefresh")));

    // The description is checked twice, in the cell after the refresh and in the stored row, so
    // text that was only left standing in the grid would not pass.
    EXPECT_EQ(cell(0, 1), QStringLiteral("Damaged in transit"));
    EXPECT_EQ(storedLine(QStringLiteral("AR SALED Description")), QStringLiteral("Damaged in transit"));
    EXPECT_EQ(text(QStringLiteral("txtFields(24)")), QStringLiteral("$150.00"));
}

// The instantiation belongs to the whole suite, so it also runs the parameterized tests defined
// after it.
TORVIK_ON_EVERY_BACKEND(CreditReturnLinesTest);

TEST_P(CreditReturnLinesTest, AReturnLineShowsTheAccountItsPostingDebits)
{
    openActive(false);
    pickAndSave();
    // Pins the starting point: the product itself says 4000, so the 4100 expected below can only
    // come from the company's return account.
    ASSERT_EQ(product.salesAccount, QStringLiteral("4000"));
    GridTyping::clickCellButton(view(), 0, 0);
    ASSERT_EQ(cell(0, 0), QStringLiteral("WIDGET"));
    EXPECT_EQ(cell(0, 9), QStringLiteral("4100"));
    EXPECT_EQ(storedLine(QStringLiteral("AR SALED Posting Account")), QStringLiteral("4100"));
    // The account is the company's, for every line: it is neither typed nor picked here.
    EXPECT_FALSE(lines()->index(0, 9).data(RecordsetModel::HasButtonRole).toBool());
    // Typing a digit must not open an editor, and the check that follows makes sure the cell kept
    // its account.
    EXPECT_FALSE(GridTyping::opensEditor(view(), 0, 9, QStringLiteral("4")));
    EXPECT_EQ(cell(0, 9), QStringLiteral("4100"));

    GridTyping::clickCell(view(), 0, 2);
    ASSERT_TRUE(GridTyping::typeKeys(view(), QStringLiteral("3")));
    MessageScript script;
    // The two messages are expected in this order, and the Yes is what lets the posting go on to
    // the second.
    script
        .expect(QStringLiteral("Are you sure you want to Post this Return?"), QStringLiteral("Posting"), Icon::Question, Buttons::YesNo,
                Answer::Yes)
        .expect(QStringLiteral("Transaction Posted."), QString(), Icon::Information, Buttons::Ok);
    click(button(QStringLiteral("cmdPostInvoice")));
    script.verify();
    // Three widgets at 10.00 each make a debit of 30.00 on the return account.
    EXPECT_TRUE(ledgerLines().contains(QStringLiteral("4100 D30.00 C0.00"))) << ledgerLines().join(QStringLiteral(", ")).toStdString();
}

// A return's Item ID cell takes a typed ID as every item cell does: the item is loaded as its list
// loads it (description, price, the company's return account), and an ID of no item is refused naming
// the cell.
TEST_P(CreditReturnLinesTest, AnItemIdTypedIntoAReturnLineLoadsTheItemOrIsRefused)
{
    // The price is written as a raw stored number in ten-thousandths: 125000 is shown as $12.50
    // below. The item's own sales account is 4000, so the 4100 expected on the line shows that it
    // is not taken from the item.
    db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description], [INV ITEM Unit], [INV ITEM Price], "
                             "[INV ITEM Taxable YN], [INV ITEM Sales Account]) VALUES ('GADGET', 'Gadget', 'Each', 125000, 1, '4000')"));
    openActive(false);
    pickAndSave();
    {
        // A script with nothing expected, for an entry that should go in without any message.
        MessageScript none;
        GridTyping::clickCell(view(), 0, 0);
        // Typed in small letters on purpose: the cell must end up with the ID as the item list
        // spells it, GADGET.
        ASSERT_TRUE(GridTyping::typeKeys(view(), QStringLiteral("gadget")));
    }
    EXPECT_EQ(cell(0, 0), QStringLiteral("GADGET"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Gadget"));
    EXPECT_EQ(cell(0, 5), QStringLiteral("$12.50"));
    EXPECT_EQ(cell(0, 9), QStringLiteral("4100"));
    // Counted after the first item was loaded, so the blank row for the next entry is included and
    // rows - 1 is that row.
    const int rows = lines()->rowCount();
    MessageScript script;
    script.expect(QStringLiteral("There is no item \"NOPE\" in the item list. Type the ID of an item of the list in Item ID, or choose "
                                 "one with the button of its cell."),
                  QStringLiteral("Error"));
    GridTyping::clickCell(view(), rows - 1, 0);
    GridTyping::typeKeys(view(), QStringLiteral("NOPE"));
    script.verify();
    // The refused ID must not turn the entry row into a line, which would have added another blank
    // row below it.
    EXPECT_EQ(lines()->rowCount(), rows);
}
