// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales_posting/SalesPostingFixture.h"

#include "receivables/engine/BatchPosting.h"
#include "receivables/engine/CashReceipts.h"
#include "receivables/engine/MonthEnd.h"
#include "sales/engine/SalesOrders.h"
#include "sales/engine/Sales_Module.h"

namespace {

// An invoice of 257.00 (two lines) for customer C100, made by each road a bookkeeper has, paid nothing or
// paid in part: posted, it owes its total less what was paid, Cash Receipts offers it and Close Month
// leaves it open.
class InvoiceBalanceTest : public SalesPostingTest {
protected:
    // Runs once for the whole test, not once per case, so all eight invoices below share this one
    // customer, item and set of books.
    void SetUp() override
    {
        // An override replaces the base version, so the base set-up has to be called by hand, and
        // first, before the helpers below add their records.
        SalesPostingTest::SetUp();
        setInvoiceAccounts();
        addReceiptBank();
        addCustomer(QStringLiteral("C100"));
        // Each case sells two WIDGETs, one on each line, so eight cases take at most 16 of the 50
        // on hand and stock does not run short between cases.
        addItem(QStringLiteral("WIDGET"), {{"INV ITEM Average Cost", money(8.00)}, {"INV ITEM Qty On Hand", 50}});
        addBreak(QStringLiteral("WIDGET"), QStringLiteral("EACH"), 1);
    }

    // A quote or an order as the order windows leave it: the totals stored, the balance never computed.
    int order(const QString& type, const QString& ext, double paid)
    {
        // The insert hands back the new row's document number, which ties the detail lines below
        // to their header.
        const int doc = insert(QStringLiteral("AR Order"),
                               {{"AR ORDER Ext Document #", ext},
                                {"AR ORDER Document Type", type},
                                {"AR ORDER Customer ID", "C100"},
                                {"AR ORDER Bill To", "Customer C100"},
                                {"AR ORDER PO ID", "PO-1"},
                                {"AR ORDER Date", QDate(2024, 3, 15)},
                                {"AR ORDER Subtotal", money(257)},
                                {"AR ORDER Total", money(257)},
                                {"AR ORDER Amount Paid", money(paid)},
                                {"AR ORDER Balance Due", money(0)},
                                {"AR ORDER Check Number", "77"},
                                {"AR ORDER Check Acct ID", "1010"}},
                               QStringLiteral("AR ORDER Document #"))
                            .toInt();
        // The two line totals add up to the header's 257.00 with no tax, so header and lines agree
        // and only the stored balance is out of step.
        for (const double total : {157.0, 100.0})
            insert(QStringLiteral("AR Order Detail"), {{"AR ORDERD Document #", doc},
                                                       {"AR ORDERD Item ID", "WIDGET"},
                                                       {"AR ORDERD Qty", 1.0},
                                                       {"AR ORDERD Qty To Invoice", 1.0},
                                                       {"AR ORDERD Units", "EACH"},
                                                       {"AR ORDERD Item Total", money(total)},
                                                       {"AR ORDERD Tax", 0}});
        return doc;
    }
    // An invoice as a window or an import may leave it: its balance not what its total and payment say.
    int typed(const QString& ext, double paid)
    {
        // The balance is stored as 0 even when nothing is paid, so the test can pass only if
        // posting works the balance out afresh from total and payment.
        const int doc = addDocument(QStringLiteral("Invoice"), ext,
                                    {{"AR SALE Subtotal", money(257)},
                                     {"AR SALE Total", money(257)},
                                     {"AR SALE Amount Paid", money(paid)},
                                     {"AR SALE Balance Due", money(0)},
                                     {"AR SALE Check Number", "77"},
                                     {"AR SALE Check Acct ID", "1010"}});
        for (const double total : {157.0, 100.0})
            addLine(doc, {{"AR SALED Item ID", "WIDGET"},
                          {"AR SALED Qty", 1.0},
                          {"AR SALED Units", "EACH"},
                          {"AR SALED Item Total", money(total)}});
        return doc;
    }
    // Turns a failed conversion into 0, which the caller's check on the document number catches
    // before anything is posted.
    int fromOrder(int orderDoc)
    {
        const std::optional<Sales_Module::OrderInvoice> made = Sales_Module::CreateInvoiceFromOrder(db(), orderDoc);
        return made ? made->invoiceDocument : 0;
    }
    Money saleMoney(int doc, const QString& column)
    {
        return Money::fromStored(valueOf(QStringLiteral("AR Sales"), column, QStringLiteral("AR SALE Document #"), doc));
    }
};

// Every case runs in the same books, with the earlier invoices still there. A failed ASSERT
// therefore ends the whole test, while a failed EXPECT lets the remaining checks and cases go on.
TEST_P(InvoiceBalanceTest, EveryRoadOwesItsTotalLessWhatWasPaid)
{
    enum class Road { Typed, FromOrder, FromQuote, ByBatch };
    const struct {
        const char* name;
        Road road;
        double paid;
    } cases[] = {
        {"typed, paid nothing", Road::Typed, 0},
        {"typed, paid in part", Road::Typed, 100},
        {"from an order, paid nothing", Road::FromOrder, 0},
        {"from an order, paid in part", Road::FromOrder, 100},
        {"from a quote, paid nothing", Road::FromQuote, 0},
        {"from a quote, paid in part", Road::FromQuote, 100},
        {"by batch, paid nothing", Road::ByBatch, 0},
        {"by batch, paid in part", Road::ByBatch, 100},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives D1 to D8, so each invoice can be found by its own reference in the
        // Cash Receipts table later.
        const QString ext = QStringLiteral("D%1").arg(++n);
        // With 100 paid this is 257 - 100 = 157.00, and with nothing paid the full 257.00.
        const Money owed = usd(257 - c.paid);
        int doc = 0;
        switch (c.road) {
        case Road::Typed:
        // A batch invoice starts out exactly like a typed one; the two roads part only at posting.
        case Road::ByBatch: doc = typed(ext, c.paid); break;
        case Road::FromOrder: doc = fromOrder(order(QStringLiteral("Order"), ext, c.paid)); break;
        case Road::FromQuote: {
            const int quote = order(QStringLiteral("Quote"), ext, c.paid);
            // The quote keeps its document number when it becomes an order, so the same number is
            // used to read the balance back and then to make the invoice. The stored 0 must by
            // then have become what is owed.
            ASSERT_TRUE(Sales_Module::CreateOrderFromQuote(db(), quote));
            EXPECT_EQ(Money::fromStored(valueOf(QStringLiteral("AR Order"), QStringLiteral("AR ORDER Balance Due"),
                                                QStringLiteral("AR ORDER Document #"), quote)),
                      owed);
            doc = fromOrder(quote);
            break;
        }
        }
        ASSERT_NE(doc, 0);
        // Only converted invoices are checked before posting, because a typed one still holds the
        // 0 it was inserted with.
        if (c.road == Road::FromOrder || c.road == Road::FromQuote) {
            EXPECT_EQ(saleMoney(doc, QStringLiteral("AR SALE Balance Due")), owed) << "unposted";
        }

        // Earlier cases have already posted to this account, so only the change counts: the second
        // case should move it from 257.00 to 414.00, a rise of 157.00.
        const Money receivablesBefore = balance(QStringLiteral("1200"));
        if (c.road == Road::ByBatch) {
            // Exactly one invoice may be waiting, since each earlier case had to prove its own
            // posted before the loop went on.
            ASSERT_EQ(BatchPosting::Load(db()), 1);
            const BatchPosting::RunResult run = BatchPosting::Run(db(), {});
            // Stops here on an empty run, as reading the front item below needs at least one.
            ASSERT_EQ(run.items.size(), 1);
            EXPECT_EQ(run.items.front().status, QStringLiteral("Posted"));
        } else {
            ASSERT_TRUE(Sales_Module::PostInvoice(db(), doc, true));
        }
        ASSERT_TRUE(posted(doc));
        EXPECT_EQ(saleMoney(doc, QStringLiteral("AR SALE Balance Due")), owed);
        EXPECT_EQ(saleMoney(doc, QStringLiteral("AR SALE Amount Paid")), usd(c.paid));
        // The part already paid must not stay in receivables: with 100 paid the account rises by
        // 157.00, not 257.00.
        EXPECT_EQ(balance(QStringLiteral("1200")) - receivablesBefore, owed) << "receivables hold what the invoice owes";

        // Cash Receipts offers it with what it owes; Close Month leaves it open.
        CashReceipts::RebuildTable(db(), QStringLiteral("C100"), std::nullopt, QDate(2024, 3, 20));
        EXPECT_EQ(Money::fromStored(db().scalar(QStringLiteral("SELECT [Balance] FROM [Cash Receipts Work] WHERE [Reference] = ?"), {ext})),
                  owed);
        // The close runs in every pass, so later cases post into books that have already been
        // through it.
        ASSERT_TRUE(MonthEnd::MonthEndSales(db()).ok());
        EXPECT_EQ(valueOf(QStringLiteral("AR Sales"), QStringLiteral("AR SALE Cleared"), QStringLiteral("AR SALE Document #"), doc).toInt(),
                  0);
    }
}

// A TEST_P body runs only for the parameters its suite is instantiated with, so the test above
// depends on this line to run at all.
TORVIK_ON_EVERY_BACKEND(InvoiceBalanceTest);

} // namespace
