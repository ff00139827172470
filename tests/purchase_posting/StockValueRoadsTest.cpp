// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasePostingFixture.h"

#include "inventory/engine/Inventory_Module.h"
#include "posting/StockCosting.h"
#include "sales/engine/SalesOrders.h"
#include "sales/engine/Sales_Module.h"

#include <functional>

namespace {

// Every road that moves stock, one after the other on one company whose items all keep their value on
// account 1400: after each posting the account holds what the stock is worth, on hand x average to the
// cent, summed over the items.
class StockValueRoadsTest : public PurchasePostingTest {
protected:
    // The base SetUp comes first because the accounts, customer and items below are added to the
    // company it prepares. Each item starts with nothing on hand, so account 1400 and the stock's
    // value agree at zero before the first posting.
    void SetUp() override
    {
        PurchasePostingTest::SetUp();
        setInvoiceAccounts();
        addCustomer(QStringLiteral("C100"));
        // The standard cost of 12.50 is unlike the average costs the first test expects, so a road
        // that fell back on it for stock valued at nothing would show up as a wrong balance.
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
        // The bill sets what a built kit is worth: with widgets at an average of 2.25, one kit
        // takes 2 x 2.25 = 4.50 of value out of them.
        insert(QStringLiteral("INV KIT Items"), {{"INV KIT Item ID", "KIT"}, {"INV KIT Sub Item ID", "WIDGET"}, {"INV KIT Qty", 2.0}});
    }

    // What the items that keep stock are worth, each to the cent as the stock account holds it.
    Money stockValue()
    {
        // The rounding is done per item before adding, as the account received it: 2 units at
        // 3.3333 count as 6.67, not 6.6666. Rounding the grand total instead could differ by a
        // cent from a correct account.
        Money sum;
        // Services are left out because they hold no stock. COALESCE keeps items without a type in
        // the sum: in SQL, NULL <> 'Service' is not true, so such rows would otherwise drop out
        // unnoticed.
        for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [INV ITEM Qty On Hand], [INV ITEM Average Cost] FROM [INV Items] "
                                                            "WHERE COALESCE([INV ITEM Type], '') <> 'Service'")))
            sum += StockCosting::valueOf(r.value(0).toDouble(), Money::fromStored(r.value(1)));
        return sum;
    }
    // The balances of every account summed: nothing when every entry balanced.
    Money booksTotal()
    {
        // Debits and credits of a balanced entry cancel in this sum. A road that moved the stock
        // account rightly but left the cost difference unbooked would pass the stock check and
        // fail here.
        Money sum;
        for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [GL COA Account Balance] FROM [GL Chart Of Accounts]")))
            sum += Money::fromVariant(r.value(0));
        return sum;
    }
    Money average(const QString& item)
    {
        // This valueOf is the column lookup with table, column, key column and key; stockValue
        // calls the one in StockCosting by its qualified name, which multiplies quantity by
        // average.
        return Money::fromStored(
            valueOf(QStringLiteral("INV Items"), QStringLiteral("INV ITEM Average Cost"), QStringLiteral("INV ITEM Id"), item));
    }

    // One counter numbers the purchases, sales, orders, adjustments and builds of a test, so no
    // two documents made by these helpers share an external number. It starts anew with each test,
    // as the test object does.
    int next_ = 0;
    QString ext() { return QString::number(++next_); }

    // The total is passed apart from quantity and unit cost because the two need not multiply out
    // to the cent: 3 at 3.3333 make 9.9999, while the document says 10.00. Free goods pass 0 for
    // both.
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
    // The quantity is given as a positive number; the document type and Kind::RMA make it leave
    // the stock. The unit cost is what the vendor owes back, which may lie above or below the
    // item's average.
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
        // The single line carries an amount and no item, so there is nothing whose quantity could
        // move. The steps that use this credit expect account 1400 to stay where it was.
        const int doc = addPurchase(QStringLiteral("Credit Memo"), ext(),
                                    {{"AP PO Subtotal", money(amount)}, {"AP PO Total Amount", money(amount)}});
        addPurchaseLine(doc, {{"AP POD Item Total", money(amount)}});
        return post(Kind::CreditMemo, doc).posted;
    }
    // A sale or return; a miscellaneous line ("N") names the item as well.
    bool sell(const QString& type, const QString& item, double qty, double price, const QString& rowType = {})
    {
        // The price is the total of the line and of the document, not a price per unit: a sale of
        // 4 at 10.00 each is passed as 40.00.
        const int doc = addDocument(type, ext(), {{"AR SALE Subtotal", money(price)}, {"AR SALE Total", money(price)}});
        // An empty row type is stored as NULL, which makes an ordinary item line, while "N" makes
        // a miscellaneous one. The posting account is filled in for the two memo types alone;
        // invoices and returns leave it NULL.
        addLine(doc, {{"AR SALED Item ID", item},
                      {"AR SALED Qty", qty},
                      {"AR SALED Item Total", money(price)},
                      {"AR SALED Row Type", rowType.isEmpty() ? QVariant() : QVariant(rowType)},
                      {"AR SALED Posting Account", type.endsWith(QLatin1String("Memo")) ? QVariant("4000") : QVariant()}});
        // The type text picks the posting routine as well as being stored on the document, so both
        // must match. A text that is none of the three named here is posted as an invoice, so a
        // misspelt type would not be noticed at this point.
        if (type == QLatin1String("Return"))
            return bool(Sales_Module::PostReturn(db(), doc, true));
        if (type == QLatin1String("Sales Memo"))
            return bool(Sales_Module::PostSalesMemo(db(), doc, true));
        if (type == QLatin1String("Credit Memo"))
            return bool(Sales_Module::PostCreditMemo(db(), doc, true));
        return bool(Sales_Module::PostInvoice(db(), doc, true));
    }
    // An order of one line of the item, invoiced and the invoice posted.
    bool invoiceOrder(const QString& item, double qty, double price, const QString& rowType)
    {
        // RETURNING hands back the document number the database gave the order, which the detail
        // line and the invoice need. The order carries its full price as balance due, with nothing
        // paid.
        const int order = db().insertReturning(QStringLiteral(
                                                   "INSERT INTO [AR Order] ([AR ORDER Ext Document #], [AR ORDER Document Type], "
                                                   "[AR ORDER Customer ID], [AR ORDER Date], [AR ORDER Subtotal], "
                                                   "[AR ORDER Total], [AR ORDER Balance Due], [AR ORDER Amount Paid]) "
                                                   "VALUES (?, 'Order', 'C100', ?, ?, ?, ?, 0) RETURNING [AR ORDER Document #]"),
                                               {ext(), QDate(2024, 3, 15), usd(price).toVariant(), usd(price).toVariant(),
                                                usd(price).toVariant()})
                              .toInt();
        // Quantity to invoice equals the quantity ordered, so one invoice takes the whole order.
        // The row type is stored as given; the step that uses this road passes "N" to test a
        // miscellaneous line that came by way of an order.
        db().exec(QStringLiteral("INSERT INTO [AR Order Detail] ([AR ORDERD Document #], [AR ORDERD Item ID], [AR ORDERD Qty], "
                                 "[AR ORDERD Qty To Invoice], [AR ORDERD Item Total], [AR ORDERD Posting Account], [AR ORDERD Row Type]) "
                                 "VALUES (?, ?, ?, ?, ?, '4000', ?)"),
                  {order, item, qty, qty, usd(price).toVariant(), rowType});
        // No invoice comes back as an empty optional. The check before && keeps it from being
        // dereferenced and turns that case into a failed step.
        const std::optional<Sales_Module::OrderInvoice> invoice = Sales_Module::CreateInvoiceFromOrder(db(), order);
        return invoice && Sales_Module::PostInvoice(db(), invoice->invoiceDocument, true);
    }
    // The quantity is positive both ways; the type, "Increase" or "Decrease", gives the direction.
    // The cost is per unit: 3 at 3.00 add 9.00 to 9 widgets worth 18.00, and 27.00 / 12 gives the
    // 2.25 expected.
    bool adjust(const QString& type, const QString& item, double qty, double cost)
    {
        const int doc = db().insertReturning(QStringLiteral(
                                                 "INSERT INTO [INV Adjustment] ([INV ADJ Ext Document No], [INV ADJ Date], "
                                                 "[INV ADJ Type], [INV ADJ Reason], [INV ADJ Posted YN], [INV ADJ Post To GL YN]) "
                                                 "VALUES (?, ?, ?, 'Count', 0, 1) RETURNING [INV ADJ Document No]"),
                                             {ext(), QDate(2024, 3, 15), type})
                            .toInt();
        // The line names 1400, the account the stock items also use. For a service the same line
        // is posted as well, and there the test expects 1400 not to move.
        db().exec(QStringLiteral(
                      "INSERT INTO [INV Adjustment Detail] ([INV ADJD Document No], [INV ADJD Item ID], [INV ADJD Adjusted Qty], "
                      "[INV ADJD Cost], [INV ADJD Posting Account]) VALUES (?, ?, ?, ?, '1400')"),
                  {doc, item, qty, usd(cost).toVariant()});
        return bool(Inventory_Module::PostAdjustment(db(), doc));
    }
    // The cost matters for an item without a bill. With a bill it is left at 0 and the parts give
    // the value, as with the kits expected at 4.50 although the document says 0.
    bool build(const QString& item, double qty, double cost = 0)
    {
        const int doc = db().insertReturning(QStringLiteral("INSERT INTO [INV Production] ([INV PRO Ext Document No], [INV PRO Date], "
                                                            "[INV PRO Type], [INV PRO Memo], [INV PRO Posted YN]) "
                                                            "VALUES (?, ?, 'System', 'Build', 0) RETURNING [INV PRO Document No]"),
                                             {ext(), QDate(2024, 3, 15)})
                            .toInt();
        db().exec(QStringLiteral("INSERT INTO [INV Production Detail] ([INV PROD Document No], [INV PROD Item ID], [INV PROD Quantity], "
                                 "[INV PROD Cost], [INV PROD Ext Cost]) VALUES (?, ?, ?, ?, ?)"),
                  {doc, item, qty, usd(cost).toVariant(), usd(cost * qty).toVariant()});
        return bool(Inventory_Module::PostProduction2(db(), doc));
    }
    // postWithCheck with "Did the check print correctly?" answered No after `meanwhile` ran.
    PurchasePostingWithCheck::Outcome misprint(Kind kind, const QString& type, const QString& check, const QString& item, double qty,
                                               double unit, const std::function<void()>& meanwhile)
    {
        // The callback stands for the user at the question: by then the document is posted,
        // `meanwhile` adds further postings, and false answers No. That order lets the tests
        // change the item between the posting and its take-back.
        return postWithCheck(kind, type, ext(), check, item, qty, unit, [&] {
            meanwhile();
            return false;
        });
    }
};

TEST_P(StockValueRoadsTest, TheStockAccountIsTheStocksValueAfterEveryRoad)
{
    // A step holds its posting as a function because the list is built before anything is posted;
    // the documents come into being one by one as the loop calls them.
    struct Step {
        const char* name;
        std::function<bool()> post;
        QString item;
        double average; // the item's average after the step
    };
    // The steps build on each other, so one moved or left out changes the averages after it.
    // Widgets: 5 at 4.00 and 5 free give 20.00 / 10 = 2.00; one sold and 3 added at 3.00 give
    // 27.00 / 12 = 2.25. The RMA finds 7 worth 15.75 and takes 8.00, leaving 7.75 / 5 = 1.55. The
    // last RMA empties the stock, so its cost of 1.00 becomes the average. The 10.00 of THIRDS
    // falls to 6.67, 3.33 and 0, so the three sales take 3.33, 3.34 and 3.33.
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
        {"a miscellaneous line of a widget sold", [&] { return sell(QStringLiteral("Invoice"), QStringLiteral("WIDGET"), 1, 10.00, "N"); },
         "WIDGET", 2.25},
        {"a miscellaneous line of a widget returned",
         [&] { return sell(QStringLiteral("Return"), QStringLiteral("WIDGET"), 1, 10.00, "N"); }, "WIDGET", 2.25},
        {"an order's invoice of a miscellaneous line of a widget", [&] { return invoiceOrder(QStringLiteral("WIDGET"), 1, 10.00, "N"); },
         "WIDGET", 2.25},
        {"and its return", [&] { return sell(QStringLiteral("Return"), QStringLiteral("WIDGET"), 1, 10.00, "N"); }, "WIDGET", 2.25},
        {"a sales memo's line of a widget moves no stock",
         [&] { return sell(QStringLiteral("Sales Memo"), QStringLiteral("WIDGET"), 1, 10.00, "N"); }, "WIDGET", 2.25},
        {"a credit memo's line of a widget moves no stock",
         [&] { return sell(QStringLiteral("Credit Memo"), QStringLiteral("WIDGET"), 1, 10.00, "N"); }, "WIDGET", 2.25},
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
        // ASSERT ends the test at a step that fails to post, since the averages of the later steps
        // assume it went through.
        ASSERT_TRUE(s.post());
        EXPECT_EQ(average(s.item), usd(s.average));
        // Both sides cover the whole company, not just this step's item, so a step that disturbed
        // another item's value is caught too.
        EXPECT_EQ(balance(QStringLiteral("1400")), stockValue());
        // Equality alone would also hold if quantity or average and the account went negative
        // together; no step here sells more than is held, so the account must not fall below zero.
        EXPECT_GE(balance(QStringLiteral("1400")), Money());
    }
    // Widgets and thirds are used up, and what remains of FREE, GIFT and EMPTIED has an average of
    // 0, so 1 kit x 4.50 is the whole balance.
    EXPECT_EQ(balance(QStringLiteral("1400")), usd(4.50)) << "one kit is left, and goods of no value";
}

// Every road that brings stock in, onto stock below zero, none and some: the stock account ends at on
// hand x average, and what the goods cost beyond what the stock's value rose by is a cost difference,
// so the books balance.
TEST_P(StockValueRoadsTest, StockComingInOntoAnyStockKeepsTheAccountAtItsValue)
{
    addItem(QStringLiteral("PART"), {{"INV ITEM Qty On Hand", 0.0}, {"INV ITEM Inventory Account", "1400"}});
    // The parts must outlast the builds: one road builds 3 units of 2 parts for each of the three
    // starts, 3 x 6 = 18 of the 100. Running out would put PART itself below zero and mix a second
    // effect into the checks.
    ASSERT_TRUE(receive(QStringLiteral("PART"), 100, 1.50, 150.00));
    struct Road {
        const char* name;
        std::function<bool(const QString&)> post;
        // The signed change of quantity on hand; the RMA is the one road here that takes stock
        // out, hence -1.
        double moved;
        // Turned off for the build that takes its cost of 6.00 from the document: with a bill, the
        // parts would give the value.
        bool bill = true; // the item is built of 2 parts
    };
    // The receiving of 1 onto -2 ends at -1, so it covers stock that comes in and still leaves a
    // shortfall; 5 units onto -2 pass through zero to 3.
    const QList<Road> roads{
        {"receiving: 5 at 6.00", [&](const QString& id) { return receive(id, 5, 6.00, 30.00); }, 5},
        {"free goods: 5 at 0.00", [&](const QString& id) { return receive(id, 5, 0, 0); }, 5},
        {"a receiving of 1 below the stock's shortfall", [&](const QString& id) { return receive(id, 1, 7.00, 7.00); }, 1},
        {"adjustment in: 5 at 6.00", [&](const QString& id) { return adjust(QStringLiteral("Increase"), id, 5, 6.00); }, 5},
        {"return of 1 from a customer", [&](const QString& id) { return sell(QStringLiteral("Return"), id, 1, 10.00); }, 1},
        {"production of 3 from 2 parts each", [&](const QString& id) { return build(id, 3); }, 3},
        {"production of 3 without a bill at 6.00", [&](const QString& id) { return build(id, 3, 6.00); }, 3, false},
        {"RMA of 1 at 6.00", [&](const QString& id) { return sendBack(id, 1, 6.00); }, -1},
    };
    struct Start {
        const char* name;
        double onHand;
    };
    // The three starts meet each road once. Crossing zero is where a plain weighted average breaks
    // down: 5 at 6.00 onto -2 at 4.00 would give (30.00 - 8.00) / 3 = 7.33, more than any unit
    // cost.
    const Start starts[] = {{"stock below zero", -2}, {"no stock", 0}, {"stock held", 3}};
    int n = 0;
    for (const Road& road : roads) {
        for (const Start& start : starts) {
            SCOPED_TRACE(std::string(road.name) + ", " + start.name);
            // Each pairing gets an item of its own, I1, I2 and so on, so no road inherits quantity
            // or average from the one before. The older items stay in the company and remain part
            // of the compared sums.
            const QString id = QStringLiteral("I%1").arg(++n);
            // An average of 4.00 with nothing on hand is worth nothing, so adding the item leaves
            // the stock account in step without a ledger entry.
            addItem(id, {{"INV ITEM Type", "Assembly"},
                         {"INV ITEM Qty On Hand", 0.0},
                         {"INV ITEM Average Cost", money(4.00)},
                         {"INV ITEM Standard Cost", money(12.50)},
                         {"INV ITEM Inventory Account", "1400"}});
            if (road.bill)
                insert(QStringLiteral("INV KIT Items"), {{"INV KIT Item ID", id}, {"INV KIT Sub Item ID", "PART"}, {"INV KIT Qty", 2.0}});
            // The start is reached by real postings, not by writing the quantity into the item,
            // because the account has to move along with it. The sale needs a positive quantity,
            // so -2 is sold as 2; a start of 0 needs no posting.
            if (start.onHand < 0) {
                ASSERT_TRUE(sell(QStringLiteral("Invoice"), id, -start.onHand, 10.00));
            } else if (start.onHand > 0) {
                ASSERT_TRUE(receive(id, start.onHand, 4.00, 4.00 * start.onHand));
            }
            // Settles that the start itself is in order, so that a mismatch after the next posting
            // belongs to the road under test.
            ASSERT_EQ(balance(QStringLiteral("1400")), stockValue());
            ASSERT_TRUE(road.post(id));
            EXPECT_DOUBLE_EQ(onHand(id), start.onHand + road.moved);
            EXPECT_EQ(balance(QStringLiteral("1400")), stockValue());
            // The account check cannot see where the rest of the goods' cost went. This one can:
            // if an amount beyond the rise in value were not booked, the balances would no longer
            // cancel.
            EXPECT_EQ(booksTotal(), Money()) << "the books balance";
        }
    }
}

// A service holds no stock: no road moves its quantity on hand or a stock account for it, even one that
// names the stock account as the service's inventory account. What it is bought at is a cost as bought;
// its sale books no cost, and the work built into an assembly moves its cost into the assembly's stock.
TEST_P(StockValueRoadsTest, AServiceMovesNoStockAndNoStockAccountOnAnyRoad)
{
    // Naming 1400 as the service's inventory account is the trap: a road that posts by account
    // without looking at the type would move it. The separate account 5010 lets the test see the
    // service's own cost apart from other cost of sales.
    addItem(QStringLiteral("LABOR"), {{"INV ITEM Type", "Service"},
                                      {"INV ITEM Qty On Hand", 0.0},
                                      {"INV ITEM Average Cost", money(20.00)},
                                      {"INV ITEM Inventory Account", "1400"},
                                      {"INV ITEM Cost Of Sales Account", "5010"}});
    addItem(QStringLiteral("BUILT"), {{"INV ITEM Type", "Assembly"},
                                      {"INV ITEM Qty On Hand", 0.0},
                                      {"INV ITEM Average Cost", money(0)},
                                      {"INV ITEM Inventory Account", "1400"}});
    // Half an hour per unit, so 4 built take 2 hours. The bill has no stocked part, which makes
    // labour the sole source of the assembly's value.
    insert(QStringLiteral("INV KIT Items"), {{"INV KIT Item ID", "BUILT"}, {"INV KIT Sub Item ID", "LABOR"}, {"INV KIT Qty", 0.5}});
    const QString labor = QStringLiteral("LABOR");
    struct Step {
        const char* name;
        std::function<bool()> post;
        double cost;  // what the service's cost account rose by
        double stock; // what the stock account rose by
    };
    // Amounts are changes per step, not running balances. The build passes no cost: its 4 x 0.5 =
    // 2 hours count 60.00, that is 30.00 an hour and not the 20.00 the item began with, so this
    // step leans on the earlier ones.
    const QList<Step> steps{
        {"receiving: 2 hours at 30.00", [&] { return receive(labor, 2, 30.00, 60.00); }, 60.00, 0},
        {"sale of 1 hour", [&] { return sell(QStringLiteral("Invoice"), labor, 1, 50.00); }, 0, 0},
        {"return of 1 hour", [&] { return sell(QStringLiteral("Return"), labor, 1, 50.00); }, 0, 0},
        {"adjustment in: 2 at 30.00", [&] { return adjust(QStringLiteral("Increase"), labor, 2, 30.00); }, 0, 0},
        {"adjustment out: 1 at 30.00", [&] { return adjust(QStringLiteral("Decrease"), labor, 1, 30.00); }, 0, 0},
        {"RMA of 1 hour at 30.00", [&] { return sendBack(labor, 1, 30.00); }, -30.00, 0},
        {"vendor credit", [&] { return vendorCredit(5.00); }, 0, 0},
        {"4 built of half an hour each at 30.00", [&] { return build(QStringLiteral("BUILT"), 4); }, -60.00, 60.00},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Both balances are read before the posting, because the accounts carry over from step to
        // step and the step's figures are differences.
        const Money cost = balance(QStringLiteral("5010"));
        const Money stock = balance(QStringLiteral("1400"));
        ASSERT_TRUE(s.post());
        // This needs its own check: stockValue leaves services out, so a quantity wrongly moved on
        // LABOR would not show in the comparison with account 1400.
        EXPECT_DOUBLE_EQ(onHand(labor), 0);
        EXPECT_EQ(balance(QStringLiteral("5010")) - cost, usd(s.cost));
        EXPECT_EQ(balance(QStringLiteral("1400")) - stock, usd(s.stock));
        EXPECT_EQ(balance(QStringLiteral("1400")), stockValue());
        EXPECT_EQ(booksTotal(), Money()) << "the books balance";
    }
}

// A receiving paid by a check that misprints, or an RMA refunded by one, is taken back after other
// postings moved its item: its units go out (or come back) with the value they brought (or took), so the
// stock account, the entry taken back, still holds on hand x average, and what the stock can no longer
// give back of that value is a cost difference.
TEST_P(StockValueRoadsTest, ADocumentOfAMisprintedCheckTakenBackAfterOtherPostingsKeepsTheStocksValue)
{
    struct Case {
        // Shown by SCOPED_TRACE in a failure; it names what was posted while the question waited,
        // with "RMA:" in front where the misprinted document was an RMA.
        const char* name;
        // A receiving of 5 at 4.00 paid by the check, or an RMA of 2 at 2.00 refunded by it.
        Kind kind;
        std::function<bool(const QString&)> meanwhile; // run while "Did the check print correctly?" waits
        double onHand, average;                        // the item's after the take-back
    };
    // Each case starts from 3 at 2.00. The receiving makes 8 worth 26.00; taking it back removes 5
    // units and 20.00. After another 5 at 6.00 that is (56.00 - 20.00) / 8 = 4.50; after free
    // goods, 6.00 / 8 = 0.75; after 2 sold at 3.25 and 2 bought at 9.00, (37.50 - 20.00) / 3 =
    // 5.8333. The RMA leaves 1 worth 2.00, and its take-back adds 2 units and 4.00: with 3 more at
    // 6.00, 24.00 / 6 = 4.00.
    const QList<Case> cases{
        {"nothing", Kind::Receiving, [](const QString&) { return true; }, 3, 2.00},
        {"another receiving of 5 at 6.00", Kind::Receiving, [&](const QString& id) { return receive(id, 5, 6.00, 30.00); }, 8, 4.50},
        {"free goods", Kind::Receiving, [&](const QString& id) { return receive(id, 5, 0, 0); }, 8, 0.75},
        {"a sale of 4", Kind::Receiving, [&](const QString& id) { return sell(QStringLiteral("Invoice"), id, 4, 40.00); }, -1, 2.00},
        {"a sale of 2 and a receiving of 2 at 9.00", Kind::Receiving,
         [&](const QString& id) { return sell(QStringLiteral("Invoice"), id, 2, 20.00) && receive(id, 2, 9.00, 18.00); }, 3, 5.8333},
        // Nothing is left: the RMA's cost is the item's last.
        {"an RMA of 3 at 1.00", Kind::Receiving, [&](const QString& id) { return sendBack(id, 3, 1.00); }, 0, 1.00},
        {"RMA: nothing", Kind::RMA, [](const QString&) { return true; }, 3, 2.00},
        {"RMA: another receiving of 3 at 6.00", Kind::RMA, [&](const QString& id) { return receive(id, 3, 6.00, 18.00); }, 6, 4.00},
        {"RMA: a sale of all that is left", Kind::RMA, [&](const QString& id) { return sell(QStringLiteral("Invoice"), id, 1, 10.00); }, 2,
         2.00},
        // Taken back to nothing or below it: the item's last cost, as the other roads to nothing give it,
        // also where the average the other postings left would value nothing.
        {"a sale of 3", Kind::Receiving, [&](const QString& id) { return sell(QStringLiteral("Invoice"), id, 3, 30.00); }, 0, 2.00},
        {"free goods and a sale of all", Kind::Receiving,
         [&](const QString& id) { return receive(id, 5, 0, 0) && sell(QStringLiteral("Invoice"), id, 13, 130.00); }, -5, 2.00},
        {"a sale of all, a receiving of 1 at 1.00 and its sale", Kind::Receiving,
         [&](const QString& id) {
             // && runs the postings from left to right and stops at the first that fails. The
             // order counts: the 8 go out first, so the unit at 1.00 arrives in empty stock and
             // its cost is the item's last, which the 5 units then owed are valued at.
             return sell(QStringLiteral("Invoice"), id, 8, 80.00) && receive(id, 1, 1.00, 1.00)
                    && sell(QStringLiteral("Invoice"), id, 1, 10.00);
         },
         -5, 1.00},
        {"RMA: a sale of 3", Kind::RMA, [&](const QString& id) { return sell(QStringLiteral("Invoice"), id, 3, 30.00); }, 0, 2.00},
        {"RMA: a sale of 4", Kind::RMA, [&](const QString& id) { return sell(QStringLiteral("Invoice"), id, 4, 40.00); }, -1, 2.00},
        {"RMA: a sale of 1, free goods of 1 and a sale of 3", Kind::RMA,
         [&](const QString& id) {
             // Quantities: 3 less the RMA's 2 leaves 1; sold, 0; one free unit, 1; 3 sold, -2; the
             // RMA's 2 come back, 0. The free unit's cost of 0 must not become the item's last
             // cost, so 2.00 stays.
             return sell(QStringLiteral("Invoice"), id, 1, 10.00) && receive(id, 1, 0, 0) && sell(QStringLiteral("Invoice"), id, 3, 30.00);
         },
         0, 2.00},
        {"RMA: a sale of 1, a receiving of 1 at 5.00 and a sale of 3", Kind::RMA,
         [&](const QString& id) {
             // The same path as the case before, but the unit bought in between costs 5.00. As it
             // has a cost, it replaces 2.00 as the item's last.
             return sell(QStringLiteral("Invoice"), id, 1, 10.00) && receive(id, 1, 5.00, 5.00)
                    && sell(QStringLiteral("Invoice"), id, 3, 30.00);
         },
         0, 5.00},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("M%1").arg(++n);
        addItem(id, {{"INV ITEM Qty On Hand", 0.0}, {"INV ITEM Average Cost", money(0)}, {"INV ITEM Inventory Account", "1400"}});
        const bool rma = c.kind == Kind::RMA;
        // The 3 units at 2.00 put stock and 6.00 of value there by a posting, so an RMA has
        // something to send back and account 1400 agrees from the start.
        ASSERT_TRUE(receive(id, 3, 2.00, 6.00));
        // The check number grows with n, so no two cases share one. Quantity and unit follow the
        // kind: 5 at 4.00 for a receiving, 2 at 2.00 for an RMA.
        const PurchasePostingWithCheck::Outcome out = misprint(c.kind, rma ? QStringLiteral("RMA") : QStringLiteral("Receiving"),
                                                               QString::number(5000 + n), id, rma ? 2 : 5, rma ? 2.00 : 4.00, [&] {
                                                                   // EXPECT and not ASSERT: a failing ASSERT would
                                                                   // return from this lambda alone and the test would
                                                                   // go on regardless.
                                                                   EXPECT_TRUE(c.meanwhile(id));
                                                                   // Checked while the document is still posted, so a
                                                                   // mismatch that first appears after the take-back is
                                                                   // due to the take-back.
                                                                   EXPECT_EQ(balance(QStringLiteral("1400")), stockValue());
                                                               });
        // Misprinted is the result when the posting was taken back; with another result the
        // quantities and averages expected below would not apply.
        ASSERT_EQ(out.result, PurchasePostingWithCheck::Result::Misprinted);
        EXPECT_DOUBLE_EQ(onHand(id), c.onHand);
        EXPECT_EQ(average(id), usd(c.average));
        EXPECT_EQ(balance(QStringLiteral("1400")), stockValue());
        EXPECT_EQ(booksTotal(), Money()) << "the books balance";
    }
}

// The period a document was posted in is closed while its check prints. Taking the posting back, and
// booking what the stock can no longer give back, would change the closed period: No leaves the
// document posted and the closed period as it was, and says which period and which check to void.
TEST_P(StockValueRoadsTest, AMisprintWhosePeriodWasClosedMeanwhileLeavesThatPeriodAsItIs)
{
    struct Case {
        const char* name;
        Kind kind;
        // Says whether the document names the stock item. Voucher and Credit Memo pass an empty
        // item, so they show the closed period being kept where the document itself moves no
        // stock.
        bool item;
    };
    const Case cases[] = {{"Receiving", Kind::Receiving, true},
                          {"Voucher", Kind::Voucher, false},
                          {"Credit Memo", Kind::CreditMemo, false},
                          {"RMA", Kind::RMA, true}};
    // Period 3 is the one this test closes, and the notices give the documents' date as
    // 03/15/2024. ORDER BY keeps the accounts in the same order in both readings; without it equal
    // figures could compare as different lists.
    const QString period3 = QStringLiteral("SELECT [GL COA Account No], [GL COA CY Period 3 Amt] FROM [GL Chart Of Accounts] ORDER BY 1");
    // Reads account and amount as text, one entry per account, so a single comparison covers the
    // whole chart and also shows an account that was added or removed.
    const auto rows = [&] {
        QStringList out;
        for (const QSqlRecord& r : db().rows(period3))
            out << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
        return out;
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("P%1").arg(++n);
        addItem(id, {{"INV ITEM Qty On Hand", 0.0}, {"INV ITEM Average Cost", money(0)}, {"INV ITEM Inventory Account", "1400"}});
        ASSERT_TRUE(receive(id, 3, 2.00, 6.00));
        const QString check = QString::number(6000 + n);
        QStringList atTheClose;
        // The result comes back after the question was answered No, with the period closed in
        // between. The sale of 4 uses up what a take-back would need: in the receiving case 3 + 2
        // are held, 1 is left, and 2 would have to go out.
        const PurchasePostingWithCheck::Outcome out = misprint(c.kind, QString::fromLatin1(c.name), check, c.item ? id : QString(), 2, 4.00,
                                                               [&] {
                                                                   // A sale of what the receiving brought: its take-back would leave a cost
                                                                   // difference.
                                                                   EXPECT_TRUE(sell(QStringLiteral("Invoice"), id, 4, 40.00));
                                                                   // The closing follows the sale so that the sale
                                                                   // itself still posts into open books. The figures
                                                                   // are read last, since the sale's own entry may
                                                                   // change them and must not count as a change made by
                                                                   // the answer No.
                                                                   setCompany(CompanySettings::Col::PeriodClosed(3), 1);
                                                                   atTheClose = rows();
                                                               });
        EXPECT_NE(out.result, PurchasePostingWithCheck::Result::Misprinted);
        // The other half of the rule: the refused take-back must leave the document marked as
        // posted, not just keep the ledger figures.
        EXPECT_TRUE(purchasePosted(lastDocument_));
        QStringList said;
        for (const Notice& m : out.notices.list)
            said << m.text;
        // arg(3) fills the period first, then the two-argument arg fills date and check number, so
        // the expected text names them all. Either of the two notices is accepted, whether it
        // reports the check as voided or not.
        const QString voided = PurchasePostingWithCheck::kClosedMeanwhile.arg(3).arg(QStringLiteral("03/15/2024"), check);
        const QString notVoided = PurchasePostingWithCheck::kClosedMeanwhileNotVoided.arg(3).arg(QStringLiteral("03/15/2024"), check);
        EXPECT_TRUE(said.contains(voided) || said.contains(notVoided)) << said.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rows(), atTheClose) << "the closed period keeps its figures";
        // With the document left posted, its stock and value stay too, so quantity, average and
        // account must still agree, including where the sale took the item below zero.
        EXPECT_EQ(balance(QStringLiteral("1400")), stockValue());
        EXPECT_EQ(booksTotal(), Money()) << "the books balance";
        // Opens the period again for the next case, which posts its own receiving and document
        // before it closes the period anew.
        setCompany(CompanySettings::Col::PeriodClosed(3), 0);
    }
}

// Tests written with TEST_P run once they are instantiated with parameters, which this line does
// for the fixture; the backend is the parameter, so the figures above must come out the same on
// each.
TORVIK_ON_EVERY_BACKEND(StockValueRoadsTest);

} // namespace
