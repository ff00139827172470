// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReceiptFixture.h"

#include "lookups/frm_Lookup_Check.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SaveOnClose.h"
#include "receivables/engine/CashReceipts.h"
#include "receivables/engine/Receipt_Module.h"
#include "receivables/frm_AR_Cash_Receipts.h"
#include "support/PickListDriver.h"
#include "support/UiDriver.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace UiDriver;

namespace {

const QString kCreate = QStringLiteral("Attempting to create a new Cash Receipt called %1\rWould you like to create a new Cash Receipt?");

class CashReceiptsWindowTest : public ReceiptTest {
protected:
    void TearDown() override
    {
        if (form_)
            UiDriver::discardWindow(form_);
        processDeferredDeletes();
        ReceiptTest::TearDown();
    }

    frm_AR_Cash_Receipts* open()
    {
        form_ = Forms::get<frm_AR_Cash_Receipts>();
        form_->show();
        return form_;
    }

    void chooseCustomer(const QString& id)
    {
        PickListDriver::whenOpens([id](PickList& list) { PickListDriver::findAndSelect(list, id); });
        click(form_, QStringLiteral("cmdCashCustomer"));
        ASSERT_EQ(textOf(form_, QStringLiteral("txtFields(0)")), id);
    }

    // A new receipt of the chosen customer: check number, bank account and amount entered.
    void newReceipt(const QString& checkNo, const QString& amount)
    {
        {
            MessageScript script;
            script.expect(kCreate.arg(checkNo), QStringLiteral("Create Receipt"), Messages::Icon::Question, Messages::Buttons::YesNo,
                          Messages::Answer::Yes);
            typeInto(form_, QStringLiteral("txtFields(5)"), checkNo, Typing::Replace);
            leave(form_, QStringLiteral("txtFields(5)"));
            // The user is typing a new receipt: Enter goes on with it.
            EXPECT_EQ(script.shown().value(0).defaultAnswer, Messages::Answer::Yes);
        }
        setText(form_, QStringLiteral("txtFields(1)"), QStringLiteral("1010"));
        typeInto(form_, QStringLiteral("txtFields(4)"), amount, Typing::Replace);
        leave(form_, QStringLiteral("txtFields(4)"));
    }

    // NSF, answered Yes, of the posted receipt on screen.
    void markNSF()
    {
        MessageScript script;
        script.expect(QStringLiteral("Mark this payment NSF?"), QStringLiteral("NSF"), Messages::Icon::Question, Messages::Buttons::YesNo,
                      Messages::Answer::Yes);
        script.expect(QStringLiteral("Transaction marked NSF."), QString(), Messages::Icon::Information, Messages::Buttons::Ok);
        click(form_, QStringLiteral("cmdNSF"));
    }

    QTableView* grid() { return child<QTableView>(form_, QStringLiteral("grdDataGrid")); }
    int rowOf(const QString& reference)
    {
        QAbstractItemModel* m = grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == reference)
                return r;
        ADD_FAILURE() << "No grid row " << reference.toStdString();
        return -1;
    }
    QString cell(const QString& reference, int column) { return grid()->model()->index(rowOf(reference), column).data().toString(); }
    bool edit(const QString& reference, int column, const QString& text)
    {
        return grid()->model()->setData(grid()->model()->index(rowOf(reference), column), text);
    }
    // A receipt of 06/14/2024 to bank 1010, not saved yet.
    static Receipt receiptOf(const char* customer, const char* checkNo, Money amount)
    {
        Receipt r;
        r.customerId = QString::fromLatin1(customer);
        r.checkNo = QString::fromLatin1(checkNo);
        r.date = QDate(2024, 6, 14);
        r.amount = amount;
        r.bankAccount = QStringLiteral("1010");
        return r;
    }
    // A saved receipt of C200 with check number 7000.
    Receipt otherCustomersReceipt()
    {
        Receipt r = receiptOf("C200", "7000", usd(300));
        CashReceipts::Save(db(), r);
        return r;
    }
    // Another customer's receipt, and beside it check 7100 of C100 saved with the customer's ID as given.
    Receipt receiptsOfTwoCustomers(const QString& myCustomer)
    {
        Receipt mine = otherCustomersReceipt();
        mine.id = 0;
        mine.customerId = myCustomer;
        mine.checkNo = QStringLiteral("7100");
        CashReceipts::Save(db(), mine);
        return mine;
    }
    // Apply: the amount distributed, oldest document first.
    void autoApply()
    {
        MessageScript script;
        script.expect(QStringLiteral("This will automatically distribute the check amount starting with the oldest listed invoice."),
                      QStringLiteral("Auto Apply"), Messages::Icon::Information, Messages::Buttons::OkCancel, Messages::Answer::Ok);
        click(form_, QStringLiteral("cmdApply"));
    }
    // Another workstation pays the whole of INV-2 by a receipt of its own.
    void anotherWorkstationPaysInv2()
    {
        std::unique_ptr<Database> other = company_->openSecondConnection();
        Receipt r = receiptOf("C100", "B-1", usd(400));
        CashReceipts::Save(*other, r);
        CashReceipts::RebuildTable(*other, r.customerId, r, r.date);
        for (const ReceiptWorkRow& w : CashReceipts::Rows(*other)) {
            if (w.reference == QLatin1String("INV-2")) {
                ASSERT_EQ(CashReceipts::EditRow(*other, w.rowId, CashReceipts::Column::Applied, usd(400), r.amount), QString());
            }
        }
        ASSERT_TRUE(Receipt_Module::PostReceipt(*other, r.id));
    }
    // The receipt of the posting example on screen, saved: $900.00 over both invoices, INV-1 $588.00 with
    // its $12.00 discount, INV-2 $312.00 and $88.00 written off; a note typed after the save.
    void enterTheExample()
    {
        open();
        chooseCustomer(QStringLiteral("C100"));
        newReceipt(QStringLiteral("5001"), QStringLiteral("900"));
        autoApply();
        ASSERT_TRUE(edit(QStringLiteral("INV-2"), 5, QStringLiteral("88")));
        click(form_, QStringLiteral("cmdApply")); // Save
        ASSERT_TRUE(enabled(QStringLiteral("cmdPost")));
        setText(form_, QStringLiteral("txtFields(14)"), QStringLiteral("typed after the save"));
    }
    // The example's boxes and list are on screen as they were typed.
    void expectTheExampleShown()
    {
        EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(0)")), QStringLiteral("C100"));
        EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(5)")), QStringLiteral("5001"));
        EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(4)")), QStringLiteral("$900.00"));
        EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(14)")), QStringLiteral("typed after the save"));
        EXPECT_EQ(cell(QStringLiteral("INV-1"), 6), QStringLiteral("$588.00"));
        EXPECT_EQ(cell(QStringLiteral("INV-2"), 5), QStringLiteral("$88.00"));
        EXPECT_EQ(cell(QStringLiteral("INV-2"), 6), QStringLiteral("$312.00"));
        EXPECT_TRUE(enabled(QStringLiteral("cmdPost")));
    }
    // Post, and the example's ledger entry is written as the list showed it.
    void postTheExample()
    {
        {
            MessageScript script;
            script.expect(QStringLiteral("Transaction Posted."), QString(), Messages::Icon::Information, Messages::Buttons::Ok);
            click(form_, QStringLiteral("cmdPost"));
        }
        EXPECT_EQ(entryLines(QStringLiteral("CASH REC 5001-C100")),
                  (std::map<QString, Money>{{"1010", usd(900)}, {"1200", -usd(1000)}, {"4400", usd(12)}, {"4500", usd(88)}}));
        EXPECT_EQ(doc(inv2), (Doc{usd(500), Money()}));
    }
    // A fresh company and window for the next case of a table.
    void startAfresh()
    {
        if (form_)
            UiDriver::discardWindow(form_);
        processDeferredDeletes();
        ReceiptTest::TearDown();
        ReceiptTest::SetUp();
    }
    bool enabled(const QString& name) { return child<QWidget>(form_, name)->isEnabled(); }
    bool shown(const QString& name) { return child<QWidget>(form_, name)->isVisible(); }

    QPointer<frm_AR_Cash_Receipts> form_;
};

// The bank account list offers the banks and the account a deposit slip takes receipts from (the
// Undeposited Funds of the shipped charts), not the chart's other accounts.
TEST_P(CashReceiptsWindowTest, AReceiptCanBeRecordedToTheAccountDepositSlipsTakeReceiptsFrom)
{
    CompanyRows::addAccount(db(), QStringLiteral("110000"), QStringLiteral("Undeposited Funds"), QStringLiteral("Other Current Assets"),
                            QStringLiteral("Debit"));
    open();
    chooseCustomer(QStringLiteral("C100"));
    {
        MessageScript script;
        script.expect(kCreate.arg(QStringLiteral("7200")), QStringLiteral("Create Receipt"), Messages::Icon::Question,
                      Messages::Buttons::YesNo, Messages::Answer::Yes);
        typeInto(form_, QStringLiteral("txtFields(5)"), QStringLiteral("7200"), Typing::Replace);
        leave(form_, QStringLiteral("txtFields(5)"));
    }
    QStringList listed;
    PickListDriver::whenOpens([&listed](PickList& list) {
        const QAbstractItemModel* m = child<QTableView>(&list, QStringLiteral("grdDataGrid"))->model();
        for (int r = 0; r < m->rowCount(); ++r)
            listed << m->index(r, 0).data().toString();
        PickListDriver::findAndSelect(list, QStringLiteral("1100"));
    });
    click(form_, QStringLiteral("cmdbankAccount"));
    processDeferredDeletes();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("1010"), QStringLiteral("110000")}));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(1)")), QStringLiteral("110000"));
}

// The receipt's amount is the cent it shows: a fraction of one, or text that is no amount, is refused
// naming the box and stays as typed (it was rounded, or replaced by $0.00), and Auto Apply distributes
// nothing until the box holds an amount.
TEST_P(CashReceiptsWindowTest, AnAmountThatIsNoWholeCentIsRefusedAndKeptAsTyped)
{
    open();
    chooseCustomer(QStringLiteral("C100"));
    newReceipt(QStringLiteral("5002"), QStringLiteral("900"));
    const struct {
        const char* typed;
        const char* why;
    } cases[] = {{"900.005", "has more decimals than an amount can hold (two)."}, {"abc", "is not a valid number."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString said = QStringLiteral("The number [%1] in \"Amount\" %2")
                                 .arg(QString::fromLatin1(c.typed), QString::fromLatin1(c.why));
        {
            MessageScript script;
            script.expect(said, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
            typeInto(form_, QStringLiteral("txtFields(4)"), QString::fromLatin1(c.typed), Typing::Replace);
            leave(form_, QStringLiteral("txtFields(4)"));
        }
        EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(4)")), QString::fromLatin1(c.typed));
        {
            MessageScript script;
            script.expect(said, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
            click(form_, QStringLiteral("cmdApply"));
        }
        EXPECT_EQ(textOf(form_, QStringLiteral("TotalApplied")), QStringLiteral("$0.00"));
    }
}

TEST_P(CashReceiptsWindowTest, AReceiptIsEnteredAppliedPostedAndReturnedNSF)
{
    open();
    EXPECT_FALSE(enabled(QStringLiteral("cmdApply")));
    EXPECT_FALSE(enabled(QStringLiteral("cmdCheckNo")));
    chooseCustomer(QStringLiteral("C100"));
    EXPECT_EQ(grid()->model()->rowCount(), 2);
    EXPECT_EQ(cell(QStringLiteral("INV-1"), 4), QStringLiteral("$12.00")) << "terms discount of a receipt dated today";
    EXPECT_EQ(cell(QStringLiteral("INV-2"), 4), QStringLiteral("$0.00")) << "no discount after an earlier payment";
    EXPECT_EQ(textOf(form_, QStringLiteral("TotalDue")), QStringLiteral("$988.00"));

    newReceipt(QStringLiteral("5001"), QStringLiteral("900"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(4)")), QStringLiteral("$900.00"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(6)")), QStringLiteral("Payment"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(3)")), QStringLiteral("06/14/2024"));
    EXPECT_FALSE(enabled(QStringLiteral("cmdPost")));
    autoApply();
    EXPECT_EQ(cell(QStringLiteral("INV-1"), 6), QStringLiteral("$588.00"));
    EXPECT_EQ(cell(QStringLiteral("INV-2"), 6), QStringLiteral("$312.00"));
    EXPECT_EQ(cell(QStringLiteral("INV-2"), 7), QStringLiteral("$88.00"));
    ASSERT_TRUE(edit(QStringLiteral("INV-2"), 5, QStringLiteral("88")));
    EXPECT_EQ(cell(QStringLiteral("INV-2"), 7), QStringLiteral("$0.00")) << "the balance follows the write-off";
    EXPECT_EQ(textOf(form_, QStringLiteral("TotalDue")), QStringLiteral("$0.00"));
    EXPECT_EQ(textOf(form_, QStringLiteral("cmdApply")), QStringLiteral("&Save"));
    click(form_, QStringLiteral("cmdApply"));
    EXPECT_FALSE(textOf(form_, QStringLiteral("txtFields(2)")).isEmpty()) << "saved: the Payment ID shows";
    EXPECT_TRUE(enabled(QStringLiteral("cmdPost")));
    EXPECT_EQ(customer("C100"), (Customer{Money(), Money(), usd(1000)})) << "saving posts nothing";

    {
        MessageScript script;
        script.expect(QStringLiteral("Transaction Posted."), QString(), Messages::Icon::Information, Messages::Buttons::Ok);
        click(form_, QStringLiteral("cmdPost"));
    }
    EXPECT_TRUE(shown(QStringLiteral("lblPosted")));
    EXPECT_FALSE(shown(QStringLiteral("lblNSF")));
    EXPECT_TRUE(enabled(QStringLiteral("cmdNSF")));
    EXPECT_FALSE(enabled(QStringLiteral("cmdApply")));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(11)")), QStringLiteral("Posted"));
    EXPECT_EQ(doc(inv1), (Doc{usd(600), Money()}));
    EXPECT_EQ(doc(inv2), (Doc{usd(500), Money()}));
    EXPECT_EQ(customer("C100"), (Customer{usd(900), usd(900), Money()}));
    const std::map<QString, Money> receipt{{"1010", usd(900)}, {"1200", -usd(1000)}, {"4400", usd(12)}, {"4500", usd(88)}};
    EXPECT_EQ(entryLines(QStringLiteral("CASH REC 5001-C100")), receipt);
    // The posted receipt lists the documents it paid, with its own amounts.
    EXPECT_EQ(grid()->model()->rowCount(), 2);
    EXPECT_EQ(cell(QStringLiteral("INV-2"), 5), QStringLiteral("$88.00"));
    EXPECT_EQ(cell(QStringLiteral("INV-2"), 3), QStringLiteral("$100.00")) << "paid before this receipt";

    markNSF();
    EXPECT_TRUE(shown(QStringLiteral("lblNSF")));
    EXPECT_FALSE(enabled(QStringLiteral("cmdNSF")));
    // Its documents show what they have paid now that the receipt gave its amounts back.
    EXPECT_EQ(cell(QStringLiteral("INV-1"), 3), QStringLiteral("$0.00"));
    EXPECT_EQ(cell(QStringLiteral("INV-2"), 3), QStringLiteral("$100.00"));
    EXPECT_EQ(doc(inv1), (Doc{Money(), usd(600)}));
    EXPECT_EQ(doc(inv2), (Doc{usd(100), usd(400)}));
    EXPECT_EQ(customer("C100"), (Customer{Money(), Money(), usd(1000)}));
    const std::map<QString, Money> reversed{{"1010", -usd(900)}, {"1200", usd(1000)}, {"4400", -usd(12)}, {"4500", -usd(88)}};
    EXPECT_EQ(entryLines(QStringLiteral("NSF 5001")), reversed);
}

// Closing over a receipt applied and not saved asks once; Yes stores it as Save does (what the list
// leaves of the check unapplied) and the window goes.
TEST_P(CashReceiptsWindowTest, YesToTheClosingQuestionStoresTheReceiptAsSaveDoes)
{
    open();
    chooseCustomer(QStringLiteral("C100"));
    newReceipt(QStringLiteral("5001"), QStringLiteral("900"));
    autoApply();
    ASSERT_TRUE(edit(QStringLiteral("INV-2"), 5, QStringLiteral("88")));
    const QString stored = QStringLiteral(
        "SELECT [AR PAY Amount], [AR PAY UnApplied Amount] FROM [AR Payment Header] WHERE [AR PAY Check No] = '5001'");
    const auto storedReceipt = [&] {
        const QSqlRecord r = db().recordOf(stored);
        return std::pair{Money::fromStored(r.value(0)), Money::fromStored(r.value(1))};
    };
    EXPECT_NE(storedReceipt().first, usd(900)) << "nothing typed is stored before the answer";
    {
        MessageScript script;
        script.expect(SaveOnClose::kQuestion, QString(), Messages::Icon::Question, Messages::Buttons::YesNoCancel, Messages::Answer::Yes);
        form_->close();
    }
    processDeferredDeletes();
    EXPECT_TRUE(!form_ || !form_->isVisible()) << "the receipt stored, the window goes";
    EXPECT_EQ(storedReceipt(), std::pair(usd(900), Money()));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AR Payment Header] WHERE [AR PAY Check No] = '5001'")).toInt(), 1);
}

// An overpayment's rest is shown as it will be stored, is stored, and stays shown once posted.
TEST_P(CashReceiptsWindowTest, TheUnappliedAmountShowsWhatTheListLeavesOfTheCheck)
{
    open();
    chooseCustomer(QStringLiteral("C100"));
    newReceipt(QStringLiteral("5002"), QStringLiteral("1033.37"));
    autoApply(); // $588.00 and $400.00 of the two invoices
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(12)")), QStringLiteral("$45.37"));
    ASSERT_TRUE(edit(QStringLiteral("INV-2"), 6, QStringLiteral("300")));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(12)")), QStringLiteral("$145.37"));
    click(form_, QStringLiteral("cmdApply")); // Save
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(12)")), QStringLiteral("$145.37"));
    const std::optional<Receipt> saved = CashReceipts::Find(db(), QStringLiteral("C100"), QStringLiteral("5002"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->unapplied, usd(145, 37));
    {
        MessageScript script;
        script.expect(QStringLiteral("Transaction Posted."), QString(), Messages::Icon::Information, Messages::Buttons::Ok);
        click(form_, QStringLiteral("cmdPost"));
    }
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(12)")), QStringLiteral("$145.37"));
    EXPECT_EQ(CashReceipts::Read(db(), saved->id)->unapplied, usd(145, 37));
}

// A check that comes back after its month was closed: the question says the reversal takes today's
// date, No leaves everything as it was, and Yes books the reversal today.
TEST_P(CashReceiptsWindowTest, TheQuestionSaysWhenAReturnedCheckIsBookedOnAnotherDay)
{
    Receipt r = receiptOf("C100", "5003", usd(60));
    r.date = QDate(2024, 5, 20);
    CashReceipts::Save(db(), r);
    CashReceipts::RebuildTable(db(), r.customerId, r, r.date);
    {
        MessageScript script;
        ASSERT_TRUE(Receipt_Module::PostReceipt(db(), r.id));
    }
    setCompany(CompanySettings::Col::PeriodClosed(5), 1);
    open();
    chooseCustomer(QStringLiteral("C100"));
    typeInto(form_, QStringLiteral("txtFields(5)"), QStringLiteral("5003"), Typing::Replace);
    leave(form_, QStringLiteral("txtFields(5)"));
    ASSERT_TRUE(enabled(QStringLiteral("cmdNSF")));
    const QString question = QStringLiteral("Mark this payment NSF?\n\nThe period of the receipt's date, 05/20/2024, is closed, so the "
                                            "reversal will be dated today, 06/14/2024.");
    const Customer before = customer("C100");
    {
        MessageScript script;
        script.expect(question, QStringLiteral("NSF"), Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No);
        click(form_, QStringLiteral("cmdNSF"));
    }
    EXPECT_FALSE(CashReceipts::Read(db(), r.id)->nsf);
    EXPECT_EQ(customer("C100"), before);
    {
        MessageScript script;
        script.expect(question, QStringLiteral("NSF"), Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        script.expect(QStringLiteral("Transaction marked NSF."), QString(), Messages::Icon::Information, Messages::Buttons::Ok);
        click(form_, QStringLiteral("cmdNSF"));
    }
    EXPECT_TRUE(shown(QStringLiteral("lblNSF")));
    EXPECT_EQ(DbValue::toDate(
                  db().scalar(QStringLiteral("SELECT [GL TRANS Date] FROM [GL Transaction] WHERE [GL TRANS Document #] = 'NSF 5003'"))),
              QDate(2024, 6, 14));
    EXPECT_EQ(customer("C100").balance, before.balance + usd(60));
}

// INV-1 owes 600.00 under "2% 10 Net 30", paid in time: a receipt that pays it only in part earns the
// terms' 2% of the part it settles (100.00 settles 102.04), one that pays the 588.00 net pays it in full
// with the whole 12.00, and the posting takes what the list shows.
TEST_P(CashReceiptsWindowTest, APartPaymentEarnsTheTermsShareOfTheDiscount)
{
    const struct {
        const char* amount;
        const char* discount;
        const char* balance;
        Money discountTaken;
        Money due;
    } cases[] = {
        {"100", "$2.04", "$497.96", usd(2, 4), usd(497, 96)},
        {"300", "$6.12", "$293.88", usd(6, 12), usd(293, 88)},
        {"587.99", "$12.00", "$0.01", usd(12), usd(0, 1)},
        {"588", "$12.00", "$0.00", usd(12), Money()},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        if (!first)
            startAfresh();
        first = false;
        open();
        chooseCustomer(QStringLiteral("C100"));
        newReceipt(QStringLiteral("5101"), QString::fromLatin1(c.amount));
        autoApply();
        EXPECT_EQ(cell(QStringLiteral("INV-1"), 4), QString::fromLatin1(c.discount));
        EXPECT_EQ(cell(QStringLiteral("INV-1"), 7), QString::fromLatin1(c.balance));
        click(form_, QStringLiteral("cmdApply")); // Save
        {
            MessageScript script;
            script.expect(QStringLiteral("Transaction Posted."), QString(), Messages::Icon::Information, Messages::Buttons::Ok);
            click(form_, QStringLiteral("cmdPost"));
        }
        const Money paid = Money::fromDouble(QString::fromLatin1(c.amount).toDouble());
        EXPECT_EQ(entryLines(QStringLiteral("CASH REC 5101-C100")),
                  (std::map<QString, Money>{{"1010", paid}, {"1200", -(paid + c.discountTaken)}, {"4400", c.discountTaken}}));
        EXPECT_EQ(doc(inv1), (Doc{paid + c.discountTaken, c.due}));
    }
}

TEST_P(CashReceiptsWindowTest, GridEditsAreRefusedWhenTheyOverpay)
{
    open();
    chooseCustomer(QStringLiteral("C100"));
    newReceipt(QStringLiteral("6001"), QStringLiteral("450"));
    const struct {
        const char* name;
        const char* reference;
        int column;
        const char* typed;
        QString message;
    } cases[] = {
        {"negative", "INV-1", 6, "-5", QStringLiteral("The discount, write-off and applied amount of a document cannot be negative.")},
        {"above the open amount", "INV-1", 6, "700",
         QStringLiteral(
             "The discount, write-off and applied amount of document INV-1 come to $700.00, more than its balance due of $600.00.")},
        {"above the receipt", "INV-2", 6, "400",
         QStringLiteral("The applied amounts come to $500.00, more than the receipt amount of $450.00.")},
        {"not a number", "INV-2", 5, "abc", QStringLiteral("The number [abc] in \"Write Off\" is not a valid number.")},
        {"a fraction of a cent", "INV-2", 6, "0.005",
         QStringLiteral("The number [0.005] in \"Applied Amount\" has more decimals than an amount can hold (two).")},
    };
    // 100.00 typed on INV-1 earns the terms' share of its 12.00 discount: 2.04.
    ASSERT_TRUE(edit(QStringLiteral("INV-1"), 6, QStringLiteral("100")));
    EXPECT_EQ(cell(QStringLiteral("INV-1"), 4), QStringLiteral("$2.04"));
    EXPECT_EQ(cell(QStringLiteral("INV-1"), 7), QStringLiteral("$497.96"));
    EXPECT_EQ(textOf(form_, QStringLiteral("TotalApplied")), QStringLiteral("$100.00"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = cell(QString::fromLatin1(c.reference), c.column);
        MessageScript script;
        script.expect(c.message, QStringLiteral("Error"), Messages::Icon::Warning, Messages::Buttons::Ok);
        EXPECT_FALSE(edit(QString::fromLatin1(c.reference), c.column, QString::fromLatin1(c.typed)));
        EXPECT_EQ(cell(QString::fromLatin1(c.reference), c.column), before);
    }
    EXPECT_EQ(textOf(form_, QStringLiteral("TotalApplied")), QStringLiteral("$100.00"));
}

TEST_P(CashReceiptsWindowTest, TheCheckLookupOpensTheCustomersReceiptAndAnotherCustomersNumberIsRefused)
{
    const Receipt mine = receiptsOfTwoCustomers(QStringLiteral("C100"));

    open();
    chooseCustomer(QStringLiteral("C100"));
    {
        MessageScript script;
        script.expect(QStringLiteral("The value is already in used!"), QStringLiteral("Error"));
        typeInto(form_, QStringLiteral("txtFields(5)"), QStringLiteral("7000"), Typing::Replace);
        leave(form_, QStringLiteral("txtFields(5)"));
    }
    EXPECT_FALSE(form_->receipt().has_value());
    EXPECT_EQ(grid()->model()->rowCount(), 2) << "the list is rebuilt for the customer all the same";

    int listed = -1;
    QString sixth;
    PickListDriver::whenOpens([&](PickList& list) {
        listed = list.list() ? list.list()->recordCount() : 0;
        auto* view = list.findChild<QTableView*>();
        sixth = view ? view->model()->headerData(5, Qt::Horizontal).toString() : QString();
        PickListDriver::findAndSelect(list, QStringLiteral("71"));
    });
    click(form_, QStringLiteral("cmdCheckNo"));
    EXPECT_EQ(listed, 1) << "only the customer's receipts";
    EXPECT_EQ(sixth, QStringLiteral("NSF"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(5)")), QStringLiteral("7100"));
    ASSERT_TRUE(form_->receipt().has_value());
    EXPECT_EQ(form_->receipt()->id, mine.id);
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(2)")), QString::number(mine.id));
    EXPECT_TRUE(enabled(QStringLiteral("cmdApply"))) << "an unposted receipt is applied again";
}

// A receipt that writes the customer's ID in other letters is the customer's all the same.
TEST_P(CashReceiptsWindowTest, TheCheckLookupListsAReceiptWrittenWithTheCustomerInOtherLetters)
{
    receiptsOfTwoCustomers(QStringLiteral("c100"));

    open();
    chooseCustomer(QStringLiteral("C100"));
    int listed = -1;
    PickListDriver::whenOpens([&](PickList& list) {
        listed = list.list() ? list.list()->recordCount() : 0;
        UiDriver::click(&list, QStringLiteral("CmdClose"));
    });
    MessageScript script; // an empty list would say "No data to publish."
    click(form_, QStringLiteral("cmdCheckNo"));
    EXPECT_EQ(listed, 1);
}

// The Check No box is handled once for a number: leaving it again, or Enter and then leaving it, asks
// nothing again for the number answered No or refused; a number typed anew is asked about again.
TEST_P(CashReceiptsWindowTest, LeavingTheCheckNumberAgainAsksNothingAgain)
{
    otherCustomersReceipt();
    open();
    chooseCustomer(QStringLiteral("C100"));
    const QString box = QStringLiteral("txtFields(5)");
    {
        MessageScript script;
        script.expect(kCreate.arg(QStringLiteral("8001")), QStringLiteral("Create Receipt"), Messages::Icon::Question,
                      Messages::Buttons::YesNo, Messages::Answer::No);
        typeInto(form_, box, QStringLiteral("8001"), Typing::Replace);
        press(form_, box, Qt::Key_Return);
        leave(form_, box);
        script.verify();
        leave(form_, box);
        EXPECT_EQ(script.shown().size(), 1);
    }
    EXPECT_FALSE(form_->receipt().has_value());
    {
        MessageScript script;
        script.expect(QStringLiteral("The value is already in used!"), QStringLiteral("Error"));
        typeInto(form_, box, QStringLiteral("7000"), Typing::Replace);
        leave(form_, box);
        script.verify();
        leave(form_, box);
        EXPECT_EQ(script.shown().size(), 1);
    }
    {
        // Typed again, the number is asked about again.
        MessageScript script;
        script.expect(kCreate.arg(QStringLiteral("8001")), QStringLiteral("Create Receipt"), Messages::Icon::Question,
                      Messages::Buttons::YesNo, Messages::Answer::Yes);
        typeInto(form_, box, QStringLiteral("8001"), Typing::Replace);
        leave(form_, box);
        script.verify();
        leave(form_, box);
        EXPECT_EQ(script.shown().size(), 1);
    }
    ASSERT_TRUE(form_->receipt().has_value());
    EXPECT_EQ(form_->receipt()->checkNo, QStringLiteral("8001"));
    EXPECT_TRUE(enabled(QStringLiteral("cmdApply")));
}

// The other workstation paid a listed document before this one posted: the posting is refused, the
// window lists the documents as they are stored now and says what became of the receipt, which is then
// applied again and posted.
TEST_P(CashReceiptsWindowTest, APostingRefusedForADocumentPaidElsewhereListsTheDocumentsAsStored)
{
    open();
    chooseCustomer(QStringLiteral("C100"));
    newReceipt(QStringLiteral("5001"), QStringLiteral("900"));
    autoApply();
    click(form_, QStringLiteral("cmdApply")); // Save
    ASSERT_TRUE(enabled(QStringLiteral("cmdPost")));
    EXPECT_EQ(cell(QStringLiteral("INV-2"), 6), QStringLiteral("$312.00"));
    anotherWorkstationPaysInv2();

    {
        MessageScript script;
        script.expect(QStringLiteral("Document INV-2 no longer has $312.00 open for this receipt: it was changed or paid meanwhile. "
                                     "Nothing was posted.\n\nThe receipt stays saved and unposted. Its customer's documents are "
                                     "listed again as they are stored now, with nothing applied: apply the check to them again "
                                     "(Apply, then Save) and post it."),
                      QStringLiteral("Error"), Messages::Icon::Warning, Messages::Buttons::Ok);
        script.expect(QStringLiteral("Transaction NOT Posted."), QString(), Messages::Icon::Warning, Messages::Buttons::Ok);
        click(form_, QStringLiteral("cmdPost"));
    }
    // Listed as stored: INV-2 is paid and gone from the list, INV-1 open with nothing applied.
    ASSERT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(QStringLiteral("INV-1"), 6), QStringLiteral("$0.00"));
    EXPECT_EQ(cell(QStringLiteral("INV-1"), 7), QStringLiteral("$588.00"));
    EXPECT_EQ(textOf(form_, QStringLiteral("TotalApplied")), QStringLiteral("$0.00"));
    EXPECT_EQ(textOf(form_, QStringLiteral("TotalDue")), QStringLiteral("$588.00"));
    EXPECT_EQ(CashReceipts::Rows(db()).size(), 1) << "the list the next posting takes is the one shown";
    EXPECT_TRUE(enabled(QStringLiteral("cmdApply")));
    EXPECT_EQ(textOf(form_, QStringLiteral("cmdApply")), QStringLiteral("&Apply"));
    EXPECT_FALSE(enabled(QStringLiteral("cmdPost")));
    ASSERT_TRUE(form_->receipt().has_value());
    const std::optional<Receipt> kept = CashReceipts::Read(db(), form_->receipt()->id);
    ASSERT_TRUE(kept.has_value());
    EXPECT_FALSE(kept->posted);
    EXPECT_EQ(kept->amount, usd(900));
    EXPECT_EQ(doc(inv1), (Doc{Money(), usd(600)}));

    // Applied again to what is open, the receipt posts: $588.00 to INV-1, the rest unapplied.
    autoApply();
    click(form_, QStringLiteral("cmdApply"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Transaction Posted."), QString(), Messages::Icon::Information, Messages::Buttons::Ok);
        click(form_, QStringLiteral("cmdPost"));
    }
    EXPECT_EQ(doc(inv1), (Doc{usd(600), Money()}));
    EXPECT_EQ(entryLines(QStringLiteral("CASH REC 5001-C100")),
              (std::map<QString, Money>{{"1010", usd(900)}, {"1200", -usd(912)}, {"4400", usd(12)}}));
    EXPECT_EQ(customer("C100"), (Customer{usd(1300), usd(1300), -usd(312)}));
}

// The receipt on screen was posted at another workstation meanwhile: Post writes nothing more, says so,
// and the window shows the receipt as stored, posted, with the documents it paid.
TEST_P(CashReceiptsWindowTest, PostingAReceiptPostedElsewhereMeanwhileShowsItPosted)
{
    enterTheExample();
    {
        std::unique_ptr<Database> other = company_->openSecondConnection();
        const Receipt r = *CashReceipts::Read(*other, form_->receipt()->id);
        CashReceipts::RebuildTable(*other, r.customerId, r, r.date);
        CashReceipts::AutoApply(*other, r.amount);
        ASSERT_TRUE(Receipt_Module::PostReceipt(*other, r.id));
    }
    const std::map<QString, Money> theirs = entryLines(QStringLiteral("CASH REC 5001-C100"));
    {
        MessageScript script;
        script.expect(QStringLiteral("This receipt has been posted meanwhile, at another workstation. Nothing was posted again."),
                      QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok);
        script.expect(QStringLiteral("Transaction NOT Posted."), QString(), Messages::Icon::Warning, Messages::Buttons::Ok);
        click(form_, QStringLiteral("cmdPost"));
    }
    EXPECT_EQ(entryLines(QStringLiteral("CASH REC 5001-C100")), theirs);
    EXPECT_EQ(customer("C100"), (Customer{usd(900), usd(900), usd(88)})) << "their posting, once";
    EXPECT_TRUE(shown(QStringLiteral("lblPosted")));
    EXPECT_TRUE(enabled(QStringLiteral("cmdNSF")));
    EXPECT_FALSE(enabled(QStringLiteral("cmdPost")));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(11)")), QStringLiteral("Posted"));
    EXPECT_EQ(cell(QStringLiteral("INV-2"), 5), QStringLiteral("$0.00")) << "their applications, not the ones typed here";
    EXPECT_EQ(cell(QStringLiteral("INV-2"), 6), QStringLiteral("$312.00"));
}

// What the window said while one lives, each message answered Ok (or No, Cancel).
class SaidMessages {
public:
    SaidMessages()
        : previous_(Messages::setHandler([this](const Messages::Message& m) {
              said_ << m;
              return Messages::Answer::Ok;
          }))
    {
    }
    ~SaidMessages() { Messages::setHandler(previous_); }
    QStringList texts() const
    {
        QStringList out;
        for (const Messages::Message& m : said_)
            out << m.text;
        return out;
    }

private:
    QList<Messages::Message> said_;
    Messages::Handler previous_;
};

// A saved receipt whose list fails to load is not left on screen over the list of before, where Apply
// would have taken that list for it: the receipt and the list are dropped, the customer and number stay
// typed, and leaving the box again opens the receipt with its own list.
TEST_P(CashReceiptsWindowTest, AReceiptWhoseListFailsToLoadIsNotShownOverTheListOfBefore)
{
    const Receipt mine = receiptsOfTwoCustomers(QStringLiteral("C100"));
    open();
    chooseCustomer(QStringLiteral("C100"));
    ASSERT_EQ(grid()->model()->rowCount(), 2);

    const QString box = QStringLiteral("txtFields(5)");
    db().exec(QStringLiteral("ALTER TABLE [AR Sales] RENAME TO [Sales Away]"));
    QStringList said;
    {
        SaidMessages messages;
        typeInto(form_, box, QStringLiteral("7100"), Typing::Replace);
        leave(form_, box);
        said = messages.texts();
    }
    db().exec(QStringLiteral("ALTER TABLE [Sales Away] RENAME TO [AR Sales]"));
    EXPECT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(form_->receipt().has_value());
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_FALSE(enabled(QStringLiteral("cmdApply")));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(0)")), QStringLiteral("C100"));
    EXPECT_EQ(textOf(form_, box), QStringLiteral("7100"));

    {
        MessageScript nothingSaid;
        leave(form_, box);
    }
    ASSERT_TRUE(form_->receipt().has_value());
    EXPECT_EQ(form_->receipt()->id, mine.id);
    EXPECT_EQ(grid()->model()->rowCount(), 2);
    EXPECT_TRUE(enabled(QStringLiteral("cmdApply")));
}

// A posting whose connection is lost midway says so once, in the words of a lost connection, and keeps
// the receipt and its list on screen. The renewed connection has no work table (it was private to the
// old one): the list shown is written back, so the next action posts what was applied, not a receipt
// applied to nothing.
TEST_P(CashReceiptsWindowTest, AConnectionLostInAPostingIsSaidOnceAndTheNextActionPostsTheListShown)
{
    const DbError lost = DbError::withDetail(DbError::Kind::ConnectionLost, DbError::environmentalText(DbError::Kind::ConnectionLost),
                                             QStringLiteral("server closed the connection unexpectedly"));
    const struct {
        const char* name;
        bool editFirst; // a grid edit is the next action, then Post
    } cases[] = {{"post again", false}, {"a grid edit, then post", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        enterTheExample();
        FaultSeam::failAt(Receipt_Module::kFaultPoint, 4, lost); // the first document
        {
            MessageScript script;
            script.expect(lost.text(), QStringLiteral("Error"), Messages::Icon::Warning, Messages::Buttons::Ok);
            script.expect(QStringLiteral("Transaction NOT Posted."), QString(), Messages::Icon::Warning, Messages::Buttons::Ok);
            click(form_, QStringLiteral("cmdPost"));
        }
        FaultSeam::disarm();
        expectTheExampleShown();
        EXPECT_EQ(doc(inv1), (Doc{Money(), usd(600)}));
        EXPECT_FALSE(CashReceipts::Read(db(), form_->receipt()->id)->posted);

        // The connection is renewed: its work table is gone.
        db().dropTempTable(CashReceipts::WorkTable().name);
        if (c.editFirst) {
            MessageScript nothingSaid;
            ASSERT_TRUE(edit(QStringLiteral("INV-1"), 4, QStringLiteral("12")));
            EXPECT_EQ(cell(QStringLiteral("INV-2"), 5), QStringLiteral("$88.00"));
        }
        postTheExample();
    }
}

// The connection cut for real at the server. A cut met midway through a posting is said once, in the
// words of a lost connection, and keeps what was typed; the next action connects again and the receipt
// posts as it was applied. A cut met by a read is not even noticed: the connection is made again, without
// the work table that was private to the old one, and the posting still takes the list shown.
TEST_P(CashReceiptsWindowTest, ACutConnectionLosesNothingOfTheReceiptOrItsList)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "cuts a server connection";
    const struct {
        const char* name;
        bool midway; // at the posting's second write, once its first has reached the server; else before the action
        std::function<void()> act;
        QStringList said; // besides the lost connection's words
        bool lost;
    } cases[] = {
        {"Post, cut midway", true, [this] { click(form_, QStringLiteral("cmdPost")); }, {QStringLiteral("Transaction NOT Posted.")}, true},
        {"Post", false, [this] { click(form_, QStringLiteral("cmdPost")); }, {QStringLiteral("Transaction Posted.")}, false},
        {"a grid edit", false, [this] { EXPECT_TRUE(edit(QStringLiteral("INV-1"), 4, QStringLiteral("12"))); }, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        enterTheExample();
        const int pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        auto cut = [this, pid] {
            std::unique_ptr<Database> other = company_->openSecondConnection();
            ASSERT_TRUE(other->scalar(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"), {pid}).toBool());
        };
        if (c.midway)
            FaultSeam::arm(Receipt_Module::kFaultPoint, [&cut](Database&, int writeNo) {
                if (writeNo == 2)
                    cut();
            });
        else
            cut();
        QStringList said;
        {
            SaidMessages messages;
            c.act();
            said = messages.texts();
        }
        FaultSeam::disarm();
        if (c.lost) {
            ASSERT_FALSE(said.isEmpty());
            EXPECT_TRUE(said[0].startsWith(QStringLiteral("The connection to the server"))) << said[0].toStdString();
            EXPECT_TRUE(said[0].contains(QStringLiteral("what you typed is still here"))) << said[0].toStdString();
            said.removeFirst();
        }
        EXPECT_EQ(said, c.said);
        if (form_->receipt()->posted) {
            EXPECT_EQ(entryLines(QStringLiteral("CASH REC 5001-C100")),
                      (std::map<QString, Money>{{"1010", usd(900)}, {"1200", -usd(1000)}, {"4400", usd(12)}, {"4500", usd(88)}}))
                << "posted as the list showed it";
            continue;
        }
        expectTheExampleShown();
        EXPECT_FALSE(CashReceipts::Read(db(), form_->receipt()->id)->posted);
        postTheExample();
    }
}

// A customer who owes nothing is kept when chosen: its posted receipt is opened by its number, from the
// box or the check lookup, and returned NSF.
TEST_P(CashReceiptsWindowTest, APostedReceiptOfACustomerOwingNothingIsOpenedByItsNumberAndReturnedNSF)
{
    Receipt paid = receiptOf("C200", "8000", usd(300));
    CashReceipts::Save(db(), paid);
    CashReceipts::RebuildTable(db(), paid.customerId, paid, paid.date);
    for (const ReceiptWorkRow& w : CashReceipts::Rows(db()))
        ASSERT_EQ(CashReceipts::EditRow(db(), w.rowId, CashReceipts::Column::Applied, usd(300), paid.amount), QString());
    ASSERT_TRUE(Receipt_Module::PostReceipt(db(), paid.id));
    ASSERT_EQ(doc(inv3), (Doc{usd(300), Money()}));

    for (const bool picked : {false, true}) {
        SCOPED_TRACE(picked ? "check lookup" : "typed");
        open();
        {
            MessageScript script;
            script.expect(QStringLiteral("No Transaction on this company."), QStringLiteral("Information"), Messages::Icon::Information,
                          Messages::Buttons::Ok);
            chooseCustomer(QStringLiteral("C200"));
        }
        ASSERT_TRUE(enabled(QStringLiteral("cmdCheckNo")));
        if (picked) {
            PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("8000")); });
            click(form_, QStringLiteral("cmdCheckNo"));
        } else {
            typeInto(form_, QStringLiteral("txtFields(5)"), QStringLiteral("8000"), Typing::Replace);
            leave(form_, QStringLiteral("txtFields(5)"));
        }
        ASSERT_TRUE(form_->receipt().has_value());
        EXPECT_EQ(form_->receipt()->id, paid.id);
        EXPECT_TRUE(shown(QStringLiteral("lblPosted")));
        EXPECT_EQ(cell(QStringLiteral("INV-3"), 6), QStringLiteral("$300.00")) << "the receipt lists what it paid";
        EXPECT_TRUE(enabled(QStringLiteral("cmdNSF")));
        if (!picked) {
            UiDriver::discardWindow(form_);
            processDeferredDeletes();
        }
    }
    markNSF();
    EXPECT_TRUE(shown(QStringLiteral("lblNSF")));
    EXPECT_EQ(doc(inv3), (Doc{Money(), usd(300)}));
}

// A posted return is no check a bank can send back: NSF is not offered over it, and pressed all the
// same it says why once, asking nothing.
TEST_P(CashReceiptsWindowTest, NSFIsOfferedOnlyOverACustomersPostedCheck)
{
    db().exec(QStringLiteral("INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], "
                             "[AR PAY Transaction Date], [AR PAY Amount], [AR PAY Bank Account], [AR PAY Status], [AR PAY Posted YN]) "
                             "VALUES ('Return', 'RET 1', 'C200', '2024-06-01', 100000, 'None', 'Posted', 1)"));
    open();
    {
        MessageScript any;
        chooseCustomer(QStringLiteral("C200"));
    }
    typeInto(form_, QStringLiteral("txtFields(5)"), QStringLiteral("RET 1"), Typing::Replace);
    leave(form_, QStringLiteral("txtFields(5)"));
    ASSERT_TRUE(form_->receipt().has_value());
    EXPECT_EQ(form_->receipt()->type, QStringLiteral("Return"));
    EXPECT_TRUE(shown(QStringLiteral("lblPosted")));
    EXPECT_FALSE(enabled(QStringLiteral("cmdNSF")));
    {
        MessageScript script;
        script.expect(QStringLiteral("Only a customer's check can be marked NSF; this record is a \"Return\"."), QStringLiteral("Error"));
        form_->cmdNSF_Click();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Payment Header] WHERE [AR PAY NSF] = 1")), 0);
}

// Another customer chosen over a posted receipt: the receipt, its Posted and NSF and its number go with
// the customer they belonged to; a check number typed since stays for the new one.
TEST_P(CashReceiptsWindowTest, ChoosingAnotherCustomerClearsWhatBelongedToTheLast)
{
    db().exec(QStringLiteral("INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], "
                             "[AR PAY Transaction Date], [AR PAY Amount], [AR PAY Bank Account], [AR PAY Status], [AR PAY Posted YN]) "
                             "VALUES ('Payment', '6100', 'C200', '2024-06-01', 100000, '1010', 'Posted', 1)"));
    for (const bool typedSince : {false, true}) {
        SCOPED_TRACE(typedSince ? "a number typed since" : "the receipt's number");
        open();
        {
            MessageScript any;
            chooseCustomer(QStringLiteral("C200"));
        }
        typeInto(form_, QStringLiteral("txtFields(5)"), QStringLiteral("6100"), Typing::Replace);
        leave(form_, QStringLiteral("txtFields(5)"));
        ASSERT_TRUE(form_->receipt().has_value());
        ASSERT_TRUE(shown(QStringLiteral("lblPosted")));
        ASSERT_TRUE(enabled(QStringLiteral("cmdNSF")));
        if (typedSince)
            typeInto(form_, QStringLiteral("txtFields(5)"), QStringLiteral("6200"), Typing::Replace);
        {
            MessageScript any;
            chooseCustomer(QStringLiteral("C100"));
        }
        EXPECT_FALSE(form_->receipt().has_value());
        EXPECT_FALSE(shown(QStringLiteral("lblPosted")));
        EXPECT_FALSE(shown(QStringLiteral("lblNSF")));
        EXPECT_FALSE(enabled(QStringLiteral("cmdNSF")));
        EXPECT_FALSE(child<QCheckBox>(form_, QStringLiteral("chkFields(9)"))->isChecked());
        EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(5)")), typedSince ? QStringLiteral("6200") : QString());
        EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(4)")), QString());
        EXPECT_EQ(grid()->model()->rowCount(), 2) << "C100's documents";
        UiDriver::discardWindow(form_);
        processDeferredDeletes();
    }
}

TORVIK_ON_EVERY_BACKEND(CashReceiptsWindowTest);

} // namespace
