// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CreditReturnFixture.h"
#include "companydata/CompanySettings.h"
#include "platform/db/DbError.h"
#include "platform/ui/DocumentLinesModel.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/RecordsetModel.h"
#include "sales/engine/SalesPostingBuild.h"
#include "sales/frm_AR_Credit_Entry.h"
#include "sales/frm_AR_Return_Entry.h"
#include "support/CompanyRows.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

using UiDriver::click;
using UiDriver::textOf;
using Icon = Messages::Icon;
using Buttons = Messages::Buttons;
using Answer = Messages::Answer;

// Drives the credit memo and return windows through their own controls and compares what they show
// with what ends up in the database. The messages a step should raise are queued in a
// MessageScript before the step and verified after it, so their text and order are part of each
// test. The first tests enter, save and post a document by hand; the guard tests write a document
// straight into the tables, open its window, and then change rows behind it, so they must refresh
// and recalculate before the window works with the new amounts.
TEST_P(CreditReturnTest, CreditMemoEnteredSavedAndPosted)
{
    MessageScript script;
    // Queued before the window is built, because opening it over an empty table is what raises the
    // message.
    script.expect(QStringLiteral("Credit Entry is empty. Creating new Credit Entry."), QStringLiteral("Information"));
    open<frm_AR_Credit_Entry>();
    script.verify();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Credit Memo"));
    EXPECT_EQ(text(QStringLiteral("txtFields(3)")), QStringLiteral("Credit Memo"));
    // The purchase order box starts with the same text as the document number in box 12.
    EXPECT_EQ(text(QStringLiteral("txtFields(14)")), text(QStringLiteral("txtFields(12)")));
    EXPECT_EQ(text(QStringLiteral("cbPurchase(15)")), QStringLiteral("Never"));
    EXPECT_EQ(text(QStringLiteral("txtFields(59)")), QStringLiteral("$0.00"));
    EXPECT_EQ(button(QStringLiteral("cmdPostInvoice"))->text(), QStringLiteral("&Post"));
    EXPECT_FALSE(button(QStringLiteral("cmdPostInvoice"))->isEnabled());
    // No ship-to, payment at entry, ship date or print.
    for (const char* missing : {"txtFieldsShip(0)", "txtFields(33)", "txtFields(35)", "txtFields(36)", "cbPurchase(16)", "txtFields(20)",
                                "cbPurchase(244)", "cmdPrint", "cmdbankAccount"})
        EXPECT_EQ(form->control(QString::fromLatin1(missing)), nullptr) << missing;

    pickAndSave();
    EXPECT_EQ(text(QStringLiteral("cbPurchase(6)")), QStringLiteral("E1 : Ann"));
    EXPECT_EQ(text(QStringLiteral("txtFields(29)")), QStringLiteral("8.25"));
    const int doc = shownDocument();
    ASSERT_GT(doc, 0);
    // The due date is kept in the ship date column; a new credit memo owes nothing yet.
    EXPECT_EQ(DbValue::toDate(headerValue(doc, QStringLiteral("AR SALE Ship Date"))), QDate::currentDate().addDays(30));
    EXPECT_TRUE(headerValue(doc, QStringLiteral("AR SALE Due Date")).isNull());
    EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Amount Paid")), Money());
    EXPECT_FALSE(headerValue(doc, QStringLiteral("AR SALE Balance Due")).isNull());

    // The two lines go to different accounts, so the ledger check below can tell that each is
    // posted on its own.
    addCreditLine(QStringLiteral("4010"), QStringLiteral("150"));
    addCreditLine(QStringLiteral("4020"), QStringLiteral("50"));
    setText(QStringLiteral("txtFields(28)"), QStringLiteral("5"));
    form->setText(QStringLiteral("txtFields(27)"), QStringLiteral("10"));
    click(form->check(QStringLiteral("chkTaxFreight")));
    click(button(QStringLiteral("cmdUpdate")));
    // Tax is 8.25% of 200 less 10 discount plus 10 freight, so 16.50, and the total is 200 - 10 +
    // 16.50 + 10 = 216.50.
    click(button(QStringLiteral("cmdCalculation")));
    EXPECT_EQ(text(QStringLiteral("txtFields(24)")), QStringLiteral("$200.00"));
    // Taxed as discounted: 200 less 5%, and the freight.
    EXPECT_EQ(text(QStringLiteral("txtFields(59)")), QStringLiteral("$200.00"));
    EXPECT_EQ(text(QStringLiteral("txtFields(25)")), QStringLiteral("$10.00"));
    EXPECT_EQ(text(QStringLiteral("txtFields(26)")), QStringLiteral("$16.50"));
    EXPECT_EQ(text(QStringLiteral("txtFields(30)")), QStringLiteral("$216.50"));

    script
        .expect(QStringLiteral("Are you sure you want to Post this Credit Memo?"), QStringLiteral("Confirmation"), Icon::Question,
                Buttons::YesNo, Answer::Yes)
        .expect(QStringLiteral("Transaction Posted."), QString(), Icon::Information, Buttons::Ok);
    // Both the question and the closing message are already queued, since they appear while this
    // click is being handled.
    click(button(QStringLiteral("cmdPostInvoice")));
    script.verify();

    // The stored document carries the totals the ledger posted.
    EXPECT_TRUE(DbValue::toFlag(headerValue(doc, QStringLiteral("AR SALE Posted YN"))));
    EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Total")), usd(216.50));
    EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Balance Due")), usd(216.50));
    // Debits of 16.50 tax, 10 freight, 150 and 50 make 226.50, which equals the credits of 216.50
    // to receivables and 10 for the discount.
    EXPECT_EQ(ledgerLines(), (QStringList{QStringLiteral("1200 D0.00 C216.50"), QStringLiteral("4400 D0.00 C10.00"),
                                          QStringLiteral("2300 D16.50 C0.00"), QStringLiteral("4300 D10.00 C0.00"),
                                          QStringLiteral("4010 D150.00 C0.00"), QStringLiteral("4020 D50.00 C0.00")}));
    // The customer's credit, unapplied; the customer's sales figures stay.
    const QSqlRecord credit = db().recordOf(QStringLiteral("SELECT * FROM [AR Payment Header]"));
    EXPECT_EQ(credit.value(QStringLiteral("AR PAY Type")).toString(), QStringLiteral("Credit Memo"));
    // The credit's check number is built from the document number shown in box 12, with "CM " in
    // front.
    EXPECT_EQ(credit.value(QStringLiteral("AR PAY Check No")).toString(), QStringLiteral("CM ") + text(QStringLiteral("txtFields(12)")));
    EXPECT_EQ(Money::fromVariant(credit.value(QStringLiteral("AR PAY Amount"))), usd(216.50));
    EXPECT_EQ(Money::fromVariant(credit.value(QStringLiteral("AR PAY UnApplied Amount"))), usd(216.50));
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Sales YTD")), usd(500));
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Financial Period 1")), usd(300));
    // Posting locks the window that is still open; it does not have to be reopened to become
    // read-only.
    EXPECT_EQ(form->state(), DocumentForm::State::Locked);
}

// A button that shows a sign ("R", "...") is known by what it does: no two of a window share a name, so
// that the keys and a screen reader can tell them apart.
TEST_P(CreditReturnTest, ButtonsThatShowASignAreNamedByTheirBoxes)
{
    // The two windows are checked separately, each with its own list of names, so the same name
    // may appear once in both.
    for (bool credit : {true, false}) {
        SCOPED_TRACE(credit ? "credit memo" : "return");
        {
            MessageScript script;
            const QString kind = credit ? QStringLiteral("Credit Entry") : QStringLiteral("Return Entry");
            script.expect(kind + QStringLiteral(" is empty. Creating new ") + kind + QStringLiteral("."), QStringLiteral("Information"));
            if (credit)
                open<frm_AR_Credit_Entry>();
            else
                open<frm_AR_Return_Entry>();
        }
        QStringList names;
        // The search goes through all descendants of the window, so buttons inside group boxes are
        // found too; the object name then picks out the two kinds that show only a sign.
        for (QPushButton* b : form->findChildren<QPushButton*>()) {
            // The lists' refresh buttons ("R") and the boxes' calendar buttons ("...").
            if (!b->objectName().startsWith(QLatin1String("cmdUpdatedua(")) && !b->objectName().startsWith(QLatin1String("cmdDate(")))
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
            ASSERT_NE(a, nullptr);
            const QString name = a->text(QAccessible::Name);
            // Each name is compared with those gathered so far, so of two buttons sharing a name
            // the second one found is reported.
            EXPECT_FALSE(names.contains(name)) << b->objectName().toStdString() << " is named " << name.toStdString() << " as another";
            names << name;
        }
        // These two checks also keep the test from passing with an empty list, which is what it
        // would have if no button matched the object names above.
        EXPECT_TRUE(names.contains(QStringLiteral("Refresh Salesperson"))) << names.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral("Choose Date"))) << names.join(QStringLiteral(", ")).toStdString();
        // The old window goes before the next pass opens the other kind.
        UiDriver::discardWindow(form);
    }
}

// Follows a return of three items from entry to posting. Unlike a credit memo, it also moves stock
// and cost and lowers the customer's sales figures.
TEST_P(CreditReturnTest, ReturnEnteredSavedAndPosted)
{
    MessageScript script;
    script.expect(QStringLiteral("Return Entry is empty. Creating new Return Entry."), QStringLiteral("Information"));
    open<frm_AR_Return_Entry>();
    script.verify();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Return Entry"));
    EXPECT_EQ(text(QStringLiteral("txtFields(3)")), QStringLiteral("Return"));
    // The document is dated today and falls due 30 days later, before anything has been picked.
    EXPECT_EQ(text(QStringLiteral("txtFields(7)")), dateText(QDate::currentDate()));
    EXPECT_EQ(text(QStringLiteral("txtFields(6)")), dateText(QDate::currentDate().addDays(30)));
    EXPECT_EQ(text(QStringLiteral("txtFields(59)")), QStringLiteral("$0.00"));
    for (const char* missing : {"txtFieldsShip(0)", "txtFields(33)", "txtFields(35)", "txtFields(36)", "cbPurchase(16)", "cmdPrint"})
        EXPECT_EQ(form->control(QString::fromLatin1(missing)), nullptr) << missing;

    pickAndSave();
    const int doc = shownDocument();
    EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Amount Paid")), Money());
    // Three at 10.00 make 30.00. The totals are read right after the line is added, with no click
    // on Calculate in this test.
    addReturnLine(3);
    EXPECT_EQ(lines()->index(0, 8).data().toString(), QStringLiteral("$30.00"));
    EXPECT_EQ(text(QStringLiteral("txtFields(24)")), QStringLiteral("$30.00"));
    // 8.25% of 30.00 is 2.475, which rounds to 2.48 and makes the total 32.48.
    EXPECT_EQ(text(QStringLiteral("txtFields(26)")), QStringLiteral("$2.48"));
    EXPECT_EQ(text(QStringLiteral("txtFields(30)")), QStringLiteral("$32.48"));

    script
        .expect(QStringLiteral("Are you sure you want to Post this Return?"), QStringLiteral("Posting"), Icon::Question, Buttons::YesNo,
                Answer::Yes)
        .expect(QStringLiteral("Transaction Posted."), QString(), Icon::Information, Buttons::Ok);
    click(button(QStringLiteral("cmdPostInvoice")));
    script.verify();

    EXPECT_TRUE(DbValue::toFlag(headerValue(doc, QStringLiteral("AR SALE Posted YN"))));
    EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Total")), usd(32.48));
    // Two balanced pairs of entries: 30.00 and 2.48 tax against 32.48 in receivables, then the
    // cost of the three items, 12.00, moved from 5000 back to 1400.
    EXPECT_EQ(ledgerLines(),
              (QStringList{QStringLiteral("4100 D30.00 C0.00"), QStringLiteral("2300 D2.48 C0.00"), QStringLiteral("1200 D0.00 C32.48"),
                           QStringLiteral("1400 D12.00 C0.00"), QStringLiteral("5000 D0.00 C12.00")}));
    // The goods are back in stock and the customer's sales and balance are lowered.
    EXPECT_DOUBLE_EQ(
        db().scalar(QStringLiteral("SELECT [INV ITEM Qty On Hand] FROM [INV Items] WHERE [INV ITEM Id] = 'WIDGET'")).toDouble(), 13);
    // Each figure drops by 32.48, the total with its tax, and not by the 30.00 of the lines: 500
    // becomes 467.52, and 300 becomes 267.52.
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Sales YTD")), usd(467.52));
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Sales Lifetime")), usd(867.52));
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Financial Period 1")), usd(267.52));
    const QSqlRecord credit = db().recordOf(QStringLiteral("SELECT * FROM [AR Payment Header]"));
    EXPECT_EQ(credit.value(QStringLiteral("AR PAY Type")).toString(), QStringLiteral("Return"));
    // The customer gets a credit for the full total, stored as a payment of type Return.
    EXPECT_EQ(Money::fromVariant(credit.value(QStringLiteral("AR PAY Amount"))), usd(32.48));
    EXPECT_EQ(form->state(), DocumentForm::State::Locked);
}

// What each window's Post button says at each of its guards.
struct PostTexts {
    bool credit;
    // Shown when the subtotal is zero, even if the document has a line.
    const char* noLines;
    // Used twice: for the refusal of a zero subtotal and for the refusal of a second posting.
    const char* title;
};

// Adds the steps shared by the tests that start from a stored document instead of typing one.
// openWithLine can be called repeatedly in one test, as it clears the sales tables each time, but
// it leaves the ledger as it is.
class CreditReturnGuardsTest : public CreditReturnTest {
protected:
    // A saved document of the kind with one line of the given amount, shown in its window.
    int openWithLine(bool credit, double amount)
    {
        // A window left from an earlier pass is dropped first, so that none is open on rows about
        // to be deleted.
        UiDriver::discardWindow(form);
        // Lines go before their headers, so no line is left pointing at a document that is gone.
        db().exec(QStringLiteral("DELETE FROM [AR Sales Detail]"));
        db().exec(QStringLiteral("DELETE FROM [AR Sales]"));
        const int doc = addDocument(credit ? QStringLiteral("Credit Memo") : QStringLiteral("Return"), QStringLiteral("G1"));
        // Fills the columns behind the required boxes, so that a post is not stopped by an empty
        // one. Tax is 0%, which keeps the total equal to the line's amount. No WHERE is needed, as
        // the table holds only this document.
        db().exec(QStringLiteral(
            "UPDATE [AR Sales] SET [AR SALE PO ID] = 'G1', [AR SALE Shipping Method] = 'UPS', [AR SALE Payment Terms] = 'Net 10', "
            "[AR SALE Recur Type] = 'Never', [AR SALE Due Date] = [AR SALE Date], [AR SALE Ship Date] = [AR SALE Date], "
            "[AR SALE Tax Percent] = 0, [AR SALE Amount Paid] = 0"));
        // A credit memo line names just an account and leaves the item null, while a return line
        // names an item as well. Its tax column is 0, so a return does not tax it even if a tax
        // percent is entered later.
        db().exec(
            QStringLiteral(
                "INSERT INTO [AR Sales Detail] ([AR SALED Document #], [AR SALED Item Id], [AR SALED Posting Account], [AR SALED Qty], "
                "[AR SALED Item Total], [AR SALED Tax]) VALUES (?, ?, '4010', 1, ?, 0)"),
            {doc, credit ? QVariant() : QVariant(QStringLiteral("WIDGET")), QVariant::fromValue(usd(amount))});
        // The document is stored before the window opens, so the message about an empty table is
        // not raised and callers need not expect it.
        if (credit)
            open<frm_AR_Credit_Entry>();
        else
            open<frm_AR_Return_Entry>();
        return doc;
    }
    // Calls the handler directly instead of clicking, so the guards inside it are reached even
    // when the button is disabled; a click on a disabled button does nothing.
    void post() { form->cmdPost_Click(); }
    // Expects the window's question before a posting, answered as given.
    void expectQuestion(MessageScript& script, bool credit, Answer answer = Answer::Yes)
    {
        // Must be queued before the post and before any message that follows the answer, since the
        // script is checked in order. The two windows differ in title as well as text.
        script.expect(credit ? QStringLiteral("Are you sure you want to Post this Credit Memo?")
                             : QStringLiteral("Are you sure you want to Post this Return?"),
                      credit ? QStringLiteral("Confirmation") : QStringLiteral("Posting"), Icon::Question, Buttons::YesNo, answer);
    }
};

// Walks one document through the guards from first to last. Each step removes the cause of the
// previous refusal and leaves the next one in place, so a guard moved to another position would
// raise a message the script does not expect.
TEST_P(CreditReturnGuardsTest, EachGuardRefusesInItsOrderWithItsText)
{
    const PostTexts kinds[] = {
        {true, "No Item to sell... please select the product to Credit", "Error Posting"},
        {false, "No Item to sell... please select the product to Post", "Error Invoice Posting"},
    };
    for (const PostTexts& k : kinds) {
        SCOPED_TRACE(k.credit ? "credit memo" : "return");
        MessageScript script;
        const int doc = openWithLine(k.credit, 0);
        // Taken before the first attempt and compared after the sixth step, so it covers the
        // writes of every refused post in between.
        QStringList before = postingTrace(doc);

        // 1. The subtotal reads zero: refused, though the document was saved.
        script.expect(QString::fromLatin1(k.noLines), QString::fromLatin1(k.title), Icon::Warning, Buttons::Ok);
        post();
        script.verify();

        // 2. A required box is empty.
        db().exec(QStringLiteral("UPDATE [AR Sales Detail] SET [AR SALED Item Total] = ?"), {QVariant::fromValue(usd(-10))});
        // The line was changed in the table only. Refresh reads it into the window and Calculate
        // brings the subtotal up to date; without them the zero subtotal would stop the post
        // again.
        click(button(QStringLiteral("cmdRefresh")));
        click(button(QStringLiteral("cmdCalculation")));
        // Minus 10 is not zero, so it passes the first guard, yet it is not positive, so it is
        // still there for the third.
        ASSERT_EQ(text(QStringLiteral("txtFields(24)")), QStringLiteral("-$10.00"));
        // Only this box is emptied, so the message names it alone.
        setText(QStringLiteral("txtFields(14)"), QString());
        script.expect(QStringLiteral("There is an empty data in Purchase Order "), QStringLiteral("Empty Data"), Icon::Information,
                      Buttons::Ok);
        post();
        script.verify();
        // Filled again so that the next post gets past the required boxes.
        setText(QStringLiteral("txtFields(14)"), QStringLiteral("G1"));

        // 3. The pre-post check: a negative amount is no credit.
        script.expect(QStringLiteral("Must have at least one inventory item! This notification will end the process"),
                      QStringLiteral("Error"), Icon::None, Buttons::Ok);
        post();
        script.verify();

        // 4. The question answered No.
        db().exec(QStringLiteral("UPDATE [AR Sales Detail] SET [AR SALED Item Total] = ?"), {QVariant::fromValue(usd(40))});
        // A positive amount of 40 has to be in the window before the pre-post check lets the post
        // reach the question.
        click(button(QStringLiteral("cmdRefresh")));
        click(button(QStringLiteral("cmdCalculation")));
        // No further message is queued: after No the post ends silently, without reporting that
        // nothing was posted.
        expectQuestion(script, k.credit, Answer::No);
        post();
        script.verify();

        // 5. A default sales account missing.
        CompanySettings::write(db(), CompanySettings::Col::SalesFreightAcct, QVariant());
        // The question comes first; the missing account is noticed only after the answer Yes.
        expectQuestion(script, k.credit);
        script
            .expect(QStringLiteral("Field   [SYS Com Sales Freight Acct]   in   the   table   [SYS Company]   is   empty.\n\n"
                                   "Please,   set   [GL Sales Freight]   in   Sales Setup"),
                    QString(), Icon::Warning, Buttons::Ok)
            .expect(QStringLiteral("Transaction NOT Posted."), QString(), Icon::Information, Buttons::Ok);
        post();
        script.verify();
        // The account is put back, or the next post would stop here again and not reach the
        // posting routine.
        CompanySettings::write(db(), CompanySettings::Col::SalesFreightAcct, QStringLiteral("4300"));

        // 6. The posting routine refuses: a closed period. Nothing was written.
        setPeriods({QDate::currentDate().month()});
        // The current month is the closed one, and the document is dated today, so the posting
        // falls in it.
        expectQuestion(script, k.credit);
        script
            .expect(QStringLiteral("Unable to post transaction to a closed period."),
                    k.credit ? QStringLiteral("Post Invoice Error") : QStringLiteral("Post Return Error"))
            .expect(QStringLiteral("Transaction NOT Posted."), QString(), Icon::Information, Buttons::Ok);
        post();
        script.verify();
        const QStringList after = postingTrace(doc);
        // The stored totals are the recomputed ones; everything else is as before.
        before.replace(before.size() - 2, after[after.size() - 2]);
        // Only the last two entries are taken from the new trace; a difference in an earlier one
        // still fails the comparison.
        before.replace(before.size() - 1, after[after.size() - 1]);
        EXPECT_EQ(after, before);
        // A refused post leaves the window usable, so the same document can be posted in the next
        // step.
        EXPECT_EQ(form->state(), DocumentForm::State::Browsing);
        // The closed month is opened again so that the last step can post.
        setPeriods({});

        // 7. Posted; a second post is refused as a duplicate.
        expectQuestion(script, k.credit);
        script.expect(QStringLiteral("Transaction Posted."), QString());
        post();
        script.verify();
        // The window was not refreshed since the posting, so the second attempt is recognised
        // without reading the document again.
        script.expect(QStringLiteral("Duplicate Posting is not allowed"), QString::fromLatin1(k.title), Icon::Warning, Buttons::Ok);
        post();
        script.verify();
    }
}

// Posts the same document three times: with a routine that throws after writing, with one that
// writes and answers no, and with the real one. The first two must leave the trace exactly as it
// was, which also lets the third start from an untouched document.
TEST_P(CreditReturnGuardsTest, AFailedPostingLeavesNothingBehindAndSaysSo)
{
    for (const bool credit : {true, false}) {
        SCOPED_TRACE(credit ? "credit memo" : "return");
        MessageScript script;
        const int doc = openWithLine(credit, 25);
        // Monthly gives the successful posting at the end a next date to store.
        db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Recur Type] = 'Monthly'"));
        click(button(QStringLiteral("cmdRefresh")));
        click(button(QStringLiteral("cmdCalculation")));
        // Saves the recalculated totals before the trace is taken. Posting stores the totals even
        // when it is refused, so without this the traces could differ in them; here they are
        // compared whole.
        click(button(QStringLiteral("cmdUpdate")));
        const QStringList before = postingTrace(doc);
        // A routine that writes its ledger entry and then fails.
        SalesPosting::Poster failing = [this](Database& d, int number, bool) {
            fakePost(d, number);
            throw DbError(DbError::Kind::Other, QStringLiteral("disk full"));
            // Comes after the throw; it is there to make the lambda's deduced return type bool.
            return true;
        };
        // The routine is set for the sales posting as a whole and not for this window, so it stays
        // in use until another one is set.
        credit ? SalesPosting::setCreditMemoPoster(failing) : SalesPosting::setReturnPoster(failing);
        expectQuestion(script, credit);
        // An exception gives two messages, its own text first and then the general one.
        script.expect(QStringLiteral("disk full"), QStringLiteral("Error"))
            .expect(QStringLiteral("Transaction NOT Posted."), QString(), Icon::Information, Buttons::Ok);
        form->cmdPost_Click();
        script.verify();
        EXPECT_EQ(postingTrace(doc), before);
        EXPECT_EQ(form->state(), DocumentForm::State::Browsing);

        // The same routine answering no after its writes: nothing stays either.
        postAnswer = false;
        // This routine ends normally, so the caller has only its answer to tell it that the writes
        // must be undone.
        SalesPosting::Poster refusing = [this](Database& d, int number, bool) { return fakePost(d, number); };
        credit ? SalesPosting::setCreditMemoPoster(refusing) : SalesPosting::setReturnPoster(refusing);
        expectQuestion(script, credit);
        // With no exception there is no error text to show, and only the general message appears.
        script.expect(QStringLiteral("Transaction NOT Posted."), QString(), Icon::Information, Buttons::Ok);
        form->cmdPost_Click();
        script.verify();
        EXPECT_EQ(postingTrace(doc), before);

        // The real posting going through: the flag and the next date come with it.
        SalesPosting::setCreditMemoPoster({});
        // An empty function brings the real posting back for both kinds. It also keeps these
        // routines, which hold a pointer to this test, from being used afterwards.
        SalesPosting::setReturnPoster({});
        expectQuestion(script, credit);
        script.expect(QStringLiteral("Transaction Posted."), QString());
        form->cmdPost_Click();
        script.verify();
        EXPECT_TRUE(DbValue::toFlag(headerValue(doc, QStringLiteral("AR SALE Posted YN"))));
        EXPECT_EQ(DbValue::toDate(headerValue(doc, QStringLiteral("AR SALE Next Recur"))), QDate::currentDate().addMonths(1));
        // Put back for the next pass, which starts with the other kind of document.
        postAnswer = true;
    }
}

// Marks a document as posted directly in the table, so its amounts are known and no ledger entry
// is needed, and then tries each way of changing it: recalculating, editing a line, posting again
// and deleting.
TEST_P(CreditReturnGuardsTest, PostedDocumentsCannotChangeTotalsIncluded)
{
    for (const bool credit : {true, false}) {
        SCOPED_TRACE(credit ? "credit memo" : "return");
        MessageScript script;
        const int doc = openWithLine(credit, 25);
        // The subtotal and total are stored too, because a posted document is shown from its
        // stored amounts and not from its lines.
        db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Posted YN] = 1, [AR SALE Subtotal] = ?, [AR SALE Total] = ?"),
                  {QVariant::fromValue(usd(25)), QVariant::fromValue(usd(25))});
        click(button(QStringLiteral("cmdRefresh")));
        // The rest of the test relies on the lock, so it stops here if Refresh did not notice the
        // flag.
        ASSERT_EQ(form->state(), DocumentForm::State::Locked);
        for (const char* name : {"cmdUpdate", "cmdDelete", "cmdPostInvoice"})
            EXPECT_FALSE(button(QString::fromLatin1(name))->isEnabled()) << name;
        // Refresh reads a posted document again as stored.
        EXPECT_TRUE(button(QStringLiteral("cmdRefresh"))->isEnabled());
        EXPECT_FALSE(form->group(QStringLiteral("frTotal"))->isEnabled());
        EXPECT_TRUE(form->box(QStringLiteral("txtFields(14)"))->isReadOnly());
        EXPECT_TRUE(form->box(QStringLiteral("txtFields(27)"))->isReadOnly());

        // Lines changed behind the window: its totals are not recomputed, and nothing is stored.
        db().exec(QStringLiteral("UPDATE [AR Sales Detail] SET [AR SALED Item Total] = ?"), {QVariant::fromValue(usd(99))});
        // Both are called directly, so what is tested is their own refusal and not a disabled
        // button. Recomputing would turn the 25 into 99.
        form->cmdCalculation_Click();
        form->SumItemTotals();
        EXPECT_EQ(text(QStringLiteral("txtFields(24)")), QStringLiteral("$25.00"));
        // The model returns false for a refused edit, here to the third column of the first line.
        EXPECT_FALSE(lines()->setData(lines()->index(0, 2), QStringLiteral("5")));
        EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Total")), usd(25));
        // The title is the one that the same window uses when it refuses a zero subtotal.
        script.expect(QStringLiteral("Duplicate Posting is not allowed"),
                      credit ? QStringLiteral("Error Posting") : QStringLiteral("Error Invoice Posting"));
        form->cmdPost_Click();
        script.verify();
        // Delete refuses a posted document and keeps its lines.
        script.expect(QStringLiteral("This document is posted and cannot be changed."), QStringLiteral("Error"));
        // The refusal is the only message queued, so a posted document must be turned down before
        // the question about deleting is asked.
        form->cmdDelete_Click();
        script.verify();
        EXPECT_EQ(count(QStringLiteral("AR Sales Detail")), 1);
    }
}

// Uses two documents, G1 with a line and G2 without, so the counts afterwards show that the line
// went with its own header and that the other header stayed.
TEST_P(CreditReturnGuardsTest, DeleteRemovesHeaderAndLinesTogether)
{
    for (const bool credit : {true, false}) {
        SCOPED_TRACE(credit ? "credit memo" : "return");
        MessageScript script;
        openWithLine(credit, 25);
        addDocument(credit ? QStringLiteral("Credit Memo") : QStringLiteral("Return"), QStringLiteral("G2"));
        // G2 was added after the window had opened; Refresh makes it known to the window, which
        // still stands on G1.
        click(button(QStringLiteral("cmdRefresh")));
        script.expect(QStringLiteral("Are you sure that you want delete current ?"), QString(), Answer::Yes);
        form->cmdDelete_Click();
        script.verify();
        EXPECT_EQ(count(QStringLiteral("AR Sales")), 1);
        EXPECT_EQ(count(QStringLiteral("AR Sales Detail")), 0);
        // After the delete the window moves on to the remaining document instead of showing the
        // deleted one.
        EXPECT_EQ(text(QStringLiteral("txtFields(12)")), QStringLiteral("G2"));
    }
}

// First stores a total other than zero and then sets the line to zero, so the zeros at the end
// must have been written over real amounts and cannot be left from the start.
TEST_P(CreditReturnGuardsTest, ReturnLinesThatSumToZeroZeroTheStoredTotals)
{
    MessageScript script;
    const int doc = openWithLine(false, 30);
    db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Freight] = ?"), {QVariant::fromValue(usd(5))});
    click(button(QStringLiteral("cmdRefresh")));
    // The 8% changes nothing yet, since the line is marked untaxed and the freight is not taxed:
    // the total is 30 + 5 = 35.
    setText(QStringLiteral("txtFields(29)"), QStringLiteral("8"));
    click(button(QStringLiteral("cmdCalculation")));
    click(button(QStringLiteral("cmdUpdate")));
    ASSERT_EQ(headerMoney(doc, QStringLiteral("AR SALE Total")), usd(35));

    db().exec(QStringLiteral("UPDATE [AR Sales Detail] SET [AR SALED Item Total] = 0"));
    // The order matters: Refresh reads the changed line, Calculate works out the totals in the
    // window, and Update stores them.
    click(button(QStringLiteral("cmdRefresh")));
    click(button(QStringLiteral("cmdCalculation")));
    click(button(QStringLiteral("cmdUpdate")));
    // Box 30, the total, is zero too, although the freight of 5 is still in the document.
    for (const char* box : {"txtFields(24)", "txtFields(25)", "txtFields(26)", "txtFields(30)"})
        EXPECT_EQ(text(QString::fromLatin1(box)), QStringLiteral("$0.00")) << box;
    // The same zeros must reach the table, the balance due included.
    for (const char* column : {"AR SALE Subtotal", "AR SALE Discount Amount", "AR SALE Sales Tax", "AR SALE Total", "AR SALE Balance Due"})
        EXPECT_EQ(headerMoney(doc, QString::fromLatin1(column)), Money()) << column;
}

// Each required box empty alone gets its own message; emptied all at once, they are named in one message in
// the order they are tested, by the captions the window shows, and the first takes the focus.
TEST_P(CreditReturnGuardsTest, RequiredBoxesAreNamedInTheirOrder)
{
    // The two lists run in parallel: messages[i] is what the window says when only boxes[i] is
    // empty. Their order is the order in which the window tests them.
    struct Kind {
        bool credit;
        QStringList boxes;
        QStringList messages;
        QString all;
    };
    const QString e = QStringLiteral("There is an empty data in ");
    // The customer's own message is worded differently, but in the combined message it is listed
    // under the common wording like the others.
    const QString customer = QStringLiteral("There is an empty data either in Customer ID");
    // The windows test in different orders: the purchase order comes second on a credit memo and
    // last on a return. A return also has a ship date, and its salesperson is in box 244 instead
    // of 6.
    const Kind kinds[] = {
        {true,
         {"txtFieldsCust(0)", "txtFields(14)", "cbPurchase(2)", "cbPurchase(6)", "cbPurchase(3)", "cbPurchase(5)", "cbPurchase(15)",
          "txtFields(7)", "txtFields(6)"},
         {customer, e + "Purchase Order ", e + "Ship Via", e + "Salesperson", e + "Sales Tax", e + "Payment Terms", e + "Recuring ",
          e + "Date: ", e + "Due Date"},
         e + "Customer ID, Purchase Order, Ship Via, Salesperson, Sales Tax, Payment Terms, Recuring, Date and Due Date"},
        {false,
         {"txtFieldsCust(0)", "cbPurchase(2)", "cbPurchase(244)", "cbPurchase(3)", "cbPurchase(5)", "cbPurchase(15)", "txtFields(7)",
          "txtFields(6)", "txtFields(20)", "txtFields(14)"},
         {customer, e + "Ship Via", e + "Salesperson", e + "Sales Tax", e + "Payment Terms", e + "Recurring ",
          e + "Date: ", e + "Due Date: ", e + "Ship Date: ", e + "Purchase Order "},
         e + "Customer ID, Ship Via, Salesperson, Sales Tax, Payment Terms, Recurring, Date, Due Date, Ship Date and Purchase Order"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.credit ? "credit memo" : "return");
        MessageScript script;
        script.expect(k.credit ? QStringLiteral("Credit Entry is empty. Creating new Credit Entry.")
                               : QStringLiteral("Return Entry is empty. Creating new Return Entry."),
                      QStringLiteral("Information"));
        if (k.credit)
            open<frm_AR_Credit_Entry>();
        else
            open<frm_AR_Return_Entry>();
        // The check on the focus further down needs an active window, because a widget does not
        // have the focus while its window is inactive.
        ASSERT_TRUE(UiDriver::showActive(form.get()));
        click(button(QStringLiteral("cmdLookupAdd")));
        // The ship date is required on a return only. It is filled here so that it does not turn
        // up in the messages meant for the other boxes.
        if (!k.credit)
            setText(QStringLiteral("txtFields(20)"), dateText(QDate::currentDate()));
        // Remembers each box's text, with an x for an empty one, so that putting it back leaves
        // the box filled in any case.
        QStringList kept;
        for (const QString& b : k.boxes)
            kept << (text(b).isEmpty() ? QStringLiteral("x") : text(b));
        for (qsizetype i = 0; i < k.boxes.size(); ++i) {
            SCOPED_TRACE(k.boxes[i].toStdString());
            setText(k.boxes[i], QString());
            script.expect(k.messages[i], QStringLiteral("Empty Data"), Icon::Information, Buttons::Ok);
            // The click tries to save the new document, which is when the required boxes are
            // tested.
            click(button(QStringLiteral("cmdAdd")));
            script.verify();
            // Filled again before the next turn, so that one box at a time is empty.
            setText(k.boxes[i], kept[i]);
        }
        // Emptied from the last to the first: the message keeps the window's order.
        for (qsizetype i = k.boxes.size() - 1; i >= 0; --i)
            setText(k.boxes[i], QString());
        // One message for all of them, with the captions joined by commas and a final "and", and
        // without the colons and trailing spaces of the single messages.
        script.expect(k.all, QStringLiteral("Empty Data"), Icon::Information, Buttons::Ok);
        click(button(QStringLiteral("cmdAdd")));
        script.verify();
        // The first box in testing order takes the focus, which here is also the last one to have
        // been emptied.
        EXPECT_TRUE(form->control(k.boxes.first())->hasFocus());
        // The refused save leaves the new document open for completion, and nothing has been
        // written.
        EXPECT_EQ(form->state(), DocumentForm::State::Adding);
        EXPECT_EQ(count(QStringLiteral("AR Sales")), 0);
        // What was typed is asked about as the window closes; No drops it.
        script.expect(QStringLiteral("Save changes?"), k.credit ? QStringLiteral("Credit Memo") : QStringLiteral("Return Entry"),
                      Messages::Answer::No);
        // Returns true only if the window accepts the close, so the answer No must let it go
        // through.
        EXPECT_TRUE(form->close());
        script.verify();
        EXPECT_EQ(count(QStringLiteral("AR Sales")), 0);
        // The window is destroyed before the other kind opens. The table is still empty, which
        // that kind's opening message depends on.
        form.reset();
    }
}

// Posts a credit memo for each spelling and compares the stored next date with the one worked out
// from today.
TEST_P(CreditReturnGuardsTest, BothRecurrenceSpellingsGiveTheNextDate)
{
    // QDate keeps the day within the target month: three months after 30 November is the last day
    // of February. The document is dated today, so both sides start from the same day.
    const std::pair<const char*, QDate> cases[] = {
        {"Quarterly", QDate::currentDate().addMonths(3)},
        {"Quartely", QDate::currentDate().addMonths(3)},
        {"Annually", QDate::currentDate().addYears(1)},
        {"Anually", QDate::currentDate().addYears(1)},
        {"Never", QDate()},
    };
    for (const auto& [type, next] : cases) {
        SCOPED_TRACE(type);
        // Each pass makes a real posting, and openWithLine clears only the sales tables, so the
        // entries of the previous pass are removed here, details first.
        db().exec(QStringLiteral("DELETE FROM [GL Transaction Detail]"));
        db().exec(QStringLiteral("DELETE FROM [GL Transaction]"));
        MessageScript script;
        const int doc = openWithLine(true, 25);
        // Replaces the Never that openWithLine stored; the window has to be refreshed to see it.
        db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Recur Type] = ?"), {QString::fromLatin1(type)});
        click(button(QStringLiteral("cmdRefresh")));
        click(button(QStringLiteral("cmdCalculation")));
        expectQuestion(script, true);
        script.expect(QStringLiteral("Transaction Posted."), QString());
        form->cmdPost_Click();
        script.verify();
        // For Never the expected value is an invalid QDate, which means that no next date was
        // stored.
        EXPECT_EQ(DbValue::toDate(headerValue(doc, QStringLiteral("AR SALE Next Recur"))), next);
    }
}

// A parameterized suite runs only where it is instantiated.
TORVIK_ON_EVERY_BACKEND(CreditReturnTest);
// The derived class is a suite of its own and needs its own line; the tests of its base are not
// run again under it.
TORVIK_ON_EVERY_BACKEND(CreditReturnGuardsTest);
