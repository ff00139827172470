// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasePostingFixture.h"

#include "inventory/engine/Inventory_Module.h"
#include "posting/StockCosting.h"
#include "sales/engine/Sales_Module.h"

#include <functional>

namespace {

// Every road that moves stock, one after the other on one company whose items all keep their value on
// account 1400: after each posting the account holds what the stock is worth, on hand x average to the
// cent, summed over the items.
class StockValueRoadsTest : public PurchasePostingTest {
protected:
    void SetUp() override
    {
        PurchasePostingTest::SetUp();
        setInvoiceAccounts();
        addCustomer(QStringLiteral("C100"));
        for (const char* id : {"WIDGET", "THIRDS", "FREE", "GIFT", "EMPTIED"})
            addItem(QString::fromLatin1(id), {{"INV ITEM Qty On Hand", 0.0},
                                              {"INV ITEM Average Cost", money(0)},
                                              {"INV ITEM Standard Cost", money(12.50)},
                                              {"INV ITEM Inventory Account", "1400"}});
        // A kit of two widgets.
        addItem(QStringLiteral("KIT"), {{"INV ITEM Type", "Assembly"},
                                        {"INV ITEM Qty On Hand", 0.0},
                                        {"INV ITEM Average Cost", money(0)},
                                        {"INV ITEM Standard Cost", money(30)},
                                        {"INV ITEM Inventory Account", "1400"}});
        insert(QStringLiteral("INV KIT Items"), {{"INV KIT Item ID", "KIT"}, {"INV KIT Sub Item ID", "WIDGET"}, {"INV KIT Qty", 2.0}});
    }

    // What the items are worth, each to the cent as the stock account holds it.
    Money stockValue()
    {
        Money sum;
        for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [INV ITEM Qty On Hand], [INV ITEM Average Cost] FROM [INV Items]")))
            sum += StockCosting::valueOf(r.value(0).toDouble(), Money::fromStored(r.value(1)));
        return sum;
    }
    Money average(const QString& item)
    {
        return Money::fromStored(
            valueOf(QStringLiteral("INV Items"), QStringLiteral("INV ITEM Average Cost"), QStringLiteral("INV ITEM Id"), item));
    }

    int next_ = 0;
    QString ext() { return QString::number(++next_); }

    bool receive(const QString& item, double qty, double unit, double total)
    {
        const int doc = addPurchase(QStringLiteral("Receiving"), ext(),
                                    {{"AP PO Subtotal", money(total)}, {"AP PO Total Amount", money(total)}});
        addPurchaseLine(doc, {{"AP POD Item ID", item},
                              {"AP POD Qty", qty},
                              {"AP POD Total Qty Received", qty},
                              {"AP POD Unit Cost", money(unit)},
                              {"AP POD Item Total", money(total)}});
        return post(Kind::Receiving, doc).posted;
    }
    bool sendBack(const QString& item, double qty, double unit)
    {
        const double total = qty * unit;
        const int doc = addPurchase(QStringLiteral("RMA"), ext(),
                                    {{"AP PO Vendor Invoice No", "RA-" + QString::number(next_)},
                                     {"AP PO Subtotal", money(total)},
                                     {"AP PO Total Amount", money(total)}});
        addPurchaseLine(doc, {{"AP POD Item ID", item},
                              {"AP POD Total Qty Received", qty},
                              {"AP POD Unit Cost", money(unit)},
                              {"AP POD Item Total", money(total)}});
        return post(Kind::RMA, doc).posted;
    }
    bool vendorCredit(double amount)
    {
        const int doc = addPurchase(QStringLiteral("Credit Memo"), ext(),
                                    {{"AP PO Subtotal", money(amount)}, {"AP PO Total Amount", money(amount)}});
        addPurchaseLine(doc, {{"AP POD Item Total", money(amount)}});
        return post(Kind::CreditMemo, doc).posted;
    }
    bool sell(const QString& type, const QString& item, double qty, double price)
    {
        const int doc = addDocument(type, ext(), {{"AR SALE Subtotal", money(price)}, {"AR SALE Total", money(price)}});
        addLine(doc, {{"AR SALED Item ID", item}, {"AR SALED Qty", qty}, {"AR SALED Item Total", money(price)}});
        return type == QLatin1String("Return") ? bool(Sales_Module::PostReturn(db(), doc, true))
                                               : bool(Sales_Module::PostInvoice(db(), doc, true));
    }
    bool adjust(const QString& type, const QString& item, double qty, double cost)
    {
        const int doc = db().insertReturning(QStringLiteral(
                                                 "INSERT INTO [INV Adjustment] ([INV ADJ Ext Document No], [INV ADJ Date], "
                                                 "[INV ADJ Type], [INV ADJ Reason], [INV ADJ Posted YN], [INV ADJ Post To GL YN]) "
                                                 "VALUES (?, ?, ?, 'Count', 0, 1) RETURNING [INV ADJ Document No]"),
                                             {ext(), QDate(2024, 3, 15), type})
                            .toInt();
        db().exec(QStringLiteral(
                      "INSERT INTO [INV Adjustment Detail] ([INV ADJD Document No], [INV ADJD Item ID], [INV ADJD Adjusted Qty], "
                      "[INV ADJD Cost], [INV ADJD Posting Account]) VALUES (?, ?, ?, ?, '1400')"),
                  {doc, item, qty, usd(cost).toVariant()});
        return bool(Inventory_Module::PostAdjustment(db(), doc));
    }
    bool build(const QString& item, double qty)
    {
        const int doc = db().insertReturning(QStringLiteral("INSERT INTO [INV Production] ([INV PRO Ext Document No], [INV PRO Date], "
                                                            "[INV PRO Type], [INV PRO Memo], [INV PRO Posted YN]) "
                                                            "VALUES (?, ?, 'System', 'Build', 0) RETURNING [INV PRO Document No]"),
                                             {ext(), QDate(2024, 3, 15)})
                            .toInt();
        db().exec(QStringLiteral("INSERT INTO [INV Production Detail] ([INV PROD Document No], [INV PROD Item ID], [INV PROD Quantity], "
                                 "[INV PROD Cost], [INV PROD Ext Cost]) VALUES (?, ?, ?, 0, 0)"),
                  {doc, item, qty});
        return bool(Inventory_Module::PostProduction2(db(), doc));
    }
};

TEST_P(StockValueRoadsTest, TheStockAccountIsTheStocksValueAfterEveryRoad)
{
    struct Step {
        const char* name;
        std::function<bool()> post;
        QString item;
        double average; // the item's average after the step
    };
    const QList<Step> steps{
        {"receiving: 5 at 4.00", [&] { return receive(QStringLiteral("WIDGET"), 5, 4.00, 20.00); }, "WIDGET", 4.00},
        {"free goods: 5 at 0.00 halve the average", [&] { return receive(QStringLiteral("WIDGET"), 5, 0, 0); }, "WIDGET", 2.00},
        {"sale of one at the average", [&] { return sell(QStringLiteral("Invoice"), QStringLiteral("WIDGET"), 1, 10.00); }, "WIDGET", 2.00},
        {"adjustment in: 3 at 3.00", [&] { return adjust(QStringLiteral("Increase"), QStringLiteral("WIDGET"), 3, 3.00); }, "WIDGET", 2.25},
        {"adjustment out: 2 at the average", [&] { return adjust(QStringLiteral("Decrease"), QStringLiteral("WIDGET"), 2, 2.25); },
         "WIDGET", 2.25},
        {"production: 2 kits take 4 widgets", [&] { return build(QStringLiteral("KIT"), 2); }, "KIT", 4.50},
        {"sale of a kit", [&] { return sell(QStringLiteral("Invoice"), QStringLiteral("KIT"), 1, 20.00); }, "KIT", 4.50},
        {"return of a widget", [&] { return sell(QStringLiteral("Return"), QStringLiteral("WIDGET"), 1, 10.00); }, "WIDGET", 2.25},
        {"RMA: 2 widgets back at 4.00", [&] { return sendBack(QStringLiteral("WIDGET"), 2, 4.00); }, "WIDGET", 1.55},
        {"vendor credit: no stock moves", [&] { return vendorCredit(5.00); }, "WIDGET", 1.55},
        {"RMA of all the rest below its value", [&] { return sendBack(QStringLiteral("WIDGET"), 5, 1.00); }, "WIDGET", 1.00},
        // Thirds: the average holds a fraction of a cent, each sale takes what the value fell by.
        {"receiving: 3 for 10.00", [&] { return receive(QStringLiteral("THIRDS"), 3, 3.3333, 10.00); }, "THIRDS", 3.3333},
        {"first third", [&] { return sell(QStringLiteral("Invoice"), QStringLiteral("THIRDS"), 1, 5.00); }, "THIRDS", 3.3333},
        {"second third", [&] { return sell(QStringLiteral("Invoice"), QStringLiteral("THIRDS"), 1, 5.00); }, "THIRDS", 3.3333},
        {"last third", [&] { return sell(QStringLiteral("Invoice"), QStringLiteral("THIRDS"), 1, 5.00); }, "THIRDS", 3.3333},
        // Stock valued at nothing costs nothing, whatever its standard cost.
        {"free goods alone post without a ledger entry", [&] { return receive(QStringLiteral("FREE"), 5, 0, 0); }, "FREE", 0},
        {"sale of free goods", [&] { return sell(QStringLiteral("Invoice"), QStringLiteral("FREE"), 1, 10.00); }, "FREE", 0},
        {"adjustment in at no cost", [&] { return adjust(QStringLiteral("Increase"), QStringLiteral("GIFT"), 4, 0); }, "GIFT", 0},
        {"sale of stock brought in at no cost", [&] { return sell(QStringLiteral("Invoice"), QStringLiteral("GIFT"), 1, 10.00); }, "GIFT",
         0},
        {"receiving: 5 at 2.50", [&] { return receive(QStringLiteral("EMPTIED"), 5, 2.50, 12.50); }, "EMPTIED", 2.50},
        {"a decrease that takes the whole value", [&] { return adjust(QStringLiteral("Decrease"), QStringLiteral("EMPTIED"), 1, 12.50); },
         "EMPTIED", 0},
        {"sale of what is left", [&] { return sell(QStringLiteral("Invoice"), QStringLiteral("EMPTIED"), 1, 10.00); }, "EMPTIED", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(s.post());
        EXPECT_EQ(average(s.item), usd(s.average));
        EXPECT_EQ(balance(QStringLiteral("1400")), stockValue());
        EXPECT_GE(balance(QStringLiteral("1400")), Money());
    }
    EXPECT_EQ(balance(QStringLiteral("1400")), usd(4.50)) << "one kit is left, and goods of no value";
}

TORVIK_ON_EVERY_BACKEND(StockValueRoadsTest);

} // namespace
