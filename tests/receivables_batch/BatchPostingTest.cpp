// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales_posting/SalesPostingFixture.h"

#include "companydata/DocumentLeases.h"
#include "companydata/ListPlaces.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ProgressRun.h"
#include "posting/DocumentPosting.h"
#include "receivables/BatchPostingShown.h"
#include "receivables/frm_AR_Batch_Posting.h"
#include "sales/SalesPostingShown.h"
#include "sales/engine/Sales_Module.h"
#include "sales/frm_AR_Sales_Entry.h"
#include "sales/frm_AR_Sales_Memo_Entry.h"
#include "support/ShippedReports.h"
#include "support/UiDriver.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace UiDriver;

namespace {

// The lists of this company that are empty, as the invoice and the memo windows name them, and their tables.
const std::pair<const char*, const char*> kInvoiceEmptyLists[] = {{" Ship Via", "LIST Shipping Methods"},
                                                                  {"Payment Terms", "LIST Payment Terms"},
                                                                  {"Payment methods ", "LIST Payment Methods"}};
const std::pair<const char*, const char*> kMemoEmptyLists[] = {{"Ship Via", "LIST Shipping Methods"},
                                                               {"Payment Terms", "LIST Payment Terms"},
                                                               {"Payment methods ", "LIST Payment Methods"}};

const QString kNoUnposted = QStringLiteral("There are no unposted sales transactions.");
const QString kZero = QStringLiteral("Cannot Post a Transaction with $0.00 amount");

QString errorOn(const QString& number)
{
    return QStringLiteral("Error occurred on Document ID: ") + number + QChar(10)
           + QStringLiteral("Either fix document or do not select to post.");
}

// Customer C100 with one stocked item; documents of every kind the batch posts, in the 2024 periods.
class BatchPostingTest : public SalesPostingTest {
protected:
    void SetUp() override
    {
        SalesPostingTest::SetUp();
        setInvoiceAccounts();
        addItem(QStringLiteral("WIDGET"), {{"INV ITEM Average Cost", money(8.00)}, {"INV ITEM Qty On Hand", 50}});
        addBreak(QStringLiteral("WIDGET"), QStringLiteral("EACH"), 1);
        addCustomer(QStringLiteral("C100"));
        unexpected_.emplace(); // a message no test expects fails it instead of waiting for an answer
    }

    void TearDown() override
    {
        if (form_)
            form_->close();
        processDeferredDeletes();
        unexpected_.reset();
        ProgressRun::setShowAfter(std::chrono::milliseconds(1000));
        SalesPostingTest::TearDown();
    }

    // The invoice window on this company's one invoice, past its word on the company's empty lists.
    void openInvoiceWindow(std::unique_ptr<frm_AR_Sales_Entry>& window, int doc)
    {
        MessageScript script;
        for (const auto& [list, table] : kInvoiceEmptyLists)
            script.expect(QStringLiteral("There is no data for ") + QString::fromLatin1(list) + QLatin1Char('\n')
                              + ListPlaces::whereMade(ListPlaces::of(QString::fromLatin1(table))),
                          QString());
        UiDriver::openWindow<frm_AR_Sales_Entry>(window);
        script.verify();
        ASSERT_EQ(window->currentKey().toInt(), doc);
    }

    int invoice(const QString& ext, double amount, double qty, const Row& extra = {})
    {
        Row r{{"AR SALE Subtotal", money(amount)}, {"AR SALE Total", money(amount)}, {"AR SALE Balance Due", money(amount)}};
        for (const auto& [k, v] : extra)
            r[k] = v;
        const int doc = addDocument(QStringLiteral("Invoice"), ext, r);
        addLine(doc, {{"AR SALED Item ID", "WIDGET"},
                      {"AR SALED Qty", qty},
                      {"AR SALED Units", "EACH"},
                      {"AR SALED Item Total", money(amount)}});
        return doc;
    }
    int memo(const QString& type, const QString& ext, double amount)
    {
        const int doc = addDocument(type, ext,
                                    {{"AR SALE Subtotal", money(amount)},
                                     {"AR SALE Total", money(amount)},
                                     {"AR SALE Balance Due", money(type == QLatin1String("Sales Memo") ? amount : 0)}});
        if (amount != 0)
            addLine(doc, {{"AR SALED Posting Account", "4000"}, {"AR SALED Item Total", money(amount)}});
        return doc;
    }
    int salesReturn(const QString& ext, double amount, double qty)
    {
        const int doc = addDocument(QStringLiteral("Return"), ext, {{"AR SALE Subtotal", money(amount)}, {"AR SALE Total", money(amount)}});
        addLine(doc, {{"AR SALED Item ID", "WIDGET"},
                      {"AR SALED Qty", qty},
                      {"AR SALED Units", "EACH"},
                      {"AR SALED Item Total", money(amount)}});
        return doc;
    }
    int entries() { return count(QStringLiteral("GL Transaction")); }
    QStringList statuses(const BatchPosting::RunResult& r)
    {
        QStringList out;
        for (const BatchPosting::Item& i : r.items)
            out << i.documentId + QLatin1Char('=') + i.status;
        return out;
    }
    QStringList listed()
    {
        QStringList out;
        for (const BatchPosting::Item& i : BatchPosting::Rows(db()))
            out << i.documentId + (i.post ? QString() : QStringLiteral("(unticked)"));
        return out;
    }

    frm_AR_Batch_Posting* open()
    {
        form_ = Forms::get<frm_AR_Batch_Posting>();
        form_->resize(1280, 800);
        form_->show();
        return form_;
    }
    QTableView* grid() { return child<QTableView>(form_, QStringLiteral("grdDataGrid")); }
    QString cell(int row, int column) { return grid()->model()->index(row, column).data().toString(); }

    QPointer<frm_AR_Batch_Posting> form_;
    std::optional<MessageScript> unexpected_;
};

// A batch of every kind of document, one of which another workstation posts after the list was loaded:
// each of the others posts once, that one is skipped as already posted and not posted again, the $0.00
// memo is refused and stays listed, quotes and posted documents are never listed.
TEST_P(BatchPostingTest, MixedBatchSkipsTheDocumentAnotherWorkstationPostedMeanwhile)
{
    const int inv = invoice(QStringLiteral("INV-A"), 100, 2, {{"AR SALE Recur Type", "Monthly"}, {"AR SALE Date", QDate(2024, 1, 31)}});
    const int sm = memo(QStringLiteral("Sales Memo"), QStringLiteral("SM-B"), 50);
    const int cm = memo(QStringLiteral("Credit Memo"), QStringLiteral("CM-C"), 30);
    const int ret = salesReturn(QStringLiteral("RET-D"), 16, 2);
    const int other = invoice(QStringLiteral("INV-E"), 10, 1);
    const int zero = memo(QStringLiteral("Sales Memo"), QStringLiteral("SM-ZERO"), 0);
    addDocument(QStringLiteral("Quote"), QStringLiteral("Q-1"));
    invoice(QStringLiteral("INV-OLD"), 5, 1, {{"AR SALE Posted YN", 1}});

    ASSERT_EQ(BatchPosting::Load(db()), 6);
    EXPECT_EQ(listed(), (QStringList{"INV-A", "SM-B", "CM-C", "RET-D", "INV-E", "SM-ZERO"}));

    const std::unique_ptr<Database> second = company_->openSecondConnection();
    ASSERT_TRUE(Sales_Module::PostInvoice(*second, other, true));
    // The second workstation's own list leaves this one alone.
    EXPECT_EQ(BatchPosting::Load(*second), 5);
    BatchPosting::SetTick(*second, BatchPosting::Rows(*second).front().rowId, false);
    EXPECT_EQ(listed(), (QStringList{"INV-A", "SM-B", "CM-C", "RET-D", "INV-E", "SM-ZERO"}));
    const int before = entries();

    BatchPosting::RunResult run;
    {
        MessageScript script;
        script.expect(kZero, QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok);
        run = BatchPosting::Run(db());
    }
    EXPECT_EQ(run.outcome, BatchPosting::RunResult::Outcome::Ran);
    EXPECT_EQ(statuses(run),
              (QStringList{"INV-A=Posted", "SM-B=Posted", "CM-C=Posted", "RET-D=Posted", "INV-E=Already Posted", "SM-ZERO="}));
    for (int doc : {inv, sm, cm, ret, other})
        EXPECT_TRUE(posted(doc)) << doc;
    EXPECT_FALSE(posted(zero));
    EXPECT_EQ(entries(), before + 4);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Document #] LIKE '%INV-E%'")).toInt(), 1);
    EXPECT_DOUBLE_EQ(onHand(QStringLiteral("WIDGET")), 49.0); // -2 invoiced, +2 returned, -1 by the other workstation
    EXPECT_EQ(valueOf(QStringLiteral("AR Sales"), QStringLiteral("AR SALE Next Recur"), QStringLiteral("AR SALE Document #"), inv).toDate(),
              QDate(2024, 2, 29));
    // The list the run wrote its statuses to; the window reloads it afterwards.
    EXPECT_EQ(BatchPosting::Load(db()), 1);
    EXPECT_EQ(listed(), QStringList{"SM-ZERO"});
}

// A document open for editing at another workstation is listed unticked as in use and not posted, even
// when ticked by hand; the run says what it posted and what it left. Once that workstation lets go, or
// dies and its hold lapses, the document is posted like any other.
TEST_P(BatchPostingTest, ADocumentOpenAtAnotherWorkstationIsNotPosted)
{
    const int typed = invoice(QStringLiteral("INV-T"), 35, 1);
    const int done = invoice(QStringLiteral("INV-D"), 20, 1);
    const std::unique_ptr<Database> desk = company_->openSecondConnection();
    ASSERT_FALSE(DocumentLeases::take(*desk, QStringLiteral("AR Sales"), typed));

    ASSERT_EQ(BatchPosting::Load(db()), 2);
    EXPECT_EQ(listed(), (QStringList{"INV-T(unticked)", "INV-D"}));
    EXPECT_EQ(BatchPosting::Rows(db()).front().status, QStringLiteral("In Use"));
    for (const BatchPosting::Item& i : BatchPosting::Rows(db()))
        BatchPosting::SetTick(db(), i.rowId, true);
    const BatchPosting::RunResult run = BatchPosting::Run(db());
    EXPECT_EQ(statuses(run), (QStringList{"INV-T=In Use", "INV-D=Posted"}));
    EXPECT_FALSE(posted(typed));
    EXPECT_TRUE(posted(done));
    EXPECT_EQ(BatchRun::Summary(run),
              QStringLiteral("Posted (1): INV-D\nNot posted, open for editing at another workstation (1): INV-T (at ")
                  + DocumentLeases::workstationName() + QLatin1Char(')'));
    // The run's own hold is gone with its transaction; the desk's stays.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [SYS Document Lease]")).toInt(), 1);

    // The desk died: its hold was last renewed longer ago than a hold lasts.
    desk->exec(QStringLiteral("UPDATE [SYS Document Lease] SET [SYS DL Renewed] = [SYS DL Renewed] - ?"),
               {DocumentLeases::kLapseSeconds + 1});
    ASSERT_EQ(BatchPosting::Load(db()), 1);
    EXPECT_EQ(listed(), QStringList{"INV-T"});
    EXPECT_EQ(statuses(BatchPosting::Run(db())), QStringList{"INV-T=Posted"});
    EXPECT_TRUE(posted(typed));
}

// Two desks: one has the invoice open in its window, the other runs the batch. The batch leaves it; when
// the window closes the batch posts it.
TEST_P(BatchPostingTest, TheInvoiceWindowHoldsItsDocumentAgainstAnotherDesksBatch)
{
    const int doc = invoice(QStringLiteral("INV-W"), 35, 1);
    std::unique_ptr<frm_AR_Sales_Entry> window;
    ASSERT_NO_FATAL_FAILURE(openInvoiceWindow(window, doc));

    onTwoWorkstations([&](Database& d, int desk) {
        if (desk == 0)
            return; // this desk keeps its window open
        // The run's notices are not shown on this thread.
        EXPECT_EQ(BatchPosting::Load(d), 1);
        EXPECT_EQ(BatchPosting::Run(d, {}).outcome, BatchPosting::RunResult::Outcome::NothingSelected);
        BatchPosting::SetTick(d, BatchPosting::Rows(d).front().rowId, true);
        EXPECT_EQ(statuses(BatchPosting::Run(d, {})), QStringList{"INV-W=In Use"});
    });
    EXPECT_FALSE(posted(doc));

    // Refresh on the unposted invoice keeps the hold; closing the window lets go.
    click(window->button(QStringLiteral("cmdRefresh")));
    EXPECT_TRUE(DocumentLeases::heldElsewhere(*company_->openSecondConnection(), QStringLiteral("AR Sales"), doc));
    UiDriver::closeWindow(window);
    processDeferredDeletes();
    onTwoWorkstations([&](Database& d, int desk) {
        if (desk == 0)
            return;
        EXPECT_EQ(BatchPosting::Load(d), 1);
        EXPECT_EQ(statuses(BatchPosting::Run(d, {})), QStringList{"INV-W=Posted"});
    });
    EXPECT_TRUE(posted(doc));
}

// One desk: the invoice open in its own window is not posted by a batch run on the same connection.
TEST_P(BatchPostingTest, TheInvoiceWindowHoldsItsDocumentAgainstThisDesksBatch)
{
    const int doc = invoice(QStringLiteral("INV-W"), 35, 1);
    std::unique_ptr<frm_AR_Sales_Entry> window;
    ASSERT_NO_FATAL_FAILURE(openInvoiceWindow(window, doc));

    EXPECT_EQ(BatchPosting::Load(db()), 1);
    BatchPosting::SetTick(db(), BatchPosting::Rows(db()).front().rowId, true);
    EXPECT_EQ(statuses(BatchPosting::Run(db(), {})), QStringList{"INV-W=In Use"});
    EXPECT_FALSE(posted(doc));

    UiDriver::closeWindow(window);
    processDeferredDeletes();
    EXPECT_EQ(BatchPosting::Load(db()), 1);
    EXPECT_EQ(statuses(BatchPosting::Run(db(), {})), QStringList{"INV-W=Posted"});
    EXPECT_TRUE(posted(doc));
}

// A document that fails the check pass is left unposted, marked "Error" and named; the others are posted.
// Only a run with nothing ticked posts nothing.
TEST_P(BatchPostingTest, ADocumentThatFailsTheCheckIsLeftAndNamedAndTheOthersArePosted)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QList<std::tuple<QString, QString, Messages::Icon, Messages::Buttons, Messages::Answer>> messages;
    };
    const auto warn = Messages::Icon::Warning;
    const auto none = Messages::Icon::None;
    const auto ok = Messages::Buttons::Ok;
    const QList<Case> cases = {
        {"invoice without an item",
         [this] {
             const int doc = addDocument(QStringLiteral("Invoice"), QStringLiteral("INV-X"),
                                         {{"AR SALE Subtotal", money(20)}, {"AR SALE Total", money(20)}});
             addLine(doc, {{"AR SALED Posting Account", "4000"}, {"AR SALED Item Total", money(20)}});
         },
         {{"Must have at least one inventory item!", "Error", none, ok, Messages::Answer::Ok},
          {errorOn("INV-X"), "", warn, ok, Messages::Answer::Ok}}},
        {"payment without a check number",
         [this] {
             invoice(QStringLiteral("INV-X"), 20, 1,
                     {{"AR SALE Amount Paid", money(5)}, {"AR SALE Check Acct ID", "1010"}, {"AR SALE Balance Due", money(15)}});
         },
         {{"You must enter a check number!", "Error", none, ok, Messages::Answer::Ok},
          {errorOn("INV-X"), "", warn, ok, Messages::Answer::Ok}}},
        {"document deleted after the list was loaded",
         [this] {
             const int doc = invoice(QStringLiteral("INV-X"), 20, 1);
             BatchPosting::Load(db());
             db().exec(QStringLiteral("DELETE FROM [AR Sales] WHERE [AR SALE Document #] = ?"), {doc});
         },
         {{"Document ID: INV-X no longer exists.", "", warn, ok, Messages::Answer::Ok}}},
        {"nothing ticked",
         [this] {
             invoice(QStringLiteral("INV-X"), 20, 1);
             BatchPosting::Load(db());
             for (const BatchPosting::Item& i : BatchPosting::Rows(db()))
                 BatchPosting::SetTick(db(), i.rowId, false);
         },
         {{"No transactions are selected to post.", "", Messages::Icon::Information, ok, Messages::Answer::Ok}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM [AR Sales]"));
        db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Credit Limit] = 0"));
        const int good = invoice(QStringLiteral("INV-GOOD"), 10, 1);
        BatchPosting::Load(db());
        c.arrange();
        if (BatchPosting::Rows(db()).size() < 2)
            BatchPosting::Load(db());
        const int before = entries();
        const bool nothingTicked = c.name == std::string("nothing ticked");
        BatchPosting::RunResult r;
        {
            MessageScript script;
            for (const auto& [text, title, icon, buttons, answer] : c.messages)
                script.expect(text, title, icon, buttons, answer);
            r = BatchPosting::Run(db());
        }
        if (nothingTicked) {
            EXPECT_EQ(r.outcome, BatchPosting::RunResult::Outcome::NothingSelected);
            EXPECT_EQ(entries(), before);
            EXPECT_FALSE(posted(good));
            continue;
        }
        EXPECT_EQ(r.outcome, BatchPosting::RunResult::Outcome::Ran);
        EXPECT_EQ(statuses(r), (QStringList{"INV-X=Error", "INV-GOOD=Posted"}));
        EXPECT_EQ(BatchRun::Summary(r), QStringLiteral("Posted (1): INV-GOOD\nNot posted, refused (1): INV-X"));
        EXPECT_EQ(entries(), before + 1);
        EXPECT_TRUE(posted(good));
        const QString left = db().scalar(QStringLiteral("SELECT [Status] FROM [SYS Sales Batch] WHERE [Document ID] = 'INV-X'")).toString();
        EXPECT_EQ(left, QStringLiteral("Error"));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE Ext Document #] = 'INV-X' "
                                             "AND COALESCE([AR SALE Posted YN], 0) = 1"))
                      .toInt(),
                  0);
    }
}

// The credit limit is asked about once for the batch, before anything is checked or posted, naming each
// customer the ticked documents take over its limit with all its documents together (two invoices each
// within the limit may go over it together); No leaves every document of those customers unposted, named
// in the summary and without a message each, and posts the others.
TEST_P(BatchPostingTest, TheCreditLimitIsAskedOnceNamingTheCustomersOverIt)
{
    addCustomer(QStringLiteral("C200"));
    addCustomer(QStringLiteral("C300"));
    db().exec(
        QStringLiteral(
            "UPDATE [AR Customer] SET [AR CUST Credit Limit] = ?, [AR CUST Financial Period 1] = ? WHERE [AR CUST Customer ID] = 'C100'"),
        {money(100), money(90)});
    db().exec(
        QStringLiteral(
            "UPDATE [AR Customer] SET [AR CUST Credit Limit] = ?, [AR CUST Financial Period 1] = ? WHERE [AR CUST Customer ID] = 'C200'"),
        {money(50), money(10)});
    const auto of = [](const char* customer) { return Row{{"AR SALE Customer ID", customer}}; };
    invoice(QStringLiteral("INV-A1"), 20, 1);
    invoice(QStringLiteral("INV-A2"), 5, 1);
    invoice(QStringLiteral("INV-B1"), 30, 1, of("C200"));
    invoice(QStringLiteral("INV-B2"), 30, 1, of("C200"));
    invoice(QStringLiteral("INV-C"), 40, 1, of("C300")); // no limit
    const QString both = QStringLiteral(
        "New balance will exceed customers credit limit for 2 customers: C100 (Customer C100), C200 (Customer C200).\r\r"
        "Yes posts their documents with the others; No leaves their documents unposted and posts the others.\r\r"
        "Would you like to Continue?");
    const QString figures = QStringLiteral(
        "C100 (Customer C100): Credit Limit $100.00, Previous Balance $90.00, New Request $25.00 (2 documents), Current Balance $115.00\n"
        "C200 (Customer C200): Credit Limit $50.00, Previous Balance $10.00, New Request $60.00 (2 documents), Current Balance $70.00");
    ASSERT_EQ(BatchPosting::Load(db()), 5);
    BatchPosting::RunResult r;
    {
        MessageScript script;
        script.expect(both, Messages::programTitle(), Messages::Icon::None, Messages::Buttons::YesNo, Messages::Answer::No)
            .withDetails(figures);
        const TransactionDepths depths(db());
        r = BatchPosting::Run(db());
        EXPECT_EQ(depths.seen(), QList<int>{0});
    }
    EXPECT_EQ(statuses(r), (QStringList{"INV-A1=Error", "INV-A2=Error", "INV-B1=Error", "INV-B2=Error", "INV-C=Posted"}));
    EXPECT_EQ(BatchRun::Counts(r), QStringLiteral("Posted: 1 of 5\nNot posted, refused: 4 (INV-A1, INV-A2, INV-B1, INV-B2)"));
    EXPECT_EQ(BatchRun::Summary(r), QStringLiteral("Posted (1): INV-C\nNot posted, refused (4): INV-A1, INV-A2, INV-B1, INV-B2"));

    // One customer: the figures as the entry windows show them, with the customer named.
    ASSERT_EQ(BatchPosting::Load(db()), 4);
    for (const BatchPosting::Item& i : BatchPosting::Rows(db()))
        if (i.party == QLatin1String("C200"))
            BatchPosting::SetTick(db(), i.rowId, false);
    {
        MessageScript script;
        script
            .expect(QStringLiteral("New balance will exceed customers credit limit!\rCustomer                  : C100 (Customer C100)\r"
                                   "Credit Limit            : $100.00\rPrevious Balance : $90.00\rNew Request       : $25.00\r"
                                   "Current Balance   : $115.00\r\rWould you like to Continue?"),
                    Messages::programTitle(), Messages::Icon::None, Messages::Buttons::YesNo, Messages::Answer::Yes)
            .withDetails(QString());
        r = BatchPosting::Run(db());
    }
    EXPECT_EQ(statuses(r), (QStringList{"INV-A1=Posted", "INV-A2=Posted"}));

    // Yes posts every document of the customers named, and is asked once for all of them.
    ASSERT_EQ(BatchPosting::Load(db()), 2);
    {
        MessageScript script;
        script.expect(QStringLiteral("New balance will exceed customers credit limit!\rCustomer                  : C200 (Customer C200)\r"
                                     "Credit Limit            : $50.00\rPrevious Balance : $10.00\rNew Request       : $60.00\r"
                                     "Current Balance   : $70.00\r\rWould you like to Continue?"),
                      Messages::programTitle(), Messages::Icon::None, Messages::Buttons::YesNo, Messages::Answer::Yes);
        r = BatchPosting::Run(db());
    }
    EXPECT_EQ(statuses(r), (QStringList{"INV-B1=Posted", "INV-B2=Posted"}));
}

// The window lists the documents, toggles a tick through the Post cell button, posts the ticked ones
// and, once nothing is left, says so and disables Post and Refresh.
TEST_P(BatchPostingTest, WindowTogglesPostsAndEmpties)
{
    const int a = invoice(QStringLiteral("INV-1"), 120, 1);
    const int b = memo(QStringLiteral("Sales Memo"), QStringLiteral("SM-2"), 40);
    open();
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("AR Batch Posting"));
    ASSERT_EQ(grid()->model()->rowCount(), 2);
    QStringList captions;
    for (int c = 0; c < grid()->model()->columnCount(); ++c)
        captions << grid()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Post", "Customer ID", "Document #", "Type", "Date", "Amount", "Status"}));
    EXPECT_EQ((QStringList{cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3), cell(0, 4), cell(0, 5)}),
              (QStringList{"Yes", "C100", "INV-1", "Invoice", "03/15/2024", "$120.00"}));

    // Unticked twice is ticked again; unticked once stays out of the run.
    grid()->setCurrentIndex(grid()->model()->index(0, 0));
    form_->grdDataGrid_ButtonClick(0);
    EXPECT_EQ(cell(0, 0), QStringLiteral("No"));
    form_->grdDataGrid_ButtonClick(0);
    EXPECT_EQ(cell(0, 0), QStringLiteral("Yes"));
    form_->grdDataGrid_ButtonClick(0);
    EXPECT_EQ(listed(), (QStringList{"INV-1(unticked)", "SM-2"}));

    {
        MessageScript script; // the run says what it posted
        script.expect(QStringLiteral("Posted: 1 of 1"), QStringLiteral("Posting"), Messages::Icon::Information, Messages::Buttons::Ok)
            .withDetails(QStringLiteral("Posted (1): SM-2"));
        click(form_, QStringLiteral("cmdPost"));
    }
    EXPECT_FALSE(posted(a));
    EXPECT_TRUE(posted(b));
    ASSERT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), QStringLiteral("Yes")); // the reload ticks it again

    {
        MessageScript script;
        script.expect(QStringLiteral("Posted: 1 of 1"), QStringLiteral("Posting"), Messages::Icon::Information, Messages::Buttons::Ok)
            .withDetails(QStringLiteral("Posted (1): INV-1"));
        click(form_, QStringLiteral("cmdPost"));
    }
    EXPECT_TRUE(posted(a));
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_FALSE(child<QPushButton>(form_, QStringLiteral("cmdPost"))->isEnabled());
    EXPECT_TRUE(child<QPushButton>(form_, QStringLiteral("cmdClose"))->isEnabled());
    // The run's summary is its one message: the emptied list says so in the window.
    EXPECT_TRUE(child<QLabel>(form_, QStringLiteral("lblEmpty"))->isVisible());
    EXPECT_EQ(textOf(form_, QStringLiteral("lblEmpty")), kNoUnposted);

    // Refresh stays usable: a document finished meanwhile is listed and can be posted.
    ASSERT_TRUE(child<QPushButton>(form_, QStringLiteral("cmdRefresh"))->isEnabled());
    invoice(QStringLiteral("INV-3"), 30, 1);
    click(form_, QStringLiteral("cmdRefresh"));
    EXPECT_EQ(listed(), QStringList{"INV-3"});
    EXPECT_TRUE(child<QPushButton>(form_, QStringLiteral("cmdPost"))->isEnabled());
    {
        MessageScript script;
        script.expect(QStringLiteral("Posted: 1 of 1"), QStringLiteral("Posting"), Messages::Icon::Information, Messages::Buttons::Ok)
            .withDetails(QStringLiteral("Posted (1): INV-3"));
        click(form_, QStringLiteral("cmdPost"));
    }
    // Escape closes the window with its list empty, as with rows.
    const QPointer<QWidget> alive(form_);
    press(grid(), Qt::Key_Escape);
    processDeferredDeletes();
    EXPECT_TRUE(!alive || !alive->isVisible());
}

// A document the posting refuses (its period is closed) is marked "Error" and stays listed; the run
// goes on with the others.
TEST_P(BatchPostingTest, ARefusedPostingIsMarkedAndTheRunGoesOn)
{
    setPeriods({2});
    const int closed = invoice(QStringLiteral("INV-FEB"), 25, 1, {{"AR SALE Date", QDate(2024, 2, 10)}});
    const int open = invoice(QStringLiteral("INV-MAR"), 35, 1);
    BatchPosting::Load(db());
    BatchPosting::RunResult run;
    {
        MessageScript script;
        script.expect(QStringLiteral("Unable to post transaction to a closed period."), QStringLiteral("Post Invoice Error"),
                      Messages::Icon::Warning, Messages::Buttons::Ok);
        run = BatchPosting::Run(db());
    }
    EXPECT_EQ(statuses(run), (QStringList{"INV-FEB=Error", "INV-MAR=Posted"}));
    EXPECT_FALSE(posted(closed));
    EXPECT_TRUE(posted(open));
    EXPECT_EQ(entries(), 1);
}

// The window shows what the posting of a listed document had to say once that document's transaction
// has ended, so no other workstation waits on the message box.
TEST_P(BatchPostingTest, APostingsRefusalIsShownWhenNoTransactionIsOpen)
{
    setPeriods({2});
    const int closed = invoice(QStringLiteral("INV-FEB"), 25, 1, {{"AR SALE Date", QDate(2024, 2, 10)}});
    const int open = invoice(QStringLiteral("INV-MAR"), 35, 1);
    this->open();
    // The refusal is said in the run's one message, with the counts.
    MessageScript script;
    script
        .expect(QStringLiteral("Posted: 1 of 2\nNot posted, refused: 1 (INV-FEB)\n\nUnable to post transaction to a closed period."),
                QStringLiteral("Posting"), Messages::Icon::Warning, Messages::Buttons::Ok)
        .withDetails(
            QStringLiteral("Unable to post transaction to a closed period.\n\nPosted (1): INV-MAR\nNot posted, refused (1): INV-FEB"));
    {
        TransactionDepths depths(db());
        click(form_, QStringLiteral("cmdPost"));
        EXPECT_EQ(depths.seen(), (QList<int>{0}));
    }
    script.verify();
    EXPECT_FALSE(posted(closed));
    EXPECT_TRUE(posted(open));
}

// The Customer ID cell button opens the document in its own window and reloads the list, ticking every
// row again; Escape closes the window while the list has rows.
TEST_P(BatchPostingTest, OpeningADocumentReloadsTheListAndEscapeCloses)
{
    invoice(QStringLiteral("INV-1"), 120, 1);
    memo(QStringLiteral("Sales Memo"), QStringLiteral("SM-2"), 40);
    open();
    grid()->setCurrentIndex(grid()->model()->index(0, 0));
    form_->grdDataGrid_ButtonClick(0);
    ASSERT_EQ(cell(0, 0), QStringLiteral("No"));
    grid()->setCurrentIndex(grid()->model()->index(1, 1));
    {
        MessageScript script; // the memo window's own word on the empty lists of this company
        for (const auto& [list, table] : kMemoEmptyLists)
            script.expect(QStringLiteral("There is no data for ") + QString::fromLatin1(list) + QLatin1Char('\n')
                              + ListPlaces::whereMade(ListPlaces::of(QString::fromLatin1(table))),
                          QString());
        form_->grdDataGrid_ButtonClick(1);
    }
    auto* memos = Forms::find<frm_AR_Sales_Memo_Entry>();
    ASSERT_NE(memos, nullptr);
    EXPECT_EQ(memos->text(QStringLiteral("txtFields(12)")), QStringLiteral("SM-2"));
    memos->close();
    processDeferredDeletes();
    EXPECT_EQ(listed(), (QStringList{"INV-1", "SM-2"}));
    EXPECT_EQ(cell(0, 0), QStringLiteral("Yes"));

    QPointer<frm_AR_Batch_Posting> window(form_);
    press(grid(), Qt::Key_Escape);
    processDeferredDeletes();
    EXPECT_TRUE(window.isNull());
    form_ = nullptr;
}

// The sales report templates run through the report engine on posted documents: an invoice with tax and
// cost, a credit memo that lowers the customer's sales, and an unposted invoice only the register shows.
TEST_P(BatchPostingTest, SalesReportTemplatesShowThePostedDocuments)
{
    addTaxGroup(QStringLiteral("ST"), {{QStringLiteral("ST1"), 5.0, QStringLiteral("2310")}});
    invoice(QStringLiteral("INV-T"), 200, 5,
            {{"AR SALE Tax Group", "ST"},
             {"AR SALE Taxable Subtotal", money(200)},
             {"AR SALE Sales Tax", money(10)},
             {"AR SALE Total", money(210)},
             {"AR SALE Balance Due", money(210)},
             {"AR SALE Posted YN", 1}});
    db().exec(QStringLiteral("UPDATE [AR Sales Detail] SET [AR SALED Item Cost] = ?"), {money(8.25)});
    const int cm = memo(QStringLiteral("Credit Memo"), QStringLiteral("CM-T"), 30);
    // The memo writes the customer's ID in other letters: the same customer, one group.
    db().exec(QStringLiteral(
                  "UPDATE [AR Sales] SET [AR SALE Posted YN] = 1, [AR SALE Customer ID] = 'c100' WHERE [AR SALE Document #] = ?"),
              {cm});
    invoice(QStringLiteral("INV-OPEN"), 70, 1);
    const struct {
        const char* file;
        QStringList shows;
        QStringList hides;
    } cases[] = {
        {"Invoice_Register.htm", {"Invoice Register", "INV-T", "INV-OPEN", "$210.00", "$280.00", "2 invoices"}, {"CM-T"}},
        {"Customer_Sales.htm", {"Customer Sales", "Customer C100", "INV-T", "CM-T", "($30.00)", "$180.00"}, {"INV-OPEN"}},
        {"Invoice_Margin_By_Customer.htm", {"Invoice Margin By Customer", "INV-T", "$200.00", "$41.25", "$158.75"}, {"INV-OPEN", "CM-T"}},
        {"Sales_Tax_Report.htm", {"Sales Tax Report", "Group ST", "INV-T", "$10.00"}, {"INV-OPEN"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ShippedReports::expectShows(ShippedReports::expand(db(), QString::fromLatin1(c.file)), c.shows, c.hides);
    }
}

// A batch that meets a failure of the surroundings midway (a full disk, or on a server the company's
// connection cut) stops there: what was posted stays posted, the failure is said once in its own words,
// the documents left are named, unposted, and the window lists them as stored.
TEST_P(BatchPostingTest, ABatchInterruptedMidwayKeepsWhatItPostedAndNamesTheRest)
{
    struct Case {
        const char* name;
        bool serverOnly;
        // Makes the second document's posting fail at its first write; the failure's text.
        std::function<QString()> interrupt;
    };
    // The postings the fault point has seen begin (it counts each one's writes from 1).
    auto postings = std::make_shared<int>(0);
    const QList<Case> cases{
        {"full disk", false,
         [postings] {
             const QString full = DbError::environmentalText(DbError::Kind::DiskFull);
             FaultSeam::arm(SalesPosting::kFaultPoint, [full, postings](Database&, int writeNo) {
                 if (writeNo == 1 && ++*postings == 2)
                     throw DbError(DbError::Kind::DiskFull, full);
             });
             return full;
         }},
        {"connection cut", true,
         [this, postings] {
             const qlonglong pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
             FaultSeam::arm(SalesPosting::kFaultPoint, [this, pid, postings](Database&, int writeNo) {
                 if (writeNo == 1 && ++*postings == 2) {
                     const std::unique_ptr<Database> other = company_->openSecondConnection();
                     other->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
                 }
             });
             return DbError::environmentalText(DbError::Kind::ConnectionLost, db().location());
         }},
    };
    for (const Case& c : cases) {
        if (c.serverOnly && GetParam() != Backend::PostgreSQL)
            continue;
        SCOPED_TRACE(c.name);
        TearDown();
        form_ = nullptr;
        SetUp();
        *postings = 0;
        const int first = invoice(QStringLiteral("INV-1"), 10, 1);
        const int second = invoice(QStringLiteral("INV-2"), 20, 1);
        const int third = invoice(QStringLiteral("INV-3"), 30, 1);
        open();
        ASSERT_EQ(grid()->model()->rowCount(), 3);
        // What the run posted before stays posted: the failure's words say that nothing more was.
        const QString failure = c.interrupt().replace(QStringLiteral("Nothing was saved; what you typed is still here."),
                                                      QStringLiteral("Nothing more was posted."));
        {
            // One message: what was posted and what was left, and the failure that stopped the run.
            MessageScript script;
            script
                .expect(QStringLiteral("Posted: 1 of 3\nNot posted, the run stopped: 2 (INV-2, INV-3)\n\n") + failure,
                        QStringLiteral("Posting"), Messages::Icon::Critical, Messages::Buttons::Ok)
                .withDetails(failure + QStringLiteral("\n\nPosted (1): INV-1\nNot posted, the run stopped (2): INV-2, INV-3"));
            click(form_, QStringLiteral("cmdPost"));
        }
        FaultSeam::disarm();
        const std::unique_ptr<Database> other = company_->openSecondConnection();
        const auto postedAt = [&](int doc) {
            return other->scalar(QStringLiteral("SELECT [AR SALE Posted YN] FROM [AR Sales] WHERE [AR SALE Document #] = ?"), {doc}).toInt()
                   != 0;
        };
        EXPECT_TRUE(postedAt(first));
        EXPECT_FALSE(postedAt(second));
        EXPECT_FALSE(postedAt(third));
        EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")).toInt(), 1);
        EXPECT_DOUBLE_EQ(
            other->scalar(QStringLiteral("SELECT [INV ITEM Qty On Hand] FROM [INV Items] WHERE [INV ITEM Id] = 'WIDGET'")).toDouble(),
            49.0);
        // The window lists what is stored: the two documents left.
        ASSERT_EQ(grid()->model()->rowCount(), 2);
        EXPECT_EQ((QStringList{cell(0, 2), cell(1, 2)}), (QStringList{"INV-2", "INV-3"}));
        // And the next action works: the rest posts.
        {
            MessageScript script;
            script.expect(QStringLiteral("Posted: 2 of 2"), QStringLiteral("Posting"), Messages::Icon::Information, Messages::Buttons::Ok)
                .withDetails(QStringLiteral("Posted (2): INV-2, INV-3"));
            click(form_, QStringLiteral("cmdPost"));
        }
        EXPECT_TRUE(postedAt(second));
        EXPECT_TRUE(postedAt(third));
    }
}

// The run tells each document before it posts it; asked to stop, it posts no more: what it posted stays
// posted, whole, and the rest are left unposted and named, to post on a later run.
TEST_P(BatchPostingTest, ARunAskedToStopKeepsWhatItPostedAndLeavesTheRestWhole)
{
    const int first = invoice(QStringLiteral("INV-1"), 10, 1);
    const int second = invoice(QStringLiteral("INV-2"), 20, 1);
    const int third = invoice(QStringLiteral("INV-3"), 30, 1);
    ASSERT_EQ(BatchPosting::Load(db()), 3);
    const int before = entries();
    QStringList told;
    QString on;
    const BatchPosting::RunResult run = BatchPosting::Run(
        db(), {},
        [&](int done, int total) {
            told << QStringLiteral("%1 (%2 of %3)").arg(on).arg(done).arg(total);
            return !(on.startsWith(QLatin1String("Posting")) && done == 2);
        },
        [&](const QString& what) { on = what; });
    // Each document is checked, then posted, and the window is told which.
    EXPECT_EQ(told, (QStringList{"Checking Invoice INV-1 of C100 (0 of 3)", "Checking Invoice INV-2 of C100 (1 of 3)",
                                 "Checking Invoice INV-3 of C100 (2 of 3)", "Posting Invoice INV-1 of C100 (0 of 3)",
                                 "Posting Invoice INV-2 of C100 (1 of 3)", "Posting Invoice INV-3 of C100 (2 of 3)"}));
    EXPECT_EQ(statuses(run), (QStringList{"INV-1=Posted", "INV-2=Posted", "INV-3=Not Posted"}));
    EXPECT_TRUE(posted(first));
    EXPECT_TRUE(posted(second));
    EXPECT_FALSE(posted(third));
    EXPECT_EQ(entries(), before + 2);
    EXPECT_DOUBLE_EQ(onHand(QStringLiteral("WIDGET")), 48.0);
    EXPECT_EQ(BatchRun::Summary(run), QStringLiteral("Posted (2): INV-1, INV-2\nNot posted, the run stopped (1): INV-3"));

    ASSERT_EQ(BatchPosting::Load(db()), 1);
    EXPECT_EQ(statuses(BatchPosting::Run(db(), {})), QStringList{"INV-3=Posted"});
    EXPECT_EQ(entries(), before + 3);
}

// Through the window: the progress window is up while the batch posts (shown at once here), Post cannot
// be clicked again meanwhile, and Cancel clicked while a document posts lets that document finish and
// posts no other.
TEST_P(BatchPostingTest, CancelInTheWindowStopsTheBatchAfterTheDocumentBeingPosted)
{
    ProgressRun::setShowAfter(std::chrono::milliseconds(0));
    const int first = invoice(QStringLiteral("INV-1"), 10, 1);
    const int second = invoice(QStringLiteral("INV-2"), 20, 1);
    const int third = invoice(QStringLiteral("INV-3"), 30, 1);
    open();
    ASSERT_EQ(grid()->model()->rowCount(), 3);
    int postings = 0;
    QString shownCount;
    FaultSeam::arm(SalesPosting::kFaultPoint, [&](Database&, int writeNo) {
        if (writeNo != 1 || ++postings != 1)
            return;
        QWidget* progress = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmProgress") && w->isVisible())
                progress = w;
        ASSERT_NE(progress, nullptr);
        shownCount = textOf(progress, QStringLiteral("lblCount"));
        click(form_, QStringLiteral("cmdPost")); // refused while the run is under way
        click(progress, QStringLiteral("cmdCancel"));
    });
    {
        MessageScript script;
        script
            .expect(QStringLiteral("Posted: 1 of 3\nNot posted, the run stopped: 2 (INV-2, INV-3)"), QStringLiteral("Posting"),
                    Messages::Icon::Information, Messages::Buttons::Ok)
            .withDetails(QStringLiteral("Posted (1): INV-1\nNot posted, the run stopped (2): INV-2, INV-3"));
        click(form_, QStringLiteral("cmdPost"));
    }
    FaultSeam::disarm();
    EXPECT_EQ(postings, 1);
    EXPECT_EQ(shownCount, QStringLiteral("0 of 3"));
    EXPECT_TRUE(posted(first));
    EXPECT_FALSE(posted(second));
    EXPECT_FALSE(posted(third));
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("frmProgress") && w->isVisible()) << "the progress window closes with the run";
    ASSERT_EQ(grid()->model()->rowCount(), 2);
    EXPECT_EQ((QStringList{cell(0, 2), cell(1, 2)}), (QStringList{"INV-2", "INV-3"}));
}

// A run stopped while it checks the documents posts none of them: the progress window (shown at once
// here) names the document being checked, and the summary names every document left.
TEST_P(BatchPostingTest, CancelWhileTheBatchIsCheckedPostsNothing)
{
    ProgressRun::setShowAfter(std::chrono::milliseconds(0));
    const int first = invoice(QStringLiteral("INV-1"), 10, 1);
    invoice(QStringLiteral("INV-2"), 20, 1);
    invoice(QStringLiteral("INV-3"), 30, 1);
    open();
    const int before = entries();
    QString shownOn, shownCount;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("frmProgress") || !w->isVisible() || !shownOn.isEmpty())
                continue;
            shownOn = textOf(w, QStringLiteral("lblOn"));
            shownCount = textOf(w, QStringLiteral("lblCount"));
            click(w, QStringLiteral("cmdCancel"));
        }
    });
    poll.start();
    {
        MessageScript script;
        script
            .expect(QStringLiteral("Nothing was posted.\nNot posted, the run stopped: 3 (INV-1, INV-2, INV-3)"), QStringLiteral("Posting"),
                    Messages::Icon::Information, Messages::Buttons::Ok)
            .withDetails(QStringLiteral("Nothing was posted.\nNot posted, the run stopped (3): INV-1, INV-2, INV-3"));
        click(form_, QStringLiteral("cmdPost"));
    }
    poll.stop();
    EXPECT_EQ(shownOn, QStringLiteral("Checking Invoice INV-1 of C100"));
    EXPECT_EQ(shownCount, QStringLiteral("0 of 3"));
    EXPECT_EQ(entries(), before);
    EXPECT_FALSE(posted(first));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AR Sales] WHERE COALESCE([AR SALE Posted YN], 0) = 1")).toInt(), 0);
    ASSERT_EQ(grid()->model()->rowCount(), 3);
    EXPECT_EQ(cell(0, 6), QStringLiteral("Not Posted"));
}

// An invoice whose stored header ($5.00) was left behind its line (4 units, $20.00) by a workstation
// stopped between the two: the batch books neither figure, names the invoice and posts the others,
// whether the sales go to the company's account (booked from the header) or to each line's.
TEST_P(BatchPostingTest, AHeaderThatDisagreesWithItsLinesIsRefusedAndNamed)
{
    for (const int oneSalesAccount : {0, 1}) {
        SCOPED_TRACE(oneSalesAccount);
        setCompany(CompanySettings::Col::SalesAcctDefault, oneSalesAccount);
        db().exec(QStringLiteral("DELETE FROM [AR Sales Detail]"));
        db().exec(QStringLiteral("DELETE FROM [AR Sales]"));
        db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = 50"));
        const int behind = invoice(QStringLiteral("INV-BEHIND"), 5, 1);
        db().exec(QStringLiteral(
                      "UPDATE [AR Sales Detail] SET [AR SALED Qty] = 4, [AR SALED Item Total] = ? WHERE [AR SALED Document #] = ?"),
                  {money(20), behind});
        const int good = invoice(QStringLiteral("INV-OK"), 20, 1);
        const int before = entries();
        ASSERT_EQ(BatchPosting::Load(db()), 2);
        const QString refusal = DocumentPosting::linesRefusal(QStringLiteral("Invoice INV-BEHIND"), usd(5), {usd(20)});
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("Invoice INV-BEHIND was not posted: its stored subtotal ($5.00) is not the sum "
                                                      "of its lines ($20.00).")));
        BatchPosting::RunResult run;
        {
            MessageScript script;
            script.expect(refusal, QStringLiteral("Post Invoice Error"), Messages::Icon::Warning, Messages::Buttons::Ok);
            run = BatchPosting::Run(db());
        }

        EXPECT_EQ(statuses(run), (QStringList{"INV-BEHIND=Error", "INV-OK=Posted"}));
        EXPECT_TRUE(BatchRun::Counts(run).contains(QStringLiteral("Not posted, refused: 1 (INV-BEHIND)")))
            << BatchRun::Counts(run).toStdString();
        // One entry, the good invoice's; the refused one moved no stock and stays to post.
        EXPECT_EQ(entries(), before + 1);
        EXPECT_FALSE(posted(behind));
        EXPECT_TRUE(posted(good));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT [INV ITEM Qty On Hand] FROM [INV Items] WHERE [INV ITEM Id] = 'WIDGET'")).toDouble(),
                  49.0);
    }
}

TORVIK_ON_EVERY_BACKEND(BatchPostingTest);

// A reload after a run keeps every row's status, past the thousand rows one statement puts back: each
// on its own document, and none on a document that had none.
TEST_P(BatchPostingTest, AReloadKeepsTheStatusOfEveryRowPastAThousand)
{
    constexpr int kDocuments = 1003;
    {
        Transaction t(db());
        for (int n = 0; n < kDocuments; ++n)
            memo(QStringLiteral("Sales Memo"), QStringLiteral("SM-%1").arg(n, 4, 10, QLatin1Char('0')), 10);
        t.commit();
    }
    ASSERT_EQ(BatchPosting::Load(db()), kDocuments);
    // Every row a status of its own but the last one, as a run leaves them.
    db().exec(QStringLiteral("UPDATE [SYS Sales Batch] SET [Status] = 'S-' || [Document ID] WHERE [Document ID] <> 'SM-1002'"));
    ASSERT_EQ(BatchPosting::Load(db(), true), kDocuments);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [SYS Sales Batch] WHERE [Status] = 'S-' || [Document ID]")).toInt(),
              kDocuments - 1);
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT [Status] FROM [SYS Sales Batch] WHERE [Document ID] = 'SM-1002'")).isNull());
    // Without keeping them the list starts afresh.
    ASSERT_EQ(BatchPosting::Load(db()), kDocuments);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [SYS Sales Batch] WHERE [Status] IS NOT NULL")).toInt(), 0);
}

// The message names the documents each group left, the first ten of them, however long the batch.
TEST(BatchRunCounts, NamesTheFirstTenDocumentsOfEachGroupLeft)
{
    BatchRun::RunResult r;
    const auto add = [&r](const QString& id, const char* status) {
        BatchRun::Item i;
        i.documentId = id;
        i.status = QString::fromLatin1(status);
        r.items << i;
    };
    add(QStringLiteral("INV-OK"), BatchRun::kPosted);
    add(QStringLiteral("INV-ELSE"), BatchRun::kAlreadyPosted);
    for (int n = 1; n <= 12; ++n)
        add(QStringLiteral("INV-%1").arg(n), BatchRun::kError);
    EXPECT_EQ(BatchRun::Counts(r), QStringLiteral("Posted: 1 of 14\nAlready posted elsewhere: 1 (INV-ELSE)\n"
                                                  "Not posted, refused: 12 (INV-1, INV-2, INV-3, INV-4, INV-5, INV-6, INV-7, INV-8, "
                                                  "INV-9, INV-10 and 2 more)"));
}

} // namespace
