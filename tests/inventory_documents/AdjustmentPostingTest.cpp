// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InventoryDocumentsFixture.h"

#include "posting/LedgerMessages.h"

#include <stdexcept>

namespace {

// Posts inventory adjustments through Inventory_Module::PostAdjustment on each database backend
// and checks what is left in the stock, the ledger and the document. A test enters items, a
// document and its lines with the fixture's helpers, posts the document by its number, then reads
// the rows back or compares snapshots. The outcome converts to bool for success and carries
// notices, which the refusal tests show through NoticeBox after filling a MessageScript with the
// expected texts. A document entered with toLedger false changes stock alone; with true it also
// writes a ledger entry when its lines have value. The last tests hook the posting's fault point,
// to fail a write or to close the period midway.
class AdjustmentPostingTest : public InventoryDocumentsTest {};

// One line posted against known stock: onHand and average are the item before the posting, qty and
// cost are the line, and the new values are the item after it.
struct StockCase {
    const char* name;
    const char* type;
    double onHand;
    double average;
    double qty;
    double cost;
    double newOnHand;
    double newAverage;
    // Rows that leave this out are stock items; the two service rows at the end of the table set
    // it.
    const char* itemType = "Stock";
};

// Quantity, average and last cost after one line, by direction and the stock before it. A service (hours
// of work) has no stock: its quantity on hand stays as it was, while its costs follow the line.
TEST_P(AdjustmentPostingTest, ChangesQuantityAverageAndLastCostByDirection)
{
    // The first increase adds values: 10 x 2.00 + 5 x 3.20 = 36.00, over 15 units gives 2.40. The
    // same line as a decrease leaves 20.00 - 16.00 = 4.00 over 5 units, so 0.80. Where the stock
    // before an increase or the stock after either direction is not above zero there is nothing to
    // weigh, and the line's cost becomes the average. A value that would fall below zero stops at
    // 0.00, and any type other than the exact "Increase" takes stock out.
    const StockCase cases[] = {
        {"increase weighs the average", "Increase", 10, 2.00, 5, 3.20, 15, 2.40},
        {"decrease leaves the rest's value", "Decrease", 10, 2.00, 5, 3.20, 5, 0.80},
        {"increase onto no stock takes the cost", "Increase", 0, 2.00, 4, 1.25, 4, 1.25},
        {"increase onto negative stock counts it as none", "Increase", -3, 2.00, 5, 1.10, 2, 1.10},
        {"increase that leaves stock below zero takes the cost", "Increase", -8, 2.00, 5, 1.10, -3, 1.10},
        {"decrease to zero takes the cost", "Decrease", 4, 2.00, 4, 1.50, 0, 1.50},
        {"decrease below zero is not refused", "Decrease", 2, 2.00, 5, 1.50, -3, 1.50},
        {"decrease beyond the stock's value leaves an average of 0", "Decrease", 4, 0.00, 1, 12.50, 3, 0.00},
        {"an average below zero counts as no value", "Decrease", 4, -4.1667, 1, 1.00, 3, 0.00},
        {"quantity 0 keeps the average", "Increase", 6, 2.00, 0, 9.00, 6, 2.00},
        {"fractions are exact", "Increase", 0.5, 2.00, 0.5, 4.00, 1, 3.00},
        {"only the exact word is an increase", "increase", 10, 2.00, 5, 3.20, 5, 0.80},
        {"a service takes no stock in", "Increase", 0, 30.00, 6, 40.00, 0, 40.00, "Service"},
        {"a service gives no stock out", "Decrease", 0, 30.00, 6, 25.00, 0, 25.00, "Service"},
    };
    // Numbers both the item and the document's external number, so each case has an item of its
    // own and cannot inherit stock from the case before.
    int n = 0;
    for (const StockCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString item = QStringLiteral("ITEM%1").arg(++n);
        // addItem stores the average as the last cost too, so the check on the last cost below
        // shows that the posting replaced it.
        addItem(item, c.onHand, usd(c.average), QString::fromLatin1(c.itemType));
        const int doc = addAdjustment(QString::fromLatin1(c.type), false, QDate(2024, 3, 15), QStringLiteral("A%1").arg(n));
        addAdjustmentLine(doc, item, c.qty, usd(c.cost));
        // Stops the test at the first posting that is refused, since the checks below would then
        // read unposted stock.
        ASSERT_TRUE(Inventory_Module::PostAdjustment(db(), doc));
        const Stock after = stock(item);
        EXPECT_DOUBLE_EQ(after.onHand, c.newOnHand);
        // Money is compared exactly, so the average must come out at the expected amount itself,
        // while the quantity is a double and gets the usual tolerance of a few units in the last
        // place.
        EXPECT_EQ(after.average, usd(c.newAverage));
        EXPECT_EQ(after.last, usd(c.cost));
        // The query returns the posted flag itself, not a number of rows: 1 means the document is
        // marked as posted.
        EXPECT_EQ(count(QStringLiteral("SELECT [INV ADJ Posted YN] FROM [INV Adjustment] WHERE [INV ADJ Document No] = ?"), {doc}), 1);
    }
    // The documents above were entered with toLedger false, so none of them may leave a ledger
    // header.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")), 0);
}

// The second line of an item must start from what the first one left, not from the stock as it was
// when the posting began.
TEST_P(AdjustmentPostingTest, LinesOfOneItemFollowEachOtherAndBlankItemsAreSkipped)
{
    addItem(QStringLiteral("BOLT"), 10, usd(2.00));
    const int doc = addAdjustment(QStringLiteral("Increase"), false);
    addAdjustmentLine(doc, QStringLiteral("BOLT"), 5, usd(3.20));
    // If this blank line were applied to the item, its 7 units at 9.99 would show in both the
    // quantity and the average.
    addAdjustmentLine(doc, QStringLiteral("  "), 7, usd(9.99));
    // The ID differs from the stored one in case alone and must still find the same item.
    addAdjustmentLine(doc, QStringLiteral("bolt"), 5, usd(2.40));
    ASSERT_TRUE(Inventory_Module::PostAdjustment(db(), doc));
    // The first line gives 36.00 over 15 units, 2.40 each; the third adds 5 x 2.40 = 12.00, so
    // 48.00 over 20 units stays at 2.40. Working from the opening stock again would give 15 units
    // instead of 20.
    EXPECT_EQ(stock(QStringLiteral("BOLT")), (Stock{20, usd(2.40), usd(2.40)}));
}

TEST_P(AdjustmentPostingTest, LedgerEntryBalancesTheLineAccountAgainstCostOfSales)
{
    // BOLT has no cost of sales account of its own, so its rows fall back on the company's 5000
    // set in SetUp; NUT names 5100 and keeps it.
    addItem(QStringLiteral("BOLT"), 10, usd(2.00));
    addItem(QStringLiteral("NUT"), 10, usd(1.00), QStringLiteral("Stock"), QStringLiteral("5100"));
    // The increase runs first and leaves enough value in stock for the decrease to take the same
    // 16.00 and 3.00 back in full. In the other order the amounts could be cut to the value in
    // stock: NUT alone would do, but BOLT starts with just 20.00.
    for (const bool increase : {true, false}) {
        SCOPED_TRACE(increase ? "Increase" : "Decrease");
        // A different external number for each pass lets the query below find that pass's entry by
        // its document text.
        const QString ext = increase ? QStringLiteral("1031524") : QStringLiteral("2031524");
        const int doc = addAdjustment(increase ? QStringLiteral("Increase") : QStringLiteral("Decrease"), true, QDate(2024, 3, 15), ext);
        addAdjustmentLine(doc, QStringLiteral("BOLT"), 5, usd(3.20), QStringLiteral("6000"));
        addAdjustmentLine(doc, QStringLiteral("NUT"), 2, usd(1.50), QStringLiteral("1400"));
        ASSERT_TRUE(Inventory_Module::PostAdjustment(db(), doc));

        // The checks below read the columns by position, so the order of this list matters; column
        // 0 is the key that the detail rows refer to.
        const QSqlRecord h = db().recordOf(QStringLiteral(
                                               "SELECT [GL TRANS Number], [GL TRANS Type], [GL TRANS Date], [GL TRANS Description], "
                                               "[GL TRANS Reference], [GL TRANS Source], [GL TRANS Amount], [GL TRANS Posted YN] "
                                               "FROM [GL Transaction] WHERE [GL TRANS Document #] = ?"),
                                           {QStringLiteral("INV ADJ ") + ext});
        ASSERT_FALSE(h.isEmpty());
        EXPECT_EQ(h.value(1).toString(), QStringLiteral("Inv Adjustment"));
        EXPECT_EQ(DbValue::toDate(h.value(2)), QDate(2024, 3, 15));
        EXPECT_EQ(h.value(3).toString(), QStringLiteral("INVADJ ") + ext);
        EXPECT_EQ(h.value(4).toString(), QStringLiteral("Count"));
        EXPECT_EQ(h.value(5).toString(), QStringLiteral("INVADJ ") + ext);
        // The header carries the total of one side: 5 x 3.20 + 2 x 1.50 = 16.00 + 3.00.
        EXPECT_EQ(Money::fromVariant(h.value(6)), usd(19.00));
        EXPECT_EQ(h.value(7).toInt(), 1);

        // The detail rows become "account debit credit" texts in the order they were written, so
        // one comparison covers accounts, sides, amounts and order.
        QStringList lines;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [GL TRANSD Account], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount] "
                                      "FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = ? ORDER BY [GL TRANSD ID]"),
                       {h.value(0)}))
            lines << QStringLiteral("%1 %2 %3")
                         .arg(r.value(0).toString(), Money::fromVariant(r.value(1)).toPlainString(2),
                              Money::fromVariant(r.value(2)).toPlainString(2));
        // An increase debits the line's account and credits cost of sales; a decrease swaps the
        // two. In both directions the debit row comes first and the pairs follow the document's
        // lines.
        if (increase)
            EXPECT_EQ(lines, (QStringList{"6000 16.00 0.00", "5000 0.00 16.00", "1400 3.00 0.00", "5100 0.00 3.00"}));
        else
            EXPECT_EQ(lines, (QStringList{"5000 16.00 0.00", "6000 0.00 16.00", "5100 3.00 0.00", "1400 0.00 3.00"}));
    }
    // The two entries cancel out on every account.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Chart Of Accounts] WHERE [GL COA Account Balance] <> 0")), 0);
    // Nothing may remain in the work table once the postings are done.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Work Detail]")), 0);
}

// Units leave the ledger with no more than their value in stock: opening stock counted at no cost gives
// nothing, stock worth 5.00 gives 5.00 of a 12.50 decrease.
TEST_P(AdjustmentPostingTest, ADecreaseTakesNoMoreThanTheStocksValue)
{
    // FREE is worth 4 x 0.00, so its line can take nothing; BOLT is worth 4 x 1.25 = 5.00 against
    // a line of 12.50.
    addItem(QStringLiteral("FREE"), 4, usd(0));
    addItem(QStringLiteral("BOLT"), 4, usd(1.25));
    const int doc = addAdjustment(QStringLiteral("Decrease"), true);
    addAdjustmentLine(doc, QStringLiteral("FREE"), 1, usd(12.50), QStringLiteral("1400"));
    addAdjustmentLine(doc, QStringLiteral("BOLT"), 1, usd(12.50), QStringLiteral("1400"));
    ASSERT_TRUE(Inventory_Module::PostAdjustment(db(), doc));
    QStringList lines;
    // The query is not limited to one item or document, so a row written for FREE, even one of
    // 0.00, would appear in the result.
    for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [GL TRANSD Account], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount] "
                                                        "FROM [GL Transaction Detail] ORDER BY [GL TRANSD ID]")))
        lines << QStringLiteral("%1 %2 %3")
                     .arg(r.value(0).toString(), Money::fromVariant(r.value(1)).toPlainString(2),
                          Money::fromVariant(r.value(2)).toPlainString(2));
    EXPECT_EQ(lines.join(QStringLiteral(" | ")), QStringLiteral("5000 5.00 0.00 | 1400 0.00 5.00"));
    // The unit still leaves stock and the last cost still follows the line, although no value was
    // moved. BOLT ends the same way, since its whole 5.00 went out with one unit and the 3 left
    // are worth nothing.
    EXPECT_EQ(stock(QStringLiteral("FREE")), (Stock{3, usd(0), usd(12.50)}));
    EXPECT_EQ(stock(QStringLiteral("BOLT")), (Stock{3, usd(0), usd(12.50)}));
}

TEST_P(AdjustmentPostingTest, PostByTodayDatesTheEntryToday)
{
    // SetUp sets this to 0, which dates the entry by the document; 1 makes the posting use the
    // current day.
    setCompany(CompanySettings::Col::GLPostByDate, 1);
    const QDate today = QDate::currentDate();
    // SetUp laid out the periods of 2024, so they are moved to the current year for today to fall
    // in one of them. The thirteenth is cleared because twelve months fill the year.
    for (int n = 1; n <= 13; ++n)
        setCompany(CompanySettings::Col::PeriodDate(n), n <= 12 ? QVariant(QDate(today.year(), n, 1)) : QVariant());
    setCompany(CompanySettings::Col::FiscalStartDate, QDate(today.year(), 1, 1));
    setCompany(CompanySettings::Col::FiscalEndDate, QDate(today.year(), 12, 31));
    addItem(QStringLiteral("BOLT"), 10, usd(2.00));
    // The document's own date lies in a closed period: today's is the one that counts.
    setCompany(CompanySettings::Col::PeriodClosed(1), 1);
    const int doc = addAdjustment(QStringLiteral("Increase"), true, QDate(today.year(), 1, 2));
    addAdjustmentLine(doc, QStringLiteral("BOLT"), 1, usd(2.00));
    // In January today is itself in period 1, which was closed above, so the posting would rightly
    // be refused and the test has nothing to show.
    if (today.month() == 1)
        GTEST_SKIP() << "today lies in the closed period";
    ASSERT_TRUE(Inventory_Module::PostAdjustment(db(), doc));
    EXPECT_EQ(DbValue::toDate(db().scalar(QStringLiteral("SELECT [GL TRANS Date] FROM [GL Transaction]"))), today);
}

// Every refusal leaves the books, the stock and the document as they were.
TEST_P(AdjustmentPostingTest, RefusalsChangeNothing)
{
    // The cases share this item and the company settings and run in order. BOLT keeps 10 units at
    // 2.00 throughout, because each refusal must leave it so.
    addItem(QStringLiteral("BOLT"), 10, usd(2.00));
    // make enters what the case needs and returns the document's number; messages holds the text
    // and title of each notice expected, in order.
    struct Refusal {
        const char* name;
        std::function<int()> make;
        QList<std::pair<QString, QString>> messages;
    };
    const QString title = QStringLiteral("Post Invoice Error");
    const QList<Refusal> refusals = {
        {"closed period",
         [&] {
             // This setting outlasts the case, so the next one has to open the period again before
             // it can test anything else.
             setCompany(CompanySettings::Col::PeriodClosed(3), 1);
             const int doc = addAdjustment(QStringLiteral("Increase"), true, QDate(2024, 3, 15), QStringLiteral("R1"));
             addAdjustmentLine(doc, QStringLiteral("BOLT"), 5, usd(3.20));
             return doc;
         },
         {{LedgerMessages::kClosedPeriod, title}}},
        {"no date, so no period",
         [&] {
             setCompany(CompanySettings::Col::PeriodClosed(3), 0);
             // The null date is what the empty brackets in the expected message stand for.
             const int doc = addAdjustment(QStringLiteral("Increase"), true, QDate(), QStringLiteral("R2"));
             addAdjustmentLine(doc, QStringLiteral("BOLT"), 5, usd(3.20));
             return doc;
         },
         {{QStringLiteral("The date [] is not a valid date."), QStringLiteral("Error")}}},
        {"an item not in the list",
         [&] {
             const int doc = addAdjustment(QStringLiteral("Increase"), false, QDate(2024, 3, 15), QStringLiteral("R3"));
             addAdjustmentLine(doc, QStringLiteral("BOLT"), 5, usd(3.20));
             // The line before this one is good, so the refusal must also leave BOLT's stock
             // untouched.
             addAdjustmentLine(doc, QStringLiteral("GONE"), 1, usd(1.00));
             return doc;
         },
         {{QStringLiteral("The item \"GONE\" of this adjustment is not in the item list."), title}}},
        {"a line account the chart does not have",
         [&] {
             const int doc = addAdjustment(QStringLiteral("Decrease"), true, QDate(2024, 3, 15), QStringLiteral("R5"));
             // The line is worth 3.20 and the stock 20.00, so there is value to post and the
             // account is really needed. The failure gives two notices: the cause, then that the
             // entry could not be written.
             addAdjustmentLine(doc, QStringLiteral("BOLT"), 1, usd(3.20), QStringLiteral("9999"));
             return doc;
         },
         {{QStringLiteral("Account \"9999\" is not in the chart of accounts."), QStringLiteral("Error")},
          {QStringLiteral("An error occurred writing GL Transaction!"), QStringLiteral("Error")}}},
        {"an increase worth more than the books hold",
         [&] {
             const int doc = addAdjustment(QStringLiteral("Increase"), true, QDate(2024, 3, 15), QStringLiteral("R6"));
             // The line is worth 1e9 x 1e7 = 1e16, although the quantity and the cost are entered
             // as they are.
             addAdjustmentLine(doc, QStringLiteral("BOLT"), 1e9, usd(1e7));
             return doc;
         },
         {{LedgerMessages::kAmountOutOfRange, title}}},
        {"a decrease of all stock valued past the range",
         [&] {
             const int doc = addAdjustment(QStringLiteral("Decrease"), true, QDate(2024, 3, 15), QStringLiteral("R7"));
             // The stock is worth 20.00, which would limit the decrease, yet the line's own 1e16
             // is still refused instead of being cut down to that value.
             addAdjustmentLine(doc, QStringLiteral("BOLT"), 1e9, usd(1e7));
             return doc;
         },
         {{LedgerMessages::kAmountOutOfRange, title}}},
        {"stock valued past the range",
         [&] {
             // Here the line is worth 1.00 and goes to no ledger; it is the stock before it, 1e7 x
             // 1e8 = 1e15, that is out of range.
             addItem(QStringLiteral("HOARD"), 1e7, usd(1e8));
             const int doc = addAdjustment(QStringLiteral("Increase"), false, QDate(2024, 3, 15), QStringLiteral("R8"));
             addAdjustmentLine(doc, QStringLiteral("HOARD"), 1, usd(1.00));
             return doc;
         },
         {{LedgerMessages::kAmountOutOfRange, title}}},
        {"missing document", [] { return 4242; }, {{QStringLiteral("Inventory adjustment # 4242 was not found."), title}}},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        const int doc = r.make();
        // Taken after make, so the document and items the case has just entered belong to the
        // state that must survive.
        const QString before = snapshot();
        // The expected notices are registered before they are shown, and the script is verified
        // after.
        MessageScript script;
        for (const auto& [text, t] : r.messages)
            script.expect(text, t);
        const Inventory_Module::PostingOutcome out = Inventory_Module::PostAdjustment(db(), doc);
        EXPECT_FALSE(out);
        NoticeBox::show(out.notices); // as the window does
        script.verify();
        // The snapshot includes the posted flags, so a refused document must also still count as
        // unposted.
        EXPECT_EQ(snapshot(), before);
    }
}

// Opening stock of a new item has no cost yet: with the ledger on, its stock is still posted, and the
// lines worth nothing write no ledger rows, while a line of value beside them is posted as usual.
TEST_P(AdjustmentPostingTest, LinesWorthNothingPostTheirStockWithoutLedgerRows)
{
    addItem(QStringLiteral("NEW"), 0, usd(0));
    addItem(QStringLiteral("BOLT"), 10, usd(2.00));
    // Headers and details together, so 0 means that neither kind of row was written.
    const auto ledgerRows = [&] {
        return count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]"))
               + count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction Detail]"));
    };

    // The two lines are worth nothing for different reasons: 25 units at no cost, and no units at
    // 3.20.
    const int opening = addAdjustment(QStringLiteral("Increase"), true);
    addAdjustmentLine(opening, QStringLiteral("NEW"), 25, usd(0));
    addAdjustmentLine(opening, QStringLiteral("BOLT"), 0, usd(3.20));
    // No message is expected here: leaving out the ledger entry is not something the user is told
    // about.
    MessageScript quiet;
    const Inventory_Module::PostingOutcome out = Inventory_Module::PostAdjustment(db(), opening);
    EXPECT_TRUE(out);
    NoticeBox::show(out.notices);
    quiet.verify();
    EXPECT_EQ(stock(QStringLiteral("NEW")).onHand, 25);
    EXPECT_EQ(ledgerRows(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT [INV ADJ Posted YN] FROM [INV Adjustment] WHERE [INV ADJ Document No] = ?"), {opening}), 1);

    // BOLT's 5 x 3.20 = 16.00 makes one header with a debit and a credit row, while NEW adds 5
    // units and no rows. The ledger was empty before, so the counts below belong to this document
    // alone.
    const int mixed = addAdjustment(QStringLiteral("Increase"), true, QDate(2024, 3, 15), QStringLiteral("M1"));
    addAdjustmentLine(mixed, QStringLiteral("NEW"), 5, usd(0));
    addAdjustmentLine(mixed, QStringLiteral("BOLT"), 5, usd(3.20));
    ASSERT_TRUE(Inventory_Module::PostAdjustment(db(), mixed));
    EXPECT_EQ(stock(QStringLiteral("NEW")).onHand, 30);
    EXPECT_EQ(stock(QStringLiteral("BOLT")).onHand, 15);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction Detail]")), 2);
}

TEST_P(AdjustmentPostingTest, APostedDocumentIsNotPostedAgain)
{
    addItem(QStringLiteral("BOLT"), 10, usd(2.00));
    const int doc = addAdjustment(QStringLiteral("Increase"), true);
    addAdjustmentLine(doc, QStringLiteral("BOLT"), 5, usd(3.20));
    ASSERT_TRUE(Inventory_Module::PostAdjustment(db(), doc));
    // Taken after the first posting, so a second one that added stock or ledger rows again would
    // show as a difference.
    const QString once = snapshot();
    MessageScript script;
    script.expect(QStringLiteral("Duplicate Posting is not allowed"), QStringLiteral("Post Invoice Error"));
    const Inventory_Module::PostingOutcome again = Inventory_Module::PostAdjustment(db(), doc);
    EXPECT_FALSE(again);
    NoticeBox::show(again.notices);
    EXPECT_EQ(snapshot(), once);
}

// A failure at any write of the posting undoes every write before it.
TEST_P(AdjustmentPostingTest, AFailureAtAnyWriteUndoesThePosting)
{
    addItem(QStringLiteral("BOLT"), 10, usd(2.00));
    addItem(QStringLiteral("NUT"), 4, usd(1.00));
    const int doc = addAdjustment(QStringLiteral("Increase"), true);
    addAdjustmentLine(doc, QStringLiteral("BOLT"), 5, usd(3.20));
    addAdjustmentLine(doc, QStringLiteral("NUT"), 2, usd(1.50));
    // countWrites posts inside an outer transaction that it never commits, so the document is
    // unposted again and can be used for the failures that follow.
    const int writes = countWrites([&] { return Inventory_Module::PostAdjustment(db(), doc); });
    EXPECT_EQ(writes, 4); // the claim, two items, the ledger entry
    // Posts the same document once for each write, failing at write 1, then 2, up to the last.
    // Each attempt must start from the same state, which holds because the one before was undone.
    expectEveryFailureUndone(writes, [&] { return Inventory_Module::PostAdjustment(db(), doc); });
    // With the fault point disarmed the document still posts, so no failed attempt left it marked
    // as posted.
    EXPECT_TRUE(Inventory_Module::PostAdjustment(db(), doc));
    EXPECT_EQ(stock(QStringLiteral("BOLT")).onHand, 15);
}

// A close saved at another workstation after the window's checks, as the posting begins: the posting
// tests the period in its transaction, so it is refused with the period's one message, with or without a
// ledger entry, and the stock and the books stay as they were.
TEST_P(AdjustmentPostingTest, APeriodClosedAsThePostingBeginsIsRefused)
{
    addItem(QStringLiteral("BOLT"), 10, usd(2.00));
    for (const bool toLedger : {false, true}) {
        SCOPED_TRACE(toLedger ? "with a ledger entry" : "stock only");
        // The pass before ended with the period closed, so it is opened again; otherwise the
        // second pass would be refused for a close made before the posting began.
        setCompany(CompanySettings::Col::PeriodClosed(3), 0);
        const int doc = addAdjustment(QStringLiteral("Increase"), toLedger, QDate(2024, 3, 15),
                                      toLedger ? QStringLiteral("C2") : QStringLiteral("C1"));
        addAdjustmentLine(doc, QStringLiteral("BOLT"), 5, usd(3.20));
        // The helper closes March from a second connection at write 0, before the posting's first
        // write, and compares snapshots around the attempt.
        expectRefusedByACloseAsItBegins(3, [&] { return Inventory_Module::PostAdjustment(db(), doc); });
    }
}

// A close saved while an adjustment is being posted waits for its commit: the stock the posting changed
// is in the period before the close, never after it.
TEST_P(AdjustmentPostingTest, ACloseWaitsForAnAdjustmentInFlight)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server"; // on SQLite the posting holds the whole company from its start
    addItem(QStringLiteral("BOLT"), 10, usd(2.00));
    // Stock only, so the close has to wait even when no ledger entry is being written.
    const int doc = addAdjustment(QStringLiteral("Increase"), false);
    addAdjustmentLine(doc, QStringLiteral("BOLT"), 5, usd(3.20));
    // True means that the close, started at the posting's first write, was seen waiting for a lock
    // while the posting was still open.
    EXPECT_TRUE(closeWaitsForThePosting(3, [&] { return Inventory_Module::PostAdjustment(db(), doc); }));
    // The close was delayed and not lost: the helper returns after it has ended, and both changes
    // are in the books.
    EXPECT_TRUE(periodClosed(3));
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("BOLT")).onHand, 15);
}

TORVIK_ON_EVERY_BACKEND(AdjustmentPostingTest);

} // namespace
