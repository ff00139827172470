// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasingFixture.h"
#include "platform/db/Clock.h"
#include "platform/ui/RecordsetModel.h"
#include "purchasing/engine/VendorCheck.h"
#include "purchasing/frm_AP_Voucher_Entry.h"
#include "support/MessageScript.h"
#include "support/PickListDriver.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlRecord>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

using UiDriver::click;

namespace {

QString voucherDay(int offset = 0)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("MM/dd/yyyy"));
}

const QString kVoucherPrinter = QStringLiteral("Make sure a check is in the printer and press OK.");
const QString kVoucherPrinted = QStringLiteral("Did the check print correctly?");
const QString kNoVoucher = QStringLiteral("Voucher Entry is empty. Creating new Voucher Entry.");

// Everything a voucher's posting may write, but the payments and the bank's numbers.
const QStringList kVoucherTables = {QStringLiteral("AP Purchase"),
                                    QStringLiteral("AP Purchase Detail"),
                                    QStringLiteral("AP Vendor"),
                                    QStringLiteral("GL Transaction"),
                                    QStringLiteral("GL Transaction Detail"),
                                    QStringLiteral("GL Chart Of Accounts"),
                                    QStringLiteral("GL Account Totals"),
                                    QStringLiteral("AP Payment Invoice Cross Reference"),
                                    QStringLiteral("Print Check Work")};

} // namespace

class VoucherEntryTest : public PurchaseFormTest {
protected:
    qlonglong nextCheck()
    {
        return db()
            .scalar(QStringLiteral("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts] WHERE [BANK ACCT ID] = '1010'"))
            .toLongLong();
    }

    // The voucher window on an empty kind: a new voucher with its header filled through the window's
    // pick lists and combos, not yet saved.
    void startVoucherOnEmptyKind()
    {
        {
            MessageScript script;
            script.expect(kNoVoucher, QStringLiteral("Information"));
            UiDriver::openWindow<frm_AP_Voucher_Entry>(form);
        }
        ASSERT_EQ(form->state(), DocumentForm::State::Adding);
        click(button("cmdLookupAdd"));
        chooseListsAndBank();
        setText("txtFields(4)", voucherDay(2));
    }
    // The same, saved.
    void enterVoucher()
    {
        startVoucherOnEmptyKind();
        click(button("cmdAdd"));
        ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    }
    // A line on the grid's new row: its account through the account pick list, then its amount typed.
    void addLine(const QString& account, const QString& amount)
    {
        const int row = lines()->rowCount() - 1;
        // The pick list writes into the grid's current line.
        form->grid()->setCurrentIndex(lines()->index(row, 0));
        PickListDriver::whenOpens([account](PickList& list) { PickListDriver::findAndSelect(list, account); });
        lines()->pressButton(lines()->index(row, 0));
        ASSERT_EQ(lines()->index(row, 0).data().toString(), account);
        // What the line was for is typed by the user.
        ASSERT_TRUE(lines()->setData(lines()->index(row, 1), QStringLiteral("For ") + account));
        ASSERT_TRUE(lines()->setData(lines()->index(row, 2), amount));
        form->cmdCalculation_Click();
    }
    // Two lines, 150.26 and 49.74, paid 50 by check 100.
    void enterPaidVoucher(bool computerCheck = true)
    {
        enterVoucher();
        addLine(QStringLiteral("5200"), QStringLiteral("150.26"));
        addLine(QStringLiteral("5100"), QStringLiteral("49.74"));
        setText("txtFields(36)", QStringLiteral("50"));
        UiDriver::leave(form.get(), QStringLiteral("txtFields(36)"));
        setText("txtFields(34)", QStringLiteral("100"));
        setText("txtFields(31)", voucherDay());
        form->check(QStringLiteral("ChkCompCheck"))->setChecked(computerCheck);
        click(button("cmdUpdate"));
    }
    void postPaidVoucher();
};

// The paid voucher, by a hand-written check, posted.
void VoucherEntryTest::postPaidVoucher()
{
    enterPaidVoucher(false);
    MessageScript script;
    script.expect(QStringLiteral("Transaction Posted."), QString());
    click(button("cmdPost"));
}

// The voucher's boxes and cells keep what was typed or refuse it naming themselves: no key is dropped on
// the way ("1e20" was 120 in Shipping, "2e3" 23 in Misc. Charges %), a percent is 0 to 100, and an amount
// is whole cents.
TEST_P(VoucherEntryTest, BoxesAndCellsTakeWhatWasTypedOrRefuseItNamingThemselves)
{
    enterVoucher();
    addLine(QStringLiteral("5200"), QStringLiteral("100"));
    {
        MessageScript script;
        script.expect(QStringLiteral("The number [150.255] in \"Amount\" has more decimals than an amount can hold (two)."), QString());
        script.expect(QStringLiteral("The number [12,34] in \"Amount\" is not a valid number."), QString());
        EXPECT_FALSE(lines()->setData(lines()->index(0, 2), QStringLiteral("150.255")));
        EXPECT_FALSE(lines()->setData(lines()->index(0, 2), QStringLiteral("12,34")));
    }
    EXPECT_EQ(Money::fromVariant(lines()->index(0, 2).data(RecordsetModel::ValueRole)), usd(100));
    const QString shipping = QStringLiteral("txtFields(27)");
    for (const auto& [typed, why] :
         {std::pair{"1e20", "is not a valid number."}, std::pair{"0.005", "has more decimals than an amount can hold (two)."},
          std::pair{"-5", "cannot be negative."}}) {
        SCOPED_TRACE(typed);
        MessageScript script;
        script.expect(QStringLiteral("The number [%1] in \"Shipping\" %2 Shipping is left as it was.")
                          .arg(QString::fromLatin1(typed), QString::fromLatin1(why)),
                      QString());
        UiDriver::typeInto(form.get(), shipping, QString::fromLatin1(typed), UiDriver::Typing::Replace);
        EXPECT_EQ(text("txtFields(27)"), QString::fromLatin1(typed));
        UiDriver::leave(form.get(), shipping);
        script.verify();
        EXPECT_EQ(text("txtFields(27)"), QStringLiteral("$0.00"));
    }
    // Amount Paid says a refusal once, not again under "Error".
    {
        MessageScript script;
        script.expect(QStringLiteral("The number [12x] in \"Amount Paid\" is not a valid number. Amount Paid is left as it was."),
                      QString());
        UiDriver::typeInto(form.get(), QStringLiteral("txtFields(36)"), QStringLiteral("12x"), UiDriver::Typing::Replace);
        UiDriver::leave(form.get(), QStringLiteral("txtFields(36)"));
        script.verify();
    }
    ASSERT_TRUE(UiDriver::showActive(form.get()));
    for (const auto& [box, caption] : {std::pair{"txtFields(29)", "Misc. Charges %"}, std::pair{"txtFields(28)", "Discount %"}}) {
        auto* e = UiDriver::child<QLineEdit>(form.get(), QString::fromLatin1(box));
        for (const auto& [typed, why] : {std::pair{"2e3", "is not a valid number."}, std::pair{"150", "must be from 0 to 100."},
                                         std::pair{"0.005", "has more decimals than the box shows (two)."},
                                         std::pair{"12.345", "has more decimals than the box shows (two)."}}) {
            SCOPED_TRACE(typed);
            UiDriver::typeInto(e, QString::fromLatin1(typed), UiDriver::Typing::Replace);
            EXPECT_EQ(e->text(), QString::fromLatin1(typed));
            EXPECT_TRUE(
                UiDriver::tabOutRefused(e, QStringLiteral("The number [%1] in \"%2\" %3")
                                               .arg(QString::fromLatin1(typed), QString::fromLatin1(caption), QString::fromLatin1(why))));
        }
        // What the box shows is what is stored.
        UiDriver::typeInto(e, QStringLiteral("7.5"), UiDriver::Typing::Replace);
        UiDriver::leave(e);
        EXPECT_EQ(e->text(), QStringLiteral("7.50"));
    }
    click(button("cmdUpdate"));
    EXPECT_DOUBLE_EQ(shown().value(QStringLiteral("AP PO Discount Percent")).toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(shown().value(QStringLiteral("AP PO Misc Percent")).toDouble(), 7.5);

    // A check number is one of the checkbook's, or it is refused naming its box and the box is emptied.
    for (const char* typed : {"abc", "1e20"}) {
        SCOPED_TRACE(typed);
        MessageScript script;
        script.expect(QStringLiteral("The check number [%1] in \"Check Number\" is no check number: digits only, at most 2147483646.")
                          .arg(QString::fromLatin1(typed)),
                      QStringLiteral("Error"));
        setText("txtFields(34)", QString::fromLatin1(typed));
        UiDriver::leave(form.get(), QStringLiteral("txtFields(34)"));
        script.verify();
        EXPECT_EQ(text("txtFields(34)"), QString());
    }
}

TEST_P(VoucherEntryTest, AVoucherPaidByComputerCheckPostsItsLinesPaymentAndVendorFigures)
{
    enterPaidVoucher();
    EXPECT_EQ(Money::fromVariant(lines()->index(0, 2).data(RecordsetModel::ValueRole)), usd(150.26));
    EXPECT_EQ(db().scalar(
                      QStringLiteral("SELECT COUNT(*) FROM [AP Purchase Detail] WHERE [AP POD Description] IN ('For 5200', 'For 5100')"))
                  .toInt(),
              2);
    EXPECT_EQ(text("txtFields(24)"), QStringLiteral("$200.00"));
    EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$200.00"));
    EXPECT_EQ(text("txtFields(33)"), QStringLiteral("$150.00"));

    MessageScript script;
    script.expect(kVoucherPrinter, QStringLiteral("Printing Check"), Messages::Answer::Ok);
    script.expect(kVoucherPrinted, QStringLiteral("Confirmation"), Messages::Answer::Yes);
    script.expect(QStringLiteral("Transaction Posted."), QString());
    {
        // No question waits in a transaction, and "posted" is said once the posting has committed.
        const TransactionDepths depths(db());
        click(button("cmdPost"));
        EXPECT_EQ(depths.seen(), (QList<int>{0, 0, 0}));
    }
    script.verify();

    const QSqlRecord v = shown();
    EXPECT_EQ(v.value(QStringLiteral("AP PO Posted YN")).toInt(), 1);
    // The check was really shown before the question, from its one stub line.
    EXPECT_EQ(reports, QStringList{VendorCheck::kReport});
    EXPECT_EQ(count(QStringLiteral("Print Check Work")), 1);
    EXPECT_EQ(nextCheck(), 101);
    const QStringList ledger = CompanyRows::ledgerLines(db());
    for (const char* line : {"5200 D150.26 C0.00", "5100 D49.74 C0.00", "1010 D0.00 C50.00", "2000 D0.00 C150.00"})
        EXPECT_TRUE(ledger.contains(QString::fromLatin1(line))) << line << "\n" << ledger.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ledger.size(), 4);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [GL TRANS Document #] FROM [GL Transaction]")).toString(),
              QStringLiteral("VOU ") + v.value(QStringLiteral("AP PO Ext Document No")).toString());
    const QSqlRecord payment = db().recordOf(QStringLiteral("SELECT * FROM [AP Payment Header] WHERE [AP PAY Check No] = '100'"));
    ASSERT_FALSE(payment.isEmpty());
    EXPECT_EQ(Money::fromVariant(payment.value(QStringLiteral("AP PAY Amount"))), usd(50));
    EXPECT_EQ(payment.value(QStringLiteral("AP PAY Bank Account")).toString(), QStringLiteral("1010"));
    EXPECT_EQ(count(QStringLiteral("AP Payment Invoice Cross Reference"), QStringLiteral("[AP CROSS Payed ID] = ?"), {form->currentKey()}),
              1);
    const QSqlRecord vendor = db().recordOf(QStringLiteral("SELECT * FROM [AP Vendor] WHERE [AP VEN ID] = 'V1'"));
    EXPECT_EQ(Money::fromVariant(vendor.value(QStringLiteral("AP VEN Purchase Lifetime"))), usd(200));
    EXPECT_EQ(Money::fromVariant(vendor.value(QStringLiteral("AP VEN Payments Lifetime"))), usd(50));
    EXPECT_EQ(Money::fromVariant(vendor.value(QStringLiteral("AP VEN Financial Period 1"))), usd(150));
}

TEST_P(VoucherEntryTest, AMisprintedCheckLeavesOnlyTheSpoiledCheckAndItsNumber)
{
    enterPaidVoucher();
    const QStringList before = CompanyRows::tableRows(db(), kVoucherTables);
    MessageScript script;
    script.expect(kVoucherPrinter, QStringLiteral("Printing Check"), Messages::Answer::Ok);
    script.expect(kVoucherPrinted, QStringLiteral("Confirmation"), Messages::Answer::No);
    script.expect(QStringLiteral("Transaction NOT Posted."), QString(), Messages::Icon::Information, Messages::Buttons::Ok);
    click(button("cmdPost"));
    script.verify();

    // The check was shown; what the posting wrote is gone, but the check's number stays spent.
    EXPECT_EQ(reports, QStringList{VendorCheck::kReport});
    EXPECT_EQ(CompanyRows::tableRows(db(), kVoucherTables).join(QLatin1Char('\n')).toStdString(),
              before.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(count(QStringLiteral("AP Payment Header")), 1);
    const QSqlRecord spoiled = db().recordOf(QStringLiteral("SELECT * FROM [AP Payment Header]"));
    EXPECT_EQ(spoiled.value(QStringLiteral("AP PAY Check No")).toString(), QStringLiteral("100"));
    EXPECT_EQ(spoiled.value(QStringLiteral("AP PAY Void")).toInt(), 1);
    EXPECT_EQ(Money::fromVariant(spoiled.value(QStringLiteral("AP PAY Amount"))), usd(50));
    EXPECT_EQ(nextCheck(), 101);
    EXPECT_EQ(form->state(), DocumentForm::State::Browsing);
    EXPECT_TRUE(button("cmdPost")->isEnabled());
}

// A voucher that pays nothing moves no money: it is saved and posted without a bank account, check date
// or check number; paid, it asks for the bank account by its own name.
TEST_P(VoucherEntryTest, OnlyAPaidVoucherNeedsABankAccount)
{
    {
        MessageScript script;
        script.expect(kNoVoucher, QStringLiteral("Information"));
        UiDriver::openWindow<frm_AP_Voucher_Entry>(form);
    }
    const MessageScript quiet; // the save asks nothing
    click(button("cmdLookupAdd"));
    ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(2)"), QStringLiteral("UPS")));
    ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(5)"), QStringLiteral("Net 10")));
    ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(3)"), QStringLiteral("Company Check")));
    ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(244)"), QStringLiteral("E7 : Ann")));
    setText("txtFields(4)", voucherDay(2));
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    EXPECT_EQ(text("txtFields(35)"), QString());
    addLine(QStringLiteral("5200"), QStringLiteral("10"));

    setText("txtFields(36)", QStringLiteral("5"));
    UiDriver::leave(form.get(), QStringLiteral("txtFields(36)"));
    setText("txtFields(34)", QStringLiteral("7"));
    setText("txtFields(31)", voucherDay());
    {
        MessageScript script;
        script.expect(QStringLiteral("You forgot to enter Bank Account"), QStringLiteral("Error Posting"));
        click(button("cmdPost"));
    }
    setText("txtFields(36)", QStringLiteral("0"));
    UiDriver::leave(form.get(), QStringLiteral("txtFields(36)"));
    setText("txtFields(34)", QString());
    setText("txtFields(31)", QString());
    {
        MessageScript script;
        script.expect(QStringLiteral("Transaction Posted."), QString());
        click(button("cmdPost"));
    }
    EXPECT_EQ(shown().value(QStringLiteral("AP PO Posted YN")).toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("AP Payment Header")), 0);
}

TEST_P(VoucherEntryTest, APostedVoucherIsReadOnlyAndClosingWritesNothing)
{
    postPaidVoucher();
    ASSERT_EQ(form->state(), DocumentForm::State::Locked);
    for (const char* name : {"txtFields(1)", "txtFields(7)", "txtFields(36)", "txtNotes", "txtFields(27)"})
        EXPECT_TRUE(form->box(QString::fromLatin1(name))->isReadOnly()) << name;
    EXPECT_FALSE(form->group(QStringLiteral("frTotal"))->isEnabled());
    for (const char* name : {"cmdUpdate", "cmdDelete", "cmdPost", "cmdbankAccount", "cmdDate(5)", "cmdUpdatedua(2)", "cmdUpdatedua(3)",
                             "cmdUpdatedua(5)", "cmdUpdatedua(244)"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    EXPECT_TRUE(button("cmdEnterInvoice")->isEnabled());
    EXPECT_FALSE(lines()->setData(lines()->index(0, 2), QStringLiteral("1")));

    const QStringList before = CompanyRows::tableRows(db(), kVoucherTables);
    setText("txtNotes", QStringLiteral("changed on a posted voucher"));
    form->cmdCalculation_Click();
    form->close();
    form.reset();
    EXPECT_EQ(CompanyRows::tableRows(db(), kVoucherTables), before);
}

// Another desk pays the posted voucher: Refresh, usable on a posted document, shows what is stored and
// the voucher stays read-only.
TEST_P(VoucherEntryTest, RefreshShowsAPostedVoucherAsAnotherDeskPaidIt)
{
    postPaidVoucher();
    ASSERT_EQ(form->state(), DocumentForm::State::Locked);
    const QVariant key = form->currentKey();
    company_->openSecondConnection()->exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Amount Paid] = ?, [AP PO Balance Due] = 0 "
                                                          "WHERE [AP PO Document No] = ?"),
                                           {QVariant::fromValue(Money::fromCents(20000)), key});
    ASSERT_TRUE(button("cmdRefresh")->isEnabled());
    click(button("cmdRefresh"));
    EXPECT_EQ(form->text(QStringLiteral("txtFields(36)")), QStringLiteral("$200.00"));
    EXPECT_EQ(form->state(), DocumentForm::State::Locked);
    EXPECT_TRUE(form->box(QStringLiteral("txtFields(36)"))->isReadOnly());
}

// A posted voucher shows its vendor finder too; in the main window of a 1280x800 screen the whole
// window, its command row included, is still in view without scrolling.
TEST_P(VoucherEntryTest, APostedVoucherFitsTheMainWindowOfASmallScreen)
{
    postPaidVoucher();
    QMdiArea area;
    area.resize(1280, 720);
    area.show();
    QMdiSubWindow* sub = area.addSubWindow(form.get());
    sub->resize(area.viewport()->size());
    sub->show();
    QApplication::processEvents();
    auto* contents = UiDriver::child<QScrollArea>(form.get(), QStringLiteral("pcMajor"));
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(button("cmdClose")->isVisibleTo(form.get()));
    // The form goes back to the fixture, which closes it.
    sub->setWidget(nullptr);
    form->setParent(nullptr);
}

TEST_P(VoucherEntryTest, EachRefusalOfThePostSaysWhyAndPostsNothing)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString text, title;
    };
    const QList<Case> cases = {
        {"no lines", [] {}, QStringLiteral("Cannot post with subtotal = 0!"), QStringLiteral("Error")},
        {"overpaid",
         [this] {
             addLine(QStringLiteral("5200"), QStringLiteral("10"));
             setText("txtFields(36)", QStringLiteral("11"));
             UiDriver::leave(form.get(), QStringLiteral("txtFields(36)"));
             setText("txtFields(34)", QStringLiteral("7"));
             setText("txtFields(31)", voucherDay());
         },
         QStringLiteral("Cannot pay more than invoice amount!"), QStringLiteral("Error")},
        {"paid without check number",
         [this] {
             addLine(QStringLiteral("5200"), QStringLiteral("10"));
             setText("txtFields(36)", QStringLiteral("5"));
             UiDriver::leave(form.get(), QStringLiteral("txtFields(36)"));
             setText("txtFields(31)", voucherDay());
         },
         QStringLiteral("You forgot to enter Check Number"), QStringLiteral("Error Posting")},
        {"no payment terms",
         [this] {
             addLine(QStringLiteral("5200"), QStringLiteral("10"));
             form->combo(QStringLiteral("cbPurchase(5)"))->setEditText(QString());
         },
         QStringLiteral("You forgot to enter Payment Terms"), QStringLiteral("Error Posting")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterVoucher();
        c.arrange();
        MessageScript script;
        script.expect(c.text, c.title);
        click(button("cmdPost"));
        script.verify();
        EXPECT_EQ(shown().value(QStringLiteral("AP PO Posted YN")).toInt(), 0);
        EXPECT_EQ(count(QStringLiteral("GL Transaction")), 0);
        form->close();
        form.reset();
        db().exec(QStringLiteral("DELETE FROM [AP Purchase]"));
    }
}

// A number stored longer than the window now takes (another workstation's, or from before) cannot post:
// the window says why, not only that it did not post.
TEST_P(VoucherEntryTest, ANumberTooLongForTheLedgerIsRefusedWithItsReason)
{
    const QString number = QStringLiteral("V").repeated(47);
    const int voucher = addDocument(QStringLiteral("Voucher"), QStringLiteral("1"), {{QString(), 1, usd(10)}});
    db().exec(QStringLiteral(
                  "UPDATE [AP Purchase] SET [AP PO Ext Document No] = ?, [AP PO Ship Method] = 'UPS', [AP PO Payment Terms] = 'Net 10', "
                  "[AP PO Ordered by] = 'E7', [AP PO Payment Method] = 'Company Check', [AP PO Date Requested] = ?, [AP PO Check Acct ID] "
                  "= '1010' WHERE [AP PO Document No] = ?"),
              {number, QDate::currentDate(), voucher});
    UiDriver::openWindow<frm_AP_Voucher_Entry>(form);
    ASSERT_TRUE(form->moveToKey(voucher));
    ASSERT_EQ(text("txtFields(12)"), number);

    MessageScript script;
    script.expect(QStringLiteral("The number of document %1 is too long to post: the books hold at most 46 characters of it. "
                                 "Give the document a shorter number. Nothing was posted.")
                      .arg(number),
                  QStringLiteral("Post Invoice Error"));
    script.expect(QStringLiteral("Transaction NOT Posted."), QString(), Messages::Icon::Information, Messages::Buttons::Ok);
    click(button("cmdPost"));
    script.verify();
    EXPECT_EQ(shown().value(QStringLiteral("AP PO Posted YN")).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 0);
}

TEST_P(VoucherEntryTest, TheDuplicateTestsSkipTheVouchersOwnNumbersAndNeverEmptyAStoredOne)
{
    addDocument(QStringLiteral("Receiving"), QStringLiteral("R1"), {{QStringLiteral("A"), 1, usd(5)}}); // vendor invoice INV-R1
    enterVoucher();
    setText("txtFields(1)", QStringLiteral("V-77"));
    click(button("cmdUpdate"));
    ASSERT_EQ(shown().value(QStringLiteral("AP PO Vendor Invoice No")).toString(), QStringLiteral("V-77"));

    // Leaving the box with the voucher's own number asks nothing.
    MessageScript script;
    UiDriver::leave(form.get(), QStringLiteral("txtFields(1)"));
    script.verify();
    EXPECT_EQ(text("txtFields(1)"), QStringLiteral("V-77"));

    // Another document's number of the vendor is refused and the stored number comes back.
    script.expect(QStringLiteral("The value is already in used!"), QStringLiteral("Error"));
    setText("txtFields(1)", QStringLiteral("INV-R1"));
    UiDriver::leave(form.get(), QStringLiteral("txtFields(1)"));
    script.verify();
    EXPECT_EQ(text("txtFields(1)"), QStringLiteral("V-77"));
    click(button("cmdUpdate"));
    EXPECT_EQ(shown().value(QStringLiteral("AP PO Vendor Invoice No")).toString(), QStringLiteral("V-77"));

    // A check number of another payment is refused; a free one stays.
    db().exec(QStringLiteral("INSERT INTO [AP Payment Header] ([AP PAY Check No], [AP PAY Type]) VALUES ('300', 'Payment')"));
    script.expect(QStringLiteral("The value is already in used!"), QStringLiteral("Error"));
    setText("txtFields(34)", QStringLiteral("300"));
    UiDriver::leave(form.get(), QStringLiteral("txtFields(34)"));
    script.verify();
    EXPECT_EQ(text("txtFields(34)"), QString());
    setText("txtFields(34)", QStringLiteral("301"));
    UiDriver::leave(form.get(), QStringLiteral("txtFields(34)"));
    EXPECT_EQ(text("txtFields(34)"), QStringLiteral("301"));
}

TEST_P(VoucherEntryTest, ClosingWhileAddingAsksAndSavesOnlyWhatPassesItsChecks)
{
    enterVoucher();
    const qlonglong vouchers = count(QStringLiteral("AP Purchase"));
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Adding);
    // Begun and left untouched it holds nothing to ask about; typed into, it does.
    EXPECT_FALSE(form->holdsUnsavedWork());
    setText("txtFields(1)", QStringLiteral("INV-TYPED"));
    MessageScript script;
    // Yes: the checks run first; the empty boxes, all named, keep the window open with the new voucher.
    script.expect(QStringLiteral("Save changes?"), QStringLiteral("Voucher Entry"), Messages::Answer::Yes);
    script.expect(QStringLiteral("There is an empty data in Vendor ID, Ship Via, Payment Terms and Payment Method"),
                  QStringLiteral("Empty Data"));
    EXPECT_FALSE(form->close());
    script.verify();
    EXPECT_EQ(form->state(), DocumentForm::State::Adding);
    EXPECT_EQ(count(QStringLiteral("AP Purchase")), vouchers);
    // No drops it.
    script.expect(QStringLiteral("Save changes?"), QStringLiteral("Voucher Entry"), Messages::Answer::No);
    EXPECT_TRUE(form->close());
    script.verify();
    form.reset();
    EXPECT_EQ(count(QStringLiteral("AP Purchase")), vouchers);
}

TEST_P(VoucherEntryTest, DeletingAVoucherTakesItsLinesAndItsNumberIsNotGivenAgain)
{
    enterVoucher();
    addLine(QStringLiteral("5200"), QStringLiteral("10"));
    const QVariant key = form->currentKey();
    const QString number = text("txtFields(12)");
    MessageScript script;
    script.expect(QStringLiteral("Are you sure that you want delete current ?"), QString(), Messages::Answer::Yes);
    click(button("cmdDelete"));
    EXPECT_EQ(count(QStringLiteral("AP Purchase Detail"), QStringLiteral("[AP POD Document No] = ?"), {key}), 0);
    EXPECT_EQ(count(QStringLiteral("AP Purchase"), QStringLiteral("[AP PO Document No] = ?"), {key}), 0);
    // The last voucher gone, a new one is begun at once, under a number of its own.
    ASSERT_EQ(form->state(), DocumentForm::State::Adding);
    EXPECT_NE(text("txtFields(12)"), number);
    // Nothing typed into it yet: it goes without a question.
    EXPECT_TRUE(form->close());
    form.reset();
}

TEST_P(VoucherEntryTest, ANewVoucherSavedUnderTheBarePendingNumberTakesAVENumber)
{
    auto extNumbers = [this] {
        QStringList numbers;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [AP PO Ext Document No] FROM [AP Purchase] ORDER BY [AP PO Document No]")))
            numbers << r.value(0).toString();
        return numbers;
    };
    // The number Add gives (pending number and "MMddyy") is kept.
    enterVoucher();
    const QString first = text("txtFields(12)");
    EXPECT_EQ(shown().value(QStringLiteral("AP PO Ext Document No")).toString(),
              form->nextDocNumber() + Clock::today().toString(QStringLiteral("MMddyy")));

    // The Order Document typed as the bare pending number: "VE", the number, today's "MMdd", the key.
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Adding);
    const QString pending = form->nextDocNumber();
    ASSERT_TRUE(UiDriver::typeInto(form.get(), QStringLiteral("txtFields(12)"), pending, UiDriver::Typing::Replace));
    ASSERT_TRUE(UiDriver::leave(form.get(), QStringLiteral("txtFields(12)")));
    click(button("cmdLookupAdd"));
    chooseListsAndBank();
    setText("txtFields(4)", voucherDay(2));
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    const QString ve = QStringLiteral("VE") + pending + Clock::today().toString(QStringLiteral("MMdd")) + form->currentKey().toString();
    EXPECT_EQ(shown().value(QStringLiteral("AP PO Ext Document No")).toString(), ve);
    EXPECT_EQ(text("txtFields(12)"), ve);
    EXPECT_EQ(extNumbers(), (QStringList{first, ve}));

    // A stored voucher under the bare pending number is only looked at: moving onto it renames nothing.
    db().exec(QStringLiteral("INSERT INTO [AP Purchase] ([AP PO Ext Document No], [AP PO Document Type], [AP PO Vendor ID]) "
                             "VALUES (?, 'Voucher', 'V1')"),
              {pending});
    click(button("cmdRefresh"));
    click(button("cmdFirst"));
    click(button("cmdLast"));
    ASSERT_EQ(text("txtFields(12)"), pending);
    click(button("cmdFirst"));
    EXPECT_EQ(extNumbers(), (QStringList{first, ve, pending}));
}

// Two workstations adding a voucher at once were given one number: the one saving second takes the
// next number and says so. A receiving of that number is no voucher's and takes nothing.
TEST_P(VoucherEntryTest, ASaveWhoseNumberAnotherVoucherTookTakesTheNextAndSaysSo)
{
    startVoucherOnEmptyKind();
    const QString given = text("txtFields(12)");
    const auto other = company_->openSecondConnection();
    for (const char* kind : {"Receiving", "Voucher"})
        other->exec(
            QStringLiteral(
                "INSERT INTO [AP Purchase] ([AP PO Ext Document No], [AP PO Document Type], [AP PO Vendor ID]) VALUES (?, ?, 'V1')"),
            {given, QString::fromLatin1(kind)});
    // The next key but one on a server, whose refused insert used a key up.
    const qlonglong lastKey = db().scalar(QStringLiteral("SELECT MAX([AP PO Document No]) FROM [AP Purchase]")).toLongLong();
    const QString next = QString::number(lastKey + (GetParam() == Backend::PostgreSQL ? 2 : 1))
                         + Clock::today().toString(QStringLiteral("MMddyy"));
    MessageScript script;
    script.expect(QStringLiteral("The number %1 was taken by another document meanwhile. This document is saved as %2.").arg(given, next),
                  QStringLiteral("Information"));
    click(button("cmdAdd"));
    script.verify();
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    EXPECT_EQ(shown().value(QStringLiteral("AP PO Ext Document No")).toString(), next);
    EXPECT_EQ(text("txtFields(12)"), next);
    EXPECT_EQ(count(QStringLiteral("AP Purchase"), QStringLiteral("[AP PO Ext Document No] = ?"), {given}), 2);
    // The Vendor Invoice # it started with was its number: it follows the renumbering.
    EXPECT_EQ(shown().value(QStringLiteral("AP PO Vendor Invoice No")).toString(), next);
}

// The vendor of a voucher being entered is deleted at another workstation: the save refuses to store a
// voucher for a vendor that is no longer there, as the invoice window does for a customer, says why and
// keeps what was typed.
TEST_P(VoucherEntryTest, AVoucherForAVendorDeletedMeanwhileIsNotSaved)
{
    startVoucherOnEmptyKind();
    const QString vendor = db().scalar(QStringLiteral("SELECT MIN([AP VEN ID]) FROM [AP Vendor]")).toString();
    ASSERT_FALSE(vendor.isEmpty());
    company_->openSecondConnection()->exec(QStringLiteral("DELETE FROM [AP Vendor] WHERE [AP VEN ID] = ?"), {vendor});
    MessageScript script;
    script.expect(
        QStringLiteral("Errors occurred during the update. The vendor \"%1\" of this document is not in the vendor list.").arg(vendor),
        QString());
    click(button("cmdAdd"));
    script.verify();
    EXPECT_EQ(count(QStringLiteral("AP Purchase")), 0);
    EXPECT_EQ(form->state(), DocumentForm::State::Adding);
    EXPECT_EQ(text("txtFields(4)"), voucherDay(2));
    script.expect(QStringLiteral("Save changes?"), QStringLiteral("Voucher Entry"), Messages::Answer::No);
    EXPECT_TRUE(form->close());
    script.verify();
    form.reset();
}

// A vendor ID typed into the Vendor ID box is taken as the list's choice of that vendor (letter case
// aside); an ID of no vendor is refused in words and the vendor shown stays.
TEST_P(VoucherEntryTest, AVendorIdTypedIsTakenOrRefusedInWords)
{
    db().exec(QStringLiteral("INSERT INTO [AP Vendor] ([AP VEN ID], [AP VEN Name], [AP VEN Address 1], [AP VEN City], [AP VEN Remit Name]) "
                             "VALUES ('V2', 'Fuel Inc', '9 Pier St', 'Bay', 'Fuel Inc Accounts')"));
    enterVoucher();
    ASSERT_EQ(text("txtFieldsVendor(0)"), QStringLiteral("V1"));
    MessageScript script;
    script.expect(QStringLiteral("There is no vendor \"NOPE\" in the vendor list. Type the ID of a vendor of the list, or choose one with "
                                 "the button beside Vendor ID."),
                  QStringLiteral("Information"));
    setText("txtFieldsVendor(0)", QStringLiteral("NOPE"));
    UiDriver::leave(form.get(), QStringLiteral("txtFieldsVendor(0)"));
    script.verify();
    EXPECT_EQ(text("txtFieldsVendor(0)"), QStringLiteral("V1"));
    EXPECT_EQ(text("txtFieldsVendor(1)"), QStringLiteral("Supplies Co"));

    setText("txtFieldsVendor(0)", QStringLiteral("v2"));
    UiDriver::leave(form.get(), QStringLiteral("txtFieldsVendor(0)"));
    EXPECT_EQ(text("txtFieldsVendor(0)"), QStringLiteral("V2"));
    EXPECT_EQ(text("txtFieldsVendor(1)"), QStringLiteral("Fuel Inc"));
    EXPECT_EQ(text("txtFieldsVendor(2)"), QStringLiteral("9 Pier St"));
    EXPECT_EQ(text("txtFieldsVendor(8)"), QStringLiteral("Fuel Inc Accounts"));
    click(button("cmdUpdate"));
    script.verify();
    EXPECT_EQ(shown().value(QStringLiteral("AP PO Vendor ID")).toString(), QStringLiteral("V2"));
    EXPECT_EQ(shown().value(QStringLiteral("AP PO Vendor Name")).toString(), QStringLiteral("Fuel Inc"));
}

TORVIK_ON_EVERY_BACKEND(VoucherEntryTest);
