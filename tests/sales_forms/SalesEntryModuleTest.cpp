// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SalesFixture.h"
#include "companydata/DocumentRepository.h"
#include "platform/db/DbError.h"
#include "sales/engine/Sales_Entry_Module.h"

#include <gtest/gtest.h>

namespace SE = Sales_Entry_Module;

// Pins down the sales entry engine with literal inputs and literal expected amounts, dates and
// message texts. The first tests call pure functions on tables of cases and need no database. The
// SalesModuleDbTest cases below run against the company that SalesTest seeds, storing documents
// and lines through its helpers and then asking the engine or a DocumentRepository about them.
// Because the expected texts are spelled out in full, a change of wording in the engine has to be
// made here too.
TEST(SalesMoney, ShowsAZeroBeforeThePointUnderOneDollar)
{
    // Rounding is half up at the cent: 0.005 shows as $0.01, while 12.344 drops to $12.34. The
    // minus sign goes before the dollar sign, not between it and the digits.
    const struct {
        double amount;
        const char* shown;
    } cases[] = {
        {0.5, "$0.50"},     {0, "$0.00"}, {1234.5, "$1,234.50"}, {0.005, "$0.01"}, {-0.5, "-$0.50"}, {1000000, "$1,000,000.00"},
        {12.344, "$12.34"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SE::SalesMoney(usd(c.amount)), QString::fromLatin1(c.shown)) << c.amount;
}

TEST(SalesLineTotal, PriceAsShownTimesQuantityLessDiscountToTheCent)
{
    // Rounding the price before multiplying gives other totals than rounding once at the end.
    // Three at 10.006 is 3 x 10.01 = 30.03, where the raw product 30.018 would give 30.02; seven
    // at 1.115 is 7 x 1.12 = 7.84, where the raw 7.805 would give 7.81.
    const struct {
        double qty;
        double price;
        double disc;
        double total;
    } cases[] = {
        {3, 10, 10, 27},       // the discount comes off the line
        {3, 10.006, 0, 30.03}, // the price enters as shown, to the cent
        {0, 10, 0, 0},         // a picked item before its quantity
        {1, 0.99, 12.5, 0.87}, // 0.86625: stored to the cent, half up
        {7, 1.115, 0, 7.84},   // 1.115 is shown as 1.12
    };
    for (const auto& c : cases)
        EXPECT_EQ(SE::LineTotal(c.qty, usd(c.price), c.disc), usd(c.total)) << c.qty << " x " << c.price << " less " << c.disc << "%";
}

TEST(SalesTotals, InvoiceAndMemoOnATableOfCases)
{
    // The first row of numbers is what goes in, the last what must come out. `taxable` is the sum
    // of the taxable lines before discount; `taxableOut` is the base the tax is taken on, after
    // the discount and with the freight when that is taxed.
    struct Case {
        const char* name;
        bool memo;
        double subtotal, taxable, discPct, taxPct, freight;
        bool taxFreight;
        double paid;
        double discount, taxableOut, tax, total, balance;
    };
    // The memo example traced: 150 less 10% is 135, the taxed freight of 20 makes the base 155,
    // and 8.25% of that is 12.7875, stored as 12.79. The total is 135 + 12.79 + 20 = 167.79, and
    // the 100 paid leaves 67.79. Its `taxable` input is 0, which shows that the memo does not look
    // at the taxable sum.
    const Case cases[] = {
        // Taxable and non-taxable lines, discount, taxed freight, payment at entry: the taxable line is
        // taxed as discounted (100 less its 10%), the freight in full; 8.25% of 110 is 9.075.
        {"invoice example", false, 150, 100, 10, 8.25, 20, true, 100, 15, 110, 9.08, 164.08, 64.08},
        {"invoice freight untaxed", false, 150, 100, 10, 8.25, 20, false, 0, 15, 90, 7.43, 162.43, 162.43},
        {"invoice no taxable lines", false, 80, 0, 0, 8.25, 0, false, 0, 0, 0, 0, 80, 80},
        {"invoice no tax percent", false, 80, 80, 0, 0, 0, false, 0, 0, 80, 0, 80, 80},
        // 7.25% of 10.10 is 0.73225, of 10.70 is 0.77575: half a cent rounds up, below half down.
        {"invoice tax below half a cent", false, 10.10, 10.10, 0, 7.25, 0, false, 0, 0, 10.10, 0.73, 10.83, 10.83},
        {"invoice tax at half a cent", false, 0.10, 0.10, 0, 5, 0, false, 0, 0, 0.10, 0.01, 0.11, 0.11},
        // 5% of 0.10 is half a cent, shown as a cent: the total is what is shown, 0.10 less 0.01.
        {"invoice discount at half a cent", false, 0.10, 0, 5, 0, 0, false, 0, 0.01, 0, 0, 0.09, 0.09},
        // 1.5% of 0.33 is 0.00495: the tax is currency, 0.0050, so a cent and a total of 0.335.
        {"invoice tax 1.5% of 0.33", false, 0.33, 0.33, 0, 1.5, 0, false, 0, 0, 0.33, 0.01, 0.34, 0.34},
        // 0.0502% of 10.00 is 0.00502: shown as a cent, and the total takes it as shown.
        {"invoice discount enters the total as shown", false, 10, 0, 0.0502, 0, 0, false, 0, 0.01, 0, 0, 9.99, 9.99},
        // The memo taxes every line after the discount; its balance is to the cent, as shown.
        {"memo example", true, 150, 0, 10, 8.25, 20, true, 100, 15, 155, 12.79, 167.79, 67.79},
        {"memo no discount", true, 50, 0, 0, 6, 0, false, 0, 0, 50, 3, 53, 53},
    };
    for (const Case& c : cases) {
        SE::TotalsInput in;
        in.lines.lines = 2;
        in.lines.subtotal = usd(c.subtotal);
        in.lines.taxable = usd(c.taxable);
        in.discountPercent = c.discPct;
        in.taxPercent = c.taxPct;
        // The entered and the stored figure are set alike, here and for the amount paid, so these
        // cases do not depend on which of the two a computation reads.
        in.freight = in.storedFreight = usd(c.freight);
        in.taxFreight = c.taxFreight;
        in.amountPaid = in.storedAmountPaid = usd(c.paid);
        // Both kinds take the same input type, so one table can hold rows for either and `memo`
        // alone picks the function.
        const SE::Totals t = c.memo ? SE::MemoTotals(in) : SE::InvoiceTotals(in);
        // A raised flag would mean the engine had stopped before computing, so every row of the
        // table must have a subtotal other than zero.
        EXPECT_FALSE(t.zeroSubtotal) << c.name;
        EXPECT_EQ(t.subtotal, usd(c.subtotal)) << c.name;
        EXPECT_EQ(t.discount, usd(c.discount)) << c.name;
        EXPECT_EQ(t.taxable, usd(c.taxableOut)) << c.name;
        EXPECT_EQ(t.salesTax, usd(c.tax)) << c.name;
        EXPECT_EQ(t.total, usd(c.total)) << c.name;
        EXPECT_EQ(t.balanceDue, usd(c.balance)) << c.name;
    }
}

// The two kinds part ways when the lines add up to nothing. The invoice raises `zeroSubtotal`,
// which a caller has to look at before using the amounts; the memo carries on and totals the
// freight alone, 20.00.
TEST(SalesTotals, InvoiceWithAZeroSubtotalComputesNothing)
{
    SE::TotalsInput in;
    in.lines.lines = 1;
    in.freight = usd(20);
    EXPECT_TRUE(SE::InvoiceTotals(in).zeroSubtotal);
    EXPECT_FALSE(SE::MemoTotals(in).zeroSubtotal);
    EXPECT_EQ(SE::MemoTotals(in).total, usd(20));
}

TEST(SalesRecurrence, BothSpellingsAndMonthEnds)
{
    // A step that lands on a day the month lacks falls back to that month's last day: 30 November
    // plus three months would be 30 February, so it gives 29 February 2024. Both spellings of the
    // quarterly and yearly types must keep working, while an unknown, empty or differently cased
    // type gives no date.
    const struct {
        const char* type;
        QDate from;
        QDate next; // invalid: none
    } cases[] = {
        {"Monthly", QDate(2024, 1, 31), QDate(2024, 2, 29)},
        {"Monthly", QDate(2023, 1, 31), QDate(2023, 2, 28)},
        {"Quartely", QDate(2023, 11, 30), QDate(2024, 2, 29)},
        {"Quarterly", QDate(2024, 1, 15), QDate(2024, 4, 15)},
        {"Anually", QDate(2024, 2, 29), QDate(2025, 2, 28)},
        {"Annually", QDate(2024, 3, 1), QDate(2025, 3, 1)},
        {"Never", QDate(2024, 3, 1), QDate()},
        {"monthly", QDate(2024, 3, 1), QDate()}, // the comparison is exact
        {"", QDate(2024, 3, 1), QDate()},
    };
    for (const auto& c : cases) {
        const std::optional<QDate> next = SE::NextRecur(QString::fromLatin1(c.type), c.from);
        if (c.next.isValid()) {
            // An ASSERT rather than an EXPECT, because the next line dereferences the optional and
            // must not be reached when it is empty.
            ASSERT_TRUE(next.has_value()) << c.type;
            EXPECT_EQ(*next, c.next) << c.type;
        } else {
            EXPECT_FALSE(next.has_value()) << c.type;
        }
    }
}

// An empty answer means the memo may be posted; otherwise the answer is the message for the user.
// The bank account and check number are asked for only when something was paid, which is why the
// third call passes with both missing. A check number of blanks counts as missing, and a balance
// of zero is reported as a memo without items.
TEST(SalesValidatePost, MemoChecksPaymentThenBalance)
{
    EXPECT_EQ(SE::ValidateMemoPost(usd(10), QString(), usd(5), QStringLiteral("1")), QStringLiteral("Please enter a bank account!"));
    EXPECT_EQ(SE::ValidateMemoPost(usd(10), QStringLiteral("110000"), usd(5), QStringLiteral("  ")),
              QStringLiteral("You must enter a check number!"));
    EXPECT_EQ(SE::ValidateMemoPost(usd(0), QString(), usd(5), QString()), QString());
    EXPECT_EQ(SE::ValidateMemoPost(usd(10), QStringLiteral("110000"), usd(0), QStringLiteral("1")),
              QStringLiteral("Must have at least one inventory item! This notification will end the Posting process"));
}

// Adds nothing to SalesTest; it gives these cases a suite name of their own, which the
// instantiation at the end of the file refers to.
class SalesModuleDbTest : public SalesTest {};

TEST_P(SalesModuleDbTest, InvoicePostChecksOnATableOfCases)
{
    const int withItem = addDocument(QStringLiteral("Invoice"), QStringLiteral("1"));
    addLine(withItem, QStringLiteral("WIDGET"), 40, true);
    const int withoutItem = addDocument(QStringLiteral("Invoice"), QStringLiteral("2"));
    // Each row breaks at most one rule. With nothing paid, neither bank nor check number is
    // needed, as the third row shows. Paying 50 on the 40.00 document leaves a balance of -10,
    // which is refused as an overpayment, while a balance of exactly 0 passes.
    const struct {
        int doc;
        double paid;
        const char* bank;
        double balance;
        const char* check;
        const char* message;
    } cases[] = {
        {withItem, 10, "", 30, "1", "Please enter a bank account!"},
        {withoutItem, 0, "", 0, "", "Must have at least one inventory item! This notification will end the process"},
        {withItem, 0, "", 40, "", ""},
        {withItem, 40, "110000", 0, " ", "You must enter a check number!"},
        {withItem, 40, "110000", 0, "101", ""},
        {withItem, 50, "110000", -10, "101", "Amount paid cannot exceed invoice total!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SE::ValidateInvoicePost(db(), c.doc, usd(c.paid), QString::fromLatin1(c.bank), usd(c.balance),
                                          QString::fromLatin1(c.check)),
                  QString::fromLatin1(c.message))
            << c.message;
}

TEST_P(SalesModuleDbTest, CreditLimitOfZeroOrLessOrAMissingCustomerMeansNoLimit)
{
    // Rewrites C1's limit and the balance already owed, which the check reads from [AR CUST
    // Financial Period 1], so each step below starts from a known pair.
    auto set = [&](const QVariant& limit, const QVariant& balance) {
        db().exec(
            QStringLiteral(
                "UPDATE [AR Customer] SET [AR CUST Credit Limit] = ?, [AR CUST Financial Period 1] = ? WHERE [AR CUST Customer ID] = 'C1'"),
            {limit, balance});
    };
    const QVariant none = QVariant::fromValue(qlonglong(0));
    set(none, none);
    EXPECT_FALSE(SE::CheckCreditLimit(db(), QStringLiteral("C1"), usd(1e6)));
    set(QVariant::fromValue(usd(-5)), none);
    EXPECT_FALSE(SE::CheckCreditLimit(db(), QStringLiteral("C1"), usd(1e6)));
    EXPECT_FALSE(SE::CheckCreditLimit(db(), QStringLiteral("NOBODY"), usd(1e6)));
    set(QVariant::fromValue(usd(1000)), none);
    // The limit itself is still allowed: a request of 1,000.00 against a limit of 1,000.00 passes,
    // and one cent more is over.
    EXPECT_FALSE(SE::CheckCreditLimit(db(), QStringLiteral("C1"), usd(1000)));
    std::optional<SE::CreditCheck> over = SE::CheckCreditLimit(db(), QStringLiteral("C1"), usd(1000.01));
    ASSERT_TRUE(over);
    EXPECT_EQ(over->previousBalance, Money());
    EXPECT_EQ(over->newBalance, usd(1000.01));

    set(QVariant::fromValue(usd(1000)), QVariant::fromValue(usd(900)));
    // What is compared is the old balance plus the request: 900 + 100 just reaches the limit of
    // 1,000, while 900 + 150 = 1,050 goes over it.
    EXPECT_FALSE(SE::CheckCreditLimit(db(), QStringLiteral("C1"), usd(100)));
    over = SE::CheckCreditLimit(db(), QStringLiteral("C1"), usd(150));
    ASSERT_TRUE(over);
    // The document may write the customer's ID in other letters: the same customer, the same limit.
    EXPECT_TRUE(SE::CheckCreditLimit(db(), QStringLiteral("c1"), usd(150)));
    // The question breaks its lines with a bare carriage return, and the padding before the colons
    // is part of the text. The last amount is the sum of the two above it, 900.00 + 150.00.
    EXPECT_EQ(SE::CreditLimitQuestion(*over),
              QStringLiteral(
                  "New balance will exceed customers credit limit!\rCredit Limit            : $1,000.00\rPrevious Balance : $900.00\r"
                  "New Request       : $150.00\rCurrent Balance   : $1,050.00\r\rWould you like to Continue?"));
    set(QVariant::fromValue(usd(0.75)), QVariant::fromValue(usd(0.40)));
    // Amounts under a dollar must keep their leading zero in the question as well: 0.40 + 0.50 =
    // 0.90 is over the limit of 0.75.
    over = SE::CheckCreditLimit(db(), QStringLiteral("C1"), usd(0.50));
    ASSERT_TRUE(over);
    EXPECT_TRUE(SE::CreditLimitQuestion(*over).contains(
        QStringLiteral(": $0.75\rPrevious Balance : $0.40\rNew Request       : $0.50\rCurrent Balance   : $0.90")));
}

// The fixture puts a tax of 6 and one of 2.25 into group T1, hence 8.25. A group that does not
// exist gives a rate of 0 rather than an error.
TEST_P(SalesModuleDbTest, TaxRateSumsTheGroupsTaxes)
{
    EXPECT_DOUBLE_EQ(SE::GetTaxRate(db(), QStringLiteral("T1")), 8.25);
    EXPECT_DOUBLE_EQ(SE::GetTaxRate(db(), QStringLiteral("NONE")), 0);
}

TEST_P(SalesModuleDbTest, LineSumsReadTheStoredLines)
{
    const int doc = addDocument(QStringLiteral("Invoice"), QStringLiteral("1"));
    addLine(doc, QStringLiteral("A"), 100, true);
    addLine(doc, QStringLiteral("B"), 50, false);
    const SE::LineSums s = SE::SumLines(db(), doc);
    EXPECT_EQ(s.lines, 2);
    EXPECT_EQ(s.subtotal, usd(150));
    EXPECT_EQ(s.taxable, usd(100));
    // A document number without lines gives a count of zero, not a failure.
    EXPECT_EQ(SE::SumLines(db(), doc + 100).lines, 0);
}

TEST_P(SalesModuleDbTest, RepositoryRefusesToDeleteAPostedDocumentAndDeletesLinesWithTheHeader)
{
    // The description names the header table and its key, the lines table and the column that
    // points back to the header, then the posted flag that decides whether a document is locked.
    const DocumentRepository repo({QStringLiteral("AR Sales"), QStringLiteral("AR SALE Document #"), QStringLiteral("AR Sales Detail"),
                                   QStringLiteral("AR SALED Document #"), QStringLiteral("AR SALE Posted YN"),
                                   QStringLiteral("projARSales5")});
    // With no document stored yet, the number offered is 0.
    EXPECT_EQ(repo.nextNumber(db()), QStringLiteral("0"));
    const int posted = addDocument(QStringLiteral("Invoice"), QStringLiteral("1"), true);
    addLine(posted, QStringLiteral("A"), 10, true);
    const int open = addDocument(QStringLiteral("Invoice"), QStringLiteral("2"));
    addLine(open, QStringLiteral("A"), 10, true);
    addLine(open, QStringLiteral("B"), 10, true);

    EXPECT_TRUE(repo.isLocked(db(), posted));
    EXPECT_FALSE(repo.deleteDocument(db(), posted));
    // One line of the posted document and two of the open one: the refused delete must not have
    // removed lines before giving up.
    EXPECT_EQ(count(QStringLiteral("AR Sales Detail")), 3);
    EXPECT_TRUE(repo.deleteDocument(db(), open));
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 1);
    EXPECT_EQ(count(QStringLiteral("AR Sales Detail")), 1);

    // Keys are never reused: the next document is numbered past the deleted one.
    EXPECT_EQ(repo.nextNumber(db()), QString::number(posted + 1));
    // After the delete, nextNumber offered one past the highest key still stored, whereas this
    // insert gets a key beyond the deleted one. Use the key the insert returns, not the offered
    // number, to refer to a stored document.
    const int next = addDocument(QStringLiteral("Invoice"), QStringLiteral("3"));
    EXPECT_GT(next, open);
}

// A document another workstation is posting right now: the delete waits for that posting and is then
// refused, rather than deleting the posted document from under its ledger entry.
TEST_P(SalesModuleDbTest, ADeleteWaitsForAPostingInFlightAndIsRefused)
{
    // The race needs a second connection whose uncommitted change to a row makes the other one
    // wait, so the remaining backends skip it.
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    const DocumentRepository repo({QStringLiteral("AR Sales"), QStringLiteral("AR SALE Document #"), QStringLiteral("AR Sales Detail"),
                                   QStringLiteral("AR SALED Document #"), QStringLiteral("AR SALE Posted YN"),
                                   QStringLiteral("projARSales5")});
    const int doc = addDocument(QStringLiteral("Invoice"), QStringLiteral("5"));
    addLine(doc, QStringLiteral("A"), 10, true);
    const QString outcome = raceWithOpenWork(
        [doc](Database& poster) {
            // In PostgreSQL this update locks the header row until its transaction ends, so a
            // delete of the same row cannot go ahead before the posted flag is decided.
            poster.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Posted YN] = 1 WHERE [AR SALE Document #] = ?"), {doc});
        },
        [&repo, doc](Database& d) { return repo.deleteDocument(d, doc) ? QStringLiteral("deleted") : QStringLiteral("refused"); });
    EXPECT_EQ(outcome, QStringLiteral("refused"));
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 1);
    EXPECT_EQ(count(QStringLiteral("AR Sales Detail")), 1);
}

// Invoices and sales memos share one range of external numbers, so a memo may not take a number
// that an invoice holds. The refusal comes from the database and must arrive as the same DbError
// kind on each backend, so that callers need not read driver messages.
TEST_P(SalesModuleDbTest, ExternalNumbersAreUnique)
{
    addDocument(QStringLiteral("Invoice"), QStringLiteral("7121526"));
    try {
        addDocument(QStringLiteral("Sales Memo"), QStringLiteral("7121526"));
        // Reached only if the second insert went through; without it the test would pass when no
        // exception is thrown.
        ADD_FAILURE() << "a second document took the same number";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::UniqueViolation);
    }
}

// GoogleTest runs TEST_P cases only for the parameters they are instantiated with, so the database
// tests above depend on this line.
TORVIK_ON_EVERY_BACKEND(SalesModuleDbTest);
