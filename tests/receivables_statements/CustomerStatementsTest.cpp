// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeriodWorkFixture.h"

#include "receivables/engine/AgedReceivables.h"
#include "receivables/engine/CustomerStatements.h"
#include "receivables/engine/MonthEnd.h"
#include "support/ShippedReports.h"

#include <vector>

namespace {

struct Expected {
    int order;
    const char* type;
    const char* id;
    const char* description;
    Money amount;
    Money balance;
};

// Two customers' statements on 06/30/2024. C100 owes five open documents, one in each aging column, one of
// them part paid with a discount, and has an unapplied receipt; beside them lie what no statement shows.
// C200's one check paid on two documents and kept an unapplied rest.
class CustomerStatementsTest : public PeriodWorkTest {
protected:
    void SetUp() override
    {
        PeriodWorkTest::SetUp();
        addCustomer(QStringLiteral("C100"), {true, false, {}});
        addCustomer(QStringLiteral("C200"), {true, false, {}});
        addCustomer(QStringLiteral("C300"), {false, false, {}});

        const QString c1 = QStringLiteral("C100");
        addDocument({.ext = "INV-A", .customer = c1, .date = {2024, 3, 1}, .due = {2024, 3, 31}, .total = usd(100), .description = "Old"});
        addDocument({.type = "Finance Charge", .ext = "FC 7", .customer = c1, .date = {2024, 4, 1}, .due = {2024, 4, 30}, .total = usd(5)});
        const int b = addDocument({.ext = "INV-B", .customer = c1, .date = {2024, 4, 15}, .due = {2024, 5, 1}, .total = usd(200)});
        addDocument({.type = "Sales Memo", .ext = "SM-1", .customer = c1, .date = {2024, 5, 20}, .due = {2024, 5, 31}, .total = usd(40)});
        const int c = addDocument({.ext = "INV-C", .customer = c1, .date = {2024, 6, 1}, .due = {2024, 6, 30}, .total = usd(300)});
        // Never on a statement: a credit memo, an unposted and a cleared invoice.
        addDocument({.type = "Credit Memo", .ext = "CM-1", .customer = c1, .date = {2024, 6, 2}, .due = {2024, 6, 2}, .total = usd(30)});
        addDocument({.ext = "INV-U", .customer = c1, .date = {2024, 6, 3}, .due = {2024, 7, 3}, .total = usd(70), .posted = false});
        addDocument({.ext = "INV-X", .customer = c1, .date = {2024, 1, 3}, .due = {2024, 2, 3}, .total = usd(90), .cleared = true});

        const int chk1 = addPayment({.checkNo = "CHK1", .customer = c1, .date = {2024, 5, 10}, .amount = usd(50)});
        apply(chk1, b, usd(50), usd(2));
        // Half a cent applied makes no line and changes nothing.
        const int tiny = addPayment({.checkNo = "CHK5", .customer = c1, .date = {2024, 6, 5}, .amount = Money::fromUnits(50)});
        apply(tiny, c, Money::fromUnits(50));
        addPayment({.checkNo = "CHK2", .customer = c1, .date = {2024, 6, 20}, .amount = usd(25), .unapplied = usd(25)});
        // A returned check and an unposted receipt are on no statement.
        const int nsf = addPayment(
            {.checkNo = "CHK3", .customer = c1, .date = {2024, 6, 10}, .amount = usd(10), .unapplied = usd(5), .nsf = true});
        apply(nsf, c, usd(5));
        addPayment({.checkNo = "CHK6", .customer = c1, .date = {2024, 6, 11}, .amount = usd(8), .unapplied = usd(8), .posted = false});

        const QString c2 = QStringLiteral("C200");
        const int e = addDocument({.ext = "INV-E", .customer = c2, .date = {2024, 5, 30}, .due = {2024, 6, 29}, .total = usd(80)});
        const int f = addDocument({.ext = "INV-F", .customer = c2, .date = {2024, 6, 10}, .due = {2024, 7, 10}, .total = usd(70)});
        const int chk4 = addPayment({.checkNo = "CHK4", .customer = c2, .date = {2024, 6, 15}, .amount = usd(100), .unapplied = usd(50)});
        apply(chk4, e, usd(30));
        apply(chk4, f, usd(20));
        // Unapplied money of a customer without open documents prints nothing.
        addPayment({.checkNo = "CHK9", .customer = QStringLiteral("C300"), .date = {2024, 6, 1}, .amount = usd(9), .unapplied = usd(9)});
    }

    void expectLines(const QString& customer, const std::vector<Expected>& expected)
    {
        const QList<CustomerStatements::Line> lines = CustomerStatements::Lines(db(), customer);
        ASSERT_EQ(lines.size(), qsizetype(expected.size())) << customer.toStdString();
        for (size_t i = 0; i < expected.size(); ++i) {
            const CustomerStatements::Line& l = lines[qsizetype(i)];
            const Expected& x = expected[i];
            SCOPED_TRACE(customer.toStdString() + " line " + std::to_string(i));
            EXPECT_EQ(l.order, x.order);
            EXPECT_EQ(l.type, QString::fromLatin1(x.type));
            EXPECT_EQ(l.id, QString::fromLatin1(x.id));
            EXPECT_EQ(l.description, QString::fromLatin1(x.description));
            EXPECT_EQ(l.amount, x.amount);
            EXPECT_EQ(l.balance, x.balance);
        }
    }

    struct AgingRow {
        Money current, d30, d60, d90, over90, total;
        bool operator==(const AgingRow&) const = default;
    };
    // The aging of a customer, checked to be the same on all its lines.
    AgingRow agingOf(const QString& customer)
    {
        const QList<CustomerStatements::Line> lines = CustomerStatements::Lines(db(), customer);
        if (lines.isEmpty()) {
            ADD_FAILURE() << "no lines for " << customer.toStdString();
            return {};
        }
        const auto row = [](const CustomerStatements::Line& l) {
            return AgingRow{l.current, l.days1to30, l.days31to60, l.days61to90, l.over90, l.total};
        };
        for (const CustomerStatements::Line& l : lines)
            EXPECT_EQ(row(l), row(lines.first()));
        return row(lines.first());
    }
};

TEST_P(CustomerStatementsTest, TwoCustomersGetTheirLinesRunningBalanceAndAgingOnTheFixedDate)
{
    ASSERT_EQ(CustomerStatements::BuildSelection(db()), 2); // C300 gets no statements
    const std::optional<QString> last = CustomerStatements::BuildSelected(db(), CustomerStatements::today());
    EXPECT_EQ(last, QStringLiteral("C200"));

    expectLines(QStringLiteral("C100"), {
                                            {0, "Invoice", "INV-A", "Old", usd(100), usd(100)},
                                            {1, "Finance Charge", "FC 7", "", usd(5), usd(105)},
                                            {2, "Invoice", "INV-B", "", usd(200), usd(305)},
                                            {3, "Payment", "CHK1", "Applied to INV-B", -usd(50), usd(255)},
                                            {4, "Discount", "CHK1", "Applied to INV-B", -usd(2), usd(253)},
                                            {5, "Sales Memo", "SM-1", "", usd(40), usd(293)},
                                            {6, "Invoice", "INV-C", "", usd(300), usd(593)},
                                            {7, "Payment", "CHK2", "Unapplied", -usd(25), usd(568)},
                                        });
    // Due today is current; 30, 60, 61 and 91 days past due fall in the next columns; credits leave the
    // column of their document; the unapplied receipt lowers what is current.
    EXPECT_EQ(agingOf(QStringLiteral("C100")), (AgingRow{usd(275), usd(40), usd(148), usd(5), usd(100), usd(568)}));

    expectLines(QStringLiteral("C200"), {
                                            {0, "Invoice", "INV-E", "", usd(80), usd(80)},
                                            {1, "Payment", "CHK4", "Applied to INV-E", -usd(30), usd(50)},
                                            {2, "Invoice", "INV-F", "", usd(70), usd(120)},
                                            {3, "Payment", "CHK4", "Applied to INV-F", -usd(20), usd(100)},
                                            {4, "Payment", "CHK4", "Unapplied", -usd(50), usd(50)},
                                        });
    // Not yet due counts as current, and the unapplied rest takes it to nothing.
    EXPECT_EQ(agingOf(QStringLiteral("C200")), (AgingRow{Money(), usd(50), Money(), Money(), Money(), usd(50)}));
    EXPECT_TRUE(CustomerStatements::Lines(db(), QStringLiteral("C300")).isEmpty());
}

TEST_P(CustomerStatementsTest, AgingColumnsByDaysPastDue)
{
    const struct {
        int daysPastDue;
        int column; // 0 Current .. 4 Over 90
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {30, 1}, {31, 2}, {60, 2}, {61, 3}, {90, 3}, {91, 4}, {400, 4}};
    for (const auto& c : cases) {
        const QString id = QStringLiteral("D%1").arg(c.daysPastDue + 1000);
        addCustomer(id, {true, false, {}});
        addDocument({.ext = id, .customer = id, .date = {2024, 1, 1}, .due = kToday.addDays(-c.daysPastDue), .total = usd(10)});
        EXPECT_EQ(CustomerStatements::BuildStatement(db(), id, kToday), 1);
        const AgingRow a = agingOf(id);
        const Money columns[] = {a.current, a.d30, a.d60, a.d90, a.over90};
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(columns[k], k == c.column ? usd(10) : Money()) << c.daysPastDue << " days, column " << k;
        EXPECT_EQ(a.total, usd(10));
    }
    // A document without a due date is in no column, but in the total.
    addCustomer(QStringLiteral("NODUE"), {true, false, {}});
    addDocument({.ext = "NODUE", .customer = "NODUE", .date = {2024, 1, 1}, .total = usd(10)});
    CustomerStatements::BuildStatement(db(), QStringLiteral("NODUE"), kToday);
    EXPECT_EQ(agingOf(QStringLiteral("NODUE")), (AgingRow{Money(), Money(), Money(), Money(), Money(), usd(10)}));
}

// A customer's statement and the aged receivables, aged by due date over 30, 60 and 90 days on the same
// day, put each amount in the same column: the statement's first two columns are the report's first.
// Every boundary day is on a document, part paid or not, and a recent receipt is left unapplied.
TEST_P(CustomerStatementsTest, AStatementAgesACustomerAsTheAgedReceivablesDo)
{
    using C = CompanySettings::Col;
    setCompany(C::SalesPeriod1, 30);
    setCompany(C::SalesPeriod2, 60);
    setCompany(C::SalesPeriod3, 90);
    setCompany(C::SalesAgeInvoicesBy, 2);
    const QString id = QStringLiteral("AGREE");
    addCustomer(id, {true, false, {}});
    const int check = addPayment({.checkNo = "CHK-A", .customer = id, .date = kToday.addDays(-3), .amount = usd(300), .unapplied = usd(7)});
    int n = 0;
    for (int daysPastDue : {-5, 0, 1, 30, 31, 60, 61, 90, 91, 400}) {
        ++n;
        const QString ext = QStringLiteral("AG-%1").arg(n);
        const int doc = addDocument({.ext = ext,
                                     .customer = id,
                                     .date = kToday.addDays(-daysPastDue - 30),
                                     .due = kToday.addDays(-daysPastDue),
                                     .total = usd(100 * n)});
        if (n % 2 == 0)
            apply(check, doc, usd(10 * n), usd(1));
    }

    ASSERT_GT(CustomerStatements::BuildStatement(db(), id, kToday), 0);
    const AgingRow statement = agingOf(id);
    ASSERT_TRUE(Sales_Module::BuildAgedReceivables(db(), kToday));
    const QSqlRecord report = db().recordOf(
        QStringLiteral("SELECT COALESCE(SUM([Period 1]), 0), COALESCE(SUM([Period 2]), 0), COALESCE(SUM([Period 3]), 0), "
                       "COALESCE(SUM([Period 4]), 0), COALESCE(SUM([Balance]), 0) FROM [%1] WHERE [Customer ID] = ?")
            .arg(Sales_Module::kAgedReceivablesWork),
        {id});
    const Money columns[] = {statement.current + statement.d30, statement.d60, statement.d90, statement.over90, statement.total};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Money::fromStored(report.value(k)), columns[k]);
        EXPECT_FALSE(columns[k].isZero());
    }
}

TEST_P(CustomerStatementsTest, APrintRunBuildsOnlyTheSelectedCustomersAfresh)
{
    CustomerStatements::BuildSelection(db());
    CustomerStatements::BuildSelected(db(), kToday);
    db().exec(QStringLiteral("UPDATE [Print Statement Work 2] SET [Selected] = 0 WHERE [Customer ID] = 'C100'"));
    EXPECT_EQ(CustomerStatements::BuildSelected(db(), kToday), QStringLiteral("C200"));
    EXPECT_TRUE(CustomerStatements::Lines(db(), QStringLiteral("C100")).isEmpty());
    EXPECT_EQ(CustomerStatements::Lines(db()).size(), 5);
}

TEST_P(CustomerStatementsTest, TwoWorkstationsKeepTheirOwnSelectionAndLines)
{
    CustomerStatements::BuildSelection(db());
    CustomerStatements::BuildSelected(db(), kToday);
    std::unique_ptr<Database> other = company_->openSecondConnection();
    CustomerStatements::BuildSelection(*other);
    other->exec(QStringLiteral("UPDATE [Print Statement Work 2] SET [Selected] = 0"));
    EXPECT_EQ(CustomerStatements::BuildSelected(*other, kToday), QStringLiteral("C200"));
    EXPECT_TRUE(CustomerStatements::Lines(*other).isEmpty());
    EXPECT_EQ(CustomerStatements::Lines(db()).size(), 13);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Print Statement Work 2] WHERE [Selected] = 1")), 2);
}

// Documents and receipts filed under another letter case of the ID are the customer's, under the ID the
// master spells; an undated document comes first and is in no aging column; a receipt's applied amount,
// discount and write-off follow one another, and two receipts on one document follow in the order they
// were applied, whatever their dates.
TEST_P(CustomerStatementsTest, OtherLetterCaseUndatedDocumentsAndEveryKindOfCredit)
{
    addCustomer(QStringLiteral("C400"), {true, false, {}});
    const QString lower = QStringLiteral("c400");
    addDocument({.ext = "INV-N", .customer = lower, .total = usd(10)});
    const int w = addDocument({.ext = "INV-W", .customer = lower, .date = {2024, 6, 1}, .due = kToday, .total = usd(100)});
    const int p1 = addPayment({.checkNo = "P1", .customer = lower, .date = {2024, 6, 10}, .amount = usd(60)});
    apply(p1, w, usd(60), usd(1), usd(4));
    const int p2 = addPayment({.checkNo = "P2", .customer = QStringLiteral("C400"), .date = {2024, 6, 5}, .amount = usd(5)});
    apply(p2, w, usd(5));
    addPayment({.checkNo = "P3", .customer = lower, .date = {2024, 6, 12}, .amount = usd(3), .unapplied = usd(3)});

    CustomerStatements::BuildSelection(db());
    CustomerStatements::BuildSelected(db(), kToday);
    expectLines(QStringLiteral("C400"), {
                                            {0, "Invoice", "INV-N", "", usd(10), usd(10)},
                                            {1, "Invoice", "INV-W", "", usd(100), usd(110)},
                                            {2, "Payment", "P1", "Applied to INV-W", -usd(60), usd(50)},
                                            {3, "Discount", "P1", "Applied to INV-W", -usd(1), usd(49)},
                                            {4, "Write Off", "P1", "Applied to INV-W", -usd(4), usd(45)},
                                            {5, "Payment", "P2", "Applied to INV-W", -usd(5), usd(40)},
                                            {6, "Payment", "P3", "Unapplied", -usd(3), usd(37)},
                                        });
    EXPECT_EQ(agingOf(QStringLiteral("C400")), (AgingRow{usd(27), Money(), Money(), Money(), Money(), usd(37)}));
    EXPECT_TRUE(CustomerStatements::Lines(db(), lower).isEmpty());

    // The one customer's statement alone gives the same lines.
    CustomerStatements::ClearStatements(db());
    EXPECT_EQ(CustomerStatements::BuildStatement(db(), QStringLiteral("C400"), kToday), 7);
    EXPECT_EQ(agingOf(QStringLiteral("C400")), (AgingRow{usd(27), Money(), Money(), Money(), Money(), usd(37)}));
}

TORVIK_ON_EVERY_BACKEND(CustomerStatementsTest);

// A long statement is written in several statements' worth of rows: its lines keep one unbroken order, the
// running balance and the customer's aging across them.
TEST_P(CustomerStatementsTest, ALongStatementKeepsItsOrderBalanceAndAgingOnEveryLine)
{
    const QString c = QStringLiteral("C300");
    db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Statements YN] = 1 WHERE [AR CUST Customer ID] = ?"), {c});
    constexpr int kInvoices = 100;
    for (int i = 0; i < kInvoices; ++i) {
        addDocument({.ext = QStringLiteral("INV-L%1").arg(i), .customer = c, .date = {2024, 6, 1}, .due = {2024, 6, 30}, .total = usd(10)});
    }
    CustomerStatements::BuildSelection(db());
    CustomerStatements::BuildSelected(db(), CustomerStatements::today());

    const QList<CustomerStatements::Line> lines = CustomerStatements::Lines(db(), c);
    ASSERT_EQ(lines.size(), kInvoices + 1); // and the unapplied $9.00
    for (int i = 0; i < kInvoices; ++i) {
        EXPECT_EQ(lines[i].order, i);
        EXPECT_EQ(lines[i].balance, usd(10 * (i + 1)));
    }
    EXPECT_EQ(lines.last().balance, usd(10 * kInvoices - 9));
    EXPECT_EQ(agingOf(c), (AgingRow{usd(10 * kInvoices - 9), Money(), Money(), Money(), Money(), usd(10 * kInvoices - 9)}));
}

// A print run of many lines leaves nothing in the way of the next: emptied, the lines keep none of its
// pages on a server (which never vacuums a session's own tables, so that every later statement of one
// customer would be emptied and written through all of them), and a run after it, and one customer's
// statement, write their own lines again.
TEST_P(CustomerStatementsTest, EmptyingALargePrintRunKeepsNoneOfItsPages)
{
    const QString c = QStringLiteral("C300");
    db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Statements YN] = 1 WHERE [AR CUST Customer ID] = ?"), {c});
    constexpr int kInvoices = 1500;
    db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO [AR Sales] ([AR SALE Document Type], [AR SALE Ext Document #], [AR SALE Customer ID], "
                             "[AR SALE Date], [AR SALE Due Date], [AR SALE Total], [AR SALE Balance Due], [AR SALE Posted YN], "
                             "[AR SALE Cleared]) SELECT 'Invoice', 'INV-M' || i, ?, ?, ?, 100000, 100000, 1, 0 FROM n")
                  .arg(kInvoices),
              {c, QDate(2024, 6, 1), QDate(2024, 6, 30)});
    const int lines = 8 + 5 + kInvoices + 1; // C100's, C200's, C300's and its unapplied $9.00
    CustomerStatements::BuildSelection(db());
    CustomerStatements::BuildSelected(db(), kToday);
    ASSERT_EQ(CustomerStatements::Lines(db()).size(), lines);
    // The next run empties the last one's lines inside its own transaction.
    CustomerStatements::BuildSelected(db(), kToday);
    ASSERT_EQ(CustomerStatements::Lines(db()).size(), lines);

    CustomerStatements::ClearStatements(db());
    EXPECT_TRUE(CustomerStatements::Lines(db()).isEmpty());
    if (db().backend() == Backend::PostgreSQL) {
        EXPECT_EQ(count(QStringLiteral("SELECT pg_relation_size('\"print statement work\"')")), 0);
    }
    EXPECT_EQ(CustomerStatements::BuildStatement(db(), QStringLiteral("C200"), kToday), 5);
    EXPECT_EQ(CustomerStatements::Lines(db()).size(), 5);
}

// The statements' template reads a print run in the customers' order without sorting every line first, so
// that the first page comes at once: SQLite through the customers' index; a server the same once it knows
// how many lines there are (a book of 20,000 customers: 0.5 s to the first line without, 2 ms with), which
// a session's own table tells it only when analysed.
TEST_P(CustomerStatementsTest, APrintRunIsReadInItsOrderWithoutSortingEveryLine)
{
    // 2,000 customers of 10 invoices.
    db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                             "INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name], [AR CUST Statements YN]) "
                             "SELECT 'M' || i, 'Customer ' || i, 1 FROM n"));
    db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                             "INSERT INTO [AR Sales] ([AR SALE Document Type], [AR SALE Ext Document #], [AR SALE Customer ID], "
                             "[AR SALE Date], [AR SALE Due Date], [AR SALE Total], [AR SALE Balance Due], [AR SALE Posted YN], "
                             "[AR SALE Cleared]) SELECT 'Invoice', 'INV-M' || i, 'M' || (i % 2000 + 1), ?, ?, 100000, 100000, 1, 0 FROM n"),
              {QDate(2024, 6, 1), QDate(2024, 6, 30)});
    ASSERT_EQ(CustomerStatements::BuildSelection(db()), 2002);
    CustomerStatements::BuildSelected(db(), kToday);
    const int lines = count(QStringLiteral("SELECT COUNT(*) FROM [Print Statement Work]"));
    ASSERT_GT(lines, 20000);
    if (db().backend() == Backend::PostgreSQL) {
        const double known = db().scalar(QStringLiteral("SELECT reltuples FROM pg_class WHERE oid = '\"print statement work\"'::regclass"))
                                 .toDouble();
        EXPECT_NEAR(known, lines, lines / 10.0);
        return;
    }
    const QString read = QStringLiteral("SELECT w.[Customer ID], w.[Order], w.[Amount], c.[AR CUST Name] FROM [Print Statement Work] w "
                                        "LEFT JOIN [AR Customer] c ON LOWER(c.[AR CUST Customer ID]) = LOWER(w.[Customer ID]) "
                                        "ORDER BY w.[Customer ID], w.[Order]");
    QStringList plan;
    for (const QSqlRecord& r : db().rows(QStringLiteral("EXPLAIN QUERY PLAN ") + read))
        plan << r.value(QStringLiteral("detail")).toString();
    ASSERT_FALSE(plan.isEmpty());
    // A sort within each customer (its lines in their order) is no wait for the first page.
    EXPECT_FALSE(plan.contains(QStringLiteral("USE TEMP B-TREE FOR ORDER BY"))) << plan.join(QLatin1Char('\n')).toStdString();
}

// Written batch by batch as the report reads them, the statements show the page of the whole print run,
// the customers left out of the selection left out of their batches too.
TEST_P(CustomerStatementsTest, ReadBatchByBatchThePrintRunShowsThePageOfTheWholeRun)
{
    const int customers = int(WorkTableBatches::kFirstBatch * 7); // four in five selected: three batches
    db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name], [AR CUST Statements YN]) "
                             "SELECT 'M' || i, 'Customer ' || i, 1 FROM n")
                  .arg(customers));
    db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO [AR Sales] ([AR SALE Document Type], [AR SALE Ext Document #], [AR SALE Customer ID], "
                             "[AR SALE Date], [AR SALE Due Date], [AR SALE Total], [AR SALE Balance Due], [AR SALE Posted YN], "
                             "[AR SALE Cleared]) SELECT 'Invoice', 'INV-M' || i, 'M' || (i % %2 + 1), ?, ?, 100000 + i, 100000 + i, 1, 0 "
                             "FROM n WHERE i % 7 <> 3")
                  .arg(customers * 2)
                  .arg(customers),
              {QDate(2024, 4, 1), QDate(2024, 5, 1)});
    CustomerStatements::BuildSelection(db());
    db().exec(QStringLiteral("UPDATE [Print Statement Work 2] SET [Selected] = 0 WHERE [Row ID] % 5 = 2"));
    ShippedReports::Run run;
    run.today = kToday;
    run.noPrompts = true;
    CustomerStatements::BuildSelected(db(), kToday);
    const QString whole = ShippedReports::expand(db(), QStringLiteral("customer_statements.htm"), run);
    const QString last = db().scalar(QStringLiteral("SELECT [Customer Name] FROM [Print Statement Work 2] WHERE [Selected] <> 0 "
                                                    "AND [Customer ID] LIKE 'M%' ORDER BY [Row ID] DESC LIMIT 1"))
                             .toString();
    ASSERT_TRUE(whole.contains(last + QLatin1Char('<'))) << last.toStdString();

    CustomerStatements::Batches batches(db(), kToday);
    batches.start();
    const WorkTableBatches reading = batches.reading();
    int nexts = 0;
    WorkTableBatches counted = reading;
    counted.next = [&] {
        ++nexts;
        return reading.next();
    };
    counted.whole = [] { ADD_FAILURE() << "the whole run written"; };
    run.batches = &counted;
    const QString batched = ShippedReports::expand(db(), QStringLiteral("customer_statements.htm"), run);
    EXPECT_TRUE(batched == whole) << "the pages differ";
    EXPECT_EQ(nexts, 3); // two more batches, then none
}

// Every column of every statement line, as text, for one book: what the print run writes must not move
// by a cent or a place whichever way the statement is built.
class StatementWorkRowsTest : public PeriodWorkTest {
protected:
    QStringList workRows()
    {
        QStringList out;
        for (const QSqlRecord& r : db().rows(QStringLiteral(
                 "SELECT [Customer ID], [Order], [Transaction Date], [Transaction Type], [Transaction ID], [Transaction Description], "
                 "[Amount], [Balance], [Current], [1-30 Days], [31-60 Days], [61-90 Days], [Over 90 Days], [Total] "
                 "FROM [Print Statement Work] ORDER BY [Row ID]"))) {
            QStringList v{r.value(0).toString(), r.value(1).toString(), DbValue::toDate(r.value(2)).toString(Qt::ISODate),
                          r.value(3).toString(), r.value(4).toString(), r.value(5).toString()};
            for (int i = 6; i < 14; ++i)
                v << Money::fromStored(r.value(i)).toPlainString(2);
            out << v.join(QLatin1Char('|'));
        }
        return out;
    }
};

// D100 has an undated opening balance, an invoice part paid by two receipts (one with a discount and a
// write-off), an invoice paid in full, a finance charge, a sales memo, an unapplied receipt and the
// credit records of a return and a credit memo, documents in every aging column; D200 only a part paid
// invoice and an unapplied credit; D300 unapplied money and no open document.
TEST_P(StatementWorkRowsTest, ABookWithPartPaidUnappliedAndCreditDocumentsWritesTheseRows)
{
    for (const char* c : {"D100", "D200", "D300"})
        addCustomer(QString::fromLatin1(c), {true, false, {}});
    const QString d1 = QStringLiteral("D100");
    addDocument({.type = "Beginning Balance", .ext = "BB-1", .customer = d1, .total = usd(500), .description = "Opening"});
    const int inv1 = addDocument({.ext = "INV-1",
                                  .customer = d1,
                                  .date = {2024, 3, 10},
                                  .due = {2024, 4, 9},
                                  .total = usd(1000),
                                  .balanceDue = usd(275),
                                  .description = "Consulting"});
    const int inv2 = addDocument({.ext = "INV-2",
                                  .customer = QStringLiteral("d100"),
                                  .date = {2024, 4, 20},
                                  .due = {2024, 5, 20},
                                  .total = usd(300),
                                  .balanceDue = Money::fromCents(1)});
    addDocument(
        {.type = "Finance Charge", .ext = "FC-1", .customer = d1, .date = {2024, 5, 31}, .due = {2024, 5, 31}, .total = usd(12, 50)});
    addDocument({.type = "Sales Memo", .ext = "SM-1", .customer = d1, .date = {2024, 6, 10}, .due = {2024, 7, 10}, .total = usd(80)});
    addDocument({.ext = "INV-3", .customer = d1, .date = {2024, 1, 5}, .due = {2024, 2, 4}, .total = usd(45, 67)});
    const int p1 = addPayment({.checkNo = "CHK-1", .customer = d1, .date = {2024, 6, 25}, .amount = usd(700)});
    apply(p1, inv1, usd(675), usd(20), usd(5));
    const int p2 = addPayment({.checkNo = "CHK-2", .customer = d1, .date = {2024, 5, 2}, .amount = usd(399, 99), .unapplied = usd(100)});
    apply(p2, inv1, usd(25));
    apply(p2, inv2, usd(274, 99), Money(), usd(25));
    addPayment({.type = "Return", .checkNo = "RET-1", .customer = d1, .date = {2024, 6, 15}, .amount = usd(120), .unapplied = usd(120)});
    addPayment({.type = "Credit Memo", .checkNo = "CM-1", .customer = d1, .date = {2024, 2, 1}, .amount = usd(40), .unapplied = usd(40)});

    const QString d2 = QStringLiteral("D200");
    const int inv4 = addDocument({.ext = "INV-4", .customer = d2, .date = {2024, 6, 1}, .due = {2024, 6, 30}, .total = usd(210, 10)});
    apply(addPayment({.checkNo = "CHK-4", .customer = d2, .date = {2024, 6, 20}, .amount = usd(10, 10)}), inv4, usd(10, 10));
    addPayment(
        {.type = "Credit Memo", .checkNo = "CM-2", .customer = d2, .date = {2024, 6, 21}, .amount = usd(33, 33), .unapplied = usd(33, 33)});
    addPayment({.checkNo = "CHK-9", .customer = QStringLiteral("D300"), .date = {2024, 6, 1}, .amount = usd(9), .unapplied = usd(9)});

    CustomerStatements::BuildSelection(db());
    CustomerStatements::BuildSelected(db(), kToday);
    const QStringList got = workRows();
    EXPECT_EQ(got,
              (QStringList{
                  QStringLiteral("D100|0||Beginning Balance|BB-1|Opening|500.00|500.00|-180.00|12.50|0.01|275.00|45.67|653.18"),
                  QStringLiteral("D100|1|2024-01-05|Invoice|INV-3||45.67|545.67|-180.00|12.50|0.01|275.00|45.67|653.18"),
                  QStringLiteral("D100|2|2024-03-10|Invoice|INV-1|Consulting|1000.00|1545.67|-180.00|12.50|0.01|275.00|45.67|653.18"),
                  QStringLiteral("D100|3|2024-06-25|Payment|CHK-1|Applied to INV-1|-675.00|870.67|-180.00|12.50|0.01|275.00|45.67|653.18"),
                  QStringLiteral("D100|4|2024-06-25|Discount|CHK-1|Applied to INV-1|-20.00|850.67|-180.00|12.50|0.01|275.00|45.67|653.18"),
                  QStringLiteral("D100|5|2024-06-25|Write Off|CHK-1|Applied to INV-1|-5.00|845.67|-180.00|12.50|0.01|275.00|45.67|653.18"),
                  QStringLiteral("D100|6|2024-05-02|Payment|CHK-2|Applied to INV-1|-25.00|820.67|-180.00|12.50|0.01|275.00|45.67|653.18"),
                  QStringLiteral("D100|7|2024-04-20|Invoice|INV-2||300.00|1120.67|-180.00|12.50|0.01|275.00|45.67|653.18"),
                  QStringLiteral("D100|8|2024-05-02|Payment|CHK-2|Applied to INV-2|-274.99|845.68|-180.00|12.50|0.01|275.00|45.67|653.18"),
                  QStringLiteral("D100|9|2024-05-02|Write Off|CHK-2|Applied to INV-2|-25.00|820.68|-180.00|12.50|0.01|275.00|45.67|653.18"),
                  QStringLiteral("D100|10|2024-05-31|Finance Charge|FC-1||12.50|833.18|-180.00|12.50|0.01|275.00|45.67|653.18"),
                  QStringLiteral("D100|11|2024-06-10|Sales Memo|SM-1||80.00|913.18|-180.00|12.50|0.01|275.00|45.67|653.18"),
                  QStringLiteral("D100|12|2024-02-01|Credit Memo|CM-1|Unapplied|-40.00|873.18|-180.00|12.50|0.01|275.00|45.67|653.18"),
                  QStringLiteral("D100|13|2024-05-02|Payment|CHK-2|Unapplied|-100.00|773.18|-180.00|12.50|0.01|275.00|45.67|653.18"),
                  QStringLiteral("D100|14|2024-06-15|Return|RET-1|Unapplied|-120.00|653.18|-180.00|12.50|0.01|275.00|45.67|653.18"),
                  QStringLiteral("D200|0|2024-06-01|Invoice|INV-4||210.10|210.10|166.67|0.00|0.00|0.00|0.00|166.67"),
                  QStringLiteral("D200|1|2024-06-20|Payment|CHK-4|Applied to INV-4|-10.10|200.00|166.67|0.00|0.00|0.00|0.00|166.67"),
                  QStringLiteral("D200|2|2024-06-21|Credit Memo|CM-2|Unapplied|-33.33|166.67|166.67|0.00|0.00|0.00|0.00|166.67"),
              }));

    // The one customer's statement alone writes the same lines.
    CustomerStatements::ClearStatements(db());
    CustomerStatements::BuildStatement(db(), QStringLiteral("D100"), kToday);
    EXPECT_EQ(workRows(), got.mid(0, 15));
}

TORVIK_ON_EVERY_BACKEND(StatementWorkRowsTest);

// A check that paid an invoice in full, then the month close, then the check comes back: the invoice is
// open again and back on the statement, at what the books say is owed; the close after that leaves
// both the invoice and the returned check open.
class BouncedCheckStatementTest : public PeriodWorkTest {
protected:
    void SetUp() override
    {
        PeriodWorkTest::SetUp();
        addBank("1010");
        addCustomer(QStringLiteral("C1"), {true, false, usd(232, 74)});
        paid = addDocument(
            {.ext = "INV-1", .customer = QStringLiteral("C1"), .date = {2024, 6, 1}, .due = {2024, 7, 1}, .total = usd(54, 13)});
        open = addDocument(
            {.ext = "INV-2", .customer = QStringLiteral("C1"), .date = {2024, 6, 10}, .due = {2024, 7, 10}, .total = usd(178, 61)});
    }
    int cleared(const QString& sql, int id) { return count(sql, {id}); }
    int documentCleared(int doc)
    {
        return cleared(QStringLiteral("SELECT [AR SALE Cleared] FROM [AR Sales] WHERE [AR SALE Document #] = ?"), doc);
    }
    int paymentCleared(int id)
    {
        return cleared(QStringLiteral("SELECT [AR PAY Cleared] FROM [AR Payment Header] WHERE [AR PAY ID] = ?"), id);
    }
    Money statementTotal()
    {
        CustomerStatements::EnsureTables(db());
        CustomerStatements::ClearStatements(db());
        CustomerStatements::BuildStatement(db(), QStringLiteral("C1"), kToday);
        const QList<CustomerStatements::Line> lines = CustomerStatements::Lines(db(), QStringLiteral("C1"));
        return lines.isEmpty() ? Money() : lines.last().balance;
    }
    int paid = 0, open = 0;
};

TEST_P(BouncedCheckStatementTest, AReturnedCheckAfterTheCloseBringsItsInvoiceBackOnTheStatement)
{
    ASSERT_TRUE(postReceipt(db(), QStringLiteral("C1"), QStringLiteral("3001"), usd(54, 13)));
    const int check = count(QStringLiteral("SELECT [AR PAY ID] FROM [AR Payment Header] WHERE [AR PAY Check No] = '3001'"));
    ASSERT_TRUE(MonthEnd::MonthEndSales(db()).ok());
    ASSERT_EQ(documentCleared(paid), 1);
    ASSERT_EQ(paymentCleared(check), 1);
    EXPECT_EQ(statementTotal(), usd(178, 61));

    const Receipt_Module::Outcome nsf = Receipt_Module::PostNSF(db(), check);
    ASSERT_TRUE(nsf) << nsf.message.toStdString();
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [AR SALE Balance Due] FROM [AR Sales] WHERE [AR SALE Document #] = ?"), {paid}), usd(54, 13));
    EXPECT_EQ(documentCleared(paid), 0);
    EXPECT_EQ(paymentCleared(check), 0);
    EXPECT_EQ(documentCleared(open), 0);
    const Money owed = moneyOf(QStringLiteral("SELECT SUM([AR SALE Balance Due]) FROM [AR Sales] WHERE [AR SALE Posted YN] = 1"));
    EXPECT_EQ(owed, usd(232, 74));
    EXPECT_EQ(statementTotal(), owed);

    // The next close finds the invoice owing and the returned check settling nothing.
    ASSERT_TRUE(MonthEnd::MonthEndSales(db()).ok());
    EXPECT_EQ(documentCleared(paid), 0);
    EXPECT_EQ(paymentCleared(check), 0);
    EXPECT_EQ(statementTotal(), usd(232, 74));
}

TORVIK_ON_EVERY_BACKEND(BouncedCheckStatementTest);

} // namespace
