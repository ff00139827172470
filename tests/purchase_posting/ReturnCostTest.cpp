// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasePostingFixture.h"
#include "sales/engine/Sales_Module.h"
#include "support/MessageScript.h"

// Stock that leaves at more than its value: a return to the vendor of stock that came in at no cost
// (opening stock counted by an adjustment) leaves the average at 0, never below it, and books what the
// stock could not give to cost of sales; a sale afterwards never credits cost of sales.
class ReturnCostTest : public PurchasePostingTest {
protected:
    void SetUp() override
    {
        PurchasePostingTest::SetUp();
        setInvoiceAccounts();
        addCustomer(QStringLiteral("C100"));
    }

    // One unit of BOLTS back to the vendor at 12.50, owed back by the vendor.
    int returnOfOne()
    {
        const int doc = addPurchase(QStringLiteral("RMA"), QStringLiteral("12"),
                                    {{"AP PO Vendor Invoice No", "RA-1"},
                                     {"AP PO Subtotal", money(12.5)},
                                     {"AP PO Total Amount", money(12.5)}});
        addPurchaseLine(doc, {{"AP POD Item ID", "BOLTS"},
                              {"AP POD Total Qty Received", 1.0},
                              {"AP POD Unit Cost", money(12.5)},
                              {"AP POD Item Total", money(12.5)}});
        return doc;
    }

    // One unit of BOLTS sold for 20.00.
    QStringList saleOfOne()
    {
        const int doc = addDocument(QStringLiteral("Invoice"), QStringLiteral("105"),
                                    {{"AR SALE Subtotal", money(20)}, {"AR SALE Total", money(20)}});
        addLine(doc, {{"AR SALED Item ID", "BOLTS"}, {"AR SALED Qty", 1}, {"AR SALED Item Total", money(20)}, {"AR SALED Tax", 0}});
        MessageScript script;
        const int before = db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction Detail]")).toInt();
        EXPECT_TRUE(Sales_Module::PostInvoice(db(), doc, true));
        return ledgerLines().mid(before);
    }
};

TEST_P(ReturnCostTest, AReturnBeyondTheStocksValueLeavesTheAverageAtZeroAndBooksTheRestToCostOfSales)
{
    struct Case {
        const char* what;
        double onHand;
        double average;
        const char* costAccount; // the item's own, or none
        QStringList lines;
        QString figures;
    };
    const QList<Case> cases{
        // Four counted at no cost: the unit has no value in stock, the 12.50 is a cost difference.
        {"no value", 4, 0, "", ledger({{"5000", 0, 12.5}, {"2000", 12.5, 0}}), "3/0 12.5000 0.0000"},
        // Stock worth 10.00 gives its value; the rest goes to the item's own cost of sales account.
        {"part value", 4, 2.5, "5010", ledger({{"1410", 0, 10}, {"5010", 0, 2.5}, {"2000", 12.5, 0}}), "3/0 12.5000 0.0000"},
        // Worth more than the return: the formula as ever, (4 x 5 - 12.50) / 3.
        {"worth more", 4, 5, "", ledger({{"1410", 0, 12.5}, {"2000", 12.5, 0}}), "3/0 12.5000 2.5000"},
        // The last unit goes back: the average is the return's cost, the value it lacked is a difference.
        {"the last unit", 1, 0, "", ledger({{"5000", 0, 12.5}, {"2000", 12.5, 0}}), "0/0 12.5000 12.5000"},
        // An average left below zero by earlier books counts as no value.
        {"below zero before", 4, -4.1667, "", ledger({{"5000", 0, 12.5}, {"2000", 12.5, 0}}), "3/0 12.5000 0.0000"},
        // Stock below zero: the three units owed are owed at the return's cost (the average), so the
        // stock account falls to -37.50, and the 25.00 the two owed before now count for is a cost difference.
        {"no stock", -2, 0, "", ledger({{"1410", 0, 37.5}, {"5000", 25, 0}, {"2000", 12.5, 0}}), "-3/0 12.5000 12.5000"},
    };
    for (const Case& c : cases) {
        db().exec(QStringLiteral("DELETE FROM [GL Transaction Detail]"));
        db().exec(QStringLiteral("DELETE FROM [INV Items]"));
        addItem(QStringLiteral("BOLTS"), {{"INV ITEM Qty On Hand", c.onHand},
                                          {"INV ITEM Average Cost", money(c.average)},
                                          {"INV ITEM Inventory Account", "1410"},
                                          {"INV ITEM Cost Of Sales Account", c.costAccount}});
        const int doc = returnOfOne();
        const Purchasing_Module::Outcome out = post(Kind::RMA, doc);
        ASSERT_TRUE(out) << c.what << ": " << (out.notices.isEmpty() ? "" : out.notices.list[0].text.toStdString());
        EXPECT_EQ(ledgerLines().join(" | "), c.lines.join(" | ")) << c.what;
        EXPECT_EQ(itemFigures(QStringLiteral("BOLTS")), c.figures) << c.what;
        db().exec(QStringLiteral("DELETE FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {doc});
    }
}

TEST_P(ReturnCostTest, ASaleAfterTheReturnNeverCreditsCostOfSales)
{
    addItem(QStringLiteral("BOLTS"),
            {{"INV ITEM Qty On Hand", 4.0}, {"INV ITEM Average Cost", money(0)}, {"INV ITEM Inventory Account", "1410"}});
    ASSERT_TRUE(post(Kind::RMA, returnOfOne()));
    const QStringList sale = saleOfOne();
    EXPECT_EQ(sale.join(" | "), ledger({{"1200", 20, 0}, {"4000", 0, 20}}).join(" | "));
    EXPECT_EQ(balance(QStringLiteral("1410")), Money());
}

TEST_P(ReturnCostTest, AnAverageBelowZeroFromEarlierBooksCostsASaleNothing)
{
    addItem(QStringLiteral("BOLTS"), {{"INV ITEM Qty On Hand", 3.0}, {"INV ITEM Average Cost", money(-4.1667)}});
    EXPECT_EQ(saleOfOne().join(" | "), ledger({{"1200", 20, 0}, {"4000", 0, 20}}).join(" | "));
}

TORVIK_ON_EVERY_BACKEND(ReturnCostTest);
