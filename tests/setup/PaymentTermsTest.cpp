// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The payment terms: the numeric boxes' rule, the extended Add with the database's ID,
// the duplicate, the delete question, Refresh of the current row only, the checklist flag.
#include "SetupFixture.h"

#include "lookups/AllLookup.h"
#include "setup/frm_LIST_Payment_Terms.h"

#include <QApplication>
#include <QTableView>
#include <QTimer>

namespace {

class PaymentTermsTest : public SetupFormTest {
protected:
    // Each row gets discount 2 and discount days 10. The expiration day is left out, so box 3
    // opens empty, which the empty-box test needs. The ID is left out too, for the database to
    // assign.
    void addTerms(const QString& description, double net)
    {
        db().exec("INSERT INTO [LIST Payment Terms] ([LIST PAY Description], [LIST PAY Net Days], [LIST PAY Discount], "
                  "[LIST PAY Discount Days]) VALUES (?, ?, 2, 10)",
                  {description, net});
    }
    // The order is by ID, so rows come in the order they were added and a new one is expected
    // last.
    QStringList descriptions() { return column("SELECT [LIST PAY Description] FROM [LIST Payment Terms] ORDER BY [LIST PAY ID]"); }
};

// A number box keeps what was typed: a text that is no number is refused when the box is left, naming
// the box, and stays as typed; a number is stored as typed.
TEST_P(PaymentTermsTest, NumericBoxesKeepWhatWasTypedOrRefuseItNamingTheBox)
{
    addTerms("Net 30", 30);
    auto* f = open<frm_LIST_Payment_Terms>();
    // Leaving a box depends on keyboard focus, which needs an active window. The test stops here
    // if it cannot get one, since the refusals below would mean nothing.
    ASSERT_TRUE(UiDriver::showActive(f));
    EXPECT_EQ(box(f, 5)->text(), "30");
    // Box 4 is missing because it holds the ID and is read-only. Box 0, the description, has no
    // number rule and is tried after the loop.
    const std::pair<int, const char*> boxes[] = {{1, "Terms Discount"},
                                                 {2, "Discount Days"},
                                                 {3, "Discount Expiration Days"},
                                                 {5, "Net Days Due"}};
    for (const auto& [i, name] : boxes) {
        SCOPED_TRACE(name);
        // The first two are not numbers at all. The third is a number below zero, which is refused
        // with a different ending.
        for (const char* typed : {"0x2y.50", "7a.5", "-3"}) {
            type(f, i, typed);
            EXPECT_EQ(box(f, i)->text(), QString::fromLatin1(typed));
            // For box 1 and "-3" the whole message is: The number [-3] in "Terms Discount" cannot
            // be negative.
            const QString why = QString::fromLatin1(typed).startsWith('-') ? QStringLiteral("cannot be negative.")
                                                                           : QStringLiteral("is not a valid number.");
            EXPECT_TRUE(UiDriver::tabOutRefused(box(f, i), QStringLiteral("The number [%1] in \"%2\" %3").arg(typed, name, why)));
            // The refusal leaves the text alone, so the user can correct it rather than type it
            // again.
            EXPECT_EQ(box(f, i)->text(), QString::fromLatin1(typed));
        }
        // A valid number has to go in before the next pass, since the box would otherwise keep the
        // focus. After the loop all four boxes hold 2.50.
        type(f, i, "2.50");
        UiDriver::leave(box(f, i));
    }
    type(f, 0, "Net 30 x");
    EXPECT_EQ(box(f, 0)->text(), "Net 30 x"); // the description takes any key
    // One Update writes all the boxes. The row began with net days 30 and discount 2, so reading
    // 2.5 back shows that the typed values replaced them.
    click(f, "cmdUpdate");
    QSqlQuery q = db().query("SELECT [LIST PAY Net Days], [LIST PAY Discount], [LIST PAY Expire Day] FROM [LIST Payment Terms]");
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 2.5);
}

TEST_P(PaymentTermsTest, AnEmptyBoxLeftGivesZero)
{
    addTerms("Net 30", 30);
    auto* f = open<frm_LIST_Payment_Terms>();
    EXPECT_EQ(box(f, 3)->text(), "");
    // An empty box is not refused as a bad number; leaving it fills in 0.
    UiDriver::leave(box(f, 3));
    EXPECT_EQ(box(f, 3)->text(), "0");
}

TEST_P(PaymentTermsTest, AddHidesDeleteAndRefreshAndUpdateShowsTheNewID)
{
    addTerms("Net 30", 30);
    addTerms("Net 10", 10);
    auto* f = open<frm_LIST_Payment_Terms>();
    EXPECT_TRUE(box(f, 4)->isReadOnly());
    click(f, "cmdAdd");
    EXPECT_EQ(caption(f), "&Cancel");
    // This add mode is stricter than that of the customer types window: the four move buttons go
    // off along with Delete and Refresh, leaving three of the nine.
    EXPECT_EQ(usable(f), (QStringList{"cmdAdd", "cmdUpdate", "cmdClose"}));
    // There is no ID to show until the database assigns one on saving.
    EXPECT_EQ(box(f, 4)->text(), "");
    EXPECT_FALSE(box(f, 4)->isEnabled());
    type(f, 0, "2% 10 Net 30");
    type(f, 5, "30");
    click(f, "cmdUpdate");
    EXPECT_EQ(usable(f).size(), 9);
    EXPECT_EQ(status(f), "Record: 3 of 3");
    EXPECT_EQ(box(f, 0)->text(), "2% 10 Net 30");
    // The highest ID belongs to the row just stored, so the box must show the number the database
    // gave it, not one worked out by the form.
    EXPECT_EQ(box(f, 4)->text(), db().scalar("SELECT MAX([LIST PAY ID]) FROM [LIST Payment Terms]").toString());
    EXPECT_FALSE(box(f, 4)->isEnabled()); // until the window is opened again
    EXPECT_EQ(descriptions(), (QStringList{"Net 30", "Net 10", "2% 10 Net 30"}));
}

TEST_P(PaymentTermsTest, AnEmptyListOpensAddingWithTheExtendedButtons)
{
    MessageScript script;
    // The message appears while the window opens, so the script has to exist before open is
    // called. The customer types window, by contrast, opens on an empty table without a message
    // and without starting an add.
    script.expect("Payment Terms is empty. Creating new Payment Terms.", "Information");
    auto* f = open<frm_LIST_Payment_Terms>();
    script.verify();
    EXPECT_TRUE(f->isAdding());
    EXPECT_EQ(usable(f), (QStringList{"cmdAdd", "cmdUpdate", "cmdClose"}));
}

TEST_P(PaymentTermsTest, ADuplicateDescriptionIsRefused)
{
    addTerms("Net 30", 30);
    auto* f = open<frm_LIST_Payment_Terms>();
    click(f, "cmdAdd");
    type(f, 0, "Net 30");
    {
        MessageScript script;
        script.expect("Item with that description already exists, enter different description!", "Information!", Messages::Icon::None,
                      Messages::Buttons::Ok);
        click(f, "cmdUpdate");
    }
    // The rejected description is cleared and the add goes on, with nothing written to the table.
    EXPECT_EQ(box(f, 0)->text(), "");
    EXPECT_TRUE(f->isAdding());
    EXPECT_EQ(descriptions(), QStringList{"Net 30"});
}

TEST_P(PaymentTermsTest, DeleteAsksFirst)
{
    addTerms("Net 30", 30);
    addTerms("Net 10", 10);
    auto* f = open<frm_LIST_Payment_Terms>();
    const QString question = "Are you sure that you want to delete current record?";
    {
        MessageScript script;
        // The same question is answered twice, first No and then Yes, so the row is shown to go
        // only on Yes.
        script.expect(question, "Confirm Delete", Messages::Icon::None, Messages::Buttons::YesNo, Messages::Answer::No);
        click(f, "cmdDelete");
    }
    EXPECT_EQ(descriptions(), (QStringList{"Net 30", "Net 10"}));
    {
        MessageScript script;
        script.expect(question, "Confirm Delete", Messages::Answer::Yes);
        click(f, "cmdDelete");
    }
    EXPECT_EQ(descriptions(), QStringList{"Net 10"});
    // The row after the deleted one becomes current, so "Net 10" moves up into first place.
    EXPECT_EQ(box(f, 0)->text(), "Net 10");
}

TEST_P(PaymentTermsTest, RefreshRereadsTheCurrentRowOnly)
{
    addTerms("Net 30", 30);
    addTerms("Net 10", 10);
    auto* f = open<frm_LIST_Payment_Terms>();
    click(f, "cmdNext");
    // This change stays pending: 99 is neither the stored 10 nor the 15 written below, so the box
    // shows which value Refresh took.
    type(f, 5, "99");
    // The second connection plays another user, changing the current row and adding a third one
    // behind the form's back.
    auto other = company_->openSecondConnection();
    other->exec("UPDATE [LIST Payment Terms] SET [LIST PAY Net Days] = 15 WHERE [LIST PAY Description] = 'Net 10'");
    other->exec("INSERT INTO [LIST Payment Terms] ([LIST PAY Description]) VALUES ('COD')");
    {
        MessageScript script; // it asks before dropping what was typed
        script.expect(RecordForm::kRefreshDrops, "Confirmation", Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        click(f, "cmdRefresh");
    }
    EXPECT_EQ(box(f, 5)->text(), "15");
    // The added "COD" row is not counted, because only the current row is read again. The customer
    // types window reads the whole list on Refresh and would count it.
    EXPECT_EQ(status(f), "Record: 2 of 2");
}

// The find-by-ID button works in every state: after the load, while adding (the new terms are stored
// first, as Update stores them, or the list stays shut with Update's message) and after a save.
TEST_P(PaymentTermsTest, TheIdLookupMovesTheWindowInEveryState)
{
    addTerms("Net 30", 30);
    addTerms("Net 10", 10);
    addTerms("COD", 0);
    auto* f = open<frm_LIST_Payment_Terms>();
    QPushButton* lookup = UiDriver::child<QPushButton>(f, "btTermsID");
    ASSERT_TRUE(lookup);
    int opened = 0;
    // Chooses the given row in the lookup when it opens.
    auto chooseRow = [&](int row) {
        // The row is captured by value because the parameter is gone by the time the timer fires.
        // The counter is captured by reference and belongs to the test, which outlives the timer.
        QTimer::singleShot(0, [&opened, row] {
            auto* l = qobject_cast<AllLookup*>(QApplication::activeModalWidget());
            // When Update's refusal keeps the list shut there is no lookup to act on, and the
            // counter must stay as it was.
            if (!l)
                return;
            ++opened;
            EXPECT_EQ(l->windowTitle(), "Lookup - Payment Terms");
            auto* grid = UiDriver::child<QTableView>(l, "grdAllLookup");
            EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "ID");
            EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Description");
            EXPECT_TRUE(grid->isColumnHidden(2));
            grid->setCurrentIndex(grid->model()->index(row, 0));
            UiDriver::click(l, "CmdSelect");
        });
    };

    EXPECT_TRUE(lookup->isEnabled());
    // Rows count from 0, so 2 is the third one, "COD", and the label reads 3 of 3.
    chooseRow(2);
    click(f, "btTermsID");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(box(f, 0)->text(), "COD");
    EXPECT_EQ(status(f), "Record: 3 of 3");

    // Adding, with nothing typed: Update's refusal, and no list.
    click(f, "cmdAdd");
    EXPECT_TRUE(lookup->isEnabled());
    {
        MessageScript script;
        script.expect("Cannot insert empty row / fill some data!!!", "WENDREL Team Information!");
        chooseRow(0);
        click(f, "btTermsID");
        // If the queued choice is still waiting, it runs now and finds no lookup. Left in the
        // queue, it could fire inside the next lookup and choose a row there.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(f->isAdding());
    EXPECT_EQ(descriptions(), (QStringList{"Net 30", "Net 10", "COD"}));

    // Typed in: stored with what was typed, then the list moves the window.
    type(f, 0, "Net 45");
    type(f, 5, "45");
    chooseRow(0);
    click(f, "btTermsID");
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(f->isAdding());
    // The new terms are in the table although Update was never clicked: the lookup button stored
    // them before opening the list.
    EXPECT_EQ(descriptions(), (QStringList{"Net 30", "Net 10", "COD", "Net 45"}));
    EXPECT_EQ(db().scalar("SELECT [LIST PAY Net Days] FROM [LIST Payment Terms] WHERE [LIST PAY Description] = 'Net 45'").toInt(), 45);
    EXPECT_EQ(box(f, 0)->text(), "Net 30");
    EXPECT_EQ(status(f), "Record: 1 of 4");

    // After a save.
    type(f, 5, "31");
    click(f, "cmdUpdate");
    EXPECT_TRUE(lookup->isEnabled());
    // Row 3 is the "Net 45" stored by the lookup button above, so the list includes rows added
    // since the window opened.
    chooseRow(3);
    click(f, "btTermsID");
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(box(f, 0)->text(), "Net 45");
}

TEST_P(PaymentTermsTest, ClosingRecordsWhetherThereAreTerms)
{
    // The flag starts false with one row stored, so closing must turn it true. The second half
    // empties the table and expects it to go back to false.
    setSetupFlag("Payment Terms", false);
    addTerms("Net 30", 30);
    closeForm(open<frm_LIST_Payment_Terms>());
    EXPECT_EQ(setupFlag("Payment Terms"), true);
    db().exec("DELETE FROM [LIST Payment Terms]");
    MessageScript script;
    script.expect("Payment Terms is empty. Creating new Payment Terms.", "Information");
    closeForm(open<frm_LIST_Payment_Terms>());
    EXPECT_EQ(setupFlag("Payment Terms"), false);
}

} // namespace

TORVIK_ON_EVERY_BACKEND(PaymentTermsTest);
