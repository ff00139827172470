// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payments/PaymentsFixture.h"

#include "common/PaymentGridModel.h"
#include "companydata/Primary_Function.h"
#include "payments/engine/PayManyRun.h"
#include "payments/engine/PayManySelection.h"
#include "payments/frm_AP_Cash_Payments.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SaveOnClose.h"
#include "purchasing/engine/VendorCheck.h"
#include "support/MessageScript.h"
#include "support/PickListDriver.h"
#include "support/ShippedReports.h"
#include "support/UiDriver.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <tuple>

using namespace UiDriver;

namespace {

const QString kCreate = QStringLiteral("Attempting to create a new Cash Payment called %1\rWould you like to create a new Cash Payment?");
const QString kAutoApply = QStringLiteral("This will automatically distribute the check amount starting with the oldest listed invoice.");
const QString kPrint = QStringLiteral("Are you sure you want computer to print a check?");
const QString kPrinted = QStringLiteral("Did the check print correctly?");

// Three open vouchers of V100: V-2 (1 June, 300.00), V-1 (5 June, 200.00 on terms 2% 10 days: 4.00 off
// when paid on 14 June) and V-3 (10 June, 100.00). A check of 596.00 pays all three.
class CashPaymentsWindowTest : public PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        db().exec(QStringLiteral(
            "UPDATE [AP Vendor] SET [AP VEN Address 1] = '12 Mill Road', [AP VEN City] = 'Bergen' WHERE [AP VEN ID] = 'V100'"));
        v1 = addOpenDocument(QStringLiteral("V-1"), 200, QDate(2024, 6, 5), {{"AP PO Payment Terms", "2% 10 Net 30"}});
        v2 = addOpenDocument(QStringLiteral("V-2"), 300, QDate(2024, 6, 1));
        v3 = addOpenDocument(QStringLiteral("V-3"), 100, QDate(2024, 6, 10));
        frm_AP_Cash_Payments::setReportRunner([this](const QString& file) {
            reports << file;
            // The page as the viewer shows it while the question waits.
            pages << ShippedReports::expand(db(), file);
        });
    }
    void TearDown() override
    {
        frm_AP_Cash_Payments::setReportRunner({});
        if (form_)
            UiDriver::discardWindow(form_);
        processDeferredDeletes();
        PaymentsTest::TearDown();
    }

    frm_AP_Cash_Payments* open()
    {
        form_ = Forms::get<frm_AP_Cash_Payments>();
        form_->show();
        return form_;
    }
    void chooseVendor(const QString& id)
    {
        PickListDriver::whenOpens([id](PickList& list) { PickListDriver::findAndSelect(list, id); });
        click(form_, QStringLiteral("cmdCashCustomer"));
        ASSERT_EQ(textOf(form_, QStringLiteral("txtFields(0)")), id);
    }
    void enterCheckNo(const QString& checkNo)
    {
        typeInto(form_, QStringLiteral("txtFields(5)"), checkNo, Typing::Replace);
        leave(form_, QStringLiteral("txtFields(5)"));
    }
    // A new check of V100 on bank 1010, its amount typed.
    void newCheck(const QString& checkNo, const QString& amount)
    {
        {
            MessageScript script;
            script.expect(kCreate.arg(checkNo), QStringLiteral("Create Payment"), Messages::Icon::Question, Messages::Buttons::YesNo,
                          Messages::Answer::Yes);
            enterCheckNo(checkNo);
            // The user is typing a new payment: Enter goes on with it.
            EXPECT_EQ(script.shown().value(0).defaultAnswer, Messages::Answer::Yes);
        }
        setText(form_, QStringLiteral("txtFields(1)"), QStringLiteral("1010"));
        typeInto(form_, QStringLiteral("txtFields(4)"), amount, Typing::Replace);
        leave(form_, QStringLiteral("txtFields(4)"));
    }
    void applyAndSave()
    {
        {
            MessageScript script;
            script.expect(kAutoApply, QStringLiteral("Auto Apply"), Messages::Icon::Information, Messages::Buttons::OkCancel,
                          Messages::Answer::Ok);
            click(form_, QStringLiteral("cmdApply"));
        }
        ASSERT_EQ(textOf(form_, QStringLiteral("cmdApply")), QStringLiteral("&Save"));
        click(form_, QStringLiteral("cmdApply"));
        ASSERT_TRUE(enabled(QStringLiteral("cmdPost")));
    }
    void post(bool printedCorrectly, const QStringList& after)
    {
        MessageScript script;
        script.expect(kPrint, QStringLiteral("Confirmation"), Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        script.expect(kPrinted, QStringLiteral("Confirmation"), Messages::Icon::Question, Messages::Buttons::YesNo,
                      printedCorrectly ? Messages::Answer::Yes : Messages::Answer::No);
        for (const QString& text : after)
            script.expect(text, QString(), Messages::Icon::Information, Messages::Buttons::Ok);
        click(form_, QStringLiteral("cmdPost"));
    }

    // Void, answered Yes, of the posted check on screen.
    void voidPosted()
    {
        MessageScript script;
        script.expect(QStringLiteral("Are you sure you want to void this payment?"), QStringLiteral("Confirmation"), Messages::Icon::None,
                      Messages::Buttons::YesNo, Messages::Answer::Yes);
        script.expect(QStringLiteral("Transaction Posted. The Payment is voided"), QStringLiteral("Congratulation"),
                      Messages::Icon::Information, Messages::Buttons::Ok);
        click(form_, QStringLiteral("cmdVoid"));
    }

    QTableView* grid() { return child<QTableView>(form_, QStringLiteral("grdDataGrid")); }
    // The grid as "reference applied balance" lines, in its order.
    QStringList gridRows()
    {
        QStringList out;
        QAbstractItemModel* m = grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(m->index(r, 0).data().toString(), m->index(r, 4).data().toString(), m->index(r, 6).data().toString(),
                            m->index(r, 7).data().toString());
        return out;
    }
    bool edit(int row, int column, const QString& text) { return grid()->model()->setData(grid()->model()->index(row, column), text); }
    bool enabled(const QString& name) { return child<QWidget>(form_, name)->isEnabled(); }
    bool ticked(const QString& name) { return child<QCheckBox>(form_, name)->isChecked(); }
    QStringList stubLines()
    {
        QStringList out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [Order], [Reference #], [Amount Paid], [Discount] FROM [Print Check Work] "
                                      "WHERE [Workstation] = ? AND [Visible] = 1 ORDER BY [Order]"),
                       {VendorCheck::workstation()}))
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r.value(0).toString(), r.value(1).toString(), Money::fromVariant(r.value(2)).toPlainString(2),
                            Money::fromVariant(r.value(3)).toPlainString(2));
        return out;
    }

    int v1 = 0, v2 = 0, v3 = 0;
    QStringList reports, pages;
    QPointer<frm_AP_Cash_Payments> form_;
};

TEST_P(CashPaymentsWindowTest, ACheckPayingThreeDocumentsIsAppliedPostedPrintedAndVoided)
{
    open();
    EXPECT_FALSE(enabled(QStringLiteral("cmdApply")));
    EXPECT_FALSE(enabled(QStringLiteral("cmdPost")));
    EXPECT_FALSE(enabled(QStringLiteral("cmdVoid")));
    chooseVendor(QStringLiteral("V100"));
    EXPECT_EQ(textOf(form_, QStringLiteral("lblcashReceiptsTrue")), QStringLiteral("Vendor V100"));
    EXPECT_EQ(textOf(form_, QStringLiteral("TotalDue")), QStringLiteral("$596.00")) << "V-1's discount is taken off";

    newCheck(QStringLiteral("1001"), QStringLiteral("596"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(4)")), QStringLiteral("$596.00"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(6)")), QStringLiteral("Payment"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(7)")), QStringLiteral("1"));
    EXPECT_TRUE(ticked(QStringLiteral("chkFields(1)")));
    applyAndSave();
    // Oldest first: V-2, then V-1 less its discount, then V-3.
    EXPECT_EQ(gridRows(), QStringList({"V-1 $4.00 $196.00 $0.00", "V-2 $0.00 $300.00 $0.00", "V-3 $0.00 $100.00 $0.00"}));
    EXPECT_EQ(vendorFigures(), QStringLiteral("P0.00/0 L0.00/0 Pay0.00/0 L0.00/0 Owed0.00")) << "saving posts nothing";

    post(true, {QStringLiteral("Transaction Posted.")});
    EXPECT_EQ(reports, QStringList{VendorCheck::kReport});
    EXPECT_EQ(stubLines(), QStringList({"9 V-2 300.00 0.00", "10 V-1 196.00 4.00", "11 V-3 100.00 0.00"}));
    ASSERT_EQ(pages.size(), 1);
    ShippedReports::expectShows(pages[0],
                                {QStringLiteral("Vendor V100"), QStringLiteral("12 Mill Road"), QStringLiteral("Bergen"),
                                 Primary_Function::AmountInWords(usd(596)), QStringLiteral("$596.00"), QStringLiteral("V-1"),
                                 QStringLiteral("$196.00"), QStringLiteral("$4.00")},
                                {QStringLiteral("Balance Forward")});
    EXPECT_EQ(pages[0].count(QStringLiteral("page-break-after")), 1) << "one page for the one check";
    {
        // V-1's stub line: the invoice, what of it is paid off with the discount, the discount, and the
        // net amount the check pays for it.
        const qsizetype at = pages[0].indexOf(QStringLiteral(">V-1<"));
        ASSERT_GE(at, 0);
        const QString row = pages[0].mid(at, pages[0].indexOf(QStringLiteral("</tr>"), at) - at);
        QStringList amounts;
        for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral(">(\\$[0-9,]+\\.[0-9]{2})<")).globalMatch(row))
            amounts << m.captured(1);
        EXPECT_EQ(amounts, QStringList({"$200.00", "$200.00", "$4.00", "$196.00"}));
    }
    EXPECT_EQ(document(v1), QStringLiteral("200.00/0.00"));
    EXPECT_EQ(document(v2), QStringLiteral("300.00/0.00"));
    EXPECT_EQ(balances(), QStringLiteral("-596.00 600.00 -4.00"));
    EXPECT_EQ(vendorFigures(), QStringLiteral("P0.00/0 L0.00/0 Pay596.00/1 L596.00/1 Owed-600.00"));
    EXPECT_EQ(
        valueOf(QStringLiteral("BANK Accounts"), QStringLiteral("BANK ACCT Next Check No"), QStringLiteral("BANK ACCT ID"), "1010").toInt(),
        1002);
    EXPECT_TRUE(ticked(QStringLiteral("chkFields(9)")));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(11)")), QStringLiteral("Posted"));
    EXPECT_EQ(textOf(form_, QStringLiteral("chkFields(1)")), QStringLiteral("Computer Printed Check"));
    EXPECT_FALSE(enabled(QStringLiteral("cmdApply")));
    EXPECT_FALSE(enabled(QStringLiteral("cmdPost")));
    ASSERT_TRUE(enabled(QStringLiteral("cmdVoid")));
    EXPECT_EQ(gridRows(), QStringList({"V-1 $4.00 $196.00 $0.00", "V-2 $0.00 $300.00 $0.00", "V-3 $0.00 $100.00 $0.00"}))
        << "a posted payment lists what it paid";

    voidPosted();
    EXPECT_TRUE(ticked(QStringLiteral("chkFields(0)")));
    EXPECT_FALSE(enabled(QStringLiteral("cmdVoid")));
    // The void check still lists what it had paid; the documents' Amount Paid and Balance are what they
    // hold now.
    EXPECT_EQ(gridRows(), QStringList({"V-1 $4.00 $196.00 $200.00", "V-2 $0.00 $300.00 $300.00", "V-3 $0.00 $100.00 $100.00"}));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(grid()->model()->index(r, PaymentGridModel::Paid).data().toString(), QStringLiteral("$0.00")) << r;
    EXPECT_EQ(document(v1), QStringLiteral("0.00/200.00"));
    EXPECT_EQ(balances(), QStringLiteral("0.00 0.00 0.00"));
    EXPECT_EQ(vendorFigures(), QStringLiteral("P0.00/0 L0.00/0 Pay0.00/0 L0.00/0 Owed0.00"));
}

// A check that did not print correctly is voided, and its re-issue under the next number carries its
// applications: posting that one hits the bank and payables once.
TEST_P(CashPaymentsWindowTest, AMisprintedCheckIsVoidedAndReissuedUnderTheNextNumber)
{
    open();
    chooseVendor(QStringLiteral("V100"));
    newCheck(QStringLiteral("1001"), QStringLiteral("596"));
    applyAndSave();
    post(false, {QStringLiteral("This Check has been voided."), QStringLiteral("The payment is re-issued as check 1002, ready to post.")});
    EXPECT_EQ(balances(), QStringLiteral("0.00 0.00 0.00"));
    EXPECT_EQ(document(v2), QStringLiteral("0.00/300.00"));

    // The window goes on with the re-issue, not the void misprint.
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(5)")), QStringLiteral("1002"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(11)")), QStringLiteral("Open"));
    EXPECT_FALSE(ticked(QStringLiteral("chkFields(0)")));
    EXPECT_FALSE(ticked(QStringLiteral("chkFields(9)")));
    EXPECT_EQ(gridRows(), QStringList({"V-1 $4.00 $196.00 $0.00", "V-2 $0.00 $300.00 $0.00", "V-3 $0.00 $100.00 $0.00"}))
        << "the re-issue carries the misprint's applications";
    // Ready to post, as the message says: nothing is to be applied or saved again.
    EXPECT_FALSE(enabled(QStringLiteral("cmdApply")));
    ASSERT_TRUE(enabled(QStringLiteral("cmdPost")));
    post(true, {QStringLiteral("Transaction Posted.")});
    EXPECT_EQ(document(v2), QStringLiteral("300.00/0.00"));
    EXPECT_EQ(balances(), QStringLiteral("-596.00 600.00 -4.00"));
    EXPECT_EQ(vendorFigures(), QStringLiteral("P0.00/0 L0.00/0 Pay596.00/1 L596.00/1 Owed-600.00"));
    EXPECT_EQ(
        valueOf(QStringLiteral("BANK Accounts"), QStringLiteral("BANK ACCT Next Check No"), QStringLiteral("BANK ACCT ID"), "1010").toInt(),
        1003);
}

// A check larger than what is open: the distribution shows the rest unapplied, and Save stores that rest.
TEST_P(CashPaymentsWindowTest, TheDistributionShowsWhatTheCheckLeavesUnapplied)
{
    open();
    chooseVendor(QStringLiteral("V100"));
    newCheck(QStringLiteral("1001"), QStringLiteral("641.37"));
    {
        MessageScript script;
        script.expect(kAutoApply, QStringLiteral("Auto Apply"), Messages::Icon::Information, Messages::Buttons::OkCancel,
                      Messages::Answer::Ok);
        click(form_, QStringLiteral("cmdApply"));
    }
    EXPECT_EQ(textOf(form_, QStringLiteral("TotalApplied")), QStringLiteral("$596.00"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(12)")), QStringLiteral("$45.37"));
    click(form_, QStringLiteral("cmdApply"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(12)")), QStringLiteral("$45.37"));
}

// Closing over a check applied and not saved asks once; Yes stores it as Save does (what the list leaves
// of the check unapplied) and the window goes.
TEST_P(CashPaymentsWindowTest, YesToTheClosingQuestionStoresTheCheckAsSaveDoes)
{
    open();
    chooseVendor(QStringLiteral("V100"));
    newCheck(QStringLiteral("1001"), QStringLiteral("641.37"));
    {
        MessageScript script;
        script.expect(kAutoApply, QStringLiteral("Auto Apply"), Messages::Icon::Information, Messages::Buttons::OkCancel,
                      Messages::Answer::Ok);
        click(form_, QStringLiteral("cmdApply"));
    }
    const QString stored = QStringLiteral(
        "SELECT [AP PAY Amount], [AP PAY UnApplied Amount] FROM [AP Payment Header] WHERE [AP PAY Check No] = '1001'");
    const auto storedCheck = [&] {
        const QSqlRecord r = db().recordOf(stored);
        return std::pair{Money::fromStored(r.value(0)), Money::fromStored(r.value(1))};
    };
    EXPECT_NE(storedCheck(), std::pair(usd(641.37), usd(45.37))) << "nothing typed is stored before the answer";
    {
        MessageScript script;
        script.expect(SaveOnClose::kQuestion, QString(), Messages::Icon::Question, Messages::Buttons::YesNoCancel, Messages::Answer::Yes);
        form_->close();
    }
    processDeferredDeletes();
    EXPECT_TRUE(!form_ || !form_->isVisible()) << "the check stored, the window goes";
    EXPECT_EQ(storedCheck(), std::pair(usd(641.37), usd(45.37)));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AP Payment Header] WHERE [AP PAY Check No] = '1001'")).toInt(), 1);
}

// Each refusal of Apply leaves the focus in the box it names, so that the next key goes where the
// mistake is: the bank account (not a bank, not a cash account) and the amount.
TEST_P(CashPaymentsWindowTest, ARefusalOfApplyPutsTheFocusInTheBoxItNames)
{
    insert(QStringLiteral("BANK Accounts"), {{"BANK ACCT ID", "1200"}, {"BANK ACCT Name", "Cash Receivable"}});
    open();
    chooseVendor(QStringLiteral("V100"));
    newCheck(QStringLiteral("1001"), QStringLiteral("0"));
    const struct {
        const char* bank;
        const char* refusal;
        const char* box;
    } cases[] = {
        {"", "Not a valid Bank Account!", "txtFields(1)"},
        {"1200", "Not a valid Cash Account!", "txtFields(1)"},
        {"1010", "Nothing to pay!", "txtFields(4)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        setText(form_, QStringLiteral("txtFields(1)"), QString::fromLatin1(c.bank));
        child<QWidget>(form_, QStringLiteral("txtFields(0)"))->setFocus();
        MessageScript script;
        script.expect(QString::fromLatin1(c.refusal), QStringLiteral("Error"));
        click(form_, QStringLiteral("cmdApply"));
        ASSERT_EQ(script.shown().size(), 1);
        // The window's focus child: the one that has the keys once the message has gone.
        ASSERT_NE(form_->focusWidget(), nullptr);
        EXPECT_EQ(form_->focusWidget()->objectName(), QString::fromLatin1(c.box));
    }
}

TEST_P(CashPaymentsWindowTest, RefusalsLoseNothingAndPostNothing)
{
    insert(QStringLiteral("BANK Accounts"), {{"BANK ACCT ID", "1200"}, {"BANK ACCT Name", "Cash Receivable"}});
    addPayment(QStringLiteral("7000"), 10, {{"AP PAY Vendor No", "E1"}, {"AP PAY Type", "Payroll"}});
    open();
    chooseVendor(QStringLiteral("V100"));
    {
        MessageScript script;
        script.expect(QStringLiteral("The value is already in used!"), QStringLiteral("Error"));
        enterCheckNo(QStringLiteral("7000"));
    }
    EXPECT_FALSE(enabled(QStringLiteral("cmdApply"))) << "a payroll check's number is spent";

    newCheck(QStringLiteral("1001"), QStringLiteral("596"));
    const QStringList world = paymentWorld();
    setText(form_, QStringLiteral("txtFields(1)"), QStringLiteral("1200"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Not a valid Cash Account!"), QStringLiteral("Error"));
        click(form_, QStringLiteral("cmdApply"));
    }
    setText(form_, QStringLiteral("txtFields(1)"), QStringLiteral("1010"));
    {
        MessageScript script;
        script.expect(kAutoApply, QStringLiteral("Auto Apply"), Messages::Icon::Information, Messages::Buttons::OkCancel,
                      Messages::Answer::Ok);
        click(form_, QStringLiteral("cmdApply"));
    }
    // Typed amounts are checked, and Balance follows each one that is taken.
    {
        MessageScript script;
        script.expect(
            QStringLiteral(
                "The discount, write-off and applied amount of document V-2 come to $301.00, more than its balance due of $300.00."),
            QStringLiteral("Error"));
        script.expect(QStringLiteral("The discount, write-off and applied amount of a document cannot be negative."),
                      QStringLiteral("Error"));
        EXPECT_FALSE(edit(1, PaymentGridModel::Applied, QStringLiteral("301")));
        EXPECT_FALSE(edit(1, PaymentGridModel::Discount, QStringLiteral("-1")));
    }
    EXPECT_FALSE(grid()->model()->flags(grid()->model()->index(1, PaymentGridModel::Paid)) & Qt::ItemIsEditable);
    ASSERT_TRUE(edit(1, PaymentGridModel::Applied, QStringLiteral("250")));
    EXPECT_EQ(gridRows()[1], QStringLiteral("V-2 $0.00 $250.00 $50.00"));
    EXPECT_EQ(textOf(form_, QStringLiteral("TotalApplied")), QStringLiteral("$546.00"));
    EXPECT_EQ(paymentWorld(), world) << "nothing is stored before Save";

    // No to the printing question posts nothing.
    click(form_, QStringLiteral("cmdApply"));
    {
        MessageScript script;
        script.expect(kPrint, QStringLiteral("Confirmation"), Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No);
        click(form_, QStringLiteral("cmdPost"));
    }
    EXPECT_EQ(balances(), QStringLiteral("0.00 0.00 0.00"));
    EXPECT_EQ(document(v2), QStringLiteral("0.00/300.00"));
    EXPECT_TRUE(reports.isEmpty());
}

// A check whose posting meets a full disk says that nothing was posted, not merely that nothing was
// saved, and posts nothing.
TEST_P(CashPaymentsWindowTest, ACheckPostedOnAFullDiskSaysNothingWasPosted)
{
    open();
    chooseVendor(QStringLiteral("V100"));
    newCheck(QStringLiteral("1001"), QStringLiteral("596"));
    applyAndSave();
    failUpdatesOf(db(), QStringLiteral("AP Purchase"), UpdateFailure::DiskFull);
    const QStringList shown = messagesOf([this] { click(form_, QStringLiteral("cmdPost")); });
    dropFailingUpdates(db(), QStringLiteral("AP Purchase"));
    const QString all = shown.join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("The disk that holds the company is full. Nothing was posted;"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Nothing was saved"))) << all.toStdString();
    EXPECT_EQ(balances(), QStringLiteral("0.00 0.00 0.00"));
}

// Apply saves what the listed rows leave unapplied of the check, or nothing when they apply more than it.
TEST_P(CashPaymentsWindowTest, ApplyKeepsWhatTheRowsLeaveOfTheCheckOrSavesNothing)
{
    const int id = addPayment(QStringLiteral("1001"), 450);
    std::optional<Purchasing_Module::VendorPayment> payment = Purchasing_Module::ReadPayment(db(), id);
    ASSERT_TRUE(payment);
    ASSERT_EQ(CashPayments::RebuildTable(db(), QStringLiteral("V100"), payment, QDate(2024, 6, 14)), 3);
    CashPayments::AutoApply(db(), usd(400));
    EXPECT_EQ(CashPayments::Apply(db(), *payment), QString());
    EXPECT_EQ(payment->unapplied, usd(50));
    EXPECT_EQ(Purchasing_Module::ReadPayment(db(), id)->unapplied, usd(50));

    // The rows now apply more than the check: refused, the stored payment as it was.
    payment->amount = usd(350);
    EXPECT_FALSE(CashPayments::Apply(db(), *payment).isEmpty());
    EXPECT_EQ(Purchasing_Module::ReadPayment(db(), id)->amount, usd(450));
    EXPECT_EQ(Purchasing_Module::ReadPayment(db(), id)->unapplied, usd(50));

    // A new check is stored by its Apply.
    Purchasing_Module::VendorPayment fresh = *payment;
    fresh.id = 0;
    fresh.checkNo = QStringLiteral("1002");
    fresh.amount = usd(500);
    EXPECT_EQ(CashPayments::Apply(db(), fresh), QString());
    ASSERT_GT(fresh.id, 0);
    EXPECT_EQ(Purchasing_Module::ReadPayment(db(), fresh.id)->unapplied, usd(100));
}

// V-1 owes 200.00 under "2% 10 Net 30": a check that pays it only in part takes the terms' 2% of the
// part it settles (100.00 settles 102.04), not the whole 4.00; one that pays its 196.00 net takes all 4.00.
TEST_P(CashPaymentsWindowTest, APartPaymentTakesTheTermsShareOfTheDiscount)
{
    const int id = addPayment(QStringLiteral("1001"), 400);
    const auto payment = Purchasing_Module::ReadPayment(db(), id);
    ASSERT_EQ(CashPayments::RebuildTable(db(), QStringLiteral("V100"), payment, QDate(2024, 6, 14)), 3);
    const auto appsOf = [&] {
        QStringList out;
        for (const Purchasing_Module::Application& a : CashPayments::Applications(CashPayments::Rows(db())))
            out << QStringLiteral("%1:%2:%3").arg(a.reference, a.applied.toPlainString(2), a.discount.toPlainString(2));
        return out;
    };
    CashPayments::AutoApply(db(), usd(496));
    EXPECT_EQ(appsOf(), QStringList({"V-1:196.00:4.00", "V-2:300.00:0.00"}));
    CashPayments::AutoApply(db(), usd(400));
    EXPECT_EQ(appsOf(), QStringList({"V-1:100.00:2.04", "V-2:300.00:0.00"}));
    ASSERT_TRUE(Purchasing_Module::PostPayments(db(), QStringLiteral("V100"), QStringLiteral("1001"), QStringLiteral("1010"),
                                                CashPayments::Applications(CashPayments::Rows(db()))));
    EXPECT_EQ(document(v1), QStringLiteral("102.04/97.96"));
}

// Each listed document earns its terms' discount on the payment's date (today when it has none), as
// Purchasing_Module::GetAPInvoiceDiscount prices one document, capped at what it owes; one paid on before
// earns none. The terms are read once for the list, whatever the number of documents.
TEST_P(CashPaymentsWindowTest, EachListedDocumentEarnsItsTermsDiscountWithTheTermsReadOnce)
{
    insert(QStringLiteral("LIST Payment Terms"),
           {{"LIST PAY Description", "Same day"}, {"LIST PAY Discount", 1.0}, {"LIST PAY Discount Days", 0}});
    insert(QStringLiteral("LIST Payment Terms"),
           {{"LIST PAY Description", "Net 30"}, {"LIST PAY Discount", 0.0}, {"LIST PAY Discount Days", 10}});
    struct Case {
        const char* ext;
        QVariant terms;
        QDate date;
        double total, paid, due;
        double discount; // paid on 14 June
    };
    const QVariant none;
    const QList<Case> cases = {
        {"within the days", "2% 10 Net 30", QDate(2024, 6, 5), 250, 0, 250, 5.00},
        {"a day late", "2% 10 Net 30", QDate(2024, 6, 3), 250, 0, 250, 0},
        {"0 days, on its date", "Same day", QDate(2024, 6, 14), 100, 0, 100, 1.00},
        {"a rate of 0", "Net 30", QDate(2024, 6, 10), 100, 0, 100, 0},
        {"terms not in the list", "2% 15", QDate(2024, 6, 10), 100, 0, 100, 0},
        {"terms in other letters", "2% 10 net 30", QDate(2024, 6, 10), 100, 0, 100, 0},
        {"blank terms", "  ", QDate(2024, 6, 10), 100, 0, 100, 0},
        {"no terms", none, QDate(2024, 6, 10), 100, 0, 100, 0},
        {"paid on before", "2% 10 Net 30", QDate(2024, 6, 10), 100, 40, 60, 0},
        {"more discount than it owes", "2% 10 Net 30", QDate(2024, 6, 10), 200, 0, 1, 1.00},
    };
    QHash<int, const Case*> byDoc;
    for (const Case& c : cases)
        byDoc.insert(
            addOpenDocument(QString::fromLatin1(c.ext).left(40), c.total, c.date,
                            {{"AP PO Payment Terms", c.terms}, {"AP PO Amount Paid", money(c.paid)}, {"AP PO Balance Due", money(c.due)}}),
            &c);
    for (const QDate& paidOn : {QDate(2024, 6, 14), QDate()}) {
        SCOPED_TRACE(paidOn.isValid() ? "dated" : "today");
        ASSERT_EQ(CashPayments::RebuildTable(db(), QStringLiteral("V100"), std::nullopt, paidOn), 3 + cases.size());
        for (const PaymentWorkRow& w : CashPayments::Rows(db())) {
            const Case* c = byDoc.value(w.documentNo);
            if (!c)
                continue;
            SCOPED_TRACE(c->ext);
            EXPECT_EQ(w.discount, usd(c->discount));
            EXPECT_EQ(w.termsDiscount, w.discount);
            if (c->paid == 0) {
                EXPECT_EQ(w.discount,
                          std::min(Purchasing_Module::GetAPInvoiceDiscount(db(), w.documentNo, QDate(2024, 6, 14)), w.balanceDue));
            }
            EXPECT_EQ(w.balance, w.balanceDue - w.discount);
        }
    }

    // Run once first, so that the statements of a list of that length are prepared already.
    const auto requestsOfList = [&] {
        CashPayments::RebuildTable(db(), QStringLiteral("V100"), std::nullopt, QDate(2024, 6, 14));
        const quint64 before = db().requestsSent();
        CashPayments::RebuildTable(db(), QStringLiteral("V100"), std::nullopt, QDate(2024, 6, 14));
        return db().requestsSent() - before;
    };
    const quint64 requests = requestsOfList();
    for (int i = 0; i < 20; ++i)
        addOpenDocument(QStringLiteral("MORE-%1").arg(i), 100, QDate(2024, 6, 10),
                        {{"AP PO Payment Terms", i % 2 ? "2% 10 Net 30" : "Net 30"}});
    EXPECT_EQ(requestsOfList(), requests) << "twenty documents more";
}

// The list is this workstation's own, and a document is paid by its key: another vendor's document
// of the same number is neither listed nor touched.
TEST_P(CashPaymentsWindowTest, TheListIsPrivateAndDocumentsArePaidByTheirKey)
{
    addVendor(QStringLiteral("V200"));
    // Another vendor's receiving of the same number, older.
    const int other = addOpenDocument(QStringLiteral("V-2"), 80, QDate(2024, 5, 1),
                                      {{"AP PO Vendor ID", "V200"}, {"AP PO Document Type", "Receiving"}});
    const int id = addPayment(QStringLiteral("1001"), 300);
    const auto payment = Purchasing_Module::ReadPayment(db(), id);
    ASSERT_EQ(CashPayments::RebuildTable(db(), QStringLiteral("V100"), payment, QDate(2024, 6, 14)), 3);
    auto second = company_->openSecondConnection();
    EXPECT_TRUE(CashPayments::Rows(*second).isEmpty()) << "another workstation sees none of this list";

    CashPayments::AutoApply(db(), usd(300));
    const QList<Purchasing_Module::Application> apps = CashPayments::Applications(CashPayments::Rows(db()));
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps[0].documentNo, v2) << "the oldest document of this vendor";
    ASSERT_TRUE(Purchasing_Module::PostPayments(db(), QStringLiteral("V100"), QStringLiteral("1001"), QStringLiteral("1010"), apps));
    EXPECT_EQ(document(v2), QStringLiteral("300.00/0.00"));
    EXPECT_EQ(document(other), QStringLiteral("0.00/80.00"));
}

// A saved check whose three documents another desk paid meanwhile (a check run's open check, say): it
// is shown as it stands, with what to do, and can be voided instead of the window emptying itself.
TEST_P(CashPaymentsWindowTest, ASavedCheckWhoseDocumentsWerePaidMeanwhileIsShownAndCanBeVoided)
{
    const int saved = addPayment(QStringLiteral("7001"), 596);
    for (const auto& [doc, applied, discount] : {std::tuple{v1, 196, 4}, std::tuple{v2, 300, 0}, std::tuple{v3, 100, 0}})
        db().exec(QStringLiteral("INSERT INTO [AP Payment Invoice Cross Reference] ([AP CROSS Payment ID], [AP CROSS Payed ID], "
                                 "[AP CROSS Applied Amount], [AP CROSS Discount Taken]) VALUES (?, ?, ?, ?)"),
                  {saved, doc, usd(applied).toVariant(), usd(discount).toVariant()});
    addPayment(QStringLiteral("7002"), 596);
    ASSERT_TRUE(pay(QStringLiteral("7002"), Purchasing_Module::ApplicationsOf(db(), saved)));
    open();
    setText(form_, QStringLiteral("txtFields(0)"), QStringLiteral("V100"));
    {
        MessageScript script;
        script.expect(CashPayments::PaidMeanwhileText(QStringLiteral("7001"),
                                                      {QStringLiteral("V-1"), QStringLiteral("V-2"), QStringLiteral("V-3")}),
                      QStringLiteral("Warning"), Messages::Icon::Warning, Messages::Buttons::Ok);
        enterCheckNo(QStringLiteral("7001"));
    }
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(2)")), QString::number(saved));
    EXPECT_EQ(grid()->model()->rowCount(), 3);
    ASSERT_TRUE(enabled(QStringLiteral("cmdVoid")));
    {
        MessageScript script;
        script.expect(QStringLiteral("Are you sure you want to void this payment?"), QStringLiteral("Confirmation"), Messages::Icon::None,
                      Messages::Buttons::YesNo, Messages::Answer::Yes);
        script.expect(QStringLiteral("This Check has been voided."), QString(), Messages::Icon::Information, Messages::Buttons::Ok);
        click(form_, QStringLiteral("cmdVoid"));
    }
    EXPECT_TRUE(ticked(QStringLiteral("chkFields(0)")));
    EXPECT_TRUE(applications(saved).isEmpty());
    EXPECT_EQ(document(v2), QStringLiteral("300.00/0.00"));
}

// A check refused because another desk paid its documents after it was applied stays saved: the window
// says so and what to do, and goes on showing it.
TEST_P(CashPaymentsWindowTest, ACheckRefusedBecauseAnotherDeskPaidItsDocumentsSaysWhatToDo)
{
    open();
    chooseVendor(QStringLiteral("V100"));
    newCheck(QStringLiteral("7001"), QStringLiteral("596"));
    applyAndSave();
    const int saved = textOf(form_, QStringLiteral("txtFields(2)")).toInt();
    {
        auto desk = company_->openSecondConnection();
        addPayment(QStringLiteral("7002"), 596);
        ASSERT_TRUE(Purchasing_Module::PostPayments(*desk, QStringLiteral("V100"), QStringLiteral("7002"), QStringLiteral("1010"),
                                                    {{v1, {}, usd(196), usd(4)}, {v2, {}, usd(300), {}}, {v3, {}, usd(100), {}}}));
    }
    const QStringList shown = messagesOf([this] { click(form_, QStringLiteral("cmdPost")); });
    EXPECT_TRUE(shown.contains(
        CashPayments::PaidMeanwhileText(QStringLiteral("7001"), {QStringLiteral("V-1"), QStringLiteral("V-2"), QStringLiteral("V-3")})))
        << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown.last(), QStringLiteral("Transaction NOT Posted."));
    EXPECT_EQ(paymentState(saved).left(3), QStringLiteral("0 0"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(2)")), QString::number(saved));
    EXPECT_TRUE(enabled(QStringLiteral("cmdVoid")));
    EXPECT_EQ(balances(), QStringLiteral("-596.00 600.00 -4.00"));
}

// A vendor who owes nothing is kept when chosen from the lookup: its posted check is opened by its number
// and voided.
TEST_P(CashPaymentsWindowTest, APostedCheckOfAVendorOwedNothingIsOpenedByItsNumberAndVoided)
{
    addPayment(QStringLiteral("7001"), 596);
    ASSERT_TRUE(pay(QStringLiteral("7001"), {{v1, {}, usd(196), usd(4)}, {v2, {}, usd(300), {}}, {v3, {}, usd(100), {}}}));
    open();
    {
        MessageScript script;
        script.expect(QStringLiteral("No Transaction on this company."), QStringLiteral("Information"), Messages::Icon::Information,
                      Messages::Buttons::Ok);
        chooseVendor(QStringLiteral("V100"));
    }
    EXPECT_TRUE(enabled(QStringLiteral("cmdCheckNo")));
    enterCheckNo(QStringLiteral("7001"));
    EXPECT_TRUE(ticked(QStringLiteral("chkFields(9)")));
    EXPECT_EQ(grid()->model()->rowCount(), 3) << "the check lists what it paid";
    ASSERT_TRUE(enabled(QStringLiteral("cmdVoid")));
    voidPosted();
    EXPECT_TRUE(ticked(QStringLiteral("chkFields(0)")));
    EXPECT_EQ(document(v2), QStringLiteral("0.00/300.00"));
}

// A check run at another desk waits at its print question with checks that pay V100's vouchers: a check
// in Cash Payments over the same vouchers is refused with words, not posted beside the run's. The run
// answered Yes then posts its checks; one refused by its posting is named as the one that did not post.
TEST_P(CashPaymentsWindowTest, AVoucherAWaitingCheckRunPaysIsRefusedAndTheRunSaysWhichOfItsChecksPosted)
{
    addVendor(QStringLiteral("V200"), {{"AP VEN Name", "Acme Tools"}});
    const int w1 = addOpenDocument(QStringLiteral("W-1"), 50, QDate(2024, 6, 2), {{"AP PO Vendor ID", "V200"}});
    std::unique_ptr<Database> desk = company_->openSecondConnection();
    PayMany::BuildPayManyTables(*desk, {}, QDate(2024, 6, 14));
    PayManyRun::Inputs in;
    in.bankAccount = QStringLiteral("1010");
    in.checkDate = QDate(2024, 6, 14);
    in.firstCheckNo = QStringLiteral("1001");
    PayManyRun::Hooks h;
    h.printerReady = [] { return true; };
    QStringList shown;
    int saved = 0;
    h.printedCorrectly = [&] {
        open();
        chooseVendor(QStringLiteral("V100"));
        newCheck(QStringLiteral("7001"), QStringLiteral("596"));
        applyAndSave();
        saved = textOf(form_, QStringLiteral("txtFields(2)")).toInt();
        shown = messagesOf([this] { click(form_, QStringLiteral("cmdPost")); });
        // Meanwhile W-1 is settled some other way: the run's check for it is refused at its posting.
        db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Amount Paid] = [AP PO Total Amount], [AP PO Balance Due] = 0 "
                                 "WHERE [AP PO Document No] = ?"),
                  {w1});
        return true;
    };
    const PayManyRun::Outcome out = PayManyRun::Run(*desk, in, h);

    // Acme Tools (V200) has check 1001 for W-1, V100 check 1002 for V-1, V-2 and V-3.
    EXPECT_EQ(shown, (QStringList{kPrint,
                                  CashPayments::WaitingRunText({QStringLiteral("V-1 (check 1002)"), QStringLiteral("V-2 (check 1002)"),
                                                                QStringLiteral("V-3 (check 1002)")}),
                                  QStringLiteral("Transaction NOT Posted.")}));
    EXPECT_EQ(paymentState(saved).left(3), QStringLiteral("0 0"));
    QStringList said;
    for (const Notice& n : out.notices.list)
        said << n.text;
    const QString all = said.join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("Check 1001 to V200 was not posted: Document W-1 no longer has $50.00 open")))
        << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Nothing was posted"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("These checks were printed but not posted: V200 (check 1001)."))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("These checks were posted: V100 (check 1002)."))) << all.toStdString();
    // V100's vouchers are paid once, by the run's check.
    EXPECT_EQ(balances(), QStringLiteral("-596.00 600.00 -4.00"));
    const QStringList paidBy = applications(
        db().scalar(QStringLiteral("SELECT [AP PAY ID] FROM [AP Payment Header] WHERE [AP PAY Check No] = '1002'")).toInt());
    EXPECT_EQ(paidBy.size(), 3);
}

TORVIK_ON_EVERY_BACKEND(CashPaymentsWindowTest);

} // namespace
