// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeriodWorkFixture.h"

#include "receivables/engine/FinanceCharges.h"

#include <map>

namespace {

TEST(FinanceChargeRounding, TheChargeIsExactAndAHalfCentGoesUp)
{
    const struct {
        Money balance;
        double percent;
        Money charge;
    } cases[] = {
        {usd(1000), 1.5, usd(15)},
        {usd(333), 1.5, usd(5)},                  // 4.995
        {usd(333, 33), 1.5, usd(5)},              // 4.99995
        {usd(45, 45), 1.1, usd(0, 50)},           // 0.49995, which a double product puts below the half
        {usd(12, 34), 1.1, usd(0, 14)},           // 0.13574
        {usd(100, 1), 1.5, usd(1, 50)},           // 1.50015
        {usd(100, 67), 1.5, usd(1, 51)},          // 1.51005
        {usd(1234567, 89), 1.75, usd(21604, 94)}, // 21604.9381
        {usd(0, 33), 1.5, usd(0, 0)},             // 0.00495
        {usd(1000), 0.0, Money()},
        {-usd(333), 1.5, -usd(4, 99)},            // -4.995: the half goes up
        {usd(1000000), 1.0000005, usd(10000, 1)}, // 10000.005: a rate of seven decimals read as typed
    };
    for (const auto& c : cases)
        EXPECT_EQ(FinanceCharges::Charge(c.balance, c.percent), c.charge)
            << c.balance.toPlainString().toStdString() << " at " << c.percent << "%";
}

// Rate 1.5%, minimum balance 100.00, minimum charge 1.50, bounds 30, 60 and 90 days, today 06/30/2024.
class FinanceChargesTest : public PeriodWorkTest {
protected:
    void SetUp() override
    {
        PeriodWorkTest::SetUp();
        setCompany(CompanySettings::Col::FinanceChargesYN, 1);
        setCompany(CompanySettings::Col::MonthlyCharge, 1.5);
        setCompany(CompanySettings::Col::MinimumBalance, QVariant::fromValue(usd(100)));
        setCompany(CompanySettings::Col::MinimumFinanceCharge, QVariant::fromValue(usd(1, 50)));
        setCompany(CompanySettings::Col::InterestYN, 0);
        setCompany(CompanySettings::Col::SalesPeriod1, 30);
        setCompany(CompanySettings::Col::SalesPeriod2, 60);
        setCompany(CompanySettings::Col::SalesPeriod3, 90);
    }

    QDate daysAgo(int n) const { return kToday.addDays(-n); }

    void owes(const QString& customer, Money amount, int daysPastDue, const QString& type = QStringLiteral("Invoice"))
    {
        addDocument({.type = type,
                     .ext = QStringLiteral("D%1").arg(++docs_),
                     .customer = customer,
                     .date = daysAgo(daysPastDue + 30),
                     .due = daysAgo(daysPastDue),
                     .total = amount});
    }

    // The customers of the assessment table below.
    void addTable()
    {
        for (const char* id : {"F1", "F2", "F3", "F4", "F6", "F7"})
            addCustomer(QString::fromLatin1(id), {false, true, usd(500)});
        addCustomer(QStringLiteral("F5"), {false, false, {}});
        owes("F1", usd(1000), 45); // 15.00
        owes("F2", usd(100), 10);  // the minimum balance: no charge
        owes("F3", usd(150), -1);  // due tomorrow: nothing past due
        owes("F4", usd(500), 10);
        owes("F4", usd(50), 40, QStringLiteral("Finance Charge")); // no interest on finance charges
        // A credit memo's open balance is no debt: its unapplied credit counts.
        addDocument({.type = "Credit Memo", .ext = "CM-F4", .customer = "F4", .date = daysAgo(20), .due = daysAgo(20), .total = usd(200)});
        addPayment({.type = "Credit Memo",
                    .checkNo = "CM CM-F4",
                    .customer = "F4",
                    .date = daysAgo(20),
                    .amount = usd(200),
                    .unapplied = usd(60)});
        addPayment({.checkNo = "R1", .customer = "F4", .date = daysAgo(45), .amount = usd(40), .unapplied = usd(40)});
        addPayment({.type = "NSF", .checkNo = "R2", .customer = "F4", .date = daysAgo(5), .amount = usd(10), .unapplied = usd(10)});
        addPayment({.checkNo = "R3", .customer = "F4", .date = daysAgo(-1), .amount = usd(99), .unapplied = usd(99)}); // dated tomorrow
        addPayment({.checkNo = "R4", .customer = "F4", .date = daysAgo(3), .amount = usd(99), .unapplied = usd(99), .nsf = true});
        owes("F5", usd(5000), 100);   // not charged
        owes("F6", usd(100, 1), 95);  // 1.50015 rounds to the minimum charge
        owes("F7", usd(100, 67), 61); // 1.51
    }

    std::map<QString, FinanceCharges::WorkRow> rows()
    {
        std::map<QString, FinanceCharges::WorkRow> out;
        for (const FinanceCharges::WorkRow& w : FinanceCharges::Rows(db()))
            out[w.customer] = w;
        return out;
    }

    struct Counts {
        int entries, lines, documents, staged;
        Money customers;
        bool operator==(const Counts&) const = default;
    };
    Counts counts()
    {
        return {count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")),
                count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction Detail]")),
                count(QStringLiteral("SELECT COUNT(*) FROM [AR Sales] WHERE [AR SALE Document Type] = 'Finance Charge'")),
                count(QStringLiteral("SELECT COUNT(*) FROM [GL Work Detail]")),
                moneyOf(QStringLiteral("SELECT SUM([AR CUST Financial Period 1]) FROM [AR Customer]"))};
    }

    int docs_ = 0;
};

TEST_P(FinanceChargesTest, TheAssessmentChargesPastDueBalancesAboveTheMinimums)
{
    addTable();
    EXPECT_EQ(FinanceCharges::BuildTable(db(), kToday), 3);
    const auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r.at("F1").charge, usd(15));
    EXPECT_EQ(r.at("F1").period, (std::array<Money, 4>{Money(), usd(1000), Money(), Money()}));
    // 500 + 10 (NSF) - 60 (credit memo) in the first period, the receipt of 45 days ago in the second.
    EXPECT_EQ(r.at("F4").period, (std::array<Money, 4>{usd(450), -usd(40), Money(), Money()}));
    EXPECT_EQ(r.at("F4").charge, usd(6, 15));
    EXPECT_EQ(r.at("F7").period, (std::array<Money, 4>{Money(), Money(), usd(100, 67), Money()}));
    EXPECT_EQ(r.at("F7").charge, usd(1, 51));

    // With interest on finance charges, F4's open charge counts too.
    setCompany(CompanySettings::Col::InterestYN, 1);
    EXPECT_EQ(FinanceCharges::BuildTable(db(), kToday), 3);
    EXPECT_EQ(rows().at("F4").charge, usd(6, 90));
    EXPECT_EQ(rows().at("F4").period[1], usd(10));
}

// Documents and receipts filed under another letter case of the ID are the customer's; the list keeps
// the customers' order, and each customer's figures stay its own.
TEST_P(FinanceChargesTest, TheListTakesEveryLetterCaseOfTheIdAndKeepsTheCustomersOrder)
{
    addTable();
    addCustomer(QStringLiteral("F0"), {false, true, usd(500)});
    owes(QStringLiteral("f0"), usd(1000), 45);
    addPayment({.checkNo = "R8", .customer = "f0", .date = daysAgo(45), .amount = usd(200), .unapplied = usd(200)});
    EXPECT_EQ(FinanceCharges::BuildTable(db(), kToday), 4);
    QStringList order;
    for (const FinanceCharges::WorkRow& w : FinanceCharges::Rows(db()))
        order << w.customer;
    EXPECT_EQ(order, (QStringList{"F0", "F1", "F4", "F7"}));
    EXPECT_EQ(rows().at("F0").period, (std::array<Money, 4>{Money(), usd(800), Money(), Money()}));
    EXPECT_EQ(rows().at("F0").charge, usd(12));
    EXPECT_EQ(rows().at("F1").charge, usd(15));
}

TEST_P(FinanceChargesTest, AgingPeriodsByDaysPastDue)
{
    const CompanySettings company = CompanySettings::readOrEmpty(db());
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 1}, {30, 1}, {31, 2}, {60, 2}, {61, 3}, {90, 3}, {91, 4}, {500, 4}};
    for (const auto& [days, period] : cases)
        EXPECT_EQ(FinanceCharges::PeriodOf(days, company), period) << days << " days";
}

// Only a setup that says no stops the assessment; a company without the setting assesses.
TEST_P(FinanceChargesTest, TheCompanyAssessesUnlessItsSetupSaysNo)
{
    const std::pair<QVariant, bool> cases[] = {{1, true}, {0, false}, {QVariant(QMetaType::fromType<int>()), true}};
    for (const auto& [setting, assesses] : cases) {
        SCOPED_TRACE(setting.toString().toStdString());
        setCompany(CompanySettings::Col::FinanceChargesYN, setting);
        EXPECT_EQ(FinanceCharges::CompanyAssesses(db()), assesses);
    }
}

TEST_P(FinanceChargesTest, NoCustomerMarkedLeavesAnEmptyList)
{
    addCustomer(QStringLiteral("F1"), {false, true, {}});
    owes("F1", usd(1000), 45);
    FinanceCharges::BuildTable(db(), kToday);
    db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Finance Charge YN] = 0"));
    EXPECT_EQ(FinanceCharges::BuildTable(db(), kToday), -1);
    EXPECT_TRUE(FinanceCharges::Rows(db()).isEmpty());
}

TEST_P(FinanceChargesTest, PostingWritesOneEntryOneDocumentPerCustomerAndRaisesTheirBalances)
{
    addTable();
    FinanceCharges::BuildTable(db(), kToday);
    const Counts before = counts();
    FinanceCharges::Outcome out;
    {
        MessageScript script; // the routine itself shows nothing on success
        out = FinanceCharges::Post(db(), QStringLiteral("06/30/24"));
    }
    ASSERT_TRUE(out) << out.message.toStdString();
    EXPECT_TRUE(out.notices.isEmpty());
    EXPECT_EQ(out.message, QStringLiteral("Finance charges were posted!"));
    EXPECT_EQ(out.title, QStringLiteral("Done"));
    EXPECT_EQ(out.total, usd(22, 66)); // 15.00 + 6.15 + 1.51, each rounded before it was added
    EXPECT_EQ(out.documents, 3);

    const QSqlRecord entry = db().recordOf(
        QStringLiteral("SELECT [GL TRANS Document #], [GL TRANS Source], [GL TRANS Type], [GL TRANS Date], [GL TRANS Amount], "
                       "[GL TRANS Reference], [GL TRANS Posted YN] FROM [GL Transaction] WHERE [GL TRANS Number] = ?"),
        {out.entryNo});
    const QString fc = QStringLiteral("FC %1").arg(out.entryNo);
    EXPECT_EQ(entry.value(0).toString(), fc);
    EXPECT_EQ(entry.value(1).toString(), fc);
    EXPECT_EQ(entry.value(2).toString(), QStringLiteral("Finance Charges"));
    EXPECT_EQ(DbValue::toDate(entry.value(3)), QDate(2024, 6, 30));
    EXPECT_EQ(Money::fromVariant(entry.value(4)), usd(22, 66));
    EXPECT_EQ(entry.value(5).toString(), QStringLiteral("Monthly Finance Charges"));
    EXPECT_EQ(entry.value(6).toInt(), 1);

    std::multimap<QString, Money> lines;
    for (const QSqlRecord& l :
         db().rows(QStringLiteral("SELECT [GL TRANSD Account], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount] "
                                  "FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = ? ORDER BY [GL TRANSD ID]"),
                   {out.entryNo}))
        lines.emplace(l.value(0).toString(), Money::fromVariant(l.value(1)) - Money::fromVariant(l.value(2)));
    EXPECT_EQ(lines,
              (std::multimap<QString, Money>{{"1200", usd(22, 66)}, {"4600", -usd(15)}, {"4600", -usd(6, 15)}, {"4600", -usd(1, 51)}}));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [GL COA Account Balance] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = '1200'")),
              usd(22, 66));

    for (const auto& [customer, charge] : std::map<QString, Money>{{"F1", usd(15)}, {"F4", usd(6, 15)}, {"F7", usd(1, 51)}}) {
        SCOPED_TRACE(customer.toStdString());
        const QSqlRecord d = db().recordOf(
            QStringLiteral("SELECT [AR SALE Document #], [AR SALE Ext Document #], [AR SALE Date], [AR SALE Due Date], [AR SALE Total], "
                           "[AR SALE Balance Due], [AR SALE Posted YN] FROM [AR Sales] WHERE [AR SALE Document Type] = 'Finance Charge' "
                           "AND [AR SALE Customer ID] = ? AND [AR SALE Total] = ?"),
            {customer, QVariant::fromValue(charge)});
        ASSERT_FALSE(d.isEmpty());
        EXPECT_EQ(d.value(1).toString(), QStringLiteral("FC %1").arg(d.value(0).toInt()));
        EXPECT_EQ(DbValue::toDate(d.value(2)), QDate(2024, 6, 30));
        EXPECT_EQ(DbValue::toDate(d.value(3)), QDate(2024, 6, 30));
        EXPECT_EQ(Money::fromVariant(d.value(5)), charge);
        EXPECT_EQ(d.value(6).toInt(), 1);
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT [AR CUST Financial Period 1] FROM [AR Customer] WHERE [AR CUST Customer ID] = ?"),
                          {customer}),
                  usd(500) + charge);
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT [AR CUST Highest Balance] FROM [AR Customer] WHERE [AR CUST Customer ID] = ?"),
                          {customer}),
                  usd(500) + charge);
    }
    EXPECT_EQ(counts().staged, 0); // the staged lines are gone
    EXPECT_EQ(counts().customers, before.customers + usd(22, 66));

    // The same list cannot be posted twice.
    const Counts posted = counts();
    const FinanceCharges::Outcome again = FinanceCharges::Post(db(), QStringLiteral("06/30/24"));
    EXPECT_FALSE(again);
    EXPECT_EQ(again.message, QStringLiteral("These finance charges were posted already. Assess the finance charges again for a new list."));
    EXPECT_EQ(counts(), posted);
}

TEST_P(FinanceChargesTest, APostingDateThatCannotBePostedWritesNothing)
{
    addTable();
    FinanceCharges::BuildTable(db(), kToday);
    setCompany(CompanySettings::Col::PeriodClosed(5), 1);
    const Counts before = counts();
    const struct {
        const char* box;
        const char* said;    // the period test's own message
        const char* message; // the posting's answer
        const char* title;
    } cases[] = {
        {"", "The date [] is not a valid date.", "", ""},
        {"13/45/24", "The date [13/45/24] is not a valid date.", "", ""},
        {"05/15/24", nullptr, "Unable to post transaction to a Closed Period.", "Post Invoice Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        FinanceCharges::Outcome out;
        {
            MessageScript script; // the routine shows nothing: its notices are the window's to show
            out = FinanceCharges::Post(db(), QString::fromLatin1(c.box));
        }
        EXPECT_FALSE(out);
        const QList<Notice> said{{QString::fromLatin1(c.said), QStringLiteral("Error"), Notice::Severity::Critical}};
        EXPECT_EQ(out.notices.list, c.said ? said : QList<Notice>{});
        EXPECT_EQ(out.message, QString::fromLatin1(c.message));
        EXPECT_EQ(out.title, QString::fromLatin1(c.title));
        EXPECT_EQ(counts(), before);
    }
    // The refusals left the list unposted.
    EXPECT_TRUE(FinanceCharges::Post(db(), QStringLiteral("06/30/24")));
}

TEST_P(FinanceChargesTest, PostingByDateDatesTheEntryTodayAndTheDocumentsByTheBox)
{
    setCompany(CompanySettings::Col::GLPostByDate, 1);
    addCustomer(QStringLiteral("F1"), {false, true, {}});
    owes("F1", usd(1000), 45);
    FinanceCharges::BuildTable(db(), QDate(2024, 5, 31));
    const FinanceCharges::Outcome out = FinanceCharges::Post(db(), QStringLiteral("05/31/24"));
    ASSERT_TRUE(out);
    EXPECT_EQ(DbValue::toDate(
                  db().scalar(QStringLiteral("SELECT [GL TRANS Date] FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {out.entryNo})),
              kToday);
    EXPECT_EQ(DbValue::toDate(
                  db().scalar(QStringLiteral("SELECT [AR SALE Date] FROM [AR Sales] WHERE [AR SALE Document Type] = 'Finance Charge'"))),
              QDate(2024, 5, 31));
}

TEST_P(FinanceChargesTest, AFailingLedgerWriteUndoesTheWholePosting)
{
    addTable();
    FinanceCharges::BuildTable(db(), kToday);
    setCompany(CompanySettings::Col::FinanceChargeAcct, "4999"); // not in the chart
    const Counts before = counts();
    FinanceCharges::Outcome out;
    {
        MessageScript script; // the ledger's refusal comes back with the outcome, shown by the window
        out = FinanceCharges::Post(db(), QStringLiteral("06/30/24"));
    }
    EXPECT_FALSE(out);
    EXPECT_EQ(out.notices.list, (QList<Notice>{{QStringLiteral("Account \"4999\" is not in the chart of accounts."),
                                                QStringLiteral("Error"), Notice::Severity::Critical}}));
    EXPECT_EQ(out.message, QStringLiteral("An error occurred writing GL Transaction!"));
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AR Customer] WHERE [AR CUST Highest Balance] <> ?"),
                    {QVariant::fromValue(usd(500))}),
              1);

    // Mended, the same list posts.
    setCompany(CompanySettings::Col::FinanceChargeAcct, "4600");
    EXPECT_TRUE(FinanceCharges::Post(db(), QStringLiteral("06/30/24")));
}

TEST_P(FinanceChargesTest, EachWorkstationAssessesAndPostsItsOwnList)
{
    addTable();
    EXPECT_EQ(FinanceCharges::BuildTable(db(), kToday), 3);
    std::unique_ptr<Database> other = company_->openSecondConnection();
    db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Finance Charge YN] = 0 WHERE [AR CUST Customer ID] <> 'F1'"));
    EXPECT_EQ(FinanceCharges::BuildTable(*other, kToday), 1);
    EXPECT_EQ(rows().size(), 3u); // this workstation's list stands

    const int documents = counts().documents;
    ASSERT_TRUE(FinanceCharges::Post(*other, QStringLiteral("06/30/24")));
    EXPECT_EQ(counts().documents, documents + 1);
    // The other's posting marked only its own list, but F1 was charged for the day meanwhile: this list
    // is refused, and assessed again it leaves F1 out.
    const FinanceCharges::Outcome mine = FinanceCharges::Post(db(), QStringLiteral("06/30/24"));
    EXPECT_FALSE(mine);
    EXPECT_TRUE(mine.reassess);
    EXPECT_EQ(mine.message, QStringLiteral("The balances of F1 have changed since the finance charges were assessed. Nothing was "
                                           "posted. Assess them again."));
    EXPECT_EQ(counts().documents, documents + 1);
    db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Finance Charge YN] = 1 WHERE [AR CUST Customer ID] <> 'F5'"));
    EXPECT_EQ(FinanceCharges::BuildTable(db(), kToday), 2);
    const FinanceCharges::Outcome again = FinanceCharges::Post(db(), QStringLiteral("06/30/24"));
    ASSERT_TRUE(again) << again.message.toStdString();
    EXPECT_EQ(again.documents, 2);
}

// A second assessment of a day already charged offers nothing twice; another day's charges again.
TEST_P(FinanceChargesTest, ADayChargedAlreadyIsNotChargedAgain)
{
    addTable();
    ASSERT_EQ(FinanceCharges::BuildTable(db(), kToday), 3);
    ASSERT_TRUE(FinanceCharges::Post(db(), QStringLiteral("06/30/24")));
    const Counts posted = counts();

    EXPECT_EQ(FinanceCharges::ChargedOn(db(), kToday), (QStringList{"F1", "F4", "F7"}));
    EXPECT_EQ(FinanceCharges::BuildTable(db(), kToday), 0);
    EXPECT_TRUE(FinanceCharges::Rows(db()).isEmpty());
    EXPECT_FALSE(FinanceCharges::Post(db(), QStringLiteral("06/30/24")));
    EXPECT_EQ(counts(), posted);

    // A customer marked later is still charged for the day; the next month charges the others again.
    addCustomer(QStringLiteral("F8"), {false, true, usd(500)});
    owes("F8", usd(1000), 45);
    EXPECT_EQ(FinanceCharges::BuildTable(db(), kToday), 1);
    EXPECT_TRUE(FinanceCharges::ChargedOn(db(), kToday.addDays(31)).isEmpty());
    EXPECT_GE(FinanceCharges::BuildTable(db(), kToday.addDays(31)), 3);
}

// The days past due are counted to the day the charges are posted for, not to the day of the work.
TEST_P(FinanceChargesTest, TheAgeIsCountedToThePostingDate)
{
    addCustomer(QStringLiteral("F1"), {false, true, {}});
    addDocument(
        {.type = "Invoice", .ext = "D1", .customer = "F1", .date = QDate(2024, 6, 1), .due = QDate(2024, 6, 25), .total = usd(1000)});
    EXPECT_EQ(FinanceCharges::BuildTable(db(), QDate(2024, 6, 20)), 0); // not due yet on the 20th
    ASSERT_EQ(FinanceCharges::BuildTable(db(), kToday), 1);

    // A list aged to the 30th is not posted for the 20th: nothing is written, and a new assessment is asked for.
    const Counts before = counts();
    const FinanceCharges::Outcome out = FinanceCharges::Post(db(), QStringLiteral("06/20/24"));
    EXPECT_FALSE(out);
    EXPECT_TRUE(out.reassess);
    EXPECT_EQ(out.message, QStringLiteral("The finance charges were assessed as of 06/30/2024, not as of the posting date 06/20/2024. "
                                          "Nothing was posted. Assess them again as of the posting date."));
    EXPECT_EQ(counts(), before);
    EXPECT_TRUE(FinanceCharges::Post(db(), QStringLiteral("06/30/24")));
}

TORVIK_ON_EVERY_BACKEND(FinanceChargesTest);

// F1 owes $1,500.00, 45 days past due: a charge of $22.50 on the list.
class FinanceChargeBalancesTest : public FinanceChargesTest {
protected:
    void SetUp() override
    {
        FinanceChargesTest::SetUp();
        addBank("1010");
        addCustomer(QStringLiteral("F1"), {false, true, usd(1500)});
        owes("F1", usd(1500), 45);
    }

    const QString kChanged = QStringLiteral("The balances of F1 have changed since the finance charges were assessed. Nothing was "
                                            "posted. Assess them again.");

    // The finance charge documents posted, by customer.
    std::multimap<QString, Money> charged()
    {
        std::multimap<QString, Money> out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [AR SALE Customer ID], [AR SALE Total] FROM [AR Sales] "
                                      "WHERE [AR SALE Document Type] = 'Finance Charge' ORDER BY [AR SALE Document #]")))
            out.emplace(r.value(0).toString(), Money::fromVariant(r.value(1)));
        return out;
    }
};

// The list posts only on the balances it shows: a receipt posted at another workstation since the
// assessment refuses the posting until the charges are assessed again. What leaves the list's balances as
// they were (another customer's receipt, a new day) does not.
TEST_P(FinanceChargeBalancesTest, APostingRefusesAListWhoseBalancesChangedSinceTheAssessment)
{
    addCustomer(QStringLiteral("F2"), {false, false, usd(300)});
    owes("F2", usd(300), 45);
    owes("F1", usd(200), -1); // due tomorrow
    std::unique_ptr<Database> other = company_->openSecondConnection();
    const struct {
        const char* name;
        std::function<void()> meanwhile;
        Money listed; // the charge the list shows
        bool refused;
    } cases[] = {
        {"a receipt of the list's customer", [&] { ASSERT_TRUE(postReceipt(*other, "F1", "R-1", usd(1000))); }, usd(22, 50), true},
        {"a receipt of a customer not on the list", [&] { ASSERT_TRUE(postReceipt(*other, "F2", "R-2", usd(100))); }, usd(7, 50), false},
        {"the next day, the list aged by its own", [&] { SalesPosting::setToday(kToday.addDays(1)); }, usd(7, 50), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case charges the day afresh: the earlier cases' charges are moved to the day before.
        db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Date] = ? WHERE [AR SALE Document Type] = 'Finance Charge'"),
                  {kToday.addDays(-1)});
        ASSERT_EQ(FinanceCharges::BuildTable(db(), kToday), 1);
        ASSERT_EQ(FinanceCharges::Rows(db())[0].charge, c.listed);
        c.meanwhile();
        const Counts before = counts();
        const FinanceCharges::Outcome out = FinanceCharges::Post(db(), QStringLiteral("06/30/24"));
        SalesPosting::setToday(kToday);
        if (!c.refused) {
            ASSERT_TRUE(out) << out.message.toStdString();
            EXPECT_EQ(out.total, c.listed);
            continue;
        }
        EXPECT_FALSE(out);
        EXPECT_TRUE(out.reassess);
        EXPECT_EQ(out.message, kChanged);
        EXPECT_EQ(out.title, QStringLiteral("Warning"));
        EXPECT_EQ(counts(), before);
        EXPECT_FALSE(FinanceCharges::Rows(db())[0].posted);

        // Assessed again, the list shows the balance that is left, and posts it.
        ASSERT_EQ(FinanceCharges::BuildTable(db(), kToday), 1);
        EXPECT_EQ(FinanceCharges::Rows(db())[0].period, (std::array<Money, 4>{Money(), usd(500), Money(), Money()}));
        const FinanceCharges::Outcome again = FinanceCharges::Post(db(), QStringLiteral("06/30/24"));
        ASSERT_TRUE(again) << again.message.toStdString();
        EXPECT_EQ(again.total, usd(7, 50));
    }
    EXPECT_EQ(charged(), (std::multimap<QString, Money>{{"F1", usd(7, 50)}, {"F1", usd(7, 50)}, {"F1", usd(7, 50)}}));
}

// A receipt being posted at another workstation while the list is posted here: the posting waits for it
// and then refuses, rather than charging the balance the customer no longer owes.
TEST_P(FinanceChargeBalancesTest, APostingWaitsForAReceiptInFlightAndRefusesTheListItMadeStale)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    const QString outcome = raceWithOpenWork([&](Database& d) { ASSERT_TRUE(postReceipt(d, "F1", "R-1", usd(1000))); },
                                             [&](Database& d) {
                                                 // The receipt is not committed yet: the list still shows the whole balance.
                                                 EXPECT_EQ(FinanceCharges::BuildTable(d, kToday), 1);
                                                 EXPECT_EQ(FinanceCharges::Rows(d).value(0).charge, usd(22, 50));
                                                 const FinanceCharges::Outcome o = FinanceCharges::Post(d, QStringLiteral("06/30/24"));
                                                 return o ? QStringLiteral("posted ") + o.total.toCurrencyString() : o.message;
                                             });
    EXPECT_EQ(outcome.toStdString(), kChanged.toStdString());
    EXPECT_TRUE(charged().empty());
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [AR CUST Financial Period 1] FROM [AR Customer] WHERE [AR CUST Customer ID] = 'F1'")),
              usd(500));
}

// The posting holds the list's customers: a receipt posted meanwhile at another workstation waits for it
// and then books on top of the charge, which is the one the list showed.
TEST_P(FinanceChargeBalancesTest, AReceiptWaitsForThePostingsHoldAndBooksOnTopOfTheCharge)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    const QString outcome = raceWithOpenWork(
        [&](Database& d) {
            ASSERT_EQ(FinanceCharges::BuildTable(d, kToday), 1);
            const FinanceCharges::Outcome o = FinanceCharges::Post(d, QStringLiteral("06/30/24"));
            ASSERT_TRUE(o) << o.message.toStdString();
            EXPECT_EQ(o.total, usd(22, 50));
        },
        [&](Database& d) {
            const Receipt_Module::Outcome o = postReceipt(d, "F1", "R-1", usd(1000));
            return o ? QStringLiteral("posted") : o.message;
        });
    EXPECT_EQ(outcome.toStdString(), "posted");
    EXPECT_EQ(charged(), (std::multimap<QString, Money>{{"F1", usd(22, 50)}}));
    const QSqlRecord f1 = db().recordOf(QStringLiteral(
        "SELECT [AR CUST Financial Period 1], [AR CUST Highest Balance] FROM [AR Customer] WHERE [AR CUST Customer ID] = 'F1'"));
    EXPECT_EQ(Money::fromVariant(f1.value(0)), usd(522, 50));
    EXPECT_EQ(Money::fromVariant(f1.value(1)), usd(1522, 50));
}

// Every sum the posting writes stays within the books' range; one beyond it posts nothing.
TEST_P(FinanceChargeBalancesTest, SumsBeyondTheBooksRangeAreRefused)
{
    addCustomer(QStringLiteral("F2"), {false, true, usd(500)});
    owes("F2", usd(1000), 45);
    ASSERT_EQ(FinanceCharges::BuildTable(db(), kToday), 2);
    // F2's balance is one charge away from the largest amount held.
    db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Financial Period 1] = ? WHERE [AR CUST Customer ID] = 'F2'"),
              {QVariant::fromValue(Money::max() - usd(10))});
    const FinanceCharges::Outcome out = FinanceCharges::Post(db(), QStringLiteral("06/30/24"));
    EXPECT_FALSE(out);
    EXPECT_EQ(out.message, QStringLiteral("The balance of customer \"F2\" would be too large for the books to hold. Nothing was posted."));
    EXPECT_TRUE(charged().empty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")), 0);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [AR CUST Financial Period 1] FROM [AR Customer] WHERE [AR CUST Customer ID] = 'F1'")),
              usd(1500));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [AR CUST Financial Period 1] FROM [AR Customer] WHERE [AR CUST Customer ID] = 'F2'")),
              Money::max() - usd(10));
    EXPECT_FALSE(FinanceCharges::Rows(db())[0].posted);

    // Open documents that together pass the range: the assessment refuses and keeps the list it had.
    owes("F1", Money::max() - usd(1000), 50);
    EXPECT_THROW(FinanceCharges::BuildTable(db(), kToday), std::overflow_error);
    EXPECT_EQ(FinanceCharges::Rows(db()).size(), 2);
}

TORVIK_ON_EVERY_BACKEND(FinanceChargeBalancesTest);

} // namespace
