// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasingFixture.h"
#include "platform/db/FaultSeam.h"
#include "platform/ui/RecordsetModel.h"
#include "purchasing/engine/Purchasing_Module.h"
#include "purchasing/engine/VendorCheck.h"
#include "purchasing/engine/VendorInvoiceRename.h"
#include "purchasing/frm_AP_Credit_Entry.h"
#include "purchasing/frm_AP_RMA_Entry.h"
#include "support/AccessKeys.h"
#include "support/MessageScript.h"
#include "support/PickListDriver.h"
#include "support/UiDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

using UiDriver::click;

namespace {

// Takes credit memos and vendor returns through their entry windows, from an empty table to a
// posted document, and checks what the posting and a later change of invoice number leave in the
// tables. The window tests share one path: openEmpty starts a document, cmdAdd brings it to
// Browsing, the lines are filled in, and cmdPost posts it. replaceNumber comes after that, since
// its dialog lists the posted document. The last two tests use no window and call PostRMA and
// Rename directly on documents made by addDocument. Message scripts and pick list handlers are set
// up before the click that needs them.
QString returnDay(int offset = 0)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("MM/dd/yyyy"));
}

// What a rename may change.
const QStringList kRenamedTables = {QStringLiteral("AP Purchase"), QStringLiteral("AP Payment Header"), QStringLiteral("GL Transaction"),
                                    QStringLiteral("GL Transaction Detail")};

} // namespace

// The helpers work on the form and db() of the base fixture, so openEmpty has to run before a test
// clicks or reads anything in the window. The fixture takes a parameter, which is why its tests
// are TEST_P and need the instantiation at the end.
class CreditRmaEntryTest : public PurchaseFormTest {
protected:
    // The query has no WHERE, so the answer is definite only while the ledger holds a single
    // entry.
    QString ledgerNumber() { return db().scalar(QStringLiteral("SELECT [GL TRANS Document #] FROM [GL Transaction]")).toString(); }
    // Sorted by payment ID so that the result can be compared with a fixed list. A return that is
    // partly refunded gives two entries with the same number, one for the refund and one for the
    // open credit.
    QStringList checkNumbers()
    {
        QStringList numbers;
        for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [AP PAY Check No] FROM [AP Payment Header] ORDER BY [AP PAY ID]")))
            numbers << r.value(0).toString();
        return numbers;
    }
    // With no documents in the table the window announces that and goes straight to Adding. The
    // message is built from the caption, for example "RMA Entry is empty. Creating new RMA Entry."
    // ASSERT_EQ can only be used in a function that returns void, so the helper returns nothing.
    template <class F> void openEmpty(const QString& caption)
    {
        MessageScript script;
        script.expect(caption + QStringLiteral(" is empty. Creating new ") + caption + QLatin1Char('.'), QStringLiteral("Information"));
        UiDriver::openWindow<F>(form);
        ASSERT_EQ(form->state(), DocumentForm::State::Adding);
        click(button("cmdLookupAdd"));
    }
    // The window's "Replace the invoice number": the dialog lists the posted document, the number is
    // typed and entered by its button's access key, as a typist enters it.
    void replaceNumber(const QString& number)
    {
        // Registered before the click on cmdEnterInvoice below, because the handler runs when that
        // click opens the dialog. The number is captured by value.
        PickListDriver::whenOpens([number](PickList& list) {
            EXPECT_EQ(list.list()->recordCount(), 1);
            // The Alt+E pressed below reaches its button only if no other control in the dialog
            // claims the same letter.
            EXPECT_EQ(AccessKeys::keylessIn(&list), "");
            EXPECT_EQ(AccessKeys::clashesIn(&list), QStringList());
            UiDriver::setText(&list, QStringLiteral("txtProperNumber"), number);
            // Qt gives keyboard focus only within an active window. Without this step the key
            // press could miss the dialog, so the handler stops here if activation fails.
            ASSERT_TRUE(UiDriver::showActive(&list));
            UiDriver::child<QLineEdit>(&list, QStringLiteral("txtProperNumber"))->setFocus();
            UiDriver::pressFocused(Qt::Key_E, Qt::AltModifier);
        });
        MessageScript script;
        script.expect(VendorInvoiceRename::kAssigned, QString());
        click(button("cmdEnterInvoice"));
        script.verify();
    }
};

// Follows one line of 80.00 through the posting. The vendor's lifetime purchases fall by 80, a
// payment record holds 80 unapplied, and the ledger and payment numbers are a prefix plus the
// document number until the rename puts CR-9 in its place.
TEST_P(CreditRmaEntryTest, ACreditMemoPostsAsAnOpenCreditAndTakesTheVendorsNumber)
{
    openEmpty<frm_AP_Credit_Entry>(QStringLiteral("Credit Entry"));
    // The window fills this in by itself: today plus 30 days, before anything is typed.
    EXPECT_EQ(text("txtFields(6)"), returnDay(30));
    EXPECT_EQ(form->box(QStringLiteral("txtFields(36)")), nullptr); // no payment on a credit memo
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    // Kept because the posting builds "POCM" and "CM" numbers from it, and the log row checked at
    // the end must still name it after the rename.
    const QString number = text("txtFields(12)");
    form->grid()->setCurrentIndex(lines()->index(0, 0));
    PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("5200")); });
    lines()->pressButton(lines()->index(0, 0));
    ASSERT_TRUE(lines()->setData(lines()->index(0, 2), QStringLiteral("80")));
    form->cmdCalculation_Click();
    EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$80.00"));

    {
        // The credit memo says that it posted, as every other purchase document does, once it has.
        MessageScript script;
        script.expect(QStringLiteral("Transaction Posted."), QString());
        // One depth is recorded for each message shown. A depth of 0 means that no transaction was
        // open, so the posting had already committed when it was announced.
        const TransactionDepths depths(db());
        click(button("cmdPost"));
        script.verify();
        EXPECT_EQ(depths.seen(), QList<int>{0});
    }
    const QSqlRecord doc = shown();
    EXPECT_EQ(doc.value(QStringLiteral("AP PO Posted YN")).toInt(), 1);
    EXPECT_EQ(doc.value(QStringLiteral("AP PO Computer Check")).toInt(), 1);
    EXPECT_EQ(form->state(), DocumentForm::State::Locked);
    EXPECT_EQ(ledgerNumber(), QStringLiteral("POCM ") + number);
    const QSqlRecord credit = db().recordOf(QStringLiteral("SELECT * FROM [AP Payment Header]"));
    EXPECT_EQ(credit.value(QStringLiteral("AP PAY Check No")).toString(), QStringLiteral("CM ") + number);
    EXPECT_EQ(Money::fromVariant(credit.value(QStringLiteral("AP PAY UnApplied Amount"))), usd(80));
    EXPECT_EQ(Money::fromVariant(
                  db().scalar(QStringLiteral("SELECT [AP VEN Purchase Lifetime] FROM [AP Vendor] WHERE [AP VEN ID] = 'V1'"))),
              usd(-80));

    replaceNumber(QStringLiteral("CR-9"));
    // The ledger entry carries the number in three columns, and the rename has to rewrite all
    // three.
    const QSqlRecord entry = db().recordOf(QStringLiteral("SELECT * FROM [GL Transaction]"));
    EXPECT_EQ(entry.value(QStringLiteral("GL TRANS Document #")).toString(), QStringLiteral("POCM CR-9"));
    EXPECT_EQ(entry.value(QStringLiteral("GL TRANS Source")).toString(), QStringLiteral("POCM CR-9"));
    EXPECT_EQ(entry.value(QStringLiteral("GL TRANS Description")).toString(), QStringLiteral("POCM CR-9"));
    EXPECT_EQ(checkNumbers(), QStringList{QStringLiteral("CM CR-9")});
    EXPECT_EQ(shown().value(QStringLiteral("AP PO Vendor Invoice No")).toString(), QStringLiteral("CR-9"));
    EXPECT_EQ(text("txtFields(1)"), QStringLiteral("CR-9"));
    // The rename also leaves one log row that gives the old and the new number, prefix included.
    EXPECT_EQ(count(QStringLiteral("Error Log"), QStringLiteral("[Error String] = ?"),
                    {QStringLiteral("POCM ") + number + QStringLiteral(" renamed POCM CR-9")}),
              1);
}

// Three pieces at 10.00 make 30.00, less a discount of 1.00 gives 29.00, of which 20.00 is
// refunded by check. Stock falls from 5 to 2.
TEST_P(CreditRmaEntryTest, AnRmaWithAPartialRefundByCheckPostsAndBothRecordsTakeTheVendorsNumber)
{
    db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = 5, [INV ITEM Average Cost] = ? WHERE [INV ITEM Id] = 'A'"),
              {usd(10).toVariant()}); // worth what goes back
    product = item(QStringLiteral("A"), usd(10));
    // Differs from the inventory account 1300, so that the check on the picked line can tell which
    // of the two was used.
    product.salesAccount = QStringLiteral("4000");
    openEmpty<frm_AP_RMA_Entry>(QStringLiteral("RMA Entry"));
    EXPECT_EQ(form->label(QStringLiteral("lblfields(244)"))->text(), QStringLiteral("Returned By"));
    chooseListsAndBank();
    setText("txtFields(1)", QStringLiteral("VR-5"));
    setText("txtFields(4)", returnDay());
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    const QString number = text("txtFields(12)");

    // The product pick: the item's inventory account, not its sales account.
    lines()->pressButton(lines()->index(0, 0));
    EXPECT_EQ(lines()->index(0, 9).data().toString(), QStringLiteral("1300"));
    ASSERT_TRUE(lines()->setData(lines()->index(0, 2), QStringLiteral("3")));
    EXPECT_EQ(lines()->index(0, 8).data().toString(), QStringLiteral("$30.00"));
    // The return's own account pick writes its GL Account column.
    form->grid()->setCurrentIndex(lines()->index(0, 9));
    PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("5200")); });
    lines()->pressButton(lines()->index(0, 9));
    EXPECT_EQ(lines()->index(0, 9).data().toString(), QStringLiteral("5200"));
    // 3.33 % of 30.00 is 0.999: the discount is 1.00, and the total the sum of cents.
    setText("txtFields(28)", QStringLiteral("3.33"));
    UiDriver::leave(form.get(), QStringLiteral("txtFields(28)"));
    form->cmdCalculation_Click();
    EXPECT_EQ(text("txtFields(25)"), QStringLiteral("$1.00"));
    EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$29.00"));
    setText("txtFields(36)", QStringLiteral("20"));
    UiDriver::leave(form.get(), QStringLiteral("txtFields(36)"));
    setText("txtFields(34)", QStringLiteral("500"));
    setText("txtFields(31)", returnDay());
    form->check(QStringLiteral("ChkCompCheck"))->setChecked(true);
    click(button("cmdUpdate"));
    // The stored amount is checked as well as the text, since an unrounded 0.999 would also be
    // displayed as $1.00.
    EXPECT_EQ(Money::fromVariant(shown().value(QStringLiteral("AP PO Discount Amt"))), usd(1));

    MessageScript script;
    // Messages are scripted in the order in which the posting raises them: the two about the
    // printed check, then the notice.
    script.expect(QStringLiteral("Make sure a check is in the printer and press OK."), QStringLiteral("Printing Check"),
                  Messages::Answer::Ok);
    script.expect(QStringLiteral("Did the check print correctly?"), QStringLiteral("Confirmation"), Messages::Answer::Yes);
    script.expect(QStringLiteral("Transaction Posted."), QString());
    {
        // No question waits in a transaction, and "posted" is said once the posting has committed.
        const TransactionDepths depths(db());
        click(button("cmdPost"));
        EXPECT_EQ(depths.seen(), (QList<int>{0, 0, 0}));
    }
    script.verify();
    EXPECT_EQ(shown().value(QStringLiteral("AP PO Posted YN")).toInt(), 1);
    EXPECT_EQ(reports, QStringList{VendorCheck::kReport});
    // The ledger entry is filed under the document's own number, but the payment records below
    // under the vendor's VR-5. The rename later brings both to VR-6.
    EXPECT_EQ(ledgerNumber(), QStringLiteral("RMA ") + number);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [INV ITEM Qty On Hand] FROM [INV Items] WHERE [INV ITEM Id] = 'A'")).toDouble(), 2);
    // The refund and the open credit left of the total.
    EXPECT_EQ(checkNumbers(), (QStringList{QStringLiteral("RMA VR-5"), QStringLiteral("RMA VR-5")}));
    // The 20.00 refund and the 9.00 left as open credit must add up to the document total.
    EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("SELECT SUM([AP PAY Amount]) FROM [AP Payment Header]"))), usd(29));

    replaceNumber(QStringLiteral("VR-6"));
    EXPECT_EQ(ledgerNumber(), QStringLiteral("RMA VR-6"));
    EXPECT_EQ(checkNumbers(), (QStringList{QStringLiteral("RMA VR-6"), QStringLiteral("RMA VR-6")}));
    EXPECT_EQ(text("txtFields(1)"), QStringLiteral("VR-6"));
}

// A return taken as credit moves no money: it is saved and posted without a bank account, a check date
// or a refund check number, and leaves an open credit of its total.
TEST_P(CreditRmaEntryTest, AnRmaTakenAsCreditAsksForNoCheck)
{
    db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = 5, [INV ITEM Average Cost] = ? WHERE [INV ITEM Id] = 'A'"),
              {usd(10).toVariant()}); // worth what goes back
    product = item(QStringLiteral("A"), usd(10));
    openEmpty<frm_AP_RMA_Entry>(QStringLiteral("RMA Entry"));
    MessageScript script; // the save and the post ask nothing, and the post says it posted
    // The lists are chosen one by one instead of through chooseListsAndBank, because this return
    // must stay without a bank account.
    ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(2)"), QStringLiteral("UPS")));
    ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(5)"), QStringLiteral("Net 10")));
    ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(3)"), QStringLiteral("Company Check")));
    ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(244)"), QStringLiteral("E7 : Ann")));
    setText("txtFields(1)", QStringLiteral("VR-9"));
    setText("txtFields(4)", returnDay());
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    lines()->pressButton(lines()->index(0, 0));
    ASSERT_TRUE(lines()->setData(lines()->index(0, 2), QStringLiteral("2")));
    form->cmdCalculation_Click();
    click(button("cmdUpdate"));
    // These three fields being empty is the premise of the test. Had one been filled in, a posting
    // without questions would prove nothing, so the test stops here.
    ASSERT_EQ(text("txtFields(35)"), QString());
    ASSERT_EQ(text("txtFields(34)"), QString());
    ASSERT_EQ(text("txtFields(31)"), QString());

    // Added only after the saves, so the script was still empty while they ran.
    script.expect(QStringLiteral("Transaction Posted."), QString());
    {
        const TransactionDepths depths(db());
        click(button("cmdPost"));
        EXPECT_EQ(depths.seen(), QList<int>{0}) << "said once the posting has committed";
    }
    script.verify();
    EXPECT_EQ(shown().value(QStringLiteral("AP PO Posted YN")).toInt(), 1);
    // Without a refund there is a single payment record, and all of its 2 x 10.00 = 20.00 is
    // unapplied.
    EXPECT_EQ(checkNumbers(), QStringList{QStringLiteral("RMA VR-9")});
    EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("SELECT [AP PAY UnApplied Amount] FROM [AP Payment Header]"))), usd(20));
}

// Compares whole-table snapshots around Rename, first with a failure forced at each write, then
// with requests it must refuse. The rename that succeeds at the end shows that the document itself
// could be renamed all along.
TEST_P(CreditRmaEntryTest, ARenameIsAllOrNothing)
{
    // Two pieces at 10.00 with 5.00 refunded, so the posting writes two payment records and the
    // rename has more than one to keep in step.
    const int rma = addDocument(QStringLiteral("RMA"), QStringLiteral("77"), {{QStringLiteral("A"), 2, usd(10)}}, usd(5));
    db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = 5, [INV ITEM Average Cost] = ?"), {usd(10).toVariant()});
    db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Check Acct ID] = '1010', [AP PO Payment Method] = 'Company Check'"));
    ASSERT_TRUE(Purchasing_Module::PostRMA(db(), rma, true));
    ASSERT_EQ(checkNumbers(), (QStringList{QStringLiteral("RMA INV-77"), QStringLiteral("RMA INV-77")}));
    const QStringList before = CompanyRows::tableRows(db(), kRenamedTables);

    // A failure at any write (ledger entry, payment records, document, log row) leaves all as it was.
    for (int write = 1; write <= 4; ++write) {
        SCOPED_TRACE(write);
        // At write 4 the ledger entry, the payment records and the document have already been
        // changed when the log row fails. Unchanged tables afterwards therefore show a rollback,
        // not just an early exit.
        FaultSeam::failAt(VendorInvoiceRename::kFaultPoint, write);
        EXPECT_FALSE(VendorInvoiceRename::Rename(db(), {rma, QStringLiteral("RMA "), QStringLiteral("V-1")}));
        FaultSeam::disarm();
        EXPECT_EQ(CompanyRows::tableRows(db(), kRenamedTables), before);
        // The log is not among kRenamedTables, so the snapshot would not notice a row left there.
        EXPECT_EQ(count(QStringLiteral("Error Log"), QStringLiteral("[Error String] LIKE '%renamed%'")), 0);
    }
    // Refusals change nothing either.
    struct Refusal {
        int document;
        QString prefix, number, message;
    };
    const int unposted = addDocument(QStringLiteral("RMA"), QStringLiteral("78"), {{QStringLiteral("A"), 1, usd(10)}});
    db().exec(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Source]) VALUES ('RMA V-9', 'RMA V-9')"));
    // A new snapshot is needed, because the unposted return and the extra ledger entry just added
    // already differ from the first one.
    const QStringList stillBefore = CompanyRows::tableRows(db(), kRenamedTables);
    // An empty number and "0" both count as no number entered. An unposted return has no ledger
    // entry to rename, and the posted one is not found under a prefix other than its own.
    for (const Refusal& r : {Refusal{rma, QStringLiteral("RMA "), QString(), VendorInvoiceRename::kEnterNumber},
                             Refusal{rma, QStringLiteral("RMA "), QStringLiteral("0"), VendorInvoiceRename::kEnterNumber},
                             Refusal{unposted, QStringLiteral("RMA "), QStringLiteral("V-1"), VendorInvoiceRename::kNoRecord},
                             Refusal{rma, QStringLiteral("VOU "), QStringLiteral("V-1"), VendorInvoiceRename::kNoRecord},
                             // Another entry of the ledger has the number already.
                             Refusal{rma, QStringLiteral("RMA "), QStringLiteral("V-9"),
                                     VendorInvoiceRename::kNumberInLedger.arg(QStringLiteral("RMA V-9"))}}) {
        SCOPED_TRACE(r.message.toStdString());
        const VendorInvoiceRename::Outcome out = VendorInvoiceRename::Rename(db(), {r.document, r.prefix, r.number});
        EXPECT_FALSE(out);
        // Must hold before notices[0] is read, hence ASSERT and not EXPECT.
        ASSERT_EQ(out.notices.size(), 1);
        EXPECT_EQ(out.notices[0].text, r.message);
        EXPECT_EQ(CompanyRows::tableRows(db(), kRenamedTables), stillBefore);
    }

    // Leaves the ledger with one entry again, which ledgerNumber relies on below.
    db().exec(QStringLiteral("DELETE FROM [GL Transaction] WHERE [GL TRANS Document #] = 'RMA V-9'"));
    ASSERT_TRUE(VendorInvoiceRename::Rename(db(), {rma, QStringLiteral("RMA "), QStringLiteral("V-1")}));
    EXPECT_EQ(checkNumbers(), (QStringList{QStringLiteral("RMA V-1"), QStringLiteral("RMA V-1")}));
    EXPECT_EQ(ledgerNumber(), QStringLiteral("RMA V-1"));
    // The entry no longer stands under the old number: a second rename of it finds nothing.
    EXPECT_EQ(VendorInvoiceRename::Rename(db(), {rma, QStringLiteral("RMA "), QStringLiteral("V-2")}).notices[0].text,
              VendorInvoiceRename::kNoRecord);
}

// The document may write the vendor's ID in other letters than the vendor record, under which the
// posting filed the refund and the credit: the rename finds them all the same.
TEST_P(CreditRmaEntryTest, ARenameFindsTheRecordsOfAVendorWrittenInOtherLetters)
{
    const int rma = addDocument(QStringLiteral("RMA"), QStringLiteral("79"), {{QStringLiteral("A"), 1, usd(10)}}, usd(4));
    // Changed before the posting, so the document says v1 while the payment records are filed
    // under V1. A rename that compared the IDs letter for letter would miss both records and leave
    // them under the old number.
    db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Vendor ID] = 'v1', [AP PO Check Acct ID] = '1010', "
                             "[AP PO Payment Method] = 'Company Check' WHERE [AP PO Document No] = ?"),
              {rma});
    ASSERT_TRUE(Purchasing_Module::PostRMA(db(), rma, true));
    ASSERT_TRUE(VendorInvoiceRename::Rename(db(), {rma, QStringLiteral("RMA "), QStringLiteral("V-9")}));
    EXPECT_EQ(checkNumbers(), (QStringList{QStringLiteral("RMA V-9"), QStringLiteral("RMA V-9")}));
    EXPECT_EQ(ledgerNumber(), QStringLiteral("RMA V-9"));
}

// Supplies the parameter that the TEST_P bodies above run with. The letter-case test gains most
// from this, since databases differ in how they compare text.
TORVIK_ON_EVERY_BACKEND(CreditRmaEntryTest);
