// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasingFixture.h"
#include "companydata/Primary_Function.h"
#include "companydata/SessionValues.h"
#include "platform/ui/RecordsetModel.h"
#include "purchasing/engine/PurchasePostingWithCheck.h"
#include "purchasing/engine/Purchase_Entry_Module.h"
#include "purchasing/engine/VendorCheck.h"
#include "purchasing/frm_AP_Purchase_Entry.h"
#include "purchasing/frm_AP_Receiving_Entry.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

using UiDriver::click;

namespace {

// Posts purchase receivings through the receiving window and compares the stored rows, the window
// and the messages with what each scenario should leave behind. The fixture turns a purchase order
// into a receiving and opens the window on it; a payment may then be typed and stored, and a click
// on cmdPost runs the posting while scripted answers stand in for the user. The fixture members
// for the order, the receiving and the open window tie these steps together, so openReceiving has
// to run before pay, document or a post. Refused, cancelled and misprinted posts are checked as
// closely as successful ones.
const QString kPrinter = QStringLiteral("Make sure a check is in the printer and press OK.");
// The answer decides what the posting leaves: Yes lets it stand, while No takes it back and keeps
// just a voided payment with its check number.
const QString kPrinted = QStringLiteral("Did the check print correctly?");

// Everything a receiving's posting may write, but the payments and the bank's numbers.
const QStringList kPostedTables = {QStringLiteral("AP Purchase"),
                                   QStringLiteral("AP Purchase Detail"),
                                   QStringLiteral("AP Vendor"),
                                   QStringLiteral("INV Items"),
                                   QStringLiteral("INV History"),
                                   QStringLiteral("PROJ History"),
                                   QStringLiteral("GL Transaction"),
                                   QStringLiteral("GL Transaction Detail"),
                                   QStringLiteral("GL Chart Of Accounts"),
                                   QStringLiteral("GL Account Totals"),
                                   QStringLiteral("AP Payment Invoice Cross Reference"),
                                   QStringLiteral("BANK Transaction")};

} // namespace

// Keeps the keys of the order and of the receiving under test. The helpers write and read through
// them, so a test that goes on to another receiving must set the member receiving anew before it
// calls document().
class ReceivingPostTest : public PurchaseFormTest {
protected:
    // Order 5 of A at $100.00 converted into a receiving, opened on it in the receiving window, with
    // the header filled as a bookkeeper does before posting.
    void openReceiving(double received = 3, double ordered = 5)
    {
        // The order's outside number is 300, while addDocument returns its key. The numbers of the
        // receivings made from it build on the former: 300-1, then 300-2.
        order = addDocument(QStringLiteral("PO"), QStringLiteral("300"), {{QStringLiteral("A"), ordered, usd(100)}});
        // These fields are filled on the order, before the conversion, and the receiving is posted
        // without typing them again. An empty ship method or payment method would stop the post
        // with a "You forgot to enter" message.
        db().exec(QStringLiteral(
                      "UPDATE [AP Purchase] SET [AP PO Ship Method] = 'UPS', [AP PO Payment Terms] = 'Net 10', [AP PO Ordered by] = 'E7', "
                      "[AP PO Payment Method] = 'Company Check', [AP PO Date Requested] = ? WHERE [AP PO Document No] = ?"),
                  {QDate::currentDate(), order});
        const Purchase_Entry_Module::Copy copy = Purchase_Entry_Module::ConvertOrder(db(), order);
        // Fatal assertions need a function that returns void, so the key of the new receiving is
        // handed on through a member instead of a return value.
        ASSERT_TRUE(copy.ok);
        receiving = copy.documentNo;
        UiDriver::openWindow<frm_AP_Receiving_Entry>(form);
        ASSERT_TRUE(form->moveToKey(receiving));
        // The first receiving made from order 300 must be 300-1. This holds only while no earlier
        // receiving of that order is stored, which is why a test that calls this helper repeatedly
        // clears the purchases in between.
        ASSERT_EQ(text("txtFields(12)"), QStringLiteral("300-1"));
        // A partial receipt: 3 of the 5 ordered.
        ASSERT_TRUE(lines()->setData(lines()->index(0, 3), QString::number(received)));
        // Works the totals out from the quantity just typed: 3 received at $100.00 give $300.00
        // for the line and the invoice. Tests that need these figures stored click cmdUpdate
        // afterwards.
        form->cmdCalculation_Click();
    }
    // Types a payment from bank account 1010, dated today, and stores it with Update. It posts
    // nothing. An empty checkNo is allowed and serves the case where the post must ask for the
    // number.
    void pay(const QString& amount, bool computerCheck = true, const QString& checkNo = QStringLiteral("100"))
    {
        setText("txtFields(36)", amount);
        // Leaving the box makes the window take the amount: 120 becomes $120.00, and of a $300.00
        // invoice $180.00 stays due.
        UiDriver::leave(form.get(), QStringLiteral("txtFields(36)"));
        setText("txtFields(34)", checkNo);
        setText("txtFields(35)", QStringLiteral("1010"));
        setText("txtFields(31)", QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
        form->check(QStringLiteral("ChkCompCheck"))->setChecked(computerCheck);
        // Because the payment is stored here, a test that compares tables before and after a post
        // must take its first snapshot after pay, or this write would count as a change.
        click(button("cmdUpdate"));
    }
    QSqlRecord document()
    {
        // Reads the row from the database at each call, so it tells what was stored, which may
        // differ from what the window shows.
        return db().recordOf(QStringLiteral("SELECT * FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {receiving});
    }
    qlonglong nextCheck()
    {
        // The same account that pay types into the window; the next number of another account
        // would not move with these checks.
        return db()
            .scalar(QStringLiteral("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '1010'"))
            .toLongLong();
    }

    // The key in [AP PO Document No], not the outside number 300.
    int order = 0;
    // Set by openReceiving and replaced when a test goes on to a second receiving of the same
    // order.
    int receiving = 0;
};

// Order 10 of A, 4 received and posted in the receiving window. The order's Convert then makes a
// receiving that the window shows with the 6 still to come; posted, the order is in and nothing of it is
// on order any more.
TEST_P(ReceivingPostTest, AnOrderReceivedInPartIsReceivedAgainWithWhatItStillAwaits)
{
    // With 4 of 10 received, posting must leave 4 on hand and 10 - 4 = 6 on order.
    openReceiving(4, 10);
    MessageScript script;
    script.expect(QStringLiteral("Transaction Posted."), QString());
    {
        // Notes the transaction depth each time a message appears. One message gives one entry,
        // and 0 means that no transaction was open while the user was reading it. The block ends
        // the recording before the later messages.
        const TransactionDepths depths(db());
        click(button("cmdPost"));
        EXPECT_EQ(depths.seen(), QList<int>{0}) << "said once the posting has committed";
    }
    script.verify();
    // Queries the stock row afresh at each call, so the same lambda serves before and after each
    // posting and does not depend on which window is open.
    auto item = [this](const char* column) {
        return db()
            .scalar(QStringLiteral("SELECT [%1] FROM [INV Items] WHERE [INV ITEM Id] = 'A'").arg(QString::fromLatin1(column)))
            .toDouble();
    };
    EXPECT_EQ(item("INV ITEM Qty On Hand"), 4);
    EXPECT_EQ(item("INV ITEM Qty On Order"), 6);
    // The fixture holds one window at a time, so the receiving window is closed and released
    // before the purchase order window takes its place.
    form->close();
    form.reset();

    UiDriver::openWindow<frm_AP_Purchase_Entry>(form);
    ASSERT_TRUE(form->moveToKey(order));
    // No keeps the order, so the test can still tell what remains on order from a document that
    // exists.
    script.expect(QStringLiteral("Would you like to delete the P.O. after the conversion?"), QStringLiteral("Convert To Receiving"),
                  Messages::Answer::No);
    script.expect(QStringLiteral("Receiving 300-2 was created from this P.O. It is in Receiving Entry now."),
                  QStringLiteral("Convert To Receiving"));
    click(button("cmdConvert"));
    script.verify();
    // The conversion also leaves the new outside number in this global; the suffix has moved on
    // from 300-1 because the first receiving is still stored.
    ASSERT_EQ(gNewDocNumber, QStringLiteral("300-2"));
    form->close();
    form.reset();

    // The conversion in the window yields only the outside number, so the key is looked up by it
    // before the receiving window can be moved there.
    receiving = db().scalar(QStringLiteral("SELECT [AP PO Document No] FROM [AP Purchase] WHERE [AP PO Ext Document No] = '300-2'"))
                    .toInt();
    UiDriver::openWindow<frm_AP_Receiving_Entry>(form);
    ASSERT_TRUE(form->moveToKey(receiving));
    // Column 2 holds the quantity ordered, column 3 the quantity received and column 8 the line
    // total: 10 ordered, 10 - 4 = 6 proposed, 6 at $100.00 making $600.00.
    EXPECT_EQ(lines()->index(0, 2).data().toString(), QStringLiteral("10")) << "the line still says what was ordered";
    EXPECT_EQ(lines()->index(0, 3).data().toString(), QStringLiteral("6"));
    EXPECT_EQ(lines()->index(0, 8).data().toString(), QStringLiteral("$600.00"));
    EXPECT_EQ(text("txtFields(24)"), QStringLiteral("$600.00"));
    EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$600.00"));
    EXPECT_EQ(item("INV ITEM Qty On Order"), 6) << "a second conversion puts nothing on order again";

    script.expect(QStringLiteral("Transaction Posted."), QString());
    click(button("cmdPost"));
    script.verify();
    // The second receipt adds to the first, 4 + 6 = 10 on hand, and takes the last 6 off order.
    EXPECT_EQ(item("INV ITEM Qty On Hand"), 10);
    EXPECT_EQ(item("INV ITEM Qty On Order"), 0);
    // A ledger line reads account, debit, credit. The $600.00 is this receipt alone, not joined
    // with the $400.00 of the first one.
    EXPECT_TRUE(CompanyRows::ledgerLines(db()).contains(QStringLiteral("1300 D600.00 C0.00")));
}

TEST_P(ReceivingPostTest, APartialReceiptPaidByComputerCheckPosts)
{
    openReceiving();
    EXPECT_EQ(lines()->index(0, 8).data().toString(), QStringLiteral("$300.00"));
    EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$300.00"));
    pay(QStringLiteral("120"));
    EXPECT_EQ(text("txtFields(36)"), QStringLiteral("$120.00"));
    EXPECT_EQ(text("txtFields(33)"), QStringLiteral("$180.00"));

    MessageScript script;
    // Messages are expected in this order: the printer prompt, the question about the print, then
    // the result. The check has to be shown between the first two.
    script.expect(kPrinter, QStringLiteral("Printing Check"), Messages::Answer::Ok);
    script.expect(kPrinted, QStringLiteral("Confirmation"), Messages::Answer::Yes);
    script.expect(QStringLiteral("Transaction Posted."), QString());
    click(button("cmdPost"));
    script.verify();

    EXPECT_EQ(document().value(QStringLiteral("AP PO Posted YN")).toInt(), 1);
    EXPECT_EQ(form->state(), DocumentForm::State::Locked);
    EXPECT_TRUE(form->check(QStringLiteral("chkPost"))->isChecked());
    // Exactly one report, the check, was shown; a second print would add another entry to the
    // list.
    EXPECT_EQ(reports, QStringList{VendorCheck::kReport});
    // The check: its stub line, the report row with the amount in words, the bank's next number.
    const QSqlRecord stub = db().recordOf(QStringLiteral("SELECT * FROM [Print Check Work]"));
    EXPECT_EQ(stub.value(QStringLiteral("Check Number")).toString(), QStringLiteral("100"));
    EXPECT_EQ(stub.value(QStringLiteral("Reference #")).toString(), QStringLiteral("300-1"));
    // The stub tells the payment from the invoice it pays: $120.00 net against $300.00.
    EXPECT_EQ(Money::fromVariant(stub.value(QStringLiteral("Net Amt"))), usd(120));
    EXPECT_EQ(Money::fromVariant(stub.value(QStringLiteral("Invoice Amt"))), usd(300));
    const QSqlRecord check = db().recordOf(QStringLiteral("SELECT * FROM [rptReceivingEntryCheck]"));
    EXPECT_EQ(check.value(QStringLiteral("AP VEN Name")).toString(), QStringLiteral("Supplies Co"));
    // The expected words come from the same function the program offers, so this proves that the
    // right amount was printed, not how it is worded.
    EXPECT_EQ(check.value(QStringLiteral("TextPrice")).toString(), Primary_Function::AmountInWords(usd(120)));
    // Check 100 was used, so the account's next number is 100 + 1.
    EXPECT_EQ(nextCheck(), 101);
    // The payment and its application, the vendor's figures, the stock and the ledger.
    const QSqlRecord payment = db().recordOf(QStringLiteral("SELECT * FROM [AP Payment Header] WHERE [AP PAY Check No] = '100'"));
    // An empty record means that no payment was stored. The test stops here, since the values read
    // below would say nothing.
    ASSERT_FALSE(payment.isEmpty());
    EXPECT_EQ(Money::fromVariant(payment.value(QStringLiteral("AP PAY Amount"))), usd(120));
    EXPECT_EQ(payment.value(QStringLiteral("AP PAY Void")).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("AP Payment Invoice Cross Reference"), QStringLiteral("[AP CROSS Payed ID] = ?"), {receiving}), 1);
    const QSqlRecord vendor = db().recordOf(QStringLiteral("SELECT * FROM [AP Vendor] WHERE [AP VEN ID] = 'V1'"));
    // The purchase counts in full, $300.00, although only $120.00 of it has been paid.
    EXPECT_EQ(Money::fromVariant(vendor.value(QStringLiteral("AP VEN Purchase Lifetime"))), usd(300));
    EXPECT_EQ(Money::fromVariant(vendor.value(QStringLiteral("AP VEN Payments Lifetime"))), usd(120));
    const QSqlRecord stock = db().recordOf(QStringLiteral("SELECT * FROM [INV Items] WHERE [INV ITEM Id] = 'A'"));
    EXPECT_EQ(stock.value(QStringLiteral("INV ITEM Qty On Hand")).toDouble(), 3);
    EXPECT_EQ(stock.value(QStringLiteral("INV ITEM Qty On Order")).toDouble(), 2) << "3 of the order's 5 are in, 2 still to come";
    EXPECT_EQ(Money::fromVariant(stock.value(QStringLiteral("INV ITEM Last Cost"))), usd(100));
    // There was no stock before this receipt, as the 3 on hand show, so the average is simply
    // $300.00 / 3 = $100.00.
    EXPECT_EQ(Money::fromVariant(stock.value(QStringLiteral("INV ITEM Average Cost"))), usd(100));
    const QStringList ledger = CompanyRows::ledgerLines(db());
    EXPECT_TRUE(ledger.contains(QStringLiteral("1300 D300.00 C0.00"))) << ledger.join(QLatin1Char('\n')).toStdString();
    Money debits, credits;
    // Only the 1300 line is checked by account. Summing the whole table holds the other lines to
    // the rule that debits equal credits, whichever accounts they went to.
    for (const QSqlRecord& r :
         db().rows(QStringLiteral("SELECT [GL TRANSD Debit Amount], [GL TRANSD Credit Amount] FROM [GL Transaction Detail]"))) {
        debits += Money::fromVariant(r.value(0));
        credits += Money::fromVariant(r.value(1));
    }
    EXPECT_EQ(debits, credits);
}

TEST_P(ReceivingPostTest, AMisprintedCheckLeavesOnlyTheSpoiledCheckAndItsNumber)
{
    openReceiving();
    pay(QStringLiteral("120"));
    // Taken after pay has stored the payment fields. The payments and bank accounts are not in
    // this list because a misprint is meant to change both.
    const QStringList before = CompanyRows::tableRows(db(), kPostedTables);
    const qlonglong payments = count(QStringLiteral("AP Payment Header"));

    MessageScript script;
    script.expect(kPrinter, QStringLiteral("Printing Check"), Messages::Answer::Ok);
    script.expect(kPrinted, QStringLiteral("Confirmation"), Messages::Answer::No);
    // Icon and buttons are given too, so the result must come as plain information with a single
    // OK.
    script.expect(QStringLiteral("Transaction NOT Posted."), QString(), Messages::Icon::Information, Messages::Buttons::Ok);
    click(button("cmdPost"));
    script.verify();

    EXPECT_EQ(CompanyRows::tableRows(db(), kPostedTables), before);
    EXPECT_EQ(count(QStringLiteral("AP Payment Header")), payments + 1);
    // No filter is needed: the company starts without payments, so the spoiled check is the only
    // row.
    const QSqlRecord spoiled = db().recordOf(QStringLiteral("SELECT * FROM [AP Payment Header]"));
    EXPECT_EQ(spoiled.value(QStringLiteral("AP PAY Check No")).toString(), QStringLiteral("100"));
    EXPECT_EQ(spoiled.value(QStringLiteral("AP PAY Type")).toString(), QStringLiteral("Payment"));
    // Void and posted together keep the number taken while the check counts for nothing. The
    // amount remains as a record of what was printed, with none of it open for applying to
    // invoices.
    EXPECT_EQ(spoiled.value(QStringLiteral("AP PAY Void")).toInt(), 1);
    EXPECT_EQ(spoiled.value(QStringLiteral("AP PAY Posted YN")).toInt(), 1);
    EXPECT_EQ(spoiled.value(QStringLiteral("AP PAY Status")).toString(), QStringLiteral("Posted"));
    EXPECT_EQ(Money::fromVariant(spoiled.value(QStringLiteral("AP PAY Amount"))), usd(120));
    EXPECT_EQ(Money::fromVariant(spoiled.value(QStringLiteral("AP PAY UnApplied Amount"))), Money());
    EXPECT_EQ(nextCheck(), 101);
    // Browsing, not Locked: the receiving can still be changed and posted again, as the rest of
    // the test does.
    EXPECT_EQ(form->state(), DocumentForm::State::Browsing);

    // The spent number is refused; the next one posts.
    script.expect(QStringLiteral("The value is already in used!"), QStringLiteral("Error"));
    setText("txtFields(34)", QStringLiteral("100"));
    UiDriver::leave(form.get(), QStringLiteral("txtFields(34)"));
    EXPECT_EQ(text("txtFields(34)"), QString());
    // The refusal emptied the check number box, so the payment is entered again with 101. Posting
    // it moves the account on to 102.
    pay(QStringLiteral("120"), true, QStringLiteral("101"));
    script.expect(kPrinter, QStringLiteral("Printing Check"), Messages::Answer::Ok);
    script.expect(kPrinted, QStringLiteral("Confirmation"), Messages::Answer::Yes);
    script.expect(QStringLiteral("Transaction Posted."), QString());
    click(button("cmdPost"));
    script.verify();
    EXPECT_EQ(document().value(QStringLiteral("AP PO Posted YN")).toInt(), 1);
    EXPECT_EQ(nextCheck(), 102);
}

TEST_P(ReceivingPostTest, CancelAtThePrinterPostsNothing)
{
    openReceiving();
    pay(QStringLiteral("120"));
    // Unlike after a misprint, payments and bank accounts must be unchanged too: cancelling before
    // the print spends no check number.
    const QStringList before = CompanyRows::tableRows(db(), kPostedTables
                                                                + QStringList{QStringLiteral("AP Payment Header"),
                                                                              QStringLiteral("BANK Accounts")});
    MessageScript script;
    script.expect(kPrinter, QStringLiteral("Printing Check"), Messages::Answer::Cancel);
    script.expect(QStringLiteral("Transaction NOT Posted."), QString());
    click(button("cmdPost"));
    script.verify();
    EXPECT_EQ(CompanyRows::tableRows(db(),
                                     kPostedTables + QStringList{QStringLiteral("AP Payment Header"), QStringLiteral("BANK Accounts")}),
              before);
    // Cancel comes before the check is shown, so no report may have been opened.
    EXPECT_TRUE(reports.isEmpty());
}

TEST_P(ReceivingPostTest, ACheckNumberTakenMeanwhileIsRefusedAndTheNextNumberNeverGoesBack)
{
    openReceiving();
    // Set far above the checks used here, so that a posting that simply stored its own number plus
    // one would be noticed.
    db().exec(QStringLiteral("UPDATE [BANK Accounts] SET [BANK ACCT Next Check No] = 500"));
    pay(QStringLiteral("120"));
    // Another workstation pays with check 100 of the same bank after the box was left.
    std::unique_ptr<Database> other = company_->openSecondConnection();
    // Written after pay, so the window has already accepted 100 and only the posting itself can
    // find the number taken.
    other->exec(QStringLiteral(
        "INSERT INTO [AP Payment Header] ([AP PAY Check No], [AP PAY Type], [AP PAY Bank Account]) VALUES ('100', 'Payment', '1010')"));
    MessageScript script;
    script.expect(kPrinter, QStringLiteral("Printing Check"), Messages::Answer::Ok);
    // The refusal follows the printer prompt and takes the place of the question about the print,
    // so the number is tested again before the check counts as printed.
    script.expect(QStringLiteral("The value is already in used!"), QStringLiteral("Error"));
    script.expect(QStringLiteral("Transaction NOT Posted."), QString());
    click(button("cmdPost"));
    script.verify();
    EXPECT_EQ(document().value(QStringLiteral("AP PO Posted YN")).toInt(), 0);

    pay(QStringLiteral("120"), true, QStringLiteral("101"));
    script.expect(kPrinter, QStringLiteral("Printing Check"), Messages::Answer::Ok);
    script.expect(kPrinted, QStringLiteral("Confirmation"), Messages::Answer::Yes);
    script.expect(QStringLiteral("Transaction Posted."), QString());
    click(button("cmdPost"));
    script.verify();
    // Check 101 would suggest 102 as the next number, but 500 is higher and stays.
    EXPECT_EQ(nextCheck(), 500);
}

TEST_P(ReceivingPostTest, EachRefusalSaysWhy)
{
    // Each case starts from a receiving that could be posted, spoils one thing in arrange, and
    // names the message and title the post must then give.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString text, title;
    };
    const QList<Case> cases = {
        // Each list is named by its own caption, not by the box that shares its label's index.
        {"no payment method", [this] { form->combo(QStringLiteral("cbPurchase(3)"))->setEditText(QString()); },
         QStringLiteral("You forgot to enter Payment Method"), QStringLiteral("Error Posting")},
        {"no ship via", [this] { form->combo(QStringLiteral("cbPurchase(2)"))->setEditText(QString()); },
         QStringLiteral("You forgot to enter Ship Via"), QStringLiteral("Error Posting")},
        {"no date", [this] { setText("txtFields(7)", QString()); }, QStringLiteral("You forgot to enter Date: "),
         QStringLiteral("Error Posting")},
        {"no check number", [this] { pay(QStringLiteral("10"), true, QString()); }, QStringLiteral("You forgot to enter Check Number"),
         QStringLiteral("Error Posting")},
        {"no ordered by",
         [this] {
             // The person who ordered is held in a text box and in a list; both are emptied so
             // that neither supplies the name.
             setText("txtFieldsVendor(15)", QString());
             form->combo(QStringLiteral("cbPurchase(244)"))->setEditText(QString());
         },
         QStringLiteral("You forgot to enter Ordered By"), QStringLiteral("Error Posting")},
        {"nothing received",
         [this] {
             // Nothing received makes the line and the subtotal $0.00 once the totals are worked
             // out again, and the subtotal is what the post refuses.
             ASSERT_TRUE(lines()->setData(lines()->index(0, 3), QStringLiteral("0")));
             form->cmdCalculation_Click();
         },
         QStringLiteral("Cannot post with subtotal = 0!"), QStringLiteral("Error")},
        {"overpaid", [this] { pay(QStringLiteral("301")); }, QStringLiteral("Amount paid cannot exceed invoice total!"),
         QStringLiteral("Error")},
        {"recurring",
         [this] {
             // Ticked before pay, whose Update then stores the tick and the payment together.
             form->check(QStringLiteral("chkrecurr"))->setChecked(true);
             pay(QStringLiteral("10"));
         },
         QStringLiteral("Cannot post with amount paid on a recurring entry!\rTransaction NOT Posted."), QStringLiteral("Error")},
        {"no item",
         [this] {
             db().exec(QStringLiteral("UPDATE [AP Purchase Detail] SET [AP POD Item ID] = NULL WHERE [AP POD Document No] = ?"),
                       {receiving});
             // The item was removed by SQL behind the window's back. Rereading makes the window
             // show it; otherwise the post could be refused because the document had changed, not
             // because the item is missing.
             form->document()->reread();
         },
         QStringLiteral("Must have at least one inventory item!"), QStringLiteral("Error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openReceiving();
        c.arrange();
        MessageScript script;
        script.expect(c.text, c.title);
        click(button("cmdPost"));
        script.verify();
        // A list the refusal named, left empty, stays empty: the window fills nothing in for the user.
        for (const QString& list : {QStringLiteral("cbPurchase(2)"), QStringLiteral("cbPurchase(3)")})
            if (form->combo(list)->currentText().isEmpty()) {
                // Only a list that its case left empty gets here; for the other cases the
                // condition skips it.
                UiDriver::leave(form.get(), list);
                EXPECT_EQ(form->combo(list)->currentText(), QString()) << list.toStdString();
            }
        EXPECT_EQ(document().value(QStringLiteral("AP PO Posted YN")).toInt(), 0);
        EXPECT_EQ(count(QStringLiteral("GL Transaction")), 0);
        form->close();
        form.reset();
        // Removes the order and its receiving, so the next round can create order 300 again and
        // get 300-1, as openReceiving asserts.
        db().exec(QStringLiteral("DELETE FROM [AP Purchase]"));
        db().exec(QStringLiteral("DELETE FROM [GL Transaction]"));
    }
}

// Two desks on one receiving. Desk B stores other figures for the line that desk A's window shows: A's
// Update (a note typed) is refused as changed elsewhere and the window shows the line as
// stored, so no header is stored beside other lines; A's Post likewise posts nothing it does not show.
// Where B's change lands after A's store, while A is asked about the check, the posting finds the
// document changed and posts nothing.
TEST_P(ReceivingPostTest, ADocumentChangedAtAnotherDeskIsNeverPostedAsItIsNotShown)
{
    openReceiving();
    // Stores the $300.00 that desk A shows, giving both desks the same starting point before B
    // changes anything.
    click(button("cmdUpdate"));
    ASSERT_EQ(Money::fromStored(document().value(QStringLiteral("AP PO Total Amount"))), usd(300));
    const auto otherDesk = company_->openSecondConnection();
    // Writes the line and its header to agree with each other: 2 received gives $200.00 in the
    // line total, the subtotal and the invoice total. What desk A shows is then outdated but not
    // inconsistent.
    const auto deskBStores = [&](double received) {
        otherDesk->exec(QStringLiteral("UPDATE [AP Purchase Detail] SET [AP POD Total Qty Received] = ?, [AP POD Item Total] = ? "
                                       "WHERE [AP POD Document No] = ?"),
                        {received, usd(100 * received).toVariant(), receiving});
        otherDesk->exec(QStringLiteral(
                            "UPDATE [AP Purchase] SET [AP PO Subtotal] = ?, [AP PO Total Amount] = ? WHERE [AP PO Document No] = ?"),
                        {usd(100 * received).toVariant(), usd(100 * received).toVariant(), receiving});
    };
    QStringList shown;
    std::function<void(const QString&)> onMessage;
    // A handler of its own, because desk B has to act while a message is still open. It refers to
    // local variables, so it must be taken out before the test returns; until then only EXPECT is
    // used, since a failing ASSERT would return early.
    const Messages::Handler previous = Messages::setHandler([&](const Messages::Message& m) {
        shown << m.text;
        if (onMessage)
            onMessage(m.text);
        return m.buttons == Messages::Buttons::YesNo ? Messages::Answer::Yes : Messages::Answer::Ok;
    });
    // Puts the header's subtotal and the sum of the lines into one text, so a header stored beside
    // other lines shows up as two different figures.
    const auto storedTotals = [&] {
        const Money lines = Money::fromStored(
            db().scalar(QStringLiteral("SELECT SUM([AP POD Item Total]) FROM [AP Purchase Detail] WHERE [AP POD Document No] = ?"),
                        {receiving}));
        return QStringLiteral("header %1 lines %2")
            .arg(Money::fromStored(document().value(QStringLiteral("AP PO Subtotal"))).toPlainString(2), lines.toPlainString(2));
    };

    deskBStores(2);
    setText("txtNotes", QStringLiteral("Typed at desk A"));
    click(button("cmdUpdate"));
    // Handles pending events first, so that anything the window left queued is done before the
    // messages and the grid are read.
    QCoreApplication::processEvents();
    // Takes the messages seen so far and empties the list, so the next step is compared with its
    // own messages alone.
    EXPECT_EQ(std::exchange(shown, {}), QStringList{DocumentForm::kChangedElsewhere});
    EXPECT_EQ(storedTotals(), QStringLiteral("header 200.00 lines 200.00"));
    EXPECT_EQ(lines()->index(0, 3).data().toString(), QStringLiteral("2"));

    deskBStores(1);
    click(button("cmdPost"));
    QCoreApplication::processEvents();
    // The text depends on the button pressed: the refusal of a post is not the one given for an
    // update.
    EXPECT_EQ(std::exchange(shown, {}), QStringList{DocumentForm::changedElsewhere(DocumentForm::Pressed::Post)});
    EXPECT_EQ(document().value(QStringLiteral("AP PO Posted YN")).toInt(), 0);
    EXPECT_EQ(lines()->index(0, 3).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(storedTotals(), QStringLiteral("header 100.00 lines 100.00"));

    // Paid by computer check: desk B stores while desk A is asked to put the check in the printer.
    pay(QStringLiteral("50"));
    // Desk B stores just as the printer prompt appears: after desk A's own store, before the
    // posting writes. The line goes from $100.00 to $400.00 in between.
    onMessage = [&](const QString& text) {
        if (text == kPrinter)
            deskBStores(4);
    };
    click(button("cmdPost"));
    QCoreApplication::processEvents();
    onMessage = nullptr;
    // Two messages and no more: the question about the print is never reached. The extra
    // parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(shown, (QStringList{kPrinter, PurchasePostingWithCheck::kChangedSinceShown}));
    EXPECT_EQ(document().value(QStringLiteral("AP PO Posted YN")).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 0);
    EXPECT_EQ(lines()->index(0, 3).data().toString(), QStringLiteral("4"));
    // Puts back the handler that was in place, since this one refers to variables that end with
    // the test.
    Messages::setHandler(previous);
}

// A workstation stopped between storing a line and its totals left the header at $0.00 beside a line
// of $300.00: the window shows the line's totals as soon as it shows the document, and stores them.
TEST_P(ReceivingPostTest, TotalsLeftBehindTheirLinesAreTheLinesTotalsWhenShown)
{
    openReceiving();
    click(button("cmdUpdate"));
    // Only the header is set to zero; the line keeps its 3 at $100.00, from which the totals can
    // be worked out again.
    db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Subtotal] = 0, [AP PO Total Amount] = 0, [AP PO Balance Due] = 0 "
                             "WHERE [AP PO Document No] = ?"),
              {receiving});
    form->document()->reread();
    ASSERT_TRUE(form->moveToKey(receiving));
    EXPECT_EQ(text("txtFields(24)"), QStringLiteral("$300.00"));
    EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$300.00"));
    // Nothing was typed since the document was shown, yet Update must store the $300.00 worked out
    // from the line.
    click(button("cmdUpdate"));
    EXPECT_EQ(Money::fromStored(document().value(QStringLiteral("AP PO Total Amount"))), usd(300));
}

// TEST_P only describes the tests; this line makes them run, once for each database backend.
TORVIK_ON_EVERY_BACKEND(ReceivingPostTest);
