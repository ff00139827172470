// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SalesPostingFixture.h"
#include "common/PostingShown.h"
#include "sales/SalesPostingShown.h"
#include "sales/engine/Sales_Module.h"

// The worked examples of the sales postings, line by line.
class GoldenPostingTest : public SalesPostingTest {
protected:
    // GoogleTest calls only the most derived SetUp, so the base has to be called by hand, and
    // first, since the bank is added to what it prepares.
    void SetUp() override
    {
        SalesPostingTest::SetUp();
        addReceiptBank();
    }
};

TEST_P(GoldenPostingTest, InvoiceExample)
{
    // The sale is 132.50, of which 32.50 is paid at once, leaving 100.00 open. Nearly every figure
    // below is one of these three amounts.
    const int doc = invoiceExample();
    MessageScript script;
    ASSERT_TRUE(Sales_Module::PostInvoice(doc, true));

    // Customer, payment and stock.
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Payments YTD")), usd(32.50));
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Payments Lifetime")), usd(32.50));
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Sales YTD")), usd(132.50));
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Sales Lifetime")), usd(132.50));
    // Only the open 100.00 goes into the period figure, and the highest balance follows it; the
    // sales figures above take the full 132.50.
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Financial Period 1")), usd(100.00));
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Highest Balance")), usd(100.00));
    EXPECT_EQ(valueOf(QStringLiteral("AR Customer"), QStringLiteral("AR CUST Invoices YTD"), QStringLiteral("AR CUST Customer ID"), "C100")
                  .toInt(),
              1);
    EXPECT_EQ(valueOf(QStringLiteral("AR Customer"), QStringLiteral("AR CUST Invoices Lifetime"), QStringLiteral("AR CUST Customer ID"),
                      "C100")
                  .toInt(),
              1);

    const QList<QSqlRecord> pays = payments();
    ASSERT_EQ(pays.size(), 1);
    const QSqlRecord& p = pays[0];
    EXPECT_EQ(p.value("AR PAY Type").toString(), QStringLiteral("Payment"));
    EXPECT_EQ(p.value("AR PAY Check No").toString(), QStringLiteral("5521"));
    EXPECT_EQ(p.value("AR PAY Customer No").toString(), QStringLiteral("C100"));
    EXPECT_EQ(DbValue::toDate(p.value("AR PAY Transaction Date")), QDate(2024, 3, 15));
    EXPECT_EQ(Money::fromVariant(p.value("AR PAY Amount")), usd(32.50));
    // Nothing is left unapplied because the whole payment goes to this invoice. The single cross
    // reference below ties the payment's key to the document's key with the same 32.50.
    EXPECT_EQ(Money::fromVariant(p.value("AR PAY UnApplied Amount")), Money());
    EXPECT_EQ(p.value("AR PAY Bank Account").toString(), QStringLiteral("1010"));
    EXPECT_EQ(p.value("AR PAY Status").toString(), QStringLiteral("Posted"));
    EXPECT_EQ(p.value("AR PAY Posted YN").toInt(), 1);
    EXPECT_EQ(p.value("AR PAY NSF").toInt(), 0);
    EXPECT_EQ(p.value("AR PAY Cleared").toInt(), 0);
    const QList<QSqlRecord> cross = crossReferences();
    ASSERT_EQ(cross.size(), 1);
    EXPECT_EQ(cross[0].value("AR CROSS Payment ID").toInt(), p.value("AR PAY ID").toInt());
    EXPECT_EQ(cross[0].value("AR CROSS Payed ID").toInt(), doc);
    EXPECT_EQ(Money::fromVariant(cross[0].value("AR CROSS Applied Amount")), usd(32.50));
    EXPECT_EQ(Money::fromVariant(cross[0].value("AR CROSS Discount Taken")), Money());
    EXPECT_EQ(Money::fromVariant(cross[0].value("AR CROSS Write Off Amount")), Money());

    // One cost for each document line, in line order. Costs keep more than two decimals: 24 pieces
    // at 1.125 make the 27.00 posted below, while a cost rounded to 1.13 would make 27.12.
    EXPECT_EQ(itemCosts(doc), (QList<Money>{usd(8.00), usd(1.125), usd(0)}));
    EXPECT_EQ(onHand(QStringLiteral("WIDGET")), 47);
    EXPECT_EQ(onHand(QStringLiteral("BOLTS")), 76);

    // The ledger entry.
    const QSqlRecord h = header();
    EXPECT_EQ(h.value("GL TRANS Document #").toString(), QStringLiteral("INV 105"));
    EXPECT_EQ(h.value("GL TRANS Source").toString(), QStringLiteral("INV 105"));
    EXPECT_EQ(h.value("GL TRANS Description").toString(), QStringLiteral("INV 105"));
    EXPECT_EQ(h.value("GL TRANS Type").toString(), QStringLiteral("Invoice"));
    EXPECT_EQ(h.value("GL TRANS Reference").toString(), QStringLiteral("Customer C100"));
    EXPECT_EQ(DbValue::toDate(h.value("GL TRANS Date")), QDate(2024, 3, 15));
    EXPECT_EQ(h.value("GL TRANS Posted YN").toInt(), 1);
    // Set for the invoice and the sales memo, but not for the return, whose entry is otherwise
    // built much alike.
    EXPECT_EQ(h.value("GL TRANS System Generated").toInt(), 1);
    // The amount of an entry is the sum of one side: 100 + 32.50 + 12.50 + 24 + 27 = 196.00, cost
    // lines included, and so it is higher than the sale.
    EXPECT_EQ(Money::fromVariant(h.value("GL TRANS Amount")), usd(196.00));
    // Each row is account, debit, credit. The credits without the cost lines come to 145.00, and
    // less the 12.50 debited to 4400 they give the sale of 132.50. The last four rows move cost
    // out of stock, 3 x 8.00 = 24.00 and 24 x 1.125 = 27.00. The third document line has a cost of
    // zero and adds no such pair.
    EXPECT_EQ(ledgerLines(), expectedLines({{"1200", 100.00, 0},
                                            {"1010", 32.50, 0},
                                            {"4400", 12.50, 0},
                                            {"4010", 0, 60.00},
                                            {"4000", 0, 40.00},
                                            {"4500", 0, 25.00},
                                            {"2310", 0, 5.00},
                                            {"2320", 0, 2.50},
                                            {"4300", 0, 12.50},
                                            {"1400", 0, 24.00},
                                            {"5000", 24.00, 0},
                                            {"1410", 0, 27.00},
                                            {"5010", 27.00, 0}}));
    // Balances are debits less credits, so an account that was only credited comes out negative.
    EXPECT_EQ(balance(QStringLiteral("1200")), usd(100.00));
    EXPECT_EQ(balance(QStringLiteral("4010")), usd(-60.00));
    EXPECT_EQ(balance(QStringLiteral("5010")), usd(27.00));

    EXPECT_TRUE(posted(doc));
    // A posting that goes well shows the user no message.
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(GoldenPostingTest, ReturnExample)
{
    const int doc = returnExample();
    MessageScript script;
    ASSERT_TRUE(Sales_Module::PostReturn(doc, true));

    // The return lowers all three figures by its 113.75: with that added back they are 1000.00,
    // 5000.00 and 400.00.
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Sales YTD")), usd(886.25));
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Sales Lifetime")), usd(4886.25));
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Financial Period 1")), usd(286.25));
    EXPECT_EQ(itemCosts(doc), (QList<Money>{usd(22.50), usd(1.25)}));
    // Stock comes back at the line's cost: 2 widgets at 22.50 make the 45.00 and 12 bolts at 1.25
    // the 15.00 in the ledger lines below.
    EXPECT_EQ(onHand(QStringLiteral("WIDGET")), 12);
    EXPECT_EQ(onHand(QStringLiteral("BOLTS")), 112);

    const QList<QSqlRecord> pays = payments();
    ASSERT_EQ(pays.size(), 1);
    EXPECT_EQ(pays[0].value("AR PAY Type").toString(), QStringLiteral("Return"));
    EXPECT_EQ(pays[0].value("AR PAY Check No").toString(), QStringLiteral("RET R17"));
    EXPECT_EQ(pays[0].value("AR PAY Customer No").toString(), QStringLiteral("C100"));
    EXPECT_EQ(Money::fromVariant(pays[0].value("AR PAY Amount")), usd(113.75));
    // The return is stored as a payment with all of it unapplied and no bank. No cross reference
    // is written, so the credit is not yet tied to any invoice.
    EXPECT_EQ(Money::fromVariant(pays[0].value("AR PAY UnApplied Amount")), usd(113.75));
    EXPECT_EQ(pays[0].value("AR PAY Bank Account").toString(), QStringLiteral("None"));
    EXPECT_EQ(pays[0].value("AR PAY Status").toString(), QStringLiteral("Posted"));
    EXPECT_EQ(pays[0].value("AR PAY Posted YN").toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("AR Payment Invoice Cross Reference")), 0);

    const QSqlRecord h = header();
    EXPECT_EQ(h.value("GL TRANS Document #").toString(), QStringLiteral("RET R17"));
    EXPECT_EQ(h.value("GL TRANS Source").toString(), QStringLiteral("RET R17"));
    EXPECT_EQ(h.value("GL TRANS Description").toString(), QStringLiteral("RET R17"));
    EXPECT_EQ(h.value("GL TRANS Type").toString(), QStringLiteral("Return"));
    EXPECT_EQ(h.value("GL TRANS System Generated").toInt(), 0);
    EXPECT_EQ(Money::fromVariant(h.value("GL TRANS Amount")), usd(183.75));
    // The mirror image of an invoice: revenue and tax are debited, receivables credited. 110 +
    // 6.25 + 7.50 - 10 = 113.75 is what the customer gets back. The stock accounts are debited and
    // the cost accounts credited, and both sides add up to 183.75.
    EXPECT_EQ(ledgerLines(), expectedLines({{"4100", 110.00, 0},
                                            {"2310", 6.25, 0},
                                            {"4300", 7.50, 0},
                                            {"1200", 0, 113.75},
                                            {"4400", 0, 10.00},
                                            {"1400", 45.00, 0},
                                            {"5000", 0, 45.00},
                                            {"1410", 15.00, 0},
                                            {"5010", 0, 15.00}}));
    EXPECT_TRUE(posted(doc));
}

TEST_P(GoldenPostingTest, SalesMemoExample)
{
    const int doc = salesMemoExample();
    MessageScript script;
    ASSERT_TRUE(Sales_Module::PostSalesMemo(doc, true));

    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Payments YTD")), usd(100.00));
    // The full memo of 216.40 counts as sales, though 100.00 of it was paid at once and only
    // 116.40 goes to receivables.
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Sales Lifetime")), usd(216.40));
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Financial Period 1")), usd(416.40));
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Highest Balance")), usd(416.40));
    const QList<QSqlRecord> pays = payments();
    ASSERT_EQ(pays.size(), 1);
    // This type differs from the plain "Payment" an invoice writes, so anything that selects
    // payments by type has to know both.
    EXPECT_EQ(pays[0].value("AR PAY Type").toString(), QStringLiteral("Payment Invoice"));
    EXPECT_EQ(pays[0].value("AR PAY Check No").toString(), QStringLiteral("5521"));
    EXPECT_EQ(Money::fromVariant(pays[0].value("AR PAY Amount")), usd(100.00));
    EXPECT_EQ(Money::fromVariant(pays[0].value("AR PAY UnApplied Amount")), Money());
    EXPECT_EQ(pays[0].value("AR PAY Bank Account").toString(), QStringLiteral("1010"));
    const QList<QSqlRecord> cross = crossReferences();
    ASSERT_EQ(cross.size(), 1);
    EXPECT_EQ(Money::fromVariant(cross[0].value("AR CROSS Applied Amount")), usd(100.00));
    EXPECT_EQ(cross[0].value("AR CROSS Payed ID").toInt(), doc);

    const QSqlRecord h = header();
    EXPECT_EQ(h.value("GL TRANS Document #").toString(), QStringLiteral("SALES MEMO SM7"));
    EXPECT_EQ(h.value("GL TRANS Type").toString(), QStringLiteral("Sales Memo"));
    EXPECT_EQ(h.value("GL TRANS System Generated").toInt(), 1);
    EXPECT_EQ(Money::fromVariant(h.value("GL TRANS Amount")), usd(226.40));
    // The credits of 226.40 less the 10.00 debited to 4950 give the memo's 216.40, which the
    // debits split into 100.00 received and 116.40 still owed. No stock or cost lines appear,
    // unlike with an invoice.
    EXPECT_EQ(ledgerLines(), expectedLines({{"1200", 116.40, 0},
                                            {"1010", 100.00, 0},
                                            {"4950", 10.00, 0},
                                            {"2310", 0, 11.40},
                                            {"4900", 0, 15.00},
                                            {"4000", 0, 120.00},
                                            {"4010", 0, 80.00}}));
    EXPECT_TRUE(posted(doc));
}

TEST_P(GoldenPostingTest, AnOverpaidSalesMemoCreditsTheExcessToReceivables)
{
    setCompany(CompanySettings::Col::SalesARAcct, "1200");
    // The starting 50 makes it visible whether the overpayment changes the customer's figure.
    addCustomer(QStringLiteral("C100"), {{"AR CUST Financial Period 1", money(50)}});
    const int doc = addDocument(QStringLiteral("Sales Memo"), QStringLiteral("SM8"),
                                {{"AR SALE Check Acct ID", "1010"},
                                 {"AR SALE Check Number", "77"},
                                 {"AR SALE Amount Paid", money(230)},
                                 {"AR SALE Subtotal", money(216.40)},
                                 {"AR SALE Total", money(216.40)}});
    addLine(doc, {{"AR SALED Posting Account", "4000"}, {"AR SALED Item Total", money(216.40)}});
    MessageScript script;
    ASSERT_TRUE(Sales_Module::PostSalesMemo(doc, true));
    // The bank takes all 230.00, and the 230.00 - 216.40 = 13.60 too much becomes a credit on
    // receivables. An ordinary memo debits that account for what is still owed; here nothing is.
    EXPECT_EQ(ledgerLines(), expectedLines({{"1010", 230.00, 0}, {"4000", 0, 216.40}, {"1200", 0, 13.60}}));
    // The excess shows up in the ledger only: the customer's period figure is not lowered by
    // 13.60.
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Financial Period 1")), usd(50));
    ASSERT_EQ(crossReferences().size(), 1);
    // The cross reference holds the whole payment, not just the 216.40 that the memo came to.
    EXPECT_EQ(Money::fromVariant(crossReferences()[0].value("AR CROSS Applied Amount")), usd(230));
}

TEST_P(GoldenPostingTest, CreditMemoExample)
{
    // The lines and tax come to 167.00, and less the 10.00 credited to 4900 the customer is
    // credited with 157.00.
    const int doc = creditMemoExample();
    MessageScript script;
    ASSERT_TRUE(Sales_Module::PostCreditMemo(doc, true));

    const QList<QSqlRecord> pays = payments();
    ASSERT_EQ(pays.size(), 1);
    EXPECT_EQ(pays[0].value("AR PAY Type").toString(), QStringLiteral("Credit Memo"));
    // The payment shortens the document type to "CM", while the ledger header below spells it out,
    // so the two texts cannot be matched directly.
    EXPECT_EQ(pays[0].value("AR PAY Check No").toString(), QStringLiteral("CM 1001"));
    EXPECT_EQ(Money::fromVariant(pays[0].value("AR PAY Amount")), usd(157.00));
    // As with a return, the whole amount waits unapplied and without a cross reference, but here a
    // bank account is recorded.
    EXPECT_EQ(Money::fromVariant(pays[0].value("AR PAY UnApplied Amount")), usd(157.00));
    EXPECT_EQ(pays[0].value("AR PAY Bank Account").toString(), QStringLiteral("1010"));
    EXPECT_EQ(pays[0].value("AR PAY Posted YN").toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("AR Payment Invoice Cross Reference")), 0);

    const QSqlRecord h = header();
    EXPECT_EQ(h.value("GL TRANS Document #").toString(), QStringLiteral("CREDIT MEMO 1001"));
    EXPECT_EQ(h.value("GL TRANS Type").toString(), QStringLiteral("Credit Memo"));
    EXPECT_EQ(Money::fromVariant(h.value("GL TRANS Amount")), usd(167.00));
    // Accounts that a sale would credit are debited here: 12 + 5 + 100 + 50 = 167.00, against
    // 157.00 + 10.00 on the credit side.
    EXPECT_EQ(
        ledgerLines(),
        expectedLines(
            {{"1200", 0, 157.00}, {"4900", 0, 10.00}, {"2200", 12.00, 0}, {"4800", 5.00, 0}, {"4000", 100.00, 0}, {"4010", 50.00, 0}}));
    EXPECT_EQ(balance(QStringLiteral("1200")), usd(-157.00));
    // A credit memo leaves the customer's figures alone.
    EXPECT_EQ(customerMoney(QStringLiteral("AR CUST Sales YTD")), Money());
    EXPECT_TRUE(posted(doc));
}

TEST_P(GoldenPostingTest, ACentOfTaxRoundingGoesOnTheLastTaxLineSoTheEntryBalances)
{
    // Two taxes of 5% and 2.5% on 150.00 give 7.50 and 3.75; the document stores 11.26 (its own rounding).
    using C = CompanySettings::Col;
    setCompany(C::SalesARAcct, "1200");
    // The order of the taxes matters: B25 comes last and so is the one to take the rounding
    // difference.
    addTaxGroup(QStringLiteral("TWO"),
                {{QStringLiteral("A5"), 5.0, QStringLiteral("2310")}, {QStringLiteral("B25"), 2.5, QStringLiteral("2320")}});
    addCustomer(QStringLiteral("C100"));
    const int doc = addDocument(QStringLiteral("Credit Memo"), QStringLiteral("1002"),
                                {{"AR SALE Tax Group", "TWO"},
                                 {"AR SALE Subtotal", money(150.00)},
                                 {"AR SALE Taxable Subtotal", money(150.00)},
                                 {"AR SALE Sales Tax", money(11.26)},
                                 {"AR SALE Total", money(161.26)}});
    addLine(doc, {{"AR SALED Posting Account", "4000"}, {"AR SALED Item Total", money(150.00)}});
    MessageScript script;
    ASSERT_TRUE(Sales_Module::PostCreditMemo(doc, true));
    // The second tax is posted as 3.75 + 0.01 = 3.76, giving debits of 7.50 + 3.76 + 150.00 =
    // 161.26. With 3.75 they would stop at 161.25 against a credit of 161.26.
    EXPECT_EQ(ledgerLines(), expectedLines({{"1200", 0, 161.26}, {"2310", 7.50, 0}, {"2320", 3.76, 0}, {"4000", 150.00, 0}}));
    EXPECT_EQ(Money::fromVariant(header().value("GL TRANS Amount")), usd(161.26));
}

// A service item (hours of work) has no stock: an invoice of 17 hours, or their return, leaves its quantity
// on hand as it was, while the goods on the same document move as ever.
TEST_P(GoldenPostingTest, AServiceItemHasNoStockToMove)
{
    setInvoiceAccounts();
    // No quantity on hand is given, so the item starts at 0 and any movement of the 17 hours would
    // show.
    addItem(QStringLiteral("LABOR"), {{"INV ITEM Type", "Service"}, {"INV ITEM Sales Account", "4010"}});
    addItem(QStringLiteral("WIDGET"), {{"INV ITEM Type", "Sales"}, {"INV ITEM Average Cost", money(8.00)}, {"INV ITEM Qty On Hand", 50}});
    addCustomer(QStringLiteral("C100"));
    // The second value is how far each posting moves the widgets: 2 out with the invoice, 2 back
    // with the return.
    const std::pair<const char*, double> kinds[] = {{"Invoice", -2}, {"Return", 2}};
    // Both passes work on the same stock, so the expected quantity is carried along: 50, then 48,
    // then 50 again.
    double widgets = 50;
    for (const auto& [kind, moved] : kinds) {
        SCOPED_TRACE(kind);
        const int doc = addDocument(QString::fromLatin1(kind), QStringLiteral("S-") + QString::fromLatin1(kind),
                                    {{"AR SALE Subtotal", money(910.00)}, {"AR SALE Total", money(910.00)}});
        // Service and goods stand on one document, so the posting has to decide line by line
        // whether stock moves.
        addLine(doc, {{"AR SALED Item ID", "LABOR"}, {"AR SALED Qty", 17}, {"AR SALED Item Total", money(850.00)}});
        addLine(doc, {{"AR SALED Item ID", "WIDGET"}, {"AR SALED Qty", 2}, {"AR SALED Item Total", money(60.00)}});
        MessageScript script;
        ASSERT_TRUE(QString::fromLatin1(kind) == QLatin1String("Invoice") ? Sales_Module::PostInvoice(doc, true)
                                                                          : Sales_Module::PostReturn(doc, true));
        widgets += moved;
        // Checked inside the loop on purpose: 17 out and 17 back in would cancel, and a look after
        // both postings would find 0 either way.
        EXPECT_EQ(onHand(QStringLiteral("LABOR")), 0);
        EXPECT_EQ(onHand(QStringLiteral("WIDGET")), widgets);
    }
}

// As with the order tests, the examples run once for each backend, and the same figures must come
// out on all of them.
TORVIK_ON_EVERY_BACKEND(GoldenPostingTest);
