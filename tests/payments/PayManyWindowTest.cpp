// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payments/PayManyFixture.h"

#include "payments/PayManyGrids.h"
#include "payments/frm_AP_Cash_Payments.h"
#include "payments/frm_AP_Pay_Many_Vendors.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/FaultSeam.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ProgressRun.h"
#include "posting/LedgerMessages.h"
#include "purchasing/engine/PurchasePayments.h"
#include "purchasing/engine/VendorCheck.h"
#include "support/MainWindowArea.h"
#include "support/MessageScript.h"
#include "support/PickListDriver.h"
#include "support/ScreenFit.h"
#include "support/ShippedReports.h"
#include "support/TcpRelay.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <thread>

using namespace UiDriver;

namespace {

const QString kPayManyPrinter = QStringLiteral("Make sure checks are in the printer and press OK.");
const QString kPayManyPrinted = QStringLiteral("Did the checks print correctly?");

// What a program killed at the question of its run leaves: the run of 1001 (V200), 1002 (V100) and 1003
// (V300) written at another workstation, neither posted nor voided.
struct KilledAtTheQuestion {};

// The run company of the window: V100 owes A (100.00, 2.00 off on 14 June) and B (50.00), V200 owes C
// (300.00) and D (20.00), V300 owes E (75.00); bank 1010 pays, its next check number 1001.
class PayManyWindowTest : public PayManyTest {
protected:
    void SetUp() override
    {
        PayManyTest::SetUp();
        frm_AP_Pay_Many_Vendors::setReportRunner([this](const QString& file) {
            QStringList listed;
            pages << ShippedReports::expand(db(), file, {{}, {}, false, &listed});
            navigation << listed;
        });
    }
    void addDocuments()
    {
        a = addDue(QStringLiteral("V100"), QStringLiteral("A"), 100, june(10), QDate(2024, 7, 10),
                   {{"AP PO Payment Terms", "2% 10 Net 30"}});
        b = addDue(QStringLiteral("V100"), QStringLiteral("B"), 50, june(12), QDate(2024, 7, 20));
        c = addDue(QStringLiteral("V200"), QStringLiteral("C"), 300, june(2), QDate(2024, 7, 2));
        addDue(QStringLiteral("V200"), QStringLiteral("D"), 20, june(3), QDate(2024, 7, 3));
        addDue(QStringLiteral("V300"), QStringLiteral("E"), 75, june(4), QDate(2024, 7, 4));
    }
    void TearDown() override
    {
        frm_AP_Pay_Many_Vendors::setReportRunner({});
        frm_AP_Pay_Many_Vendors::setNumberAsker({});
        ProgressRun::setShowAfter(std::chrono::milliseconds(1000));
        if (form_)
            form_->close();
        processDeferredDeletes();
        PayManyTest::TearDown();
    }
    frm_AP_Pay_Many_Vendors* open()
    {
        form_ = Forms::get<frm_AP_Pay_Many_Vendors>();
        form_->resize(1280, 800);
        showActive(form_);
        return form_;
    }
    // The run killed at its question at another workstation; its question, or nothing when no run was cut off.
    QString runCutOffElsewhere()
    {
        {
            std::unique_ptr<Database> desk = company_->openSecondConnection();
            PayMany::BuildPayManyTables(*desk, {}, june(14));
            PayManyRun::Hooks h = hooks();
            h.printedCorrectly = []() -> bool { throw KilledAtTheQuestion{}; };
            EXPECT_THROW(PayManyRun::Run(*desk, inputs(), h), KilledAtTheQuestion);
        }
        const QList<PayManyRun::WaitingRun> cut = PayManyRun::CutOffRuns(db());
        return cut.size() == 1 ? PayManyRun::CutOffQuestion(cut[0]) : QString();
    }
    // Post, its checks printed correctly, paying every vendor still listed.
    void postPayingEveryoneLeft()
    {
        MessageScript script;
        script.expect(kPayManyPrinter, QStringLiteral("Information"), Messages::Answer::Ok);
        script.expect(kPayManyPrinted, QString(), Messages::Answer::Yes);
        script.expect(QStringLiteral("Transaction Posted!"), QString());
        click(form_, QStringLiteral("cmdPost"));
    }
    QTableView* vendorGrid() { return child<QTableView>(form_, QStringLiteral("grdDataGrid")); }
    QTableView* documentGrid() { return child<QTableView>(form_, QStringLiteral("DataGridDetaila")); }
    QString cell(QTableView* grid, int row, int column) { return grid->model()->index(row, column).data().toString(); }
    void clickCell(int row, int column)
    {
        QTableView* grid = vendorGrid();
        const QRect r = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
    void typePayment(int row, const QString& amount)
    {
        QTableView* grid = vendorGrid();
        grid->setFocus();
        const QModelIndex index = grid->model()->index(row, PayManyVendorModel::Payment);
        grid->setCurrentIndex(index);
        grid->edit(index);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(index));
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, amount);
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid takes the typed text on its next turn of the event loop.
        QApplication::processEvents();
    }

    QPointer<frm_AP_Pay_Many_Vendors> form_;
    QStringList pages;
    QList<QStringList> navigation; // the viewer's list of each page
    int a = 0, b = 0, c = 0;
};

TEST_P(PayManyWindowTest, OpensOnTheFirstCashAccountWithEveryVendorOwedAndTheRunsTotals)
{
    addDocuments();
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = ? WHERE [GL COA Account No] = '1010'"),
              {Money::fromWhole(5000).toVariant()});
    open();
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(1)")), QStringLiteral("1010"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(4)")), QStringLiteral("06/14/2024"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(14)")), QString());
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(8)")), QStringLiteral("1001"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(5)")), QStringLiteral("$5,000.00"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(6)")), QStringLiteral("$543.00"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(7)")), QStringLiteral("$4,457.00"));
    ASSERT_EQ(vendorGrid()->model()->rowCount(), 3);
    EXPECT_EQ(cell(vendorGrid(), 0, 0), QStringLiteral("Yes"));
    EXPECT_EQ(cell(vendorGrid(), 0, 3), QStringLiteral("$148.00"));

    // Pay turned over by a click, and back by Space: the totals follow.
    clickCell(2, PayManyVendorModel::Pay);
    EXPECT_EQ(cell(vendorGrid(), 2, 0), QStringLiteral("No"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(6)")), QStringLiteral("$468.00"));
    QTest::keyClick(vendorGrid(), Qt::Key_Space);
    EXPECT_EQ(cell(vendorGrid(), 2, 0), QStringLiteral("Yes"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(6)")), QStringLiteral("$543.00"));

    // Entering a vendor's row shows its documents and figures; a typed payment is spread over them.
    clickCell(0, PayManyVendorModel::VendorName);
    ASSERT_EQ(documentGrid()->model()->rowCount(), 2);
    EXPECT_EQ(cell(documentGrid(), 0, 4), QStringLiteral("$2.00"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(0)")), QStringLiteral("148.00"));
    typePayment(0, QStringLiteral("120"));
    EXPECT_EQ(cell(vendorGrid(), 0, PayManyVendorModel::Payment), QStringLiteral("$120.00"));
    // A payment is the cent the cell shows: text that is none is refused naming the column, and the
    // payment stays as it was.
    for (const char* typed : {"119.995", "12,0"}) {
        SCOPED_TRACE(typed);
        MessageScript script;
        script.expect(QStringLiteral("The number [%1] in \"Payment\" ").arg(QString::fromLatin1(typed))
                          + (QString::fromLatin1(typed).contains(QLatin1Char(','))
                                 ? QStringLiteral("is not a valid number.")
                                 : QStringLiteral("has more decimals than an amount can hold (two).")),
                      QStringLiteral("Payment"));
        typePayment(0, QString::fromLatin1(typed));
        script.verify();
        EXPECT_EQ(cell(vendorGrid(), 0, PayManyVendorModel::Payment), QStringLiteral("$120.00"));
    }
    EXPECT_EQ(cell(documentGrid(), 1, 5), QStringLiteral("$22.00"));
    EXPECT_EQ(cell(documentGrid(), 1, 6), QStringLiteral("$28.00"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(0)")), QStringLiteral("120.00"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(2)")), QStringLiteral("28.00"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(6)")), QStringLiteral("$515.00"));

    // A bank the run could not pay from is refused as the run itself would refuse it, and the figures
    // stay: no ledger account, no cash account, a cash account without a bank card.
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Asset Type] = 'Cash' WHERE [GL COA Account No] = '1450'"));
    const std::pair<const char*, const char*> refused[] = {{"9999", "Not a valid GL Account!"},
                                                           {"2000", "Not a valid Cash Account!"},
                                                           {"1450", "Not a valid Bank Account!"}};
    for (const auto& [account, message] : refused) {
        SCOPED_TRACE(account);
        MessageScript script;
        script.expect(QString::fromLatin1(message), QStringLiteral("Error"));
        typeInto(form_, QStringLiteral("txtFields(1)"), QString::fromLatin1(account), Typing::Replace);
        leave(form_, QStringLiteral("txtFields(1)"));
        EXPECT_EQ(PaymentPosting::CashAccountRefusal(db(), QString::fromLatin1(account)).isEmpty(), false);
    }
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(5)")), QStringLiteral("$5,000.00"));
}

TEST_P(PayManyWindowTest, PostPrintsEveryCheckAtOnceThenPostsThemAndListsWhatStaysOpen)
{
    addDocuments();
    open();
    clickCell(2, PayManyVendorModel::Pay); // V300 is not paid
    {
        MessageScript script;
        script.expect(kPayManyPrinter, QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::OkCancel,
                      Messages::Answer::Ok);
        script.expect(kPayManyPrinted, QString(), Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        script.expect(QStringLiteral("Transaction Posted!"), QString());
        click(form_, QStringLiteral("cmdPost"));
    }
    // One report of checks, both checks in it, a page each, listed by their numbers.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Acme Tools")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Vendor V100")));
    EXPECT_EQ(pages[0].count(QStringLiteral("page-break-after: always")), 2);
    EXPECT_EQ(navigation.value(0), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
    EXPECT_EQ(payments(), (QStringList{"V200 1001 320.00 1 0", "V100 1002 148.00 1 0"}));
    EXPECT_EQ(document(c), QStringLiteral("300.00/0.00"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(8)")), QStringLiteral("1003"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(5)")), QStringLiteral("-$468.00"));
    ASSERT_EQ(vendorGrid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(vendorGrid(), 0, PayManyVendorModel::VendorId), QStringLiteral("V300"));

    // Nothing left to pay after paying it too.
    postPayingEveryoneLeft();
    EXPECT_EQ(vendorGrid()->model()->rowCount(), 0);
    // The totals are the empty list's, beside the bank's balance as it now stands.
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(6)")), QStringLiteral("$0.00"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(7)")), textOf(form_, QStringLiteral("txtFields(5)")));
    EXPECT_NE(textOf(form_, QStringLiteral("txtFields(5)")), QStringLiteral("-$468.00"));
}

// Every phase of a check run shows its progress (at once here), naming the check it is on; the checks'
// viewer and the question beside it come with no progress window over them. Cancel while the payments
// are written stops the run with nothing written or printed, the check numbers still free.
TEST_P(PayManyWindowTest, TheRunShowsItsProgressAndCancelWhileWritingKeepsNothing)
{
    ProgressRun::setShowAfter(std::chrono::milliseconds(0));
    addDocuments();
    open();
    QStringList seen;
    bool cancelWriting = true;
    bool progressOverTheChecks = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("frmProgress") || !w->isVisible())
                continue;
            const QString label = textOf(w, QStringLiteral("lblProgress"));
            if (!seen.isEmpty() && seen.last().startsWith(label))
                continue;
            seen << label + QLatin1Char(' ') + textOf(w, QStringLiteral("lblOn")) + QLatin1Char(' ')
                        + textOf(w, QStringLiteral("lblCount"));
            if (cancelWriting && label == QLatin1String("Writing the checks..."))
                click(w, QStringLiteral("cmdCancel"));
        }
    });
    poll.start();
    {
        MessageScript script;
        script.expect(kPayManyPrinter, QStringLiteral("Information"), Messages::Answer::Ok);
        script.expect(QStringLiteral("The check run was stopped before its checks were printed; nothing was printed or saved."),
                      QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok);
        click(form_, QStringLiteral("cmdPost"));
    }
    EXPECT_EQ(seen, QStringList{"Writing the checks... Writing check 1001 to V200 0 of 3"});
    EXPECT_TRUE(payments().isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AP Check Run]")).toInt(), 0);
    EXPECT_EQ(nextCheckNo(), QStringLiteral("1001"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(8)")), QStringLiteral("1001"));
    EXPECT_EQ(vendorGrid()->model()->rowCount(), 3);

    seen.clear();
    cancelWriting = false;
    frm_AP_Pay_Many_Vendors::setReportRunner([&](const QString&) {
        for (QWidget* w : QApplication::topLevelWidgets())
            progressOverTheChecks = progressOverTheChecks || (w->objectName() == QLatin1String("frmProgress") && w->isVisible());
    });
    postPayingEveryoneLeft();
    poll.stop();
    EXPECT_FALSE(progressOverTheChecks);
    EXPECT_EQ(seen, (QStringList{"Writing the checks... Writing check 1001 to V200 0 of 3",
                                 "Making the checks ready to print... Making check 1001 to V200 0 of 3",
                                 "Posting the checks... Posting check 1001 to V200 0 of 3"}));
    EXPECT_EQ(payments(), (QStringList{"V200 1001 320.00 1 0", "V100 1002 148.00 1 0", "V300 1003 75.00 1 0"}));
}

TEST_P(PayManyWindowTest, AClosedPeriodIsRefusedBeforeAnyCheckIsPrinted)
{
    addDocuments();
    CompanyRows::setMonthlyPeriods(db(), 2024, {6});
    open();
    const QStringList before = paymentWorld();
    {
        MessageScript script;
        script.expect(LedgerMessages::kClosedPeriod, QStringLiteral("Error"));
        click(form_, QStringLiteral("cmdPost"));
    }
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_EQ(paymentWorld(), before);
    // The window goes on: a vendor's row still shows its documents.
    clickCell(1, PayManyVendorModel::VendorName);
    EXPECT_EQ(documentGrid()->model()->rowCount(), 2);
}

TEST_P(PayManyWindowTest, SaysWhenThereIsNoCashAccountAndNothingToPay)
{
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Asset Type] = 'Bank' WHERE [GL COA Account No] = '1010'"));
    MessageScript script;
    script.expect(QStringLiteral("There is no default cash account to post to."), QStringLiteral("Error"));
    script.expect(QStringLiteral("There is no payment to be made"), QStringLiteral("Payment"));
    open();
    script.verify();
    EXPECT_EQ(vendorGrid()->model()->rowCount(), 0);
}

// Opened with the server out of reach, the window says once that it cannot list what there is to pay,
// in the words of a list: it saved nothing and nothing was typed.
TEST_P(PayManyWindowTest, OpeningWithTheServerOutOfReachSaysSoOnceAsAList)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's session";
    addDocuments();
    const QString server = company_->connectionString().value(ConnKeys::DataSource);
    TcpRelay relay(server.section(QLatin1Char(':'), 0, 0).toLatin1().constData(), server.section(QLatin1Char(':'), 1).toInt());
    ConnectionString throughRelay = company_->connectionString();
    throughRelay.set(ConnKeys::DataSource, QStringLiteral("127.0.0.1:%1").arg(relay.port()));
    CompanyDb::open(throughRelay);
    const std::unique_ptr<Database> direct = company_->openSecondConnection();
    const QVariant session = db().scalar(QStringLiteral("SELECT pg_backend_pid()"));
    relay.cut();
    while (direct->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {session}).toInt() > 0)
        std::this_thread::yield();
    QList<Messages::Message> shown;
    const Messages::Handler before = Messages::setHandler([&](const Messages::Message& m) {
        shown << m;
        return Messages::Answer::Ok;
    });
    open();
    Messages::setHandler(before);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith(
        QStringLiteral("The vendors to pay cannot be listed. The server 127.0.0.1:%1 cannot be reached.").arg(relay.port())))
        << shown[0].text.toStdString();
    EXPECT_FALSE(shown[0].text.contains(QLatin1String("Nothing was saved")));
    EXPECT_EQ(shown[0].title, QStringLiteral("Error"));
    relay.resume();
    form_->close();
    processDeferredDeletes();
    CompanyDb::open(company_->connectionString());
}

TEST_P(PayManyWindowTest, ADueDateListsOnlyWhatIsDueByItAndAllListsEverythingAgain)
{
    addDocuments();
    open();
    typeInto(form_, QStringLiteral("txtFields(14)"), QStringLiteral("07/03/2024"), Typing::Replace);
    leave(form_, QStringLiteral("txtFields(14)"));
    ASSERT_EQ(vendorGrid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(vendorGrid(), 0, PayManyVendorModel::Owed), QStringLiteral("$320.00"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(6)")), QStringLiteral("$320.00"));
    click(form_, QStringLiteral("cmdDate(0)"));
    EXPECT_EQ(vendorGrid()->model()->rowCount(), 3);
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(14)")), QString());
}

TEST_P(PayManyWindowTest, ANewCheckDateRepricesTheDiscountsAndKeepsWhatWasChosen)
{
    addDocuments();
    open();
    clickCell(2, PayManyVendorModel::Pay);
    typePayment(0, QStringLiteral("120"));
    typeInto(form_, QStringLiteral("txtFields(4)"), QStringLiteral("06/30/2024"), Typing::Replace);
    leave(form_, QStringLiteral("txtFields(4)"));
    // Paid on 30 June, A is past its terms' ten days: V100 owes 150.00 and still pays 120.00.
    EXPECT_EQ(cell(vendorGrid(), 0, PayManyVendorModel::Owed), QStringLiteral("$150.00"));
    EXPECT_EQ(cell(vendorGrid(), 0, PayManyVendorModel::Payment), QStringLiteral("$120.00"));
    EXPECT_EQ(cell(vendorGrid(), 2, PayManyVendorModel::Pay), QStringLiteral("No"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(6)")), QStringLiteral("$440.00"));
    // A text that is no date is refused and the date listed stays.
    {
        MessageScript script;
        script.expect(QStringLiteral("The date [06/31/2024] is not a valid date."), QStringLiteral("Error"));
        typeInto(form_, QStringLiteral("txtFields(4)"), QStringLiteral("06/31/2024"), Typing::Replace);
        leave(form_, QStringLiteral("txtFields(4)"));
    }
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(4)")), QStringLiteral("06/30/2024"));
}

// A check that pays a document in part takes the terms' share of its discount, as Cash Payments does:
// 60.50 paid on A (100.00 at 2%) settles 61.73. Paying the whole net amount takes the whole 2.00.
TEST_P(PayManyWindowTest, APartPaymentTakesTheTermsShareOfTheDiscount)
{
    addDocuments();
    open();
    clickCell(1, PayManyVendorModel::Pay);
    clickCell(2, PayManyVendorModel::Pay);
    clickCell(0, PayManyVendorModel::VendorName);
    const auto documentsShown = [&] {
        QStringList out;
        for (int row = 0; row < documentGrid()->model()->rowCount(); ++row)
            out << cell(documentGrid(), row, 4) + QLatin1Char('/') + cell(documentGrid(), row, 5) + QLatin1Char('/')
                       + cell(documentGrid(), row, 6);
        return out;
    };
    const std::pair<const char*, QStringList> cases[] = {
        {"98", {"$2.00/$98.00/$0.00", "$0.00/$0.00/$50.00"}},
        {"60.50", {"$1.23/$60.50/$38.27", "$0.00/$0.00/$50.00"}},
    };
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(typed);
        typePayment(0, QString::fromLatin1(typed));
        EXPECT_EQ(documentsShown(), shown);
    }
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(2)")), QStringLiteral("88.27"));
    {
        MessageScript script;
        script.expect(kPayManyPrinter, QStringLiteral("Information"), Messages::Answer::Ok);
        script.expect(kPayManyPrinted, QString(), Messages::Answer::Yes);
        script.expect(QStringLiteral("Transaction Posted!"), QString());
        click(form_, QStringLiteral("cmdPost"));
    }
    EXPECT_EQ(payments(), QStringList{"V100 1001 60.50 1 0"});
    EXPECT_EQ(document(a), QStringLiteral("61.73/38.27"));
    EXPECT_EQ(Money::fromStored(db().scalar(QStringLiteral("SELECT [AP CROSS Discount Taken] FROM [AP Payment Invoice Cross Reference] "
                                                           "WHERE [AP CROSS Payed ID] = ?"),
                                            {a})),
              Money::fromCents(123));
}

TEST_P(PayManyWindowTest, TheBankPickedFromItsListGivesItsBalanceAndNextCheckNumberAndCloseKeepsTheChecksRegister)
{
    addDocuments();
    addAccount(QStringLiteral("1020"));
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Asset Type] = 'Cash', [GL COA Account Balance] = ? "
                             "WHERE [GL COA Account No] = '1020'"),
              {Money::fromCents(153695204885LL).toVariant()});
    insert(QStringLiteral("BANK Accounts"),
           {{"BANK ACCT ID", "1020"}, {"BANK ACCT Name", "Payroll Bank"}, {"BANK ACCT Next Check No", 7001}});
    open();
    PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, QStringLiteral("1020")); });
    click(form_, QStringLiteral("cmdbankAccount"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(1)")), QStringLiteral("1020"));
    // The balances grouped as every amount is, and the end balance still reckoned from the shown one.
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(5)")), QStringLiteral("$1,536,952,048.85"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(7)")), QStringLiteral("$1,536,951,505.85"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(8)")), QStringLiteral("7001"));
    addPayment(QStringLiteral("555"), 10);
    click(form_, QStringLiteral("cmdClose1"));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT 1 FROM [Payment Numbers] WHERE [Check No] = '555'")).isValid());
}

TEST_P(PayManyWindowTest, ADatabaseFailureInACommandIsReportedAndTheWindowGoesOn)
{
    addDocuments();
    open();
    // The list of cash accounts is gone: "All" with no bank chosen cannot find one.
    db().exec(QStringLiteral("DROP VIEW [projGLCOACash]"));
    setText(form_, QStringLiteral("txtFields(1)"), QString());
    QList<Messages::Message> shown;
    const Messages::Handler previous = Messages::setHandler([&shown](const Messages::Message& m) {
        shown << m;
        return Messages::Answer::Ok;
    });
    click(form_, QStringLiteral("cmdDate(0)"));
    Messages::setHandler(previous);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(shown[0].icon, Messages::Icon::Critical);
    clickCell(1, PayManyVendorModel::VendorName);
    EXPECT_EQ(documentGrid()->model()->rowCount(), 2);
}

TEST_P(PayManyWindowTest, ARunCutOffIsNamedWhenTheWindowOpensAndItsAnswerSettlesIt)
{
    addDocuments();
    const QString question = runCutOffElsewhere();
    ASSERT_FALSE(question.isEmpty());
    // Left for later: none of the run's documents is offered.
    {
        MessageScript script;
        script.expect(question, QStringLiteral("Confirmation"), Messages::Icon::Question, Messages::Buttons::YesNoCancel,
                      Messages::Answer::Cancel);
        open();
    }
    EXPECT_EQ(vendorGrid()->model()->rowCount(), 0);
    // Post asks again first; No voids the run's checks and lists their documents again.
    {
        MessageScript script;
        script.expect(question, QStringLiteral("Confirmation"), Messages::Icon::Question, Messages::Buttons::YesNoCancel,
                      Messages::Answer::No);
        script.expect(QStringLiteral("Your Checks have been Voided"), QString());
        click(form_, QStringLiteral("cmdPost"));
    }
    EXPECT_EQ(payments(), (QStringList{"V200 1001 320.00 0 1", "V100 1002 148.00 0 1", "V300 1003 75.00 0 1"}));
    EXPECT_EQ(vendorGrid()->model()->rowCount(), 3);
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(8)")), QStringLiteral("1004"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(6)")), QStringLiteral("$543.00"));
    EXPECT_TRUE(PayManyRun::CutOffRuns(db()).isEmpty());
}

// Cancel on the question of a run cut off while the list was shown cancels the Post: nothing is printed
// or refused, and the question comes again on the next Post.
TEST_P(PayManyWindowTest, CancelOnTheQuestionOfARunCutOffCancelsThePost)
{
    addDocuments();
    {
        MessageScript script;
        open();
    }
    EXPECT_EQ(vendorGrid()->model()->rowCount(), 3);
    const QString question = runCutOffElsewhere();
    ASSERT_FALSE(question.isEmpty());
    for (int round = 0; round < 2; ++round) {
        MessageScript script;
        script.expect(question, QStringLiteral("Confirmation"), Messages::Icon::Question, Messages::Buttons::YesNoCancel,
                      Messages::Answer::Cancel);
        click(form_, QStringLiteral("cmdPost"));
    }
    EXPECT_EQ(payments(), (QStringList{"V200 1001 320.00 0 0", "V100 1002 148.00 0 0", "V300 1003 75.00 0 0"}));
    EXPECT_EQ(PayManyRun::CutOffRuns(db()).size(), 1);
    EXPECT_TRUE(pages.isEmpty());
}

TEST_P(PayManyWindowTest, ARunBrokenInItsPostingShowsWhatPostedAndIsAskedAboutAgain)
{
    addDocuments();
    open();
    // The second check (Vendor V100, 1002) fails in its posting.
    FaultSeam::failAt(PayManyRun::kFaultPoint, 2, DbError(DbError::Kind::Other, QStringLiteral("disk I/O error")));
    const QString told = messagesOf([this] { click(form_, QStringLiteral("cmdPost")); }).join(QLatin1Char('|'));
    FaultSeam::disarm();
    EXPECT_TRUE(told.contains(QStringLiteral("disk I/O error"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("could not be posted: V100 (check 1002)"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("These checks were posted: V200 (check 1001), V300 (check 1003)."))) << told.toStdString();
    EXPECT_EQ(payments(), (QStringList{"V200 1001 320.00 1 0", "V100 1002 148.00 0 0", "V300 1003 75.00 1 0"}));
    // The window shows what is stored: what posted is paid, the check that did not keeps its documents.
    EXPECT_EQ(vendorGrid()->model()->rowCount(), 0);
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(8)")), QStringLiteral("1004"));

    // Opened again, the window names the run with what posted, and Yes posts the rest.
    form_->close();
    processDeferredDeletes();
    const QList<PayManyRun::WaitingRun> cut = PayManyRun::CutOffRuns(db());
    ASSERT_EQ(cut.size(), 1);
    const QString question = PayManyRun::CutOffQuestion(cut[0]);
    EXPECT_TRUE(question.contains(QStringLiteral("Posted already: 1001 to V200 ($320.00), 1003 to V300 ($75.00).")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Neither posted nor voided: 1002 to V100 ($148.00)."))) << question.toStdString();
    {
        MessageScript script;
        script.expect(question, QStringLiteral("Confirmation"), Messages::Icon::Question, Messages::Buttons::YesNoCancel,
                      Messages::Answer::Yes);
        script.expect(QStringLiteral("Transaction Posted!"), QString());
        open();
    }
    EXPECT_EQ(payments(), (QStringList{"V200 1001 320.00 1 0", "V100 1002 148.00 1 0", "V300 1003 75.00 1 0"}));
    EXPECT_EQ(document(a), QStringLiteral("100.00/0.00"));
    EXPECT_TRUE(PayManyRun::CutOffRuns(db()).isEmpty());
}

TEST_P(PayManyWindowTest, WhileARunWaitsForItsAnswerAtAnotherDeskTheWindowSaysSoAndOffersNoneOfItsDocuments)
{
    addDocuments();
    std::unique_ptr<Database> desk = company_->openSecondConnection();
    PayMany::BuildPayManyTables(*desk, {}, june(14));
    PayMany::SetSelected(*desk, QStringLiteral("V300"), false);
    PayManyRun::Hooks h = hooks();
    int listed = -1;
    h.printedCorrectly = [&] {
        const QList<PayManyRun::WaitingRun> waiting = PayManyRun::RunsWaitingElsewhere(db());
        EXPECT_EQ(waiting.size(), 1);
        if (waiting.isEmpty())
            return false;
        {
            MessageScript script;
            script.expect(PayManyRun::WaitingElsewhereText(waiting[0]), QStringLiteral("Information"));
            open();
        }
        listed = vendorGrid()->model()->rowCount();
        form_->close();
        processDeferredDeletes();
        return true;
    };
    EXPECT_EQ(PayManyRun::Run(*desk, inputs(), h).result, PayManyRun::Result::Posted);
    // Only V300, whom the other desk's run does not pay, was offered.
    EXPECT_EQ(listed, 1);
}

// The void of a run the database refuses is told in the program's words with what stays in the run; the
// list leaves the run's documents out, and the next Post asks about the run again and voids it.
TEST_P(PayManyWindowTest, AVoidTheDatabaseRefusesIsToldInWordsAndTheNextPostAsksAgain)
{
    addDocuments();
    open();
    frm_AP_Pay_Many_Vendors::setReportRunner(
        [this](const QString&) { failUpdatesOf(db(), QStringLiteral("AP Payment Header"), UpdateFailure::Refused); });
    {
        MessageScript script;
        script.expect(kPayManyPrinter, QStringLiteral("Information"), Messages::Answer::Ok);
        script.expect(kPayManyPrinted, QString(), Messages::Answer::No);
        script.expect(QStringLiteral(
                          "The company's database refused to void the checks; nothing was voided. The error log has the details."),
                      QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        script.expect(QStringLiteral(
                          "These checks were printed but could not be voided: V200 (check 1001), V100 (check 1002), V300 (check 1003). "
                          "They stay in the check run, and Pay Many Vendors names them and asks about them again when it is next "
                          "opened or Post is pressed; each can also be posted or voided in Cash Payments by its vendor and check number."),
                      QStringLiteral("Error"));
        click(form_, QStringLiteral("cmdPost"));
    }
    frm_AP_Pay_Many_Vendors::setReportRunner({});
    dropFailingUpdates(db(), QStringLiteral("AP Payment Header"));
    EXPECT_EQ(payments(), (QStringList{"V200 1001 320.00 0 0", "V100 1002 148.00 0 0", "V300 1003 75.00 0 0"}));
    EXPECT_EQ(vendorGrid()->model()->rowCount(), 0);

    const QList<PayManyRun::WaitingRun> cut = PayManyRun::CutOffRuns(db());
    ASSERT_EQ(cut.size(), 1);
    {
        MessageScript script;
        script.expect(PayManyRun::CutOffQuestion(cut[0]), QStringLiteral("Confirmation"), Messages::Icon::Question,
                      Messages::Buttons::YesNoCancel, Messages::Answer::No);
        script.expect(QStringLiteral("Your Checks have been Voided"), QString());
        click(form_, QStringLiteral("cmdPost"));
    }
    EXPECT_EQ(payments(), (QStringList{"V200 1001 320.00 0 1", "V100 1002 148.00 0 1", "V300 1003 75.00 0 1"}));
    EXPECT_EQ(vendorGrid()->model()->rowCount(), 3);
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(8)")), QStringLiteral("1004"));
}

// A check of the run posted at another workstation while the question waited: No voids the others and
// says which, and the list no longer offers the documents that check paid.
TEST_P(PayManyWindowTest, AVoidThatLeavesACheckPostedElsewhereNamesWhatItVoidedAndListsWhatIsLeft)
{
    addDocuments();
    open();
    std::unique_ptr<Database> desk = company_->openSecondConnection();
    frm_AP_Pay_Many_Vendors::setReportRunner([&](const QString&) {
        const int id = db().scalar(QStringLiteral("SELECT [AP PAY ID] FROM [AP Payment Header] WHERE [AP PAY Vendor No] = 'V100'")).toInt();
        EXPECT_TRUE(Purchasing_Module::PostPayments(*desk, QStringLiteral("V100"), QStringLiteral("1002"), QStringLiteral("1010"),
                                                    Purchasing_Module::ApplicationsOf(*desk, id)));
    });
    {
        MessageScript script;
        script.expect(kPayManyPrinter, QStringLiteral("Information"), Messages::Answer::Ok);
        script.expect(kPayManyPrinted, QString(), Messages::Answer::No);
        script.expect(QStringLiteral("Check 1002 was posted meanwhile and is not voided here; void it in Cash Payments."),
                      QStringLiteral("Error"));
        script.expect(QStringLiteral("These checks were voided: V200 (check 1001), V300 (check 1003)."), QString());
        click(form_, QStringLiteral("cmdPost"));
    }
    frm_AP_Pay_Many_Vendors::setReportRunner({});
    EXPECT_EQ(payments(), (QStringList{"V200 1001 320.00 0 1", "V100 1002 148.00 1 0", "V300 1003 75.00 0 1"}));
    ASSERT_EQ(vendorGrid()->model()->rowCount(), 2);
    EXPECT_EQ(cell(vendorGrid(), 0, PayManyVendorModel::VendorId), QStringLiteral("V200"));
    EXPECT_EQ(cell(vendorGrid(), 1, PayManyVendorModel::VendorId), QStringLiteral("V300"));
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(8)")), QStringLiteral("1004"));
}

// A run that would overdraw its bank says the balance after it in the window, before Post; a run
// within the balance says nothing of it.
TEST_P(PayManyWindowTest, ARunThatOverdrawsTheBankSaysTheBalanceAfterItBeforePost)
{
    addDocuments();
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = ? WHERE [GL COA Account No] = '1010'"),
              {Money::fromWhole(500).toVariant()});
    open();
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(7)")), QStringLiteral("-$43.00"));
    auto* overdrawn = child<QLabel>(form_, QStringLiteral("lblOverdrawn"));
    ASSERT_TRUE(overdrawn);
    EXPECT_TRUE(overdrawn->isVisible());
    EXPECT_EQ(overdrawn->text(), QStringLiteral("These checks overdraw the bank: its balance after them is -$43.00."));
    // V300 not paid: 468.00 is within the balance.
    clickCell(2, PayManyVendorModel::Pay);
    EXPECT_EQ(textOf(form_, QStringLiteral("txtFields(7)")), QStringLiteral("$32.00"));
    EXPECT_FALSE(overdrawn->isVisible());

    // Paid all the same: the list left is empty and no check of it overdraws, though the bank stands below nothing.
    clickCell(2, PayManyVendorModel::Pay);
    EXPECT_TRUE(overdrawn->isVisible());
    postPayingEveryoneLeft();
    ASSERT_EQ(vendorGrid()->model()->rowCount(), 0);
    EXPECT_FALSE(overdrawn->isVisible()) << overdrawn->text().toStdString();
}

// The checks are shown in a window of their own inside the main window, which takes the keys, and the
// run's questions come and go beside it. With nobody left to pay the window's list says so after the
// run's own "Transaction Posted!" (no second box), and the keys are in its first box, where Esc closes it.
TEST_P(PayManyWindowTest, AfterTheLastRunTheKeysAreInTheFirstBoxAndEscCloses)
{
    addDocuments();
    MainWindowArea main;
    ASSERT_TRUE(main.shown());
    QPointer<QWidget> checks;
    frm_AP_Pay_Many_Vendors::setReportRunner([&checks, &main](const QString&) { checks = main.openKeyTaker(); });
    open();
    ASSERT_NE(Forms::subWindowOf(form_), nullptr);
    postPayingEveryoneLeft();
    QCoreApplication::processEvents();
    ASSERT_TRUE(checks) << "the checks were shown";
    EXPECT_EQ(textOf(form_, QStringLiteral("lblDocuments")), QStringLiteral("There is no payment to be made"));
    EXPECT_EQ(main.area()->activeSubWindow(), Forms::subWindowOf(form_));
    EXPECT_EQ(focusName().toStdString(), "txtFields(4)") << "the Check Date box";
    ASSERT_TRUE(pressFocused(Qt::Key_Escape));
    processDeferredDeletes();
    EXPECT_TRUE(!form_ || !form_->isVisible());
    EXPECT_TRUE(checks && checks->isVisible()) << "the checks stay open";
    if (checks)
        checks->parentWidget()->close();
}

// On a 1280x800 screen Pay Many Vendors and Cash Payments open whole inside the main window: each of
// their controls can be clicked and tabbed to without the area's scroll bars.
TEST_P(PayManyWindowTest, ThePaymentWindowsFitALaptopScreen)
{
    addDocuments();
    MainWindowArea main(kLaptopRoom);
    EXPECT_EQ(outOfReachOfEach(main.area(),
                               {[] { return Forms::get<frm_AP_Pay_Many_Vendors>(); }, [] { return Forms::get<frm_AP_Cash_Payments>(); }}),
              "");
}

TORVIK_ON_EVERY_BACKEND(PayManyWindowTest);

} // namespace
