// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgingFixture.h"

#include "posting/AgingBuckets.h"
#include "receivables/engine/AgedReceivables.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kReceivablesWork = Sales_Module::kAgedReceivablesWork;

class AgedReceivablesTest : public AgingTest {
protected:
    std::vector<Row> build()
    {
        const AgedBalances::Outcome out = Sales_Module::BuildAgedReceivables(db());
        EXPECT_TRUE(out.ok) << (out.notices.isEmpty() ? std::string() : out.notices[0].text.toStdString());
        return rows(kReceivablesWork, QStringLiteral("Customer ID"));
    }

    // What the customer really owes: the balance due of its posted documents, less its unapplied posted
    // payments and credits (a return's or credit memo's own balance is its credit record).
    Money owed(const QString& customer)
    {
        const Money due = Money::fromVariant(
            db().scalar(QStringLiteral("SELECT SUM([AR SALE Balance Due]) FROM [AR Sales] WHERE LOWER([AR SALE Customer ID]) = LOWER(?) "
                                       "AND [AR SALE Posted YN] = 1 AND [AR SALE Document Type] NOT IN ('Return', 'Credit Memo')"),
                        {customer}));
        const Money credits = Money::fromVariant(
            db().scalar(QStringLiteral("SELECT SUM([AR PAY UnApplied Amount]) FROM [AR Payment Header] WHERE [AR PAY Customer No] = ? "
                                       "AND [AR PAY Posted YN] = 1 AND [AR PAY NSF] = 0"),
                        {customer}));
        return due - credits;
    }
};

// A book on 06/30/2024 (periods 30, 60, 90 days by document date). C100 has an opening balance, an
// invoice paid in part with a discount and a write-off (and an NSF and an unposted receipt against it),
// an invoice its clerk keyed as "c100", a finance charge, a sales memo paid in part at entry, a posted
// return and credit memo (their credit records), an unapplied receipt, and documents no aging shows.
// C200's one check pays two invoices and keeps a rest; an invoice is settled in full. C300 has nothing,
// C400 only an unapplied receipt.
TEST_P(AgedReceivablesTest, ASeededBookAgesEveryCustomerToWhatItOwes)
{
    for (const char* c : {"C100", "C200", "C300", "C400"})
        addCustomer(QString::fromLatin1(c));
    const QString c1 = QStringLiteral("C100");
    addSale({.type = "Beginning Balance", .ext = "BB-1", .party = c1, .date = {2024, 1, 15}, .total = usd(500), .description = "Opening"});
    const int inv1 = addSale({.type = "Invoice",
                              .ext = "INV-1",
                              .party = c1,
                              .date = {2024, 4, 10},
                              .due = {2024, 5, 10},
                              .total = usd(1000),
                              .paid = usd(725),
                              .description = "Consulting"});
    addSale({.type = "Invoice", .ext = "INV-2", .party = "c100", .date = {2024, 5, 20}, .total = usd(300)});
    addSale({.type = "Finance Charge", .ext = "FC-1", .party = c1, .date = {2024, 6, 1}, .total = usd(12, 50)});
    const int sm = addSale({.type = "Sales Memo", .ext = "SM-1", .party = c1, .date = {2024, 6, 10}, .total = usd(80), .paid = usd(50)});
    addSale({.type = "Return", .ext = "RET-1", .party = c1, .date = {2024, 6, 15}, .total = usd(120)});
    addSale({.type = "Credit Memo", .ext = "CM-1", .party = c1, .date = {2024, 2, 1}, .total = usd(40)});
    addSale({.type = "Invoice", .ext = "INV-U", .party = c1, .date = {2024, 6, 20}, .total = usd(70), .posted = false});

    applyReceipt(addReceipt({.checkNo = "CHK-1", .party = c1, .date = {2024, 6, 25}, .amount = usd(700)}), inv1, usd(700), usd(20), usd(5));
    applyReceipt(
        addReceipt({.checkNo = "CHK-NSF", .party = c1, .date = {2024, 6, 26}, .amount = usd(130), .unapplied = usd(30), .cancelled = true}),
        inv1, usd(100));
    applyReceipt(addReceipt({.checkNo = "CHK-U", .party = c1, .date = {2024, 6, 27}, .amount = usd(50), .posted = false}), inv1, usd(50));
    applyReceipt(addReceipt({.type = "Payment Invoice", .checkNo = "SM-1", .party = c1, .date = {2024, 6, 10}, .amount = usd(50)}), sm,
                 usd(50));
    addReceipt({.type = "Return", .checkNo = "RET RET-1", .party = c1, .date = {2024, 6, 15}, .amount = usd(120), .unapplied = usd(120)});
    addReceipt({.type = "Credit Memo", .checkNo = "CM CM-1", .party = c1, .date = {2024, 2, 1}, .amount = usd(40), .unapplied = usd(40)});
    addReceipt({.checkNo = "CHK-2", .party = c1, .date = {2024, 6, 28}, .amount = usd(60), .unapplied = usd(60)});

    const QString c2 = QStringLiteral("C200");
    const int inv3 = addSale({.type = "Invoice", .ext = "INV-3", .party = c2, .date = {2024, 6, 5}, .total = usd(100), .paid = usd(80)});
    const int inv4 = addSale({.type = "Invoice", .ext = "INV-4", .party = c2, .date = {2024, 4, 30}, .total = usd(200), .paid = usd(150)});
    const int inv5 = addSale({.type = "Invoice", .ext = "INV-5", .party = c2, .date = {2024, 6, 1}, .total = usd(100), .paid = usd(100)});
    const int chk9 = addReceipt({.checkNo = "CHK-9", .party = c2, .date = {2024, 6, 29}, .amount = usd(250), .unapplied = usd(20)});
    applyReceipt(chk9, inv4, usd(150));
    applyReceipt(chk9, inv3, usd(80));
    applyReceipt(addReceipt({.checkNo = "CHK-10", .party = c2, .date = {2024, 6, 2}, .amount = usd(95)}), inv5, usd(95), usd(5));

    addReceipt({.checkNo = "CHK-40", .party = "C400", .date = {2024, 5, 1}, .amount = usd(35), .unapplied = usd(35)});

    const std::vector<Row> got = build();
    expectRows(got, {
                        {"C100", "Beginning Balance", "BB-1", "Opening", "", {2024, 1, 15}, 4, usd(500)},
                        {"C100", "Invoice", "INV-1", "Consulting", "", {2024, 4, 10}, 3, usd(1000)},
                        {"C100", "Payment", "CHK-1", "Applied to INV-1", "INV-1", {2024, 6, 25}, 3, -usd(700)},
                        {"C100", "Discount", "CHK-1", "Applied to INV-1", "INV-1", {2024, 6, 25}, 3, -usd(20)},
                        {"C100", "Write Off", "CHK-1", "Applied to INV-1", "INV-1", {2024, 6, 25}, 3, -usd(5)},
                        {"C100", "Invoice", "INV-2", "", "", {2024, 5, 20}, 2, usd(300)},
                        {"C100", "Finance Charge", "FC-1", "", "", {2024, 6, 1}, 1, usd(12, 50)},
                        {"C100", "Sales Memo", "SM-1", "", "", {2024, 6, 10}, 1, usd(80)},
                        {"C100", "Payment Invoice", "SM-1", "Applied to SM-1", "SM-1", {2024, 6, 10}, 1, -usd(50)},
                        {"C100", "Credit Memo", "CM CM-1", "Unapplied", "", {2024, 2, 1}, 4, -usd(40)},
                        {"C100", "Return", "RET RET-1", "Unapplied", "", {2024, 6, 15}, 1, -usd(120)},
                        {"C100", "Payment", "CHK-2", "Unapplied", "", {2024, 6, 28}, 1, -usd(60)},
                        {"C200", "Invoice", "INV-4", "", "", {2024, 4, 30}, 3, usd(200)},
                        {"C200", "Payment", "CHK-9", "Applied to INV-4", "INV-4", {2024, 6, 29}, 3, -usd(150)},
                        {"C200", "Invoice", "INV-5", "", "", {2024, 6, 1}, 1, usd(100)},
                        {"C200", "Payment", "CHK-10", "Applied to INV-5", "INV-5", {2024, 6, 2}, 1, -usd(95)},
                        {"C200", "Discount", "CHK-10", "Applied to INV-5", "INV-5", {2024, 6, 2}, 1, -usd(5)},
                        {"C200", "Invoice", "INV-3", "", "", {2024, 6, 5}, 1, usd(100)},
                        {"C200", "Payment", "CHK-9", "Applied to INV-3", "INV-3", {2024, 6, 29}, 1, -usd(80)},
                        {"C200", "Payment", "CHK-9", "Unapplied", "", {2024, 6, 29}, 1, -usd(20)},
                        {"C400", "Payment", "CHK-40", "Unapplied", "", {2024, 5, 1}, 2, -usd(35)},
                    });

    for (const char* c : {"C100", "C200", "C300", "C400"}) {
        const QString customer = QString::fromLatin1(c);
        Money aged;
        for (const Row& r : got)
            if (r.party == customer)
                aged += r.balance;
        EXPECT_EQ(aged, owed(customer)) << c;
    }
    EXPECT_EQ(owed(c1), usd(897, 50));

    // A second run starts afresh.
    EXPECT_EQ(build().size(), got.size());
}

// Ages around each limit (30, 60, 90) land in the columns the limits bound; the aging basis picks the
// document's date or its due date, and a document without that date ages from 01/01/1990.
TEST_P(AgedReceivablesTest, EachDocumentAgesIntoItsColumnByTheCompanyBasis)
{
    addCustomer(QStringLiteral("C1"));
    const QDate none;
    struct Case {
        QVariant basis;
        QDate date, due;
        QDate shown;
        int bucket;
    } cases[] = {
        {1, kToday.addDays(5), none, kToday.addDays(5), 1}, // a date to come
        {1, kToday, none, kToday, 1},
        {1, kToday.addDays(-30), none, kToday.addDays(-30), 1},
        {1, kToday.addDays(-31), none, kToday.addDays(-31), 2},
        {1, kToday.addDays(-60), none, kToday.addDays(-60), 2},
        {1, kToday.addDays(-61), none, kToday.addDays(-61), 3},
        {1, kToday.addDays(-90), none, kToday.addDays(-90), 3},
        {1, kToday.addDays(-91), none, kToday.addDays(-91), 4},
        {1, none, kToday, QDate(1990, 1, 1), 4},
        {2, kToday.addDays(-100), kToday.addDays(-40), kToday.addDays(-40), 2},
        {2, kToday.addDays(-10), none, QDate(1990, 1, 1), 4},
        {3, kToday.addDays(-100), kToday, kToday, 1},                                                // any code but 1 ages by due date
        {QVariant(QMetaType::fromType<int>()), kToday.addDays(-45), kToday, kToday.addDays(-45), 2}, // empty: by date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.basis.toString().toStdString() + " " + c.date.toString(Qt::ISODate).toStdString() + " due "
                     + c.due.toString(Qt::ISODate).toStdString());
        db().exec(QStringLiteral("DELETE FROM [AR Sales]"));
        setCompany(CompanySettings::Col::SalesAgeInvoicesBy, c.basis);
        addSale({.type = "Invoice", .ext = "INV", .party = "C1", .date = c.date, .due = c.due, .total = usd(10)});
        const std::vector<Row> got = build();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].date, c.shown);
        EXPECT_EQ(got[0].bucket, c.bucket);
    }
}

// SQLite keeps a date as the text it was given: its first ten characters count, and only when they are a
// real date. A document dated by anything else ages from 1990-01-01; a payment so dated applies undated.
TEST_P(AgedReceivablesTest, AStoredTextThatIsNoDateAgesAsUndated)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "the server keeps only real dates";
    addCustomer(QStringLiteral("C1"));
    const struct {
        const char* stored;
        QDate shown;
        int bucket;
    } cases[] = {
        {"2024-06-20", {2024, 6, 20}, 1},
        {"2024-05-01 10:30:00", {2024, 5, 1}, 2},
        {"2024-02-30", {1990, 1, 1}, 4},
        {"2024-6-20", {1990, 1, 1}, 4},
        {"2024-06-20x", {2024, 6, 20}, 1},
        {"June 20", {1990, 1, 1}, 4},
        {"", {1990, 1, 1}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        db().exec(QStringLiteral("DELETE FROM [AR Payment Header]"));
        db().exec(QStringLiteral("DELETE FROM [AR Sales]"));
        const int inv = addSale({.type = "Invoice", .ext = "INV", .party = "C1", .date = {2024, 6, 1}, .total = usd(10)});
        const int chk = addReceipt({.checkNo = "CHK", .party = "C1", .date = {2024, 6, 29}, .amount = usd(4)});
        applyReceipt(chk, inv, usd(4));
        db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Date] = ?"), {QString::fromLatin1(c.stored)});
        db().exec(QStringLiteral("UPDATE [AR Payment Header] SET [AR PAY Transaction Date] = ?"), {QString::fromLatin1(c.stored)});
        const std::vector<Row> got = build();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].date, c.shown);
        EXPECT_EQ(got[0].bucket, c.bucket);
        EXPECT_EQ(got[1].date, c.shown.year() == 1990 ? QDate() : c.shown);
        EXPECT_EQ(got[1].bucket, c.bucket);
    }
}

TEST_P(AgedReceivablesTest, LimitsThatDoNotAscendAreTestedInTheirOrder)
{
    const struct {
        qint64 age;
        int bucket;
    } cases[] = {{-1, 0}, {45, 0}, {60, 0}, {61, 2}, {90, 2}, {91, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(AgingBuckets::bucketOf(c.age, {60, 30, 90}), c.bucket) << c.age;
}

// The aging column the builds read over a stored date is AgingBuckets' column of its age, for any number
// of limits, ascending or not; a date still to come is in the first and no date in none.
TEST_P(AgedReceivablesTest, TheAgingColumnOfAStoredDateIsThatOfItsAge)
{
    const qint64 ages[] = {-5, 0, 1, 29, 30, 31, 45, 59, 60, 61, 90, 91, 400};
    for (qint64 age : ages)
        addSale(
            {.type = "Invoice", .ext = QString::number(age), .party = "C1", .date = kToday, .due = kToday.addDays(-age), .total = usd(1)});
    addSale({.type = "Invoice", .ext = "undated", .party = "C1", .date = kToday, .total = usd(1)});
    const auto check = [&](std::initializer_list<qint64> limits) {
        const AgedBalances::AgingColumn column = AgedBalances::agingColumnOf(QStringLiteral("[AR SALE Due Date]"), kToday,
                                                                             QList<qint64>(limits));
        QMap<QString, QVariant> found;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [AR SALE Ext Document #], %1 FROM [AR Sales]").arg(column.sql), column.params))
            found.insert(r.value(0).toString(), r.value(1));
        for (qint64 age : ages)
            EXPECT_EQ(found.value(QString::number(age)).toInt(), AgingBuckets::bucketOf(age, limits) + 1)
                << age << " days, limits " << limits.size();
        EXPECT_TRUE(found.value(QStringLiteral("undated")).isNull());
    };
    check({30, 60, 90});
    check({0, 30, 60, 90});
    check({60, 30, 90});
    check({45});
}

// Only a cent or more applied or discounted makes a row; a payment dated long after its invoice reduces
// the invoice's column, and the unapplied rest ages by the payment's own date.
TEST_P(AgedReceivablesTest, AppliedAmountsBelowACentMakeNoRow)
{
    addCustomer(QStringLiteral("C1"));
    const int inv = addSale({.type = "Invoice", .ext = "INV-9", .party = "C1", .date = {2024, 1, 1}, .total = usd(100)});
    const int chk = addReceipt({.checkNo = "CHK", .party = "C1", .date = {2024, 6, 29}, .amount = usd(5), .unapplied = usd(1)});
    applyReceipt(chk, inv, Money::fromUnits(50), usd(2));  // half a cent: the discount only
    applyReceipt(chk, inv, Money::fromCents(1));           // exactly a cent
    applyReceipt(chk, inv, -usd(3), Money::fromUnits(99)); // negative and below a cent: nothing
    const std::vector<Row> got = build();
    expectRows(got, {
                        {"C1", "Invoice", "INV-9", "", "", {2024, 1, 1}, 4, usd(100)},
                        {"C1", "Discount", "CHK", "Applied to INV-9", "INV-9", {2024, 6, 29}, 4, -usd(2)},
                        {"C1", "Payment", "CHK", "Applied to INV-9", "INV-9", {2024, 6, 29}, 4, -Money::fromCents(1)},
                        {"C1", "Payment", "CHK", "Unapplied", "", {2024, 6, 29}, 1, -usd(1)},
                    });
}

// Settings that give no aging periods, a document without a total, an unapplied payment without a date
// or a database failure: the build says why and the last good table stays as it was.
TEST_P(AgedReceivablesTest, AFailedBuildSaysWhyAndLeavesTheLastTable)
{
    addCustomer(QStringLiteral("C1"));
    addSale({.type = "Invoice", .ext = "INV-1", .party = "C1", .date = {2024, 6, 1}, .total = usd(10)});
    ASSERT_EQ(build().size(), 1u);
    addSale({.type = "Invoice", .ext = "INV-2", .party = "C1", .date = {2024, 6, 2}, .total = usd(20)});

    using C = CompanySettings::Col;
    struct Case {
        const char* what;
        std::function<void()> spoil, mend;
        const char* says;
    } cases[] = {
        {"no period 2", [&] { setCompany(C::SalesPeriod2, QVariant(QMetaType::fromType<int>())); },
         [&] { setCompany(C::SalesPeriod2, 60); }, "Sales Setup"},
        {"period beyond 16 bits", [&] { setCompany(C::SalesPeriod3, 40000); }, [&] { setCompany(C::SalesPeriod3, 90); }, "Sales Setup"},
        {"no company row", [&] { db().exec(QStringLiteral("DELETE FROM [SYS Company]")); },
         [&] {
             for (auto [col, v] : {std::pair{C::SalesPeriod1, 30}, {C::SalesPeriod2, 60}, {C::SalesPeriod3, 90}})
                 setCompany(col, v);
         },
         "Sales Setup"},
        {"no total",
         [&] { db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Total] = NULL WHERE [AR SALE Ext Document #] = 'INV-2'")); },
         [&] { db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Total] = 200000 WHERE [AR SALE Ext Document #] = 'INV-2'")); },
         "INV-2"},
        {"undated payment", [&] { addReceipt({.checkNo = "CHK-X", .party = "C1", .amount = usd(5), .unapplied = usd(5)}); },
         [&] { db().exec(QStringLiteral("DELETE FROM [AR Payment Header]")); }, "CHK-X"},
        {"missing view", [&] { db().exec(QStringLiteral("DROP VIEW [qryCustomerPayments2]")); }, [] {}, "unexpected error"},
    };
    // Built whole, or the first of its batches.
    const std::function<AgedBalances::Outcome()> roads[] = {
        [&] { return Sales_Module::BuildAgedReceivables(db()); },
        [&] { return Sales_Module::AgedReceivablesBatches(db()).start(); },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        for (const auto& road : roads) {
            const AgedBalances::Outcome out = road();
            EXPECT_FALSE(out.ok);
            ASSERT_FALSE(out.notices.isEmpty());
            EXPECT_TRUE(out.notices[0].text.contains(QString::fromLatin1(c.says))) << out.notices[0].text.toStdString();
            const std::vector<Row> kept = rows(kReceivablesWork, QStringLiteral("Customer ID"));
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(kept[0].id, QStringLiteral("INV-1"));
        }
        c.mend();
    }
}

// Of several holes the first in the table's order is named: parties in order, a party's documents
// before its unapplied payments.
TEST_P(AgedReceivablesTest, TheFirstHoleInTheTablesOrderIsNamed)
{
    for (const char* c : {"C1", "C2"})
        addCustomer(QString::fromLatin1(c));
    addSale({.type = "Invoice", .ext = "INV-C2", .party = "C2", .date = {2024, 6, 1}});
    db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Total] = NULL"));
    addReceipt({.checkNo = "CHK-C2", .party = "C2", .amount = usd(5), .unapplied = usd(5)});
    const auto says = [&] {
        const AgedBalances::Outcome out = Sales_Module::AgedReceivablesBatches(db()).start();
        return out.notices.isEmpty() ? QString() : out.notices[0].text;
    };
    EXPECT_EQ(says(), QStringLiteral("Document INV-C2 of customer C2 has no total."));
    addReceipt({.checkNo = "CHK-C1", .party = "c1", .amount = usd(5), .unapplied = usd(5)});
    EXPECT_EQ(says(), QStringLiteral("Payment CHK-C1 of customer C1 has no date."));
    EXPECT_EQ(Sales_Module::BuildAgedReceivables(db()).notices[0].text, QStringLiteral("Payment CHK-C1 of customer C1 has no date."));
}

// The work table belongs to the connection: another workstation neither sees nor disturbs it.
TEST_P(AgedReceivablesTest, EachWorkstationHasItsOwnTable)
{
    addCustomer(QStringLiteral("C1"));
    addSale({.type = "Invoice", .ext = "INV-1", .party = "C1", .date = {2024, 6, 1}, .total = usd(10)});
    ASSERT_EQ(build().size(), 1u);
    std::unique_ptr<Database> other = company_->openSecondConnection();
    EXPECT_FALSE(other->relationExists(kReceivablesWork));
    addSale({.type = "Invoice", .ext = "INV-2", .party = "C1", .date = {2024, 6, 2}, .total = usd(20)});
    ASSERT_TRUE(Sales_Module::BuildAgedReceivables(*other).ok);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM [Print Aged Receivables Work]")).toInt(), 2);
    EXPECT_EQ(rows(kReceivablesWork, QStringLiteral("Customer ID")).size(), 1u);
}

// The writing order is not a 16-bit number.
TEST_P(AgedReceivablesTest, TheOrderRunsPastSixteenBits)
{
    addCustomer(QStringLiteral("C1"));
    const int n = 33000;
    db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO [AR Sales] ([AR SALE Document Type], [AR SALE Ext Document #], [AR SALE Customer ID], "
                             "[AR SALE Total], [AR SALE Posted YN]) SELECT 'Invoice', 'B' || i, 'C1', 10000, 1 FROM n")
                  .arg(n));
    db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Date] = ?"), {QDate(2024, 6, 1)});
    const AgedBalances::Outcome out = Sales_Module::BuildAgedReceivables(db());
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.rows, n);
    const QSqlRecord r = db().recordOf(
        QStringLiteral("SELECT MAX([Order]), COUNT(DISTINCT [Order]), SUM([Balance]) FROM [Print Aged Receivables Work]"));
    EXPECT_EQ(r.value(0).toLongLong(), n - 1);
    EXPECT_EQ(r.value(1).toLongLong(), n);
    EXPECT_EQ(Money::fromVariant(r.value(2)), usd(n));
}

// The templates read the table in its order without sorting it first, so that the first page comes at
// once: on SQLite that is the table's own order; a server reads it by the order's index, which it chooses
// only with the table's statistics (a table of many rows, where a sort would be cheaper for a few).
TEST_P(AgedReceivablesTest, TheTemplatesReadTheTableInItsOrderWithoutASort)
{
    addCustomer(QStringLiteral("C1"));
    addCustomer(QStringLiteral("C2"));
    db().exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                       "INSERT INTO [AR Sales] ([AR SALE Document Type], [AR SALE Ext Document #], [AR SALE Customer ID], "
                       "[AR SALE Total], [AR SALE Posted YN]) SELECT 'Invoice', 'B' || i, CASE WHEN i % 2 = 0 THEN 'C1' ELSE 'C2' END, "
                       "10000, 1 FROM n"));
    db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Date] = ?"), {QDate(2024, 6, 1)});
    ASSERT_TRUE(Sales_Module::BuildAgedReceivables(db()).ok);
    const QString read = QStringLiteral("SELECT w.[Customer ID], m.[AR CUST Name], w.[Balance] FROM [Print Aged Receivables Work] w "
                                        "LEFT JOIN [AR Customer] m ON m.[AR CUST Customer ID] = w.[Customer ID] ORDER BY w.[Order]");
    QStringList plan;
    const bool sqlite = db().backend() == Backend::SQLite;
    // The server explains no prepared statement: sent as text.
    QSqlQuery q(db().handle());
    ASSERT_TRUE(q.exec((sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + db().dialect().translate(read)))
        << q.lastError().text().toStdString();
    while (q.next())
        plan << q.value(sqlite ? 3 : 0).toString();
    const QString text = plan.join(QLatin1Char('\n'));
    EXPECT_FALSE(text.contains(sqlite ? QStringLiteral("TEMP B-TREE") : QStringLiteral("Sort"))) << text.toStdString();
    EXPECT_FALSE(plan.isEmpty());
}

// Every column of every row as text, for a book aged by due date: D100 has an undated opening balance,
// an invoice part paid by two receipts (the later one applied first, with a discount and a write-off), an
// invoice its clerk keyed as "d100" paid but a cent, an unapplied receipt and the credit records of a
// return and a credit memo; D200 a part paid invoice and an unapplied credit; D300 unapplied money alone.
// What the build writes must not move by a cent or a place whichever way it is built.
TEST_P(AgedReceivablesTest, ABookAgedByDueDateWritesTheseRows)
{
    setCompany(CompanySettings::Col::SalesAgeInvoicesBy, 2);
    for (const char* c : {"D100", "D200", "D300"})
        addCustomer(QString::fromLatin1(c));
    const QString d1 = QStringLiteral("D100");
    addSale({.type = "Beginning Balance", .ext = "BB-1", .party = d1, .total = usd(500), .description = "Opening"});
    const int inv1 = addSale({.type = "Invoice",
                              .ext = "INV-1",
                              .party = d1,
                              .date = {2024, 3, 10},
                              .due = {2024, 4, 9},
                              .total = usd(1000),
                              .paid = usd(725),
                              .description = "Consulting"});
    const int inv2 = addSale({.type = "Invoice",
                              .ext = "INV-2",
                              .party = "d100",
                              .date = {2024, 4, 20},
                              .due = {2024, 5, 20},
                              .total = usd(300),
                              .paid = usd(299, 99)});
    addSale({.type = "Finance Charge", .ext = "FC-1", .party = d1, .date = {2024, 5, 31}, .due = {2024, 5, 31}, .total = usd(12, 50)});
    addSale({.type = "Sales Memo", .ext = "SM-1", .party = d1, .date = {2024, 6, 10}, .due = {2024, 7, 10}, .total = usd(80)});
    const int p1 = addReceipt({.checkNo = "CHK-1", .party = d1, .date = {2024, 6, 25}, .amount = usd(700)});
    applyReceipt(p1, inv1, usd(675), usd(20), usd(5));
    const int p2 = addReceipt({.checkNo = "CHK-2", .party = d1, .date = {2024, 5, 2}, .amount = usd(399, 99), .unapplied = usd(100)});
    applyReceipt(p2, inv1, usd(25));
    applyReceipt(p2, inv2, usd(274, 99), Money(), usd(25));
    addReceipt({.type = "Return", .checkNo = "RET-1", .party = d1, .date = {2024, 6, 15}, .amount = usd(120), .unapplied = usd(120)});
    addReceipt({.type = "Credit Memo", .checkNo = "CM-1", .party = d1, .date = {2024, 2, 1}, .amount = usd(40), .unapplied = usd(40)});

    const QString d2 = QStringLiteral("D200");
    const int inv4 = addSale(
        {.type = "Invoice", .ext = "INV-4", .party = d2, .date = {2024, 6, 1}, .due = {2024, 6, 30}, .total = usd(210, 10)});
    applyReceipt(addReceipt({.checkNo = "CHK-4", .party = d2, .date = {2024, 6, 20}, .amount = usd(10, 10)}), inv4, usd(10, 10));
    addReceipt(
        {.type = "Credit Memo", .checkNo = "CM-2", .party = d2, .date = {2024, 6, 21}, .amount = usd(33, 33), .unapplied = usd(33, 33)});
    addReceipt({.checkNo = "CHK-9", .party = "D300", .date = {2024, 6, 1}, .amount = usd(9), .unapplied = usd(9)});

    ASSERT_TRUE(Sales_Module::BuildAgedReceivables(db()).ok);
    const QStringList got = textRows(kReceivablesWork, QStringLiteral("Customer ID"));
    EXPECT_EQ(got, (QStringList{
                       QStringLiteral("D100|0|Beginning Balance|BB-1|Opening||1990-01-01|-|-|-|500.00|500.00"),
                       QStringLiteral("D100|1|Invoice|INV-1|Consulting||2024-04-09|-|-|1000.00|-|1000.00"),
                       QStringLiteral("D100|2|Payment|CHK-1|Applied to INV-1|INV-1|2024-06-25|-|-|-675.00|-|-675.00"),
                       QStringLiteral("D100|3|Discount|CHK-1|Applied to INV-1|INV-1|2024-06-25|-|-|-20.00|-|-20.00"),
                       QStringLiteral("D100|4|Write Off|CHK-1|Applied to INV-1|INV-1|2024-06-25|-|-|-5.00|-|-5.00"),
                       QStringLiteral("D100|5|Payment|CHK-2|Applied to INV-1|INV-1|2024-05-02|-|-|-25.00|-|-25.00"),
                       QStringLiteral("D100|6|Invoice|INV-2|||2024-05-20|-|300.00|-|-|300.00"),
                       QStringLiteral("D100|7|Payment|CHK-2|Applied to INV-2|INV-2|2024-05-02|-|-274.99|-|-|-274.99"),
                       QStringLiteral("D100|8|Write Off|CHK-2|Applied to INV-2|INV-2|2024-05-02|-|-25.00|-|-|-25.00"),
                       QStringLiteral("D100|9|Finance Charge|FC-1|||2024-05-31|12.50|-|-|-|12.50"),
                       QStringLiteral("D100|10|Sales Memo|SM-1|||2024-07-10|80.00|-|-|-|80.00"),
                       QStringLiteral("D100|11|Credit Memo|CM-1|Unapplied||2024-02-01|-|-|-|-40.00|-40.00"),
                       QStringLiteral("D100|12|Payment|CHK-2|Unapplied||2024-05-02|-|-100.00|-|-|-100.00"),
                       QStringLiteral("D100|13|Return|RET-1|Unapplied||2024-06-15|-120.00|-|-|-|-120.00"),
                       QStringLiteral("D200|14|Invoice|INV-4|||2024-06-30|210.10|-|-|-|210.10"),
                       QStringLiteral("D200|15|Payment|CHK-4|Applied to INV-4|INV-4|2024-06-20|-10.10|-|-|-|-10.10"),
                       QStringLiteral("D200|16|Credit Memo|CM-2|Unapplied||2024-06-21|-33.33|-|-|-|-33.33"),
                       QStringLiteral("D300|17|Payment|CHK-9|Unapplied||2024-06-01|-9.00|-|-|-|-9.00"),
                   }));
}

} // namespace

TORVIK_ON_EVERY_BACKEND(AgedReceivablesTest);
