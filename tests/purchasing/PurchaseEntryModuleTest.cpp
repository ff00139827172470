// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasingFixture.h"
#include "companydata/SessionValues.h"
#include "purchasing/engine/Purchase_Entry_Module.h"

#include <QSqlRecord>
#include <gtest/gtest.h>

namespace PE = Purchase_Entry_Module;

// Discount and misc charges are rounded to cents before the total, so the parts shown add up to it.
TEST(PurchaseTotals, ThePartsShownAddUpToTheTotal)
{
    struct Case {
        double subtotal, discountPercent, miscPercent, shipping, paid;
        double discount, misc, total, balanceDue;
    };
    const Case cases[] = {
        {1234.50, 2, 1.5, 10, 0, 24.69, 18.52, 1238.33, 1238.33},
        {10.00, 1.25, 0, 0, 0, 0.13, 0, 9.87, 9.87},
        {10.00, 0, 1.25, 0, 0, 0, 0.13, 10.13, 10.13},
        {0.01, 50, 50, 0, 0, 0.01, 0.01, 0.01, 0.01},
        {200.00, 0, 0, 5.5, 120, 0, 0, 205.50, 85.50},
        {-10.00, 1.25, 0, 0, 0, -0.13, 0, -9.87, -9.87},
    };
    for (const Case& c : cases) {
        PE::TotalsInput in{usd(c.subtotal), c.discountPercent, c.miscPercent, usd(c.shipping), usd(c.paid)};
        const PE::Totals t = PE::DocumentTotals(in);
        SCOPED_TRACE(c.subtotal);
        EXPECT_FALSE(t.zeroSubtotal);
        EXPECT_EQ(t.discount, usd(c.discount));
        EXPECT_EQ(t.misc, usd(c.misc));
        EXPECT_EQ(t.total, usd(c.total));
        EXPECT_EQ(t.total, t.subtotal - t.discount + t.misc + t.shipping);
        EXPECT_EQ(t.balanceDue, usd(c.balanceDue));
    }
    // Nothing to compute without a subtotal: shipping alone makes no total.
    EXPECT_TRUE(PE::DocumentTotals({Money(), 2, 1, usd(10), Money()}).zeroSubtotal);
}

TEST(PurchaseTotals, ALineCostsTheShownUnitCostTimesItsQuantity)
{
    EXPECT_EQ(PE::LineTotal(2, usd(12.346)), usd(24.70));
    EXPECT_EQ(PE::LineTotal(3, usd(0.335)), usd(1.02));
    EXPECT_EQ(PE::LineTotal(0.5, usd(0.01)), usd(0.01));
    EXPECT_EQ(PE::LineTotal(0, usd(99)), Money());
}

class PurchaseCopyTest : public PurchasingTest {
protected:
    QSqlRecord header(int key) { return db().recordOf(QStringLiteral("SELECT * FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {key}); }
    double onOrder(const QString& item)
    {
        return db().scalar(QStringLiteral("SELECT [INV ITEM Qty On Order] FROM [INV Items] WHERE [INV ITEM Id] = ?"), {item}).toDouble();
    }
    double onHand(const QString& item)
    {
        return db().scalar(QStringLiteral("SELECT [INV ITEM Qty On Hand] FROM [INV Items] WHERE [INV ITEM Id] = ?"), {item}).toDouble();
    }
};

TEST_P(PurchaseCopyTest, ConvertingAnOrderMakesAReceivingAndPutsTheQuantitiesOnOrder)
{
    const int order = addDocument(
        QStringLiteral("PO"), QStringLiteral("123"),
        {{QStringLiteral("A"), 5, usd(10)}, {QStringLiteral("A"), 3, usd(10)}, {QStringLiteral("B"), 2, usd(2.5)}, {QString(), 1, usd(1)}});
    db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Recurring YN] = 1, [AP PO Amount Paid] = ? WHERE [AP PO Document No] = ?"),
              {usd(20).toVariant(), order});

    const PE::Copy first = PE::ConvertOrder(db(), order);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.number, QStringLiteral("123-1"));
    const QSqlRecord r = header(first.documentNo);
    const QSqlRecord source = header(order);
    EXPECT_EQ(r.value(QStringLiteral("AP PO Document Type")).toString(), QStringLiteral("Receiving"));
    EXPECT_EQ(r.value(QStringLiteral("AP PO Date")).toDate(), QDate::currentDate());
    EXPECT_EQ(r.value(QStringLiteral("AP PO Posted YN")).toInt(), 0);
    EXPECT_EQ(r.value(QStringLiteral("AP PO Recurring YN")).toInt(), 0);
    EXPECT_EQ(Money::fromVariant(r.value(QStringLiteral("AP PO Amount Paid"))), Money());
    for (const char* same : {"AP PO Vendor ID", "AP PO Vendor Invoice No", "AP PO Due Date", "AP PO Total Amount", "AP PO Balance Due"})
        EXPECT_EQ(r.value(QString::fromLatin1(same)).toString(), source.value(QString::fromLatin1(same)).toString()) << same;
    EXPECT_EQ(count(QStringLiteral("AP Purchase Detail"), QStringLiteral("[AP POD Document No] = ?"), {first.documentNo}), 4);
    EXPECT_EQ(onOrder(QStringLiteral("A")), 8);
    EXPECT_EQ(onOrder(QStringLiteral("B")), 2);
    EXPECT_EQ(count(QStringLiteral("SYS Recurred"),
                    QStringLiteral("[Document Type] = 'Receiving' AND [Document Number] = '123-1' AND [Reference] = 'V1' AND [Amount] = ?"),
                    {source.value(QStringLiteral("AP PO Total Amount"))}),
              1);

    // Converted again while its receiving waits to post, which takes in all of it: refused, in words.
    const QStringList before = CompanyRows::tableRows(db(), {QStringLiteral("AP Purchase"), QStringLiteral("AP Purchase Detail"),
                                                             QStringLiteral("INV Items"), QStringLiteral("SYS Recurred")});
    const QString refusal = QStringLiteral("Order 123 is received in full by its receivings not yet posted (123-1): a new receiving "
                                           "would take in the same goods again. Post those receivings, or take off them what they "
                                           "do not receive, before converting the order again. Nothing was converted.");
    EXPECT_EQ(PE::CopyRefusal(db(), order), refusal) << "said before the window asks about deleting the order";
    const PE::Copy refused = PE::ConvertOrder(db(), order);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.refusal, refusal);
    EXPECT_EQ(CompanyRows::tableRows(db(), {QStringLiteral("AP Purchase"), QStringLiteral("AP Purchase Detail"),
                                            QStringLiteral("INV Items"), QStringLiteral("SYS Recurred")}),
              before);

    // The receiving changed to take in 2 of A: the next one comes with the rest, and nothing goes on order again.
    db().exec(QStringLiteral("UPDATE [AP Purchase Detail] SET [AP POD Total Qty Received] = CASE WHEN [AP POD Qty] = 5 THEN 2 ELSE 0 END "
                             "WHERE [AP POD Document No] = ? AND [AP POD Item ID] = 'A'"),
              {first.documentNo});
    const PE::Copy second = PE::ConvertOrder(db(), order);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.number, QStringLiteral("123-2"));
    QList<double> received;
    for (const QSqlRecord& r :
         db().rows(QStringLiteral("SELECT [AP POD Total Qty Received] FROM [AP Purchase Detail] WHERE [AP POD Document No] = ? "
                                  "AND [AP POD Item ID] IS NOT NULL ORDER BY [AP POD ID]"),
                   {second.documentNo}))
        received << r.value(0).toDouble();
    EXPECT_EQ(received, (QList<double>{3, 3, 0}));
    EXPECT_EQ(onOrder(QStringLiteral("A")), 8) << "an order is put on order once, however often it is converted";
}

// Both workstations press Convert on the same order of 10 at once: the order is held, so one receiving
// takes in the 10 and the other conversion is refused in words; posted, 10 are in and none on order.
TEST_P(PurchaseCopyTest, AnOrderConvertedAtTwoWorkstationsAtOnceIsReceivedOnce)
{
    const int order = addDocument(QStringLiteral("PO"), QStringLiteral("930"), {{QStringLiteral("A"), 10, usd(10)}});
    PE::Copy copies[2];
    onTwoWorkstations([&](Database& desk, int i) { copies[i] = PE::ConvertOrder(desk, order); });
    ASSERT_NE(copies[0].ok, copies[1].ok) << copies[0].refusal.toStdString() << "|" << copies[1].refusal.toStdString();
    const PE::Copy& made = copies[0].ok ? copies[0] : copies[1];
    const PE::Copy& refused = copies[0].ok ? copies[1] : copies[0];
    EXPECT_EQ(made.number, QStringLiteral("930-1"));
    EXPECT_TRUE(refused.refusal.startsWith(QStringLiteral("Order 930 is received in full by its receivings not yet posted (930-1):")))
        << refused.refusal.toStdString();
    EXPECT_EQ(count(QStringLiteral("AP Purchase"), QStringLiteral("[AP PO Document Type] = 'Receiving'"), {}), 1);
    EXPECT_EQ(onOrder(QStringLiteral("A")), 10);
    ASSERT_TRUE(Purchasing_Module::PostReceiving(db(), made.documentNo, true).posted);
    EXPECT_EQ(onHand(QStringLiteral("A")), 10);
    EXPECT_EQ(onOrder(QStringLiteral("A")), 0);
}

// On order and on hand are counted in the item's own unit: an order of boxes of twelve puts twelve a box
// on order, the receiving of it takes the same back off, a return of a box takes twelve off hand. Item IDs
// as a line writes them match the item without letter case.
TEST_P(PurchaseCopyTest, OnOrderCountsTheItemsOwnUnitFromOrderToReturn)
{
    db().exec(QStringLiteral("INSERT INTO [INV Items Break] ([INV BREAK ID], [INV BREAK Unit], [INV Break Qty]) VALUES ('a', 'box', 12)"));
    const int order = addDocument(QStringLiteral("PO"), QStringLiteral("500"),
                                  {{QStringLiteral("A"), 2, usd(24)}, {QStringLiteral("A"), 3, usd(2)}, {QStringLiteral("b "), 4, usd(1)}});
    db().exec(QStringLiteral("UPDATE [AP Purchase Detail] SET [AP POD Units] = CASE WHEN [AP POD Qty] = 2 THEN 'BOX' ELSE 'Each' END "
                             "WHERE [AP POD Document No] = ?"),
              {order});

    const PE::Copy receiving = PE::ConvertOrder(db(), order);
    ASSERT_TRUE(receiving.ok);
    EXPECT_EQ(onOrder(QStringLiteral("A")), 27);
    EXPECT_EQ(onOrder(QStringLiteral("B")), 4);

    ASSERT_TRUE(Purchasing_Module::PostReceiving(db(), receiving.documentNo, true).posted);
    EXPECT_EQ(onOrder(QStringLiteral("A")), 0);
    EXPECT_EQ(onOrder(QStringLiteral("B")), 0);
    EXPECT_EQ(onHand(QStringLiteral("A")), 27);

    const int rma = addDocument(QStringLiteral("RMA"), QStringLiteral("R1"), {{QStringLiteral("a"), 1, usd(24)}});
    db().exec(QStringLiteral("UPDATE [AP Purchase Detail] SET [AP POD Units] = 'Box' WHERE [AP POD Document No] = ?"), {rma});
    ASSERT_TRUE(Purchasing_Module::PostRMA(db(), rma, true).posted);
    EXPECT_EQ(onHand(QStringLiteral("A")), 15);
    EXPECT_EQ(onOrder(QStringLiteral("A")), 0);
}

// Order 10 of A at $10.00 and 2 of B at $2.50, discount 10 %: the first receiving takes in 4 of A and both
// of B. Received again, the order's receiving comes with what it still awaits: 6 of A and nothing of B,
// each line still naming what was ordered, its total and the receiving's totals following; posted, the
// order is in and nothing of it is on order. A third receiving finds nothing left to receive.
TEST_P(PurchaseCopyTest, AnOrderReceivedAgainComesWithWhatItStillAwaits)
{
    const int order = addDocument(QStringLiteral("PO"), QStringLiteral("900"),
                                  {{QStringLiteral("A"), 10, usd(10)}, {QStringLiteral("B"), 2, usd(2.5)}});
    db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Discount Percent] = 10 WHERE [AP PO Document No] = ?"), {order});
    // What each line of a receiving orders and receives, and its total; then its subtotal, discount, total and balance due.
    auto receivingOf = [this](int key) {
        QStringList out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [AP POD Item ID], [AP POD Qty], [AP POD Total Qty Received], [AP POD Item Total] "
                                      "FROM [AP Purchase Detail] WHERE [AP POD Document No] = ? ORDER BY [AP POD ID]"),
                       {key}))
            out << QStringLiteral("%1 %2/%3 %4")
                       .arg(r.value(0).toString())
                       .arg(r.value(1).toDouble())
                       .arg(r.value(2).toDouble())
                       .arg(Money::fromVariant(r.value(3)).toNumberString(2));
        const QSqlRecord h = header(key);
        QStringList totals;
        for (const char* column : {"AP PO Subtotal", "AP PO Discount Amt", "AP PO Total Amount", "AP PO Balance Due"})
            totals << Money::fromVariant(h.value(QString::fromLatin1(column))).toNumberString(2);
        return (out << totals.join(QLatin1Char(' '))).join(QStringLiteral(" | ")).toStdString();
    };
    auto post = [this](int key) {
        const Purchasing_Module::Outcome out = Purchasing_Module::PostReceiving(db(), key, true);
        ASSERT_TRUE(out.posted) << (out.notices.isEmpty() ? "" : out.notices.list[0].text.toStdString());
    };

    const PE::Copy first = PE::ConvertOrder(db(), order);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(receivingOf(first.documentNo), "A 10/10 100.00 | B 2/2 5.00 | 105.00 0.00 105.00 105.00")
        << "nothing received yet: the receiving is the order's copy";
    db().exec(QStringLiteral("UPDATE [AP Purchase Detail] SET [AP POD Total Qty Received] = 4, [AP POD Item Total] = ? "
                             "WHERE [AP POD Document No] = ? AND [AP POD Item ID] = 'A'"),
              {usd(40).toVariant(), first.documentNo});
    db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Subtotal] = ?, [AP PO Total Amount] = ? WHERE [AP PO Document No] = ?"),
              {usd(45).toVariant(), usd(45).toVariant(), first.documentNo});
    post(first.documentNo);
    EXPECT_EQ(onHand(QStringLiteral("A")), 4);
    EXPECT_EQ(onOrder(QStringLiteral("A")), 6);
    EXPECT_EQ(onOrder(QStringLiteral("B")), 0);

    const PE::Copy second = PE::ConvertOrder(db(), order);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.number, QStringLiteral("900-2"));
    EXPECT_EQ(receivingOf(second.documentNo), "A 10/6 60.00 | B 2/0 0.00 | 60.00 6.00 54.00 54.00");
    EXPECT_EQ(onOrder(QStringLiteral("A")), 6) << "the second conversion puts nothing on order again";
    post(second.documentNo);
    EXPECT_EQ(onHand(QStringLiteral("A")), 10);
    EXPECT_EQ(onHand(QStringLiteral("B")), 2);
    EXPECT_EQ(onOrder(QStringLiteral("A")), 0);
    EXPECT_EQ(onOrder(QStringLiteral("B")), 0);

    const PE::Copy third = PE::ConvertOrder(db(), order);
    ASSERT_TRUE(third.ok);
    EXPECT_EQ(receivingOf(third.documentNo), "A 10/0 0.00 | B 2/0 0.00 | 0.00 0.00 0.00 0.00");
}

// What was received of an item is taken off the order's lines of it in their order, in stock units: of
// 2 boxes of twelve and 3 single ones, a receiving of 12 leaves a box and the 3 to come; one of 27 or
// more leaves nothing. A receiving not yet posted counts with what it is to take in.
TEST_P(PurchaseCopyTest, WhatWasReceivedIsTakenOffTheItemsLinesInTheirOrder)
{
    db().exec(QStringLiteral("INSERT INTO [INV Items Break] ([INV BREAK ID], [INV BREAK Unit], [INV Break Qty]) VALUES ('A', 'Box', 12)"));
    struct Case {
        const char* name;
        double receivedEach; // posted on a receiving of the order, in single ones
        bool posted;
        QList<double> suggested; // the next receiving's lines: boxes, single ones
    };
    const Case cases[] = {
        {"a box received", 12, true, {1, 3}},
        {"a box and a half received", 18, true, {0.5, 3}},
        {"both boxes and one received", 25, true, {0, 2}},
        {"more than ordered received", 40, true, {0, 0}},
        {"a receiving still to post", 12, false, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM [AP Purchase Detail]"));
        db().exec(QStringLiteral("DELETE FROM [AP Purchase]"));
        const int order = addDocument(QStringLiteral("PO"), QStringLiteral("910"),
                                      {{QStringLiteral("A"), 2, usd(24)}, {QStringLiteral("a"), 3, usd(2)}});
        db().exec(QStringLiteral("UPDATE [AP Purchase Detail] SET [AP POD Units] = CASE WHEN [AP POD Qty] = 2 THEN 'box' ELSE 'Each' END "
                                 "WHERE [AP POD Document No] = ?"),
                  {order});
        const PE::Copy first = PE::ConvertOrder(db(), order);
        ASSERT_TRUE(first.ok);
        // The first receiving takes everything in on its single ones' line.
        db().exec(QStringLiteral("DELETE FROM [AP Purchase Detail] WHERE [AP POD Document No] = ? AND [AP POD Qty] = 2"),
                  {first.documentNo});
        db().exec(
            QStringLiteral(
                "UPDATE [AP Purchase Detail] SET [AP POD Total Qty Received] = ?, [AP POD Item Total] = ? WHERE [AP POD Document No] = ?"),
            {c.receivedEach, usd(2).times(c.receivedEach).toVariant(), first.documentNo});
        db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Subtotal] = ?, [AP PO Total Amount] = ? WHERE [AP PO Document No] = ?"),
                  {usd(2).times(c.receivedEach).toVariant(), usd(2).times(c.receivedEach).toVariant(), first.documentNo});
        if (c.posted) {
            ASSERT_TRUE(Purchasing_Module::PostReceiving(db(), first.documentNo, true).posted);
        }

        const PE::Copy second = PE::ConvertOrder(db(), order);
        ASSERT_TRUE(second.ok);
        QList<double> suggested;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [AP POD Total Qty Received] FROM [AP Purchase Detail] WHERE [AP POD Document No] = ? "
                                      "ORDER BY [AP POD ID]"),
                       {second.documentNo}))
            suggested << r.value(0).toDouble();
        EXPECT_EQ(suggested, c.suggested);
    }
}

TEST_P(PurchaseCopyTest, OnlyAnOrderConvertsAndNothingIsLeftOfARefusal)
{
    const int receiving = addDocument(QStringLiteral("Receiving"), QStringLiteral("9"), {{QStringLiteral("A"), 5, usd(10)}});
    const QStringList before = CompanyRows::tableRows(db(), {QStringLiteral("AP Purchase"), QStringLiteral("AP Purchase Detail"),
                                                             QStringLiteral("INV Items"), QStringLiteral("SYS Recurred")});
    EXPECT_FALSE(PE::ConvertOrder(db(), receiving).ok);
    EXPECT_FALSE(PE::ConvertOrder(db(), receiving + 100).ok);
    EXPECT_EQ(CompanyRows::tableRows(db(), {QStringLiteral("AP Purchase"), QStringLiteral("AP Purchase Detail"),
                                            QStringLiteral("INV Items"), QStringLiteral("SYS Recurred")}),
              before);

    // An order without lines converts into a receiving without lines.
    const int empty = addDocument(QStringLiteral("PO"), QStringLiteral("77"), {});
    const PE::Copy copy = PE::ConvertOrder(db(), empty);
    ASSERT_TRUE(copy.ok);
    EXPECT_EQ(count(QStringLiteral("AP Purchase Detail"), QStringLiteral("[AP POD Document No] = ?"), {copy.documentNo}), 0);
}

// An order whose number is as long as its box takes still gets nine receivings that post. The tenth's
// number would not fit the books: it is refused with a word and nothing is written, never cut. A copy of
// a receiving is held to the same room.
TEST_P(PurchaseCopyTest, ACopyNumberThatWouldNotFitTheBooksIsRefusedNotCut)
{
    const int room = Purchasing_Module::LongestNumbers(Purchasing_Module::Kind::Receiving).number;
    const QString longest(room - 2, QLatin1Char('7'));
    const int order = addDocument(QStringLiteral("PO"), longest, {{QStringLiteral("A"), 10, usd(10)}});
    PE::Copy last;
    for (int n = 1; n <= 9; ++n) {
        last = PE::ConvertOrder(db(), order);
        ASSERT_TRUE(last.ok) << n << " " << last.refusal.toStdString();
        EXPECT_EQ(last.number, longest + QStringLiteral("-%1").arg(n));
        EXPECT_TRUE(last.refusal.isEmpty());
        // Each receiving takes in one, so the order still awaits some at the next conversion.
        db().exec(QStringLiteral("UPDATE [AP Purchase Detail] SET [AP POD Total Qty Received] = 1, [AP POD Item Total] = ? "
                                 "WHERE [AP POD Document No] = ?"),
                  {usd(10).toVariant(), last.documentNo});
        db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Subtotal] = ?, [AP PO Total Amount] = ?, [AP PO Balance Due] = ? "
                                 "WHERE [AP PO Document No] = ?"),
                  {usd(10).toVariant(), usd(10).toVariant(), usd(10).toVariant(), last.documentNo});
    }
    ASSERT_TRUE(Purchasing_Module::PostReceiving(db(), last.documentNo, true).posted);

    const QStringList tables{QStringLiteral("AP Purchase"), QStringLiteral("AP Purchase Detail"), QStringLiteral("INV Items"),
                             QStringLiteral("SYS Recurred")};
    const QStringList before = CompanyRows::tableRows(db(), tables);
    const PE::Copy tenth = PE::ConvertOrder(db(), order);
    EXPECT_FALSE(tenth.ok);
    EXPECT_EQ(tenth.refusal, QStringLiteral("Order %1 can have no more receivings: the next one's number, %1-10, is longer than the %2 "
                                            "characters the books hold of a receiving's number. Nothing was converted.")
                                 .arg(longest)
                                 .arg(room));
    const PE::Copy ofReceiving = PE::CopyDocument(db(), last.documentNo);
    EXPECT_FALSE(ofReceiving.ok);
    EXPECT_EQ(ofReceiving.refusal,
              QStringLiteral("Document %1-9 can have no more copies: the next one's number, %1-9-1, is longer than the %2 "
                             "characters the books hold of its number. Nothing was copied.")
                  .arg(longest)
                  .arg(room));
    EXPECT_EQ(CompanyRows::tableRows(db(), tables), before);
}

TEST_P(PurchaseCopyTest, ACopyTakesTheFirstFreeSuffixOfAnyKind)
{
    addDocument(QStringLiteral("Receiving"), QStringLiteral("123-1"), {});
    addDocument(QStringLiteral("Voucher"), QStringLiteral("123-3"), {});
    addDocument(QStringLiteral("PO"), QStringLiteral("1234-2"), {});
    addDocument(QStringLiteral("PO"), QStringLiteral("123-x"), {});
    EXPECT_EQ(PE::CopyNumber(db(), QStringLiteral("123")), QStringLiteral("123-2"));
    // LIKE wildcards in a number are plain characters.
    addDocument(QStringLiteral("PO"), QStringLiteral("1_5-1"), {});
    EXPECT_EQ(PE::CopyNumber(db(), QStringLiteral("1%5")), QStringLiteral("1%5-1"));
    EXPECT_EQ(PE::CopyNumber(db(), QStringLiteral("1_5")), QStringLiteral("1_5-2"));

    const int order = addDocument(QStringLiteral("PO"), QStringLiteral("55"), {});
    gNewDocNumber.clear();
    EXPECT_TRUE(Purchasing_Module::ClonePurchase(db(), order));
    EXPECT_EQ(gNewDocNumber, QStringLiteral("55-1"));
    EXPECT_FALSE(Purchasing_Module::ClonePurchase(db(), order + 1000));
}

TEST_P(PurchaseCopyTest, TheSuffixGoesPastSixteenBits)
{
    db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32768) "
                             "INSERT INTO [AP Purchase] ([AP PO Ext Document No], [AP PO Document Type]) SELECT '7-' || CAST(i AS "
                             "VARCHAR(10)), 'Receiving' FROM n"));
    EXPECT_EQ(PE::CopyNumber(db(), QStringLiteral("7")), QStringLiteral("7-32769"));
}

TORVIK_ON_EVERY_BACKEND(PurchaseCopyTest);
