// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeriodWorkFixture.h"

#include "platform/ui/Forms.h"
#include "platform/ui/RecordsetModel.h"
#include "receivables/engine/CustomerStatements.h"
#include "receivables/engine/FinanceCharges.h"
#include "receivables/frm_CustStatements.h"
#include "receivables/frm_FinanceCharges.h"
#include "reports/RunReport.h"
#include "reports/frmReportViewer.h"
#include "support/UiDriver.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

using namespace UiDriver;

namespace {

// Saves a look at the window for the eye (TORVIK_SHOT_DIR set), at a real size.
void shoot(QWidget* w, const char* name)
{
    // An unset and an empty TORVIK_SHOT_DIR read the same here, so an ordinary run leaves before
    // the window is resized and the checks that follow see it at its own size.
    const QString dir = qEnvironmentVariable("TORVIK_SHOT_DIR");
    if (dir.isEmpty())
        return;
    // The resize has to be worked off by the event loop before the grab, or the picture could show
    // the old layout. The result of the save is not tested, so a picture never decides a test.
    w->resize(1280, 800);
    QApplication::processEvents();
    w->grab().save(dir + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
}

// Fixture for the period work windows. It gives each test its own report folder, hands that folder
// to the program through TORVIK_REPORT_DIR, and closes the windows a test leaves open.
// FinanceChargeWindowTest builds on it.
class PeriodWorkWindowsTest : public PeriodWorkTest {
protected:
    void SetUp() override
    {
        // Set only when nothing is there yet, so flags given from outside win. It comes before the
        // base SetUp and any window, because the web engine reads the variable when it starts.
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
        PeriodWorkTest::SetUp();
        // Without a folder mainPage would have nothing to read, so the test stops here rather than
        // fail later on an empty page.
        ASSERT_TRUE(reports_.isValid());
        qputenv("TORVIK_REPORT_DIR", reports_.path().toUtf8());
    }
    void TearDown() override
    {
        // topLevelWidgets returns a list of its own, so closing windows inside the loop does not
        // disturb the walk. Only visible report viewers and forms known to Forms are closed; other
        // top-level widgets are left alone.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (qobject_cast<frmReportViewer*>(w) || Forms::openForms().contains(w)))
                w->close();
        // A widget deleted with deleteLater lives until its deferred delete is handled. Doing that
        // here ends such windows while the base fixture still stands.
        processDeferredDeletes();
        // The environment belongs to the whole process, and the folder goes away with this
        // fixture, so the variable must not outlast the test.
        qunsetenv("TORVIK_REPORT_DIR");
        PeriodWorkTest::TearDown();
    }

    // Reads the main page of the last printed report as UTF-8. A file that cannot be opened gives
    // an empty string, so a check that some text is absent proves something only beside a check
    // that other text is present.
    QString mainPage()
    {
        QFile f(reports_.path() + QStringLiteral("/main.htm"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Clicks Print and closes the viewer as soon as it opens: Print returns only then.
    void printAndCloseTheViewer(frm_CustStatements* form)
    {
        // Set by the connected lambda. Without it a Print that opened no viewer would return just
        // as quietly as one whose viewer was closed.
        bool opened = false;
        auto c = QObject::connect(&ReportViewers::instance(), &ReportViewers::viewerOpened, [&](frmReportViewer* v) {
            opened = true;
            // The close is queued with a zero timer, so it runs from the event loop after the
            // viewer has finished opening, not from inside the signal. With v as the context
            // object the call is dropped if the viewer is gone by then.
            QTimer::singleShot(0, v, [v] { v->close(); });
        });
        click(form, QStringLiteral("cmdPrint"));
        // The lambda holds a reference to the local variable opened, so the connection must end
        // before this method returns. The second print in a test then gets a connection of its
        // own.
        QObject::disconnect(c);
        EXPECT_TRUE(opened);
        EXPECT_FALSE(gReportViewerOpen);
    }

    // QTemporaryDir removes the folder and its files when the fixture is destroyed, which is after
    // TearDown.
    QTemporaryDir reports_;
};

TEST_P(PeriodWorkWindowsTest, StatementsWindowOffersFlaggedCustomersAndPrintsTheChosenOnes)
{
    // The first flag decides whether the statements window offers the customer: C100 and C200 have
    // it and fill the two rows expected below, C300 lacks it and must not appear.
    addCustomer(QStringLiteral("C100"), {true, false, {}});
    addCustomer(QStringLiteral("C200"), {true, false, {}});
    addCustomer(QStringLiteral("C300"), {false, false, {}});
    const int inv = addDocument({.ext = "INV-1", .customer = "C100", .date = {2024, 5, 1}, .due = {2024, 5, 16}, .total = usd(100)});
    const int chk = addPayment({.checkNo = "CHK1", .customer = "C100", .date = {2024, 6, 1}, .amount = usd(40)});
    // Applying 40.00 of the check to the 100.00 invoice leaves C100 owing 60.00. The printed page
    // has to show both the applied payment, as ($40.00), and that balance.
    apply(chk, inv, usd(40));
    addDocument({.ext = "INV-2", .customer = "C200", .date = {2024, 6, 20}, .due = {2024, 7, 20}, .total = usd(80)});

    auto* form = Forms::get<frm_CustStatements>();
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Print Customer Statements"));
    auto* grid = child<QTableView>(form, QStringLiteral("DataGrid1"));
    // The asserts on the grid, its model and the row count stop the test before a null pointer is
    // used or a missing row is read.
    ASSERT_NE(grid, nullptr);
    auto* model = qobject_cast<RecordsetModel*>(grid->model());
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 2);
    const auto cell = [&](int row, int column) { return model->index(row, column).data().toString(); };
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Print"));
    EXPECT_EQ(cell(0, 0), QStringLiteral("Yes"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("C100"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("C200"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("Customer C200"));
    shoot(form, "frm_CustStatements");

    // The Print column's button turns Yes to No and back.
    model->pressButton(model->index(1, 0));
    EXPECT_EQ(cell(1, 0), QStringLiteral("No"));
    model->pressButton(model->index(1, 0));
    EXPECT_EQ(cell(1, 0), QStringLiteral("Yes"));
    // C100 is left at No and C200 at Yes, so the first print has exactly one customer to work on.
    model->pressButton(model->index(0, 0));
    EXPECT_EQ(cell(0, 0), QStringLiteral("No"));

    printAndCloseTheViewer(form);
    // Lines reads what the run stored in the database. C100 was switched off and must have none;
    // C200 has its single invoice.
    EXPECT_TRUE(CustomerStatements::Lines(db(), QStringLiteral("C100")).isEmpty());
    ASSERT_EQ(CustomerStatements::Lines(db(), QStringLiteral("C200")).size(), 1);
    EXPECT_EQ(gReportDocNumber, QStringLiteral("C200"));
    // This check also gives the next one its weight: an empty page would not contain C100 either.
    EXPECT_TRUE(mainPage().contains(QStringLiteral("Customer C200")));
    EXPECT_FALSE(mainPage().contains(QStringLiteral("Customer C100")));

    // Printing keeps the choices; the next run builds afresh.
    model->pressButton(model->index(0, 0));
    printAndCloseTheViewer(form);
    const QString page = mainPage();
    if (const QString dir = qEnvironmentVariable("TORVIK_SHOT_DIR"); !dir.isEmpty())
        QFile::copy(reports_.path() + QStringLiteral("/main.htm"), dir + QStringLiteral("/customer_statements.html"));
    EXPECT_TRUE(page.contains(QStringLiteral("Customer C100")));
    EXPECT_TRUE(page.contains(QStringLiteral("Applied to INV-1")));
    EXPECT_TRUE(page.contains(QStringLiteral("$60.00"))); // C100's balance, 31-60 days past due
    EXPECT_TRUE(page.contains(QStringLiteral("($40.00)")));
    // One line for C200 and two for C100, the invoice and the payment applied to it. Had the first
    // run's line for C200 been kept beside the new one, the count would be 4.
    EXPECT_EQ(CustomerStatements::Lines(db()).size(), 3);
}

// Fixture for the finance charge window: a company charging 1.5 percent a month and two customers
// past due. The figures in its tests follow from the amounts set here: F1 is charged 15.00 on
// 1,000.00 and F2 5.00 on 333.00.
class FinanceChargeWindowTest : public PeriodWorkWindowsTest {
protected:
    void SetUp() override
    {
        PeriodWorkWindowsTest::SetUp();
        setCompany(CompanySettings::Col::FinanceChargesYN, 1);
        // The rate is a percentage, not a fraction: 1,000.00 at 1.5 gives 15.00.
        setCompany(CompanySettings::Col::MonthlyCharge, 1.5);
        // Both customers lie above the two minimums, F1 even after the 600.00 receipt in a later
        // test, which leaves 400.00 and a charge of 6.00. Raising either limit can empty the list.
        setCompany(CompanySettings::Col::MinimumBalance, QVariant::fromValue(usd(100)));
        setCompany(CompanySettings::Col::MinimumFinanceCharge, QVariant::fromValue(usd(1)));
        setCompany(CompanySettings::Col::SalesPeriod1, 30);
        setCompany(CompanySettings::Col::SalesPeriod2, 60);
        setCompany(CompanySettings::Col::SalesPeriod3, 90);
        addBank("1010");
        addCustomer(QStringLiteral("F1"), {false, true, {}});
        addCustomer(QStringLiteral("F2"), {false, true, {}});
        // Due May 1, this invoice is 60 days past due on June 30, the last day of the second
        // period. INV-2, due June 1, is 29 days past due on that date.
        addDocument({.ext = "INV-1", .customer = "F1", .date = {2024, 4, 1}, .due = {2024, 5, 1}, .total = usd(1000)});
        addDocument({.ext = "INV-2", .customer = "F2", .date = {2024, 5, 1}, .due = {2024, 6, 1}, .total = usd(333)});
    }

    // The month end's assessment step, which shows no message here, and the finance charge window it opened.
    frm_FinanceCharges* assess()
    {
        // A script with nothing expected stands for an assessment that has nothing to say. It
        // lasts until the method returns, so it covers the whole call.
        MessageScript script;
        frm_FinanceCharges::AssessFinanceCharges();
        // Gives nullptr when no such window is open, as the refusal test below relies on, so
        // callers assert the result before using it.
        return Forms::find<frm_FinanceCharges>();
    }
    static QTableView* listOf(QWidget* form) { return child<QTableView>(form, QStringLiteral("DataGrid1")); }
};

TEST_P(FinanceChargeWindowTest, TheAssessmentRefusesWhenTheCompanyUsesNoFinanceCharges)
{
    // Undoes the fixture's setting. The customers still carry their finance charge flag, so the
    // refusal can come only from the company's switch.
    setCompany(CompanySettings::Col::FinanceChargesYN, 0);
    {
        MessageScript script;
        script.expect(QStringLiteral("Your company is not set up to assess finance charges!"), QString(), Messages::Icon::Warning,
                      Messages::Buttons::Ok);
        frm_FinanceCharges::AssessFinanceCharges();
    }
    EXPECT_EQ(Forms::find<frm_FinanceCharges>(), nullptr);

    // The company's switch has to be on again, or the first refusal would hide the second one,
    // about the customers.
    setCompany(CompanySettings::Col::FinanceChargesYN, 1);
    // There is no WHERE clause: one customer left with the flag would be enough to let the
    // assessment go on.
    db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Finance Charge YN] = 0"));
    {
        MessageScript script;
        script.expect(QStringLiteral("There are no customers set up with finance charges!"), QStringLiteral("Error"));
        frm_FinanceCharges::AssessFinanceCharges();
    }
    EXPECT_EQ(Forms::find<frm_FinanceCharges>(), nullptr);
}

// Every control of the window can be found by a name: the calendar button shows an icon alone.
TEST_P(FinanceChargeWindowTest, TheCalendarButtonIsNamedByWhatItDoes)
{
    frm_FinanceCharges* form = assess();
    ASSERT_NE(form, nullptr);
    QPushButton* calendar = child<QPushButton>(form, QStringLiteral("cmdDate(0)"));
    ASSERT_NE(calendar, nullptr);
    // With no text on the button, the accessible name checked below cannot have been taken from
    // its caption.
    EXPECT_TRUE(calendar->text().isEmpty());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(calendar);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Open calendar"));
}

TEST_P(FinanceChargeWindowTest, TheWindowShowsTheListAndPostsItOnce)
{
    frm_FinanceCharges* form = assess();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Assess Finance Charges"));
    EXPECT_EQ(textOf(form, QStringLiteral("txtFields(14)")), QStringLiteral("06/30/2024"));
    QTableView* grid = listOf(form);
    // Two rows are needed, since the checks below read row 1.
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("F1"));
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QStringLiteral("$1,000.00")); // 60 days past due: period 2
    EXPECT_EQ(grid->model()->index(0, 5).data().toString(), QStringLiteral("$15.00"));
    EXPECT_EQ(grid->model()->index(1, 5).data().toString(), QStringLiteral("$5.00")); // 4.995 rounded
    shoot(form, "frm_FinanceCharges");

    // Another posting date: the list is aged to it again before anything is posted.
    typeInto(form, QStringLiteral("txtFields(14)"), QStringLiteral("06/29/2024"), Typing::Replace);
    {
        MessageScript script;
        script.expect(QStringLiteral("The finance charges were assessed as of 06/30/2024, not as of the posting date 06/29/2024. Nothing "
                                     "was posted. Assess them again as of the posting date.\n\nAssess the finance charges again now?"),
                      QStringLiteral("Warning"), Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        click(form, QStringLiteral("cmdPost"));
    }
    // Answering Yes assesses again as of the date typed and keeps that date in the box, but posts
    // nothing. It takes another click on Post to write to the ledger.
    EXPECT_EQ(textOf(form, QStringLiteral("txtFields(14)")), QStringLiteral("06/29/2024"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")), 0);
    {
        MessageScript script;
        script.expect(QStringLiteral("Finance charges were posted!"), QStringLiteral("Done"));
        click(form, QStringLiteral("cmdPost"));
    }
    EXPECT_EQ(DbValue::toDate(db().scalar(
                  QStringLiteral("SELECT MAX([AR SALE Date]) FROM [AR Sales] WHERE [AR SALE Document Type] = 'Finance Charge'"))),
              QDate(2024, 6, 29));
    // The ledger gets one transaction for the whole list, 15.00 + 5.00 = 20.00, while each
    // customer gets a sales document, which the counts below confirm.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [GL TRANS Amount] FROM [GL Transaction] WHERE [GL TRANS Type] = 'Finance Charges'")), usd(20));
    {
        MessageScript script;
        script.expect(QStringLiteral("These finance charges were posted already. Assess the finance charges again for a new list."),
                      QStringLiteral("Information"));
        // The list is still in the window after posting, so Post can be clicked again. The counts
        // that follow must stay at one transaction and two documents.
        click(form, QStringLiteral("cmdPost"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE Document Type] = 'Finance Charge'")), 2);

    // Assessed again for the day charged, the customers are named and nothing is offered twice.
    {
        MessageScript script;
        script.expect(QStringLiteral("Finance charges dated 06/29/2024 were posted already for F1, F2. They are not charged again."),
                      QStringLiteral("Information"));
        frm_FinanceCharges::AssessFinanceCharges(QDate(2024, 6, 29));
    }
    // The window opened at the start is still the one in use: form stays valid, and its list is
    // now empty because both customers were charged for that day.
    EXPECT_EQ(listOf(form)->model()->rowCount(), 0);
}

// A posting refused on the way: what the period test or the ledger said comes first, then the posting's
// answer, each once the posting has ended; the list stays to be posted.
TEST_P(FinanceChargeWindowTest, PostShowsWhatWasSaidOnTheWayThenItsAnswerWithNoTransactionOpen)
{
    frm_FinanceCharges* form = assess();
    ASSERT_NE(form, nullptr);
    // The first case fails on the date, so the account never comes into play and one message is
    // due. The second has a good date but an account that is not in the chart: the ledger's
    // message comes first, then the posting's own.
    const struct {
        const char* box;
        const char* incomeAccount;
        QStringList shown; // in order, every one titled "Error" with the critical icon
    } cases[] = {
        {"13/45/24", "4600", {QStringLiteral("The date [13/45/24] is not a valid date.")}},
        {"06/30/2024",
         "4999",
         {QStringLiteral("Account \"4999\" is not in the chart of accounts."),
          QStringLiteral("An error occurred writing GL Transaction!")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // Set on each pass, so that a case does not depend on the account the one before it left
        // behind.
        setCompany(CompanySettings::Col::FinanceChargeAcct, c.incomeAccount);
        typeInto(form, QStringLiteral("txtFields(14)"), QString::fromLatin1(c.box), Typing::Replace);
        MessageScript script;
        for (const QString& text : c.shown)
            script.expect(text, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        {
            TransactionDepths depths(db());
            click(form, QStringLiteral("cmdPost"));
            // One depth is noted for each message shown, and each must be 0: the first case
            // expects {0}, the second {0, 0}. A message shown inside an open transaction would
            // hold it open for as long as the user takes to answer.
            EXPECT_EQ(depths.seen(), QList<int>(c.shown.size(), 0));
        }
        // Checked inside the loop, so a message that did not come is reported with the trace of
        // the case it belongs to.
        script.verify();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")), 0);
    }
    // With a known account the same list posts without a new assessment, since the box still holds
    // 06/30/2024, the date it was assessed for. This shows that the refusals left the list fit for
    // posting.
    setCompany(CompanySettings::Col::FinanceChargeAcct, "4600");
    MessageScript script;
    script.expect(QStringLiteral("Finance charges were posted!"), QStringLiteral("Done"));
    click(form, QStringLiteral("cmdPost"));
}

// A posting date box that holds no date is refused once, and the keys are back in that box, its text
// selected to be typed over; nothing is posted.
TEST_P(FinanceChargeWindowTest, APostingDateThatIsNoDateIsRefusedWithTheFocusInItsBox)
{
    frm_FinanceCharges* form = assess();
    ASSERT_NE(form, nullptr);
    auto* box = child<QLineEdit>(form, QStringLiteral("txtFields(14)"));
    ASSERT_NE(box, nullptr);
    for (const char* typed : {"", "13/45/24"}) {
        SCOPED_TRACE(typed);
        // Typing an empty text may change nothing, so the box is emptied first. Otherwise the
        // first case could post with the valid date that the assessment put there.
        box->clear();
        typeInto(form, QStringLiteral("txtFields(14)"), QString::fromLatin1(typed), Typing::Replace);
        // Typing leaves the focus in the date box. Moving it to the button first means that the
        // check below passes only if the refusal itself brought it back.
        child<QPushButton>(form, QStringLiteral("cmdPost"))->setFocus(Qt::ShortcutFocusReason);
        {
            MessageScript script;
            script.expect(QStringLiteral("The date [%1] is not a valid date.").arg(QString::fromLatin1(typed)), QStringLiteral("Error"),
                          Messages::Icon::Critical, Messages::Buttons::Ok);
            click(form, QStringLiteral("cmdPost"));
        }
        // The form's own focusWidget is asked rather than the application's, so the answer does
        // not depend on the window being active on the desktop.
        EXPECT_EQ(form->focusWidget(), box);
        EXPECT_EQ(box->selectedText(), QString::fromLatin1(typed));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")), 0);
    }
}

// Another workstation posts a receipt after the list was shown: Post charges nothing on the old balance
// and offers a new assessment, which the window then shows for posting.
TEST_P(FinanceChargeWindowTest, PostRefusesAListWhoseBalancesChangedAndOffersANewAssessment)
{
    frm_FinanceCharges* form = assess();
    ASSERT_NE(form, nullptr);
    QTableView* grid = listOf(form);
    EXPECT_EQ(grid->model()->index(0, 5).data().toString(), QStringLiteral("$15.00"));
    std::unique_ptr<Database> other = company_->openSecondConnection();
    // The receipt goes in through a second connection, so the open window is not told. It brings
    // F1 from 1,000.00 down to 400.00, while the list still shows a charge on the old balance.
    ASSERT_TRUE(postReceipt(*other, QStringLiteral("F1"), QStringLiteral("R-1"), usd(600)));

    const QString question = QStringLiteral("The balances of F1 have changed since the finance charges were assessed. Nothing was "
                                            "posted. Assess them again.\n\nAssess the finance charges again now?");
    {
        MessageScript script;
        script.expect(question, QStringLiteral("Warning"), Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No);
        click(form, QStringLiteral("cmdPost"));
    }
    // Counted by type, so that whatever the receipt itself wrote to the ledger does not matter
    // here.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Type] = 'Finance Charges'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE Document Type] = 'Finance Charge'")), 0);
    // Answering No leaves the outdated list on show, and the next click on Post must ask the same
    // question again.
    EXPECT_EQ(grid->model()->index(0, 5).data().toString(), QStringLiteral("$15.00"));
    {
        MessageScript script;
        script.expect(question, QStringLiteral("Warning"), Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        click(form, QStringLiteral("cmdPost"));
    }
    // The assessment fills the window that is already open instead of opening another, so form and
    // grid can be used further.
    EXPECT_EQ(Forms::find<frm_FinanceCharges>(), form);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QStringLiteral("$400.00"));
    // 400.00 at 1.5 percent is 6.00. F2 was not touched and keeps its 5.00, which makes the 11.00
    // posted at the end.
    EXPECT_EQ(grid->model()->index(0, 5).data().toString(), QStringLiteral("$6.00"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Type] = 'Finance Charges'")), 0);
    {
        MessageScript script;
        script.expect(QStringLiteral("Finance charges were posted!"), QStringLiteral("Done"));
        click(form, QStringLiteral("cmdPost"));
    }
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [GL TRANS Amount] FROM [GL Transaction] WHERE [GL TRANS Type] = 'Finance Charges'")), usd(11));
}

// A new assessment that finds no charge empties the open window's list as well as the table.
TEST_P(FinanceChargeWindowTest, ANewAssessmentWithoutChargesEmptiesTheOpenList)
{
    frm_FinanceCharges* form = assess();
    ASSERT_NE(form, nullptr);
    QTableView* grid = listOf(form);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // Charges of 15.00 and 5.00 both fall short of the new minimum of 100.00, so no customer is
    // left to charge.
    setCompany(CompanySettings::Col::MinimumFinanceCharge, QVariant::fromValue(usd(100)));
    {
        MessageScript script;
        script.expect(QStringLiteral("No customers have finance charges!"), QString());
        frm_FinanceCharges::AssessFinanceCharges();
    }
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

// Open documents beyond the books' range: the assessment says so and leaves the list as it stood.
TEST_P(FinanceChargeWindowTest, AnAssessmentBeyondTheBooksRangeSaysSoAndKeepsTheList)
{
    ASSERT_NE(assess(), nullptr);
    // The amount fits by itself, being 10.00 below the largest Money. Together with the 1,000.00
    // F1 already owes it goes 990.00 beyond that limit, so it is the sum that cannot be held.
    addDocument({.ext = "INV-3", .customer = "F1", .date = {2024, 4, 1}, .due = {2024, 5, 1}, .total = Money::max() - usd(10)});
    {
        MessageScript script;
        script.expect(QStringLiteral("The past-due balance of customer \"F1\" is too large for the books to hold. The finance charges "
                                     "were not assessed."),
                      QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        frm_FinanceCharges::AssessFinanceCharges();
    }
    // The stored rows and the open window are checked apart, since either could have been emptied
    // without the other.
    EXPECT_EQ(FinanceCharges::Rows(db()).size(), 2);
    EXPECT_EQ(listOf(Forms::find<frm_FinanceCharges>())->model()->rowCount(), 2);
}

// TEST_P cases run only for a suite that has been instantiated, and instantiating a base fixture
// does not cover the one derived from it, so both are named.
TORVIK_ON_EVERY_BACKEND(PeriodWorkWindowsTest);
TORVIK_ON_EVERY_BACKEND(FinanceChargeWindowTest);

} // namespace
