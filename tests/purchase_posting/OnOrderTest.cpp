// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasePostingFixture.h"
#include "purchasing/engine/Purchase_Entry_Module.h"

#include <QSqlRecord>

// Qty On Order holds what open orders still await: an order goes on order when it is converted into a
// receiving, and its receivings take off what they receive of it, never more than it awaits.
class OnOrderTest : public PurchasePostingTest {
protected:
    // An order of 20 bolts at 5.00, on order nowhere yet.
    int orderOfTwenty()
    {
        addItem(QStringLiteral("BOLTS"),
                {{"INV ITEM Inventory Account", "1410"}, {"INV ITEM Qty On Hand", 0.0}, {"INV ITEM Qty On Order", 0.0}});
        const int order = addPurchase(QStringLiteral("PO"), QStringLiteral("700"),
                                      {{"AP PO Subtotal", money(100)}, {"AP PO Total Amount", money(100)}});
        addPurchaseLine(order, {{"AP POD Item ID", "BOLTS"},
                                {"AP POD Qty", 20.0},
                                {"AP POD Total Qty Received", 20.0},
                                {"AP POD Unit Cost", money(5)},
                                {"AP POD Item Total", money(100)}});
        return order;
    }
    int convert(int order)
    {
        const Purchase_Entry_Module::Copy copy = Purchase_Entry_Module::ConvertOrder(db(), order);
        EXPECT_TRUE(copy.ok);
        return copy.documentNo;
    }
    // The receiving's line takes in `qty`, at the order's cost, and the receiving is posted.
    void receive(int receiving, double qty)
    {
        const Money total = usd(5).times(qty);
        db().exec(
            QStringLiteral(
                "UPDATE [AP Purchase Detail] SET [AP POD Total Qty Received] = ?, [AP POD Item Total] = ? WHERE [AP POD Document No] = ?"),
            {qty, total.toVariant(), receiving});
        db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Subtotal] = ?, [AP PO Total Amount] = ? WHERE [AP PO Document No] = ?"),
                  {total.toVariant(), total.toVariant(), receiving});
        const Purchasing_Module::Outcome out = post(Kind::Receiving, receiving);
        ASSERT_TRUE(out) << (out.notices.isEmpty() ? "" : out.notices.list[0].text.toStdString());
    }
    double onOrder()
    {
        return db().scalar(QStringLiteral("SELECT [INV ITEM Qty On Order] FROM [INV Items] WHERE [INV ITEM Id] = 'BOLTS'")).toDouble();
    }
    double onHand()
    {
        return db().scalar(QStringLiteral("SELECT [INV ITEM Qty On Hand] FROM [INV Items] WHERE [INV ITEM Id] = 'BOLTS'")).toDouble();
    }
};

TEST_P(OnOrderTest, AnOrderReceivedInPartStillAwaitsTheRest)
{
    const int order = orderOfTwenty();
    const int first = convert(order);
    EXPECT_EQ(onOrder(), 20);
    receive(first, 12);
    EXPECT_EQ(onOrder(), 8) << "8 of the 20 are still to come";
    EXPECT_EQ(onHand(), 12);

    // The order's next receiving puts nothing on order again and takes the rest in.
    const int second = convert(order);
    EXPECT_EQ(onOrder(), 8);
    receive(second, 8);
    EXPECT_EQ(onOrder(), 0);
    EXPECT_EQ(onHand(), 20);

    // A fully received order awaits nothing: a third receiving of it moves stock but not on order.
    receive(convert(order), 3);
    EXPECT_EQ(onOrder(), 0);
    EXPECT_EQ(onHand(), 23);
}

TEST_P(OnOrderTest, AReceivingTakesOffNoMoreThanItsOrderAwaits)
{
    struct Case {
        const char* name;
        bool deleteOrder; // the order deleted after its conversion, as the conversion offers
        double received;
        double onOrderAfter;
    };
    const Case cases[] = {
        {"over-receipt: 25 of 20", false, 25, 0},
        {"received in part: the rest still awaited", false, 5, 15},
        {"order deleted, received in part: nothing is left to await", true, 12, 0},
        {"order deleted, over-receipt", true, 25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM [AP Purchase]"));
        db().exec(QStringLiteral("DELETE FROM [INV Items]"));
        const int order = orderOfTwenty();
        const int receiving = convert(order);
        if (c.deleteOrder)
            Purchase_Entry_Module::DeleteOrder(db(), order);
        EXPECT_EQ(onOrder(), 20);
        receive(receiving, c.received);
        EXPECT_EQ(onOrder(), c.onOrderAfter);
        EXPECT_EQ(onHand(), c.received);
    }
}

// An order deleted once nothing of it is still to post awaits nothing more; one never converted was
// never on order.
TEST_P(OnOrderTest, ADeletedOrderTakesWhatItStillAwaitedOffOrder)
{
    const int order = orderOfTwenty();
    const int other = addPurchase(QStringLiteral("PO"), QStringLiteral("701"));
    addPurchaseLine(other, {{"AP POD Item ID", "bolts"}, {"AP POD Qty", 5.0}});
    receive(convert(order), 12);
    EXPECT_EQ(onOrder(), 8);

    Purchase_Entry_Module::DeleteOrder(db(), other);
    EXPECT_EQ(onOrder(), 8);
    Purchase_Entry_Module::DeleteOrder(db(), order);
    EXPECT_EQ(onOrder(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AP Purchase] WHERE [AP PO Document Type] = 'PO'")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AP Purchase Detail] WHERE [AP POD Document No] IN (?, ?)"), {order, other})
                  .toInt(),
              0);
}

// A receiving entered on its own, and a bill, order nothing: what is on order stays as it was.
TEST_P(OnOrderTest, DocumentsWithoutAnOrderLeaveOnOrderAlone)
{
    const int order = orderOfTwenty();
    convert(order);
    const int direct = addPurchase(QStringLiteral("Receiving"), QStringLiteral("R-9"),
                                   {{"AP PO Subtotal", money(500)}, {"AP PO Total Amount", money(500)}});
    addPurchaseLine(direct, {{"AP POD Item ID", "BOLTS"},
                             {"AP POD Qty", 100.0},
                             {"AP POD Total Qty Received", 100.0},
                             {"AP POD Unit Cost", money(5)},
                             {"AP POD Item Total", money(500)}});
    ASSERT_TRUE(post(Kind::Receiving, direct));
    EXPECT_EQ(onOrder(), 20);
    EXPECT_EQ(onHand(), 100);

    const int bill = simpleVoucher(QStringLiteral("B-1"), 40);
    addPurchaseLine(bill, {{"AP POD Item ID", "BOLTS"}, {"AP POD Qty", 8.0}, {"AP POD Total Qty Received", 8.0}});
    ASSERT_TRUE(post(Kind::Voucher, bill));
    EXPECT_EQ(onOrder(), 20);
    EXPECT_EQ(onHand(), 100);

    // A figure left below zero by earlier postings is brought back to none by the next receiving.
    db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Order] = -100"));
    const int another = addPurchase(QStringLiteral("Receiving"), QStringLiteral("R-10"),
                                    {{"AP PO Subtotal", money(5)}, {"AP PO Total Amount", money(5)}});
    addPurchaseLine(another, {{"AP POD Item ID", "BOLTS"},
                              {"AP POD Qty", 1.0},
                              {"AP POD Total Qty Received", 1.0},
                              {"AP POD Unit Cost", money(5)},
                              {"AP POD Item Total", money(5)}});
    ASSERT_TRUE(post(Kind::Receiving, another));
    EXPECT_EQ(onOrder(), 0);
}

TORVIK_ON_EVERY_BACKEND(OnOrderTest);
