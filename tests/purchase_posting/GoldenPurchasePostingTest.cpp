// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasePostingFixture.h"
#include "vendors/engine/VendorStatistics.h"

#include <functional>

// The worked examples, posted whole: the ledger entry, the vendor's figures, the records and the stock.
class GoldenPurchasePostingTest : public PurchasePostingTest {};

TEST_P(GoldenPurchasePostingTest, Receiving)
{
    const int doc = receivingExample();
    const Purchasing_Module::Outcome out = Purchasing_Module::PostReceiving(db(), doc, true);
    // The message looks at the first notice only when there is one, since a posting may fail with
    // an empty list.
    ASSERT_TRUE(out) << (out.notices.isEmpty() ? "" : out.notices.list[0].text.toStdString());
    EXPECT_TRUE(out.notices.isEmpty());
    EXPECT_EQ(out.entryNo, entryNo());
    EXPECT_EQ(out.ledgerDocumentNo, QStringLiteral("REC 1001"));
    // 20.00 of the example was paid at once, which makes a payment record. Nothing was credited,
    // so there is no credit id.
    EXPECT_TRUE(out.paymentId.has_value());
    EXPECT_FALSE(out.creditId.has_value());
    EXPECT_TRUE(purchasePosted(doc));

    // The nuts: 5 owed at 3.00 (-15.00 in stock) and 3 come in at 2.00: 2 are owed at 2.00 (-4.00), so
    // the stock rises by 11.00, and the 5.00 the owed units cost less than they were taken out at is a
    // cost difference.
    EXPECT_EQ(ledgerLines(), ledger({{"1410", 50, 0},
                                     {"1450", 11, 0},
                                     {"5000", 0, 5},
                                     {"5010", 4, 0},
                                     {"5100", 7.5, 0},
                                     {"5200", 2.5, 0},
                                     {"5300", 0, 3},
                                     {"1010", 0, 20},
                                     {"2000", 0, 47}}));
    const QSqlRecord h = header();
    EXPECT_EQ(h.value("GL TRANS Document #").toString(), QStringLiteral("REC 1001"));
    EXPECT_EQ(h.value("GL TRANS Type").toString(), QStringLiteral("Receiving"));
    EXPECT_EQ(h.value("GL TRANS Reference").toString(), QStringLiteral("Acme Supply"));
    EXPECT_EQ(h.value("GL TRANS Description").toString(), QStringLiteral("REC 1001")); // blanks only
    // The amount is the total of one side of the entry, 50 + 11 + 4 + 7.50 + 2.50 = 75.00, not the
    // document's 67.00.
    EXPECT_EQ(Money::fromVariant(h.value("GL TRANS Amount")), usd(75));
    EXPECT_EQ(DbValue::toDate(h.value("GL TRANS Date")), QDate(2024, 3, 15));

    // The purchase is 67.00, the 20.00 paid plus the 47.00 credited to payables, and counts as one
    // purchase and one payment.
    EXPECT_EQ(vendorFigures(), QStringLiteral("P67.00/1 L67.00/1 Pay20.00/1 L20.00/1 Owed47.00"));
    EXPECT_EQ(records(), QStringList{QStringLiteral("Payment|555|20.00|0.00|1010|0|%1:20.00:0").arg(doc)});
    // Bolts: (10 x 3 + 10 x 5) / 20. Nuts: stock below zero counts as none, so the average is the cost.
    // A receiving made from no order leaves what is on order as it was.
    EXPECT_EQ(itemFigures(QStringLiteral("BOLTS")), QStringLiteral("20/10 5.0000 4.0000"));
    // Five were owed and three came in, so -5 + 3 leaves -2 on hand.
    EXPECT_EQ(itemFigures(QStringLiteral("NUTS")), QStringLiteral("-2/0 2.0000 2.0000"));
    // A credit balance reads as negative: the 47.00 credited to payables is -47.00 here.
    EXPECT_EQ(balance(QStringLiteral("2000")), usd(-47));
}

TEST_P(GoldenPurchasePostingTest, VendorCreditMemo)
{
    const int doc = creditMemoExample();
    const Purchasing_Module::Outcome out = Purchasing_Module::PostPOCreditMemo(db(), doc, true);
    ASSERT_TRUE(out);
    EXPECT_EQ(out.ledgerDocumentNo, QStringLiteral("POCM 5"));
    EXPECT_TRUE(out.creditId.has_value());
    EXPECT_TRUE(purchasePosted(doc));
    // The sides are the reverse of a receiving's: payables and 5300 are debited, the goods and
    // charges credited. Each side comes to 56.00, as 54 + 2 and as 5 + 1 + 30 + 20.
    EXPECT_EQ(ledgerLines(), ledger({{"2000", 54, 0}, {"5300", 2, 0}, {"5100", 0, 5}, {"5200", 0, 1}, {"5010", 0, 30}, {"1450", 0, 20}}));
    EXPECT_EQ(header().value("GL TRANS Description").toString(), QStringLiteral("Damaged crates"));
    EXPECT_EQ(header().value("GL TRANS Type").toString(), QStringLiteral("Credit Memo"));
    // A credit lowers purchases and what is owed, not the number of purchases.
    EXPECT_EQ(vendorFigures(), QStringLiteral("P-54.00/0 L-54.00/0 Pay0.00/0 L0.00/0 Owed-54.00"));
    // The second amount is what remains open of the credit. None of the 54.00 was refunded, so it
    // equals the first and no cash account is named.
    EXPECT_EQ(records(), QStringList{QStringLiteral("Credit Memo|CM 5|54.00|54.00|None|1|")});
}

TEST_P(GoldenPurchasePostingTest, Voucher)
{
    const int doc = voucherExample();
    const Purchasing_Module::Outcome out = Purchasing_Module::PostVoucher(db(), doc, true);
    ASSERT_TRUE(out);
    EXPECT_EQ(out.ledgerDocumentNo, QStringLiteral("VOU 77"));
    EXPECT_TRUE(purchasePosted(doc));
    // Paid whole: no payables line. The line without an account and without a vendor default goes to Misc.
    EXPECT_EQ(ledgerLines(), ledger({{"5010", 100, 0}, {"5200", 25, 0}, {"5100", 10, 0}, {"1010", 0, 130}, {"5300", 0, 5}}));
    EXPECT_EQ(header().value("GL TRANS Reference").toString(), QStringLiteral("Power Co"));
    // 130.00 bought and 130.00 paid leave nothing owed. The figures are those of V200, the vendor
    // of the voucher example.
    EXPECT_EQ(vendorFigures(QStringLiteral("V200")), QStringLiteral("P130.00/1 L130.00/1 Pay130.00/1 L130.00/1 Owed0.00"));
    // The closing 1 goes with a document paid in full; the receiving above, with 47.00 still owed,
    // has 0 in that place.
    EXPECT_EQ(records(), QStringList{QStringLiteral("Payment|1001|130.00|0.00|1010|0|%1:130.00:1").arg(doc)});
}

TEST_P(GoldenPurchasePostingTest, ReturnToVendorWithAPartRefund)
{
    const int doc = rmaExample();
    const Purchasing_Module::Outcome out = Purchasing_Module::PostRMA(db(), doc, true);
    ASSERT_TRUE(out) << (out.notices.isEmpty() ? "" : out.notices.list[0].text.toStdString());
    EXPECT_EQ(out.ledgerDocumentNo, QStringLiteral("RMA 12"));
    EXPECT_TRUE(out.paymentId.has_value());
    EXPECT_TRUE(out.creditId.has_value());
    EXPECT_TRUE(purchasePosted(doc));
    // The restocking charge of -7.00 is a debit; 40.00 came back, 28.00 stays owed to us.
    EXPECT_EQ(ledgerLines(), ledger({{"1410", 0, 24}, {"1450", 0, 48}, {"5100", 0, 3}, {"5200", 7, 0}, {"1010", 40, 0}, {"2000", 28, 0}}));
    EXPECT_EQ(header().value("GL TRANS Type").toString(), QStringLiteral("RMA"));
    // The return is worth 24 + 48 + 3 - 7 = 68.00. The 40.00 refund counts as a negative payment,
    // which leaves -28.00 owed, and neither number of documents changes.
    EXPECT_EQ(vendorFigures(), QStringLiteral("P-68.00/0 L-68.00/0 Pay-40.00/0 L-40.00/0 Owed-28.00"));
    // A part refund splits the return into two records: 40.00 settled through cash account 1010
    // with nothing open, and 28.00 wholly open.
    EXPECT_EQ(records(), (QStringList{QStringLiteral("Credit Memo|RMA RA-9|40.00|0.00|1010|0|"),
                                      QStringLiteral("Credit Memo|RMA RA-9|28.00|28.00|None|1|")}));
    // Bolts: (10 x 5 - 4 x 6) / 6. Widgets by the case of 12: 24 units at 2.00 out of 48 at 2.50.
    EXPECT_EQ(itemFigures(QStringLiteral("BOLTS")), QStringLiteral("6/3 6.0000 4.3333"));
    // The average is what remains of the stock's value over what remains of its units: (48 x 2.50
    // - 24 x 2.00) / 24 = 3.00.
    EXPECT_EQ(itemFigures(QStringLiteral("WIDGET")), QStringLiteral("24/0 2.0000 3.0000"));
}

TEST_P(GoldenPurchasePostingTest, AReturnRefundedNotAtAllOrWhole)
{
    struct Case {
        // How much of the return's 68.00 the vendor paid back, handed to rmaExample.
        double refund;
        QStringList records;
        QStringList lines;
        QString figures;
    };
    // The two ends of the part refund above. With nothing refunded, 68.00 is debited to payables
    // and there is no cash line; with all of it refunded, 68.00 is debited to 1010 and there is no
    // payables line. Either way there is one record instead of two.
    const QList<Case> cases{
        {0,
         {QStringLiteral("Credit Memo|RMA RA-9|68.00|68.00|None|1|")},
         ledger({{"1410", 0, 24}, {"1450", 0, 48}, {"5100", 0, 3}, {"5200", 7, 0}, {"2000", 68, 0}}),
         QStringLiteral("P-68.00/0 L-68.00/0 Pay0.00/0 L0.00/0 Owed-68.00")},
        {68,
         {QStringLiteral("Credit Memo|RMA RA-9|68.00|0.00|1010|0|")},
         ledger({{"1410", 0, 24}, {"1450", 0, 48}, {"5100", 0, 3}, {"5200", 7, 0}, {"1010", 68, 0}}),
         QStringLiteral("P-68.00/0 L-68.00/0 Pay-68.00/0 L-68.00/0 Owed0.00")},
    };
    for (const Case& c : cases) {
        // Each case starts on a fresh fixture, as the vendor's figures and the records would
        // otherwise add up over the cases. Tearing down first pairs with the SetUp the framework
        // ran before the body, and the last SetUp is paired with the framework's own TearDown.
        TearDown();
        SetUp();
        const int doc = rmaExample(c.refund);
        ASSERT_TRUE(post(Kind::RMA, doc)) << c.refund;
        EXPECT_EQ(records(), c.records) << c.refund;
        EXPECT_EQ(ledgerLines(), c.lines) << c.refund;
        EXPECT_EQ(vendorFigures(), c.figures) << c.refund;
    }
}

TEST_P(GoldenPurchasePostingTest, ByTodaysDateTheEntryIsDatedTodayAndTheRecordsKeepTheDocumentsDate)
{
    // Has to be set before the posting, which takes the date of its entry from it.
    setCompany(CompanySettings::Col::GLPostByDate, 1);
    const int doc = receivingExample();
    ASSERT_TRUE(post(Kind::Receiving, doc));
    // Today is 14 June 2024 in this test, while the document is dated 15 March.
    EXPECT_EQ(DbValue::toDate(header().value("GL TRANS Date")), QDate(2024, 6, 14));
    // The query needs no condition, since the example makes a single payment.
    EXPECT_EQ(DbValue::toDate(db().scalar(QStringLiteral("SELECT [AP PAY Transaction Date] FROM [AP Payment Header]"))),
              QDate(2024, 3, 15));
    // The 47.00 falls in period 6, following the entry's June date, not in the period of the
    // document's March date.
    EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("SELECT [GL COA CY Period 6 Amt] FROM [GL Chart Of Accounts] "
                                                            "WHERE [GL COA Account No] = '2000'"))),
              usd(-47));
}

TEST_P(GoldenPurchasePostingTest, EachPostingLeavesTheVendorsFiguresAsARecalculationWouldMakeThem)
{
    struct Case {
        Kind kind;
        // A function rather than a document number, because the document must be made after the
        // loop has set up the fixture again; one made along with the list would be gone by then.
        std::function<int()> make;
        QString vendor;
    };
    const QList<Case> cases{
        {Kind::Receiving, [&] { return receivingExample(); }, QStringLiteral("V100")},
        {Kind::CreditMemo, [&] { return creditMemoExample(); }, QStringLiteral("V100")},
        {Kind::Voucher, [&] { return voucherExample(); }, QStringLiteral("V200")},
        {Kind::RMA, [&] { return rmaExample(); }, QStringLiteral("V100")},
        {Kind::RMA, [&] { return rmaExample(0); }, QStringLiteral("V100")},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        ASSERT_TRUE(post(c.kind, c.make()));
        // Compares the figures the posting kept up step by step with those worked out afresh as of
        // today, so a posting that misses or doubles a figure shows up as a difference.
        EXPECT_EQ(VendorStatistics::stored(db(), c.vendor), VendorStatistics::compute(db(), c.vendor, QDate(2024, 6, 14)))
            << Purchasing_Module::documentType(c.kind).toStdString();
    }
}

// A service item (hours of work) has no stock: receiving 6 hours of it, or returning them, leaves its
// quantity on hand as it was, while its cost follows the line as for goods and the goods on the same
// document move as ever.
TEST_P(GoldenPurchasePostingTest, AServiceItemHasNoStockToMove)
{
    // Starts at a cost of 30.00, so that the 40.00 expected below can only have come from the
    // posted line.
    addItem(QStringLiteral("LABOR"), {{"INV ITEM Type", "Service"},
                                      {"INV ITEM Qty On Hand", 0.0},
                                      {"INV ITEM Last Cost", money(30)},
                                      {"INV ITEM Average Cost", money(30)}});
    addItem(QStringLiteral("BOLTS"),
            {{"INV ITEM Qty On Hand", 10.0}, {"INV ITEM Average Cost", money(5)}, {"INV ITEM Last Cost", money(5)}});
    struct Case {
        const char* type;
        Kind kind;
        // What itemFigures should give after the posting, for the service item here and for the
        // goods in the next field.
        const char* labor;
        const char* bolts;
    };
    // The cases share one company and run in this order: the receiving takes the bolts from 10 to
    // 14, and the return takes the same 4 back out to 10. Swapped, the expected figures would not
    // hold.
    const Case cases[] = {{"Receiving", Kind::Receiving, "0/0 40.0000 40.0000", "14/0 5.0000 5.0000"},
                          {"RMA", Kind::RMA, "0/0 40.0000 40.0000", "10/0 5.0000 5.0000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The total is that of the two lines below, 6 x 40.00 + 4 x 5.00 = 260.00.
        const int doc = addPurchase(QString::fromLatin1(c.type), QStringLiteral("S-") + QString::fromLatin1(c.type),
                                    {{"AP PO Subtotal", money(260)}, {"AP PO Total Amount", money(260)}});
        addPurchaseLine(doc, {{"AP POD Item ID", "LABOR"},
                              {"AP POD Total Qty Received", 6.0},
                              {"AP POD Unit Cost", money(40)},
                              {"AP POD Item Total", money(240)}});
        // Bought at the cost already held, so the average stays 5.00: (10 x 5 + 4 x 5) / 14.
        addPurchaseLine(doc, {{"AP POD Item ID", "BOLTS"},
                              {"AP POD Total Qty Received", 4.0},
                              {"AP POD Unit Cost", money(5)},
                              {"AP POD Item Total", money(20)}});
        const Purchasing_Module::Outcome out = post(c.kind, doc);
        ASSERT_TRUE(out) << (out.notices.isEmpty() ? "" : out.notices.list[0].text.toStdString());
        EXPECT_EQ(itemFigures(QStringLiteral("LABOR")), QString::fromLatin1(c.labor));
        EXPECT_EQ(itemFigures(QStringLiteral("BOLTS")), QString::fromLatin1(c.bolts));
    }
}

TORVIK_ON_EVERY_BACKEND(GoldenPurchasePostingTest);
