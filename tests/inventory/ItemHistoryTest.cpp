// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The posted movements of an item, by the side they come from: signs, filters, and what the old fixed
// work tables got wrong (shared rows, equal lines merged, credit memos under both filters).
#include "inventory/engine/ItemHistory.h"
#include "InventoryFixture.h"
#include "inventory/frm_SYS_Setup_Items_FrTranx.h"
#include "platform/db/Recordset.h"

#include <QCheckBox>
#include <QTableView>

using ItemHistory::Filter;

// Checks the movement rows of an item against one seeded set of documents. seed() writes sales,
// purchases, adjustments and a production for W-1, the tests then ask rowsOf for one side at a
// time or for all of them, and the last test drives the history window over the same data. The
// counts depend on each other: 6 sales rows, 5 purchase rows and 3 stock rows make the 14 of an
// unfiltered call, so a further document in seed() that shows up changes the numbers in two tests.
class ItemHistoryTest : public InventoryTest {
protected:
    // One posted document of every kind for item W-1, and some that must never show.
    void seed()
    {
        addItem(QStringLiteral("W-1"), QStringLiteral("Widget"));
        // KIT needs an item of its own because PRO-1 below moves two items: it builds KIT and
        // consumes W-1.
        addItem(QStringLiteral("KIT"), QStringLiteral("Kit"), QStringLiteral("Assembly"));
        const QDate d(2025, 3, 1);
        qlonglong inv = addSale(QStringLiteral("INV-1"), QStringLiteral("Invoice"), d);
        addSaleLine(inv, QStringLiteral("W-1"), 3, 5);
        // Two equal lines of one invoice are two movements.
        qlonglong inv2 = addSale(QStringLiteral("INV-2"), QStringLiteral("Invoice"), d.addDays(1));
        addSaleLine(inv2, QStringLiteral("W-1"), 1, 5);
        addSaleLine(inv2, QStringLiteral("W-1"), 1, 5);
        addSaleLine(addSale(QStringLiteral("RET-1"), QStringLiteral("Return"), d.addDays(2)), QStringLiteral("W-1"), 2, 5);
        addSaleLine(addSale(QStringLiteral("CM-C"), QStringLiteral("Credit Memo"), d.addDays(3)), QStringLiteral("W-1"), 1, 5);
        addSaleLine(addSale(QStringLiteral("SM-1"), QStringLiteral("Sales Memo"), d.addDays(4)), QStringLiteral("W-1"), 4, 5);
        // BB-1 and INV-X are the sales that must stay out, the first for its type, the second for
        // the false in its last argument, which the other sales leave at its default.
        addSaleLine(addSale(QStringLiteral("BB-1"), QStringLiteral("Beginning Balance"), d), QStringLiteral("W-1"), 9, 9);
        addSaleLine(addSale(QStringLiteral("INV-X"), QStringLiteral("Invoice"), d, false), QStringLiteral("W-1"), 7, 7);

        // The numbers are quantity, received quantity and price. VO-1 has 0 received and still
        // counts its 10, while REC-1 counts the 8 received and not the 10.
        addPurchaseLine(addPurchase(QStringLiteral("PO-1"), QStringLiteral("PO"), d), QStringLiteral("W-1"), 10, 0, 4);
        addPurchaseLine(addPurchase(QStringLiteral("REC-1"), QStringLiteral("Receiving"), d.addDays(1)), QStringLiteral("W-1"), 10, 8, 4);
        addPurchaseLine(addPurchase(QStringLiteral("VO-1"), QStringLiteral("Voucher"), d.addDays(2)), QStringLiteral("W-1"), 10, 0, 4);
        addPurchaseLine(addPurchase(QStringLiteral("CM-V"), QStringLiteral("Credit Memo"), d.addDays(3)), QStringLiteral("W-1"), 1, 0, 4);
        addPurchaseLine(addPurchase(QStringLiteral("RMA-1"), QStringLiteral("RMA"), d.addDays(4)), QStringLiteral("W-1"), 2, 0, 5);
        addPurchaseLine(addPurchase(QStringLiteral("PO-X"), QStringLiteral("PO"), d, false), QStringLiteral("W-1"), 50, 0, 4);
        // A null type, not an empty text. In SQL a comparison with NULL is neither true nor false,
        // so this row checks that a document without a type drops out of the purchases.
        addPurchaseLine(addPurchase(QStringLiteral("NOTYPE"), QVariant(QMetaType::fromType<QString>()), d), QStringLiteral("W-1"), 6, 0, 4);

        addAdjustment(QStringLiteral("ADJ-1"), QStringLiteral("Increase"), d, QStringLiteral("W-1"), 5, 3);
        addAdjustment(QStringLiteral("ADJ-2"), QStringLiteral("Decrease"), d.addDays(1), QStringLiteral("W-1"), -1, 3);
        addAdjustment(QStringLiteral("ADJ-X"), QStringLiteral("Increase"), d, QStringLiteral("W-1"), 99, 3, false);
        addProduction(QStringLiteral("PRO-1"), d, QStringLiteral("KIT"), 2, 20);
        // The component side of PRO-1: four W-1 used for two KIT. The quantity is entered with its
        // sign here, unlike the sales above, which are entered positive and come back from rowsOf
        // with the stock's sign.
        addMovement(QStringLiteral("PRO-1"), QStringLiteral("Production"), d, QStringLiteral("W-1"), -4, 4.5);
    }

    // Keeps order and repeats, so that comparing two lists also notices a merged INV-2 line or a
    // changed sort.
    static QStringList docs(const QList<ItemHistory::Row>& rows)
    {
        QStringList out;
        for (const auto& r : rows)
            out << r.docNumber;
        return out;
    }
};

TEST_P(ItemHistoryTest, EachSideShowsItsPostedMovementsWithStockSigns)
{
    seed();
    // The three flags stand for sales, purchases and stock, in that order.
    const auto sales = ItemHistory::rowsOf(db(), QStringLiteral("W-1"), {true, false, false});
    EXPECT_EQ(docs(sales), (QStringList{"INV-1", "INV-2", "INV-2", "RET-1", "CM-C", "SM-1"}));
    // ASSERT ends the test when the count is off, so the indexing below cannot run past the end of
    // the list.
    ASSERT_EQ(sales.size(), 6);
    // Three sold at 5 leave the stock, so quantity and cost both come back negative; the return at
    // index 3 gives +2 and +5.
    EXPECT_DOUBLE_EQ(sales[0].qty, -3);
    EXPECT_EQ(sales[0].cost, Money::fromWhole(-5));
    EXPECT_EQ(sales[0].date, QDate(2025, 3, 1));
    EXPECT_DOUBLE_EQ(sales[3].qty, 2);
    EXPECT_EQ(sales[3].cost, Money::fromWhole(5));

    const auto purchases = ItemHistory::rowsOf(db(), QStringLiteral("W-1"), {false, true, false});
    EXPECT_EQ(docs(purchases), (QStringList{"PO-1", "REC-1", "VO-1", "CM-V", "RMA-1"}));
    ASSERT_EQ(purchases.size(), 5);
    EXPECT_DOUBLE_EQ(purchases[1].qty, 8) << "a receiving counts what was received";
    EXPECT_DOUBLE_EQ(purchases[2].qty, 10);
    EXPECT_DOUBLE_EQ(purchases[4].qty, -2) << "a return to vendor goes out";
    EXPECT_EQ(purchases[4].cost, Money::fromWhole(-5));

    const auto stock = ItemHistory::rowsOf(db(), QStringLiteral("W-1"), {false, false, true});
    // These rows are not in date order as a whole: PRO-1 of 1 March follows ADJ-2 of 2 March,
    // because the adjustments come before the production movements.
    EXPECT_EQ(docs(stock), (QStringList{"ADJ-1", "ADJ-2", "PRO-1"}));
    ASSERT_EQ(stock.size(), 3);
    EXPECT_DOUBLE_EQ(stock[2].qty, -4) << "a consumed component";
    EXPECT_EQ(stock[2].type, QStringLiteral("Production"));
    // Money counts 10000 units to the whole, so 4.5 is 45000. The cost stays positive although the
    // quantity is -4, unlike the sales and the return to vendor.
    EXPECT_EQ(stock[2].cost, Money::fromUnits(45000));

    const auto built = ItemHistory::rowsOf(db(), QStringLiteral("KIT"), {false, false, true});
    ASSERT_EQ(built.size(), 1);
    EXPECT_EQ(built[0].type, QStringLiteral("Production"));
    EXPECT_DOUBLE_EQ(built[0].qty, 2);

    EXPECT_TRUE(ItemHistory::rowsOf(db(), QStringLiteral("W-1"), {false, false, false}).isEmpty());
    // An empty initializer is not the same as three false flags: left at their defaults the flags
    // let all sides through, 6 + 5 + 3 rows.
    EXPECT_EQ(ItemHistory::rowsOf(db(), QStringLiteral("W-1"), {}).size(), 14);
}

// Both documents carry the same type text, Credit Memo, so the type alone cannot tell them apart;
// the side they were entered on has to.
TEST_P(ItemHistoryTest, CustomerAndVendorCreditMemosShowUnderTheirOwnSide)
{
    seed();
    const auto sales = docs(ItemHistory::rowsOf(db(), QStringLiteral("W-1"), {true, false, false}));
    const auto purchases = docs(ItemHistory::rowsOf(db(), QStringLiteral("W-1"), {false, true, false}));
    EXPECT_TRUE(sales.contains("CM-C"));
    EXPECT_FALSE(sales.contains("CM-V"));
    EXPECT_TRUE(purchases.contains("CM-V"));
    EXPECT_FALSE(purchases.contains("CM-C"));
}

TEST_P(ItemHistoryTest, ItemIdsMatchWithoutCaseAndTakeQuotesAndWildcardsLiterally)
{
    const QDate d(2025, 1, 2);
    // The IDs are chosen to collide as LIKE patterns: O'Brien 1_% would also match O'Brien 10%,
    // and AB_C would match ABXC. The quote would end an SQL text literal if the ID were pasted
    // into one.
    for (const char* id : {"O'Brien 10%", "O'Brien 1_%", "AB_C", "ABXC"})
        addItem(QString::fromLatin1(id), QStringLiteral("x"));
    addMovement(QStringLiteral("D1"), QStringLiteral("Production"), d, QStringLiteral("O'Brien 10%"), -1, 1);
    addMovement(QStringLiteral("D2"), QStringLiteral("Production"), d, QStringLiteral("O'Brien 1_%"), -1, 1);
    addMovement(QStringLiteral("D3"), QStringLiteral("Production"), d, QStringLiteral("ABXC"), -1, 1);
    struct Case {
        const char* id;
        QStringList docs;
    } cases[] = {{"O'Brien 10%", {"D1"}}, {"o'brien 1_%", {"D2"}}, {"AB_C", {}}, {"abxc", {"D3"}}};
    // AB_C is an item without movements, so its list must be empty; D3 turning up there would mean
    // the underscore was taken as a wildcard.
    for (const Case& c : cases)
        EXPECT_EQ(docs(ItemHistory::rowsOf(db(), QString::fromLatin1(c.id), {})), c.docs) << c.id;
}

TEST_P(ItemHistoryTest, HistoryWindowFiltersByTheThreeBoxesAndLeavesNothingInTheDatabase)
{
    seed();
    frm_SYS_Setup_Items_FrTranx window;
    window.OpenHistory(QStringLiteral("W-1"));
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pricing Items"));
    ASSERT_TRUE(window.rows());
    EXPECT_EQ(window.rows()->recordCount(), 14);
    // The boxes start ticked, which gave the 14 rows above, so one click on each clears all three.
    for (int i = 0; i < 3; ++i)
        UiDriver::click(&window, QStringLiteral("chkTranx(%1)").arg(i));
    EXPECT_FALSE(window.rows()->isOpen()) << "no box ticked, no rows";
    auto* grid = UiDriver::child<QTableView>(&window, QStringLiteral("grdDatagrid2"));
    EXPECT_EQ(grid->model()->rowCount(), 0);
    UiDriver::click(&window, QStringLiteral("chkTranx(1)"));
    EXPECT_EQ(window.rows()->recordCount(), 5);
    EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Doc #"));
    // Row 4 is RMA-1, two pieces returned at 5, and row 1 further down is REC-1, dated one day
    // after 1 March.
    EXPECT_EQ(grid->model()->index(4, 2).data().toString(), QStringLiteral("-2"));
    EXPECT_EQ(grid->model()->index(4, 3).data().toString(), QStringLiteral("-$5.00"));
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), QStringLiteral("03/02/2025"));

    // Another workstation sees the same documents, and no work objects.
    auto other = company_->openSecondConnection();
    for (const char* name : {"qryInventoryTransactions", "qryInventorySalesHistory", "qryInventoryHistory"}) {
        EXPECT_FALSE(db().relationExists(QString::fromLatin1(name))) << name;
        EXPECT_FALSE(other->relationExists(QString::fromLatin1(name))) << name;
    }
}

TORVIK_ON_EVERY_BACKEND(ItemHistoryTest);
