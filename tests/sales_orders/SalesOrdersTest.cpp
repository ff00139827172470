// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/engine/SalesOrders.h"
#include "OrderFixture.h"
#include "companydata/DocumentRepository.h"
#include "companydata/SessionValues.h"
#include "platform/db/DbError.h"
#include "support/MessageScript.h"
#include "support/ShippedReports.h"

#include <gtest/gtest.h>

using namespace Sales_Module;

// ---------------------------------------------------------------- rules without a database

TEST(OrderRules, QuantityToInvoiceFollowsTheQuoteAndFillsAnEmptyOrderLine)
{
    // Each row is one edit of the ordered quantity: the kind of document, the new quantity, the
    // quantity to invoice before the edit, and the one expected after it. Only a zero on an order
    // is filled in; on a quote the old value has no say, so 5 with 3 still gives 5.
    struct Case {
        OrderKind kind;
        double qty, toInvoice, expected;
    } cases[] = {
        {OrderKind::Quote, 5, 0, 5},
        {OrderKind::Quote, 5, 3, 5}, // the quote's follows every edit
        {OrderKind::Order, 7, 0, 7}, // an order line with nothing to invoice takes the ordered quantity
        {OrderKind::Order, 9, 7, 7}, // a quantity the user chose stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtyToInvoiceAfterQtyEdit(c.kind, c.qty, c.toInvoice), c.expected) << c.qty << " / " << c.toInvoice;
    // The order's line total is on what the next invoice takes.
    EXPECT_EQ(LineTotalQty(OrderKind::Quote, 10, 4), 10);
    // With 10 ordered and 4 to invoice, the order's line is priced on 4 and the quote's on all 10.
    // The fixture's lines keep the same rule: 10 ordered, 4 to invoice and a total of 40 at a unit
    // price of 10.
    EXPECT_EQ(LineTotalQty(OrderKind::Order, 10, 4), 4);
}

TEST(OrderRules, TotalsOfBothStrategies)
{
    // The first row worked through: 10% off 100 is 10, the taxable 60 becomes 54, and the taxed
    // freight of 15 makes it 69. 8% of that is 5.52, so the total is 100 - 10 + 15 + 5.52 =
    // 110.52, and the 9 already paid leaves 101.52. A quote has the same total but a balance of 0.
    // The last column marks an order with no subtotal, which a quote never reports here: its
    // freight of 15 stands as the total.
    struct Case {
        const char* name;
        OrderKind kind;
        double subtotal, taxable, discountPercent, taxPercent, freight;
        bool taxFreight;
        double paid;
        double discount, taxableOut, tax, total, balance;
        bool zero;
    } cases[] = {
        // The taxable lines are taxed as discounted (60 less 10%), the freight in full.
        {"freight taxed", OrderKind::Order, 100, 60, 10, 8, 15, true, 9, 10, 69, 5.52, 110.52, 101.52, false},
        {"freight not taxed", OrderKind::Order, 100, 60, 10, 8, 15, false, 9, 10, 54, 4.32, 109.32, 100.32, false},
        {"quote freight taxed", OrderKind::Quote, 100, 60, 10, 8, 15, true, 0, 10, 69, 5.52, 110.52, 0, false},
        // The untaxed lines' share of the discount takes nothing off the taxed ones: never below zero.
        {"discount above taxable", OrderKind::Order, 100, 5, 10, 8, 0, false, 0, 10, 4.50, 0.36, 90.36, 90.36, false},
        {"order without subtotal", OrderKind::Order, 0, 0, 0, 8, 15, false, 0, 0, 0, 0, 0, 0, true},
        {"quote without subtotal", OrderKind::Quote, 0, 0, 0, 8, 15, false, 0, 0, 0, 0, 15, 0, false},
        // 10.00 at 0.04999%: a tax of 0.004999, currency 0.0050, a cent: the quote as the order and the
        // invoice made of it.
        {"quote tax", OrderKind::Quote, 10, 10, 0, 0.04999, 0, false, 0, 0, 10, 0.01, 10.01, 0, false},
        {"order tax", OrderKind::Order, 10, 10, 0, 0.04999, 0, false, 0, 0, 10, 0.01, 10.01, 10.01, false},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows run through the same assertions.
        SCOPED_TRACE(c.name);
        OrderTotalsInput in;
        in.subtotal = usd(c.subtotal);
        in.taxableLines = usd(c.taxable);
        in.discountPercent = c.discountPercent;
        in.taxPercent = c.taxPercent;
        // Both freight inputs get the same amount in every row, so this table says nothing about
        // what happens when they differ.
        in.freight = in.storedFreight = usd(c.freight);
        in.taxFreight = c.taxFreight;
        in.amountPaid = usd(c.paid);
        const OrderTotals t = CalcOrderTotals(c.kind, in);
        EXPECT_EQ(t.zeroSubtotal, c.zero);
        // Once the zero flag is set, the amounts are not part of what is checked; the zeros in
        // that row are only fillers.
        if (c.zero)
            continue;
        EXPECT_EQ(t.discount, usd(c.discount));
        EXPECT_EQ(t.taxable, usd(c.taxableOut));
        EXPECT_EQ(t.salesTax, usd(c.tax));
        EXPECT_EQ(t.total, usd(c.total));
        EXPECT_EQ(t.balanceDue, usd(c.balance));
    }
}

// ---------------------------------------------------------------- numbers, backorders, invoices

class SalesOrdersTest : public OrderTest {};

TEST_P(SalesOrdersTest, BackorderNumbersTakeTheFirstFreeSuffix)
{
    // The order has 6 of 10 left over, so there is something for each of the backorders below to
    // take.
    const int order = addOrder(QStringLiteral("Order"), QStringLiteral("N"));
    addOrderLine(order, QStringLiteral("A"), 10, 4, 40);
    // Asking for the number reserves nothing: N-1 is only proposed here, and the quote added next
    // can still take it.
    EXPECT_EQ(NextBackorderNumber(db(), QStringLiteral("N")), QStringLiteral("N-1"));
    // Any document of the order tables holds a number, a quote too.
    addOrder(QStringLiteral("Quote"), QStringLiteral("N-1"));
    // No function for asking a number is passed, so the backorder takes the suffixed number by
    // itself. The same order may be backordered more than once: the second call below succeeds as
    // well and moves on to the next suffix.
    ASSERT_EQ(CreateBackorder(db(), order).outcome, BackorderOutcome::Created);
    // The number of the new document comes back through this global, which the next creation
    // overwrites. It has to be read before another backorder is made.
    EXPECT_EQ(gNewDocNumber, QStringLiteral("N-2"));
    ASSERT_EQ(CreateBackorder(db(), order).outcome, BackorderOutcome::Created);
    EXPECT_EQ(gNewDocNumber, QStringLiteral("N-3"));
    // A freed number is used again, and a backorder's own backorder carries a further suffix.
    db().exec(QStringLiteral("DELETE FROM [AR Order] WHERE [AR ORDER Ext Document #] = 'N-2'"));
    // N-1 and N-3 are still in use, so the search fills the gap instead of going on from the
    // highest suffix.
    EXPECT_EQ(NextBackorderNumber(db(), QStringLiteral("N")), QStringLiteral("N-2"));
    // The whole number is the stem, its own suffix included: N-1 leads to N-1-1, not to N-2.
    EXPECT_EQ(NextBackorderNumber(db(), QStringLiteral("N-1")), QStringLiteral("N-1-1"));
}

TEST_P(SalesOrdersTest, BackorderCopiesWhatIsLeftOver)
{
    const int order = addOrder(QStringLiteral("Order"), QStringLiteral("700"));
    // These values are set so that a plain copy of the header would be noticed. The invoiced flag
    // and the recurrence must be reset on the backorder, while the freight must come through
    // unchanged.
    db().exec(QStringLiteral("UPDATE [AR Order] SET [AR ORDER Invoiced] = 1, [AR ORDER Recur Type] = 'Monthly', [AR ORDER Freight] = ? "
                             "WHERE [AR ORDER Document #] = ?"),
              {QVariant::fromValue(usd(7)), order});
    addOrderLine(order, QStringLiteral("PART"), 10, 4, 40); // 6 left
    addOrderLine(order, QStringLiteral("FULL"), 5, 5, 50);  // nothing left
    addOrderLine(order, QStringLiteral("OVER"), 3, 5, 50);  // invoiced more than ordered
    addOrderLine(order, QStringLiteral("NONE"), 5, 0, 0);   // all of it left
    // A line is carried over only when ordered less invoiced is above zero: 10 - 4 = 6 and 5 - 0 =
    // 5 go over, while 5 - 5 = 0 and 3 - 5 = -2 are left out.
    const Backorder made = CreateBackorder(db(), order);
    ASSERT_EQ(made.outcome, BackorderOutcome::Created);
    EXPECT_TRUE(made.notices.isEmpty());

    const QSqlRecord b = orderByNumber(QStringLiteral("700-1"));
    ASSERT_FALSE(b.isEmpty());
    // The result carries the internal document key, which ties lines to their header; 700-1 is the
    // number shown to the user. The two must lead to the same row.
    EXPECT_EQ(b.value(QStringLiteral("AR ORDER Document #")).toInt(), made.document);
    EXPECT_EQ(b.value(QStringLiteral("AR ORDER Document Type")).toString(), QStringLiteral("Backorder"));
    EXPECT_FALSE(DbValue::toFlag(b.value(QStringLiteral("AR ORDER Invoiced"))));
    // The backorder is dated on the day it is made, but its due date below is still the order's.
    EXPECT_EQ(DbValue::toDate(b.value(QStringLiteral("AR ORDER Date"))), QDate::currentDate());
    EXPECT_EQ(DbValue::toDate(b.value(QStringLiteral("AR ORDER Due Date"))), QDate(2026, 4, 1));
    EXPECT_EQ(b.value(QStringLiteral("AR ORDER Recur Type")).toString(), QStringLiteral("Never"));
    EXPECT_EQ(b.value(QStringLiteral("AR ORDER PO ID")).toString(), QStringLiteral("PO-7"));
    // The order's payment stays with the order, so the check number is blank here. An empty
    // QString equals a null one, so the check passes whether the column holds NULL or an empty
    // text.
    EXPECT_EQ(b.value(QStringLiteral("AR ORDER Check Number")).toString(), QString());
    // These amounts start from zero although the order had a total of 54.13 with 10 paid. The
    // balance due checked after them is the exception and is copied as it stands.
    for (const char* zero :
         {"AR ORDER Subtotal", "AR ORDER Sales Tax", "AR ORDER Discount Amount", "AR ORDER Total", "AR ORDER Amount Paid"})
        EXPECT_EQ(Money::fromVariant(b.value(QString::fromLatin1(zero))), Money()) << zero;
    // Kept from the order.
    EXPECT_EQ(Money::fromVariant(b.value(QStringLiteral("AR ORDER Balance Due"))), usd(44.13));
    EXPECT_EQ(Money::fromVariant(b.value(QStringLiteral("AR ORDER Freight"))), usd(7));

    const QList<QSqlRecord> lines = orderLines(made.document);
    // FULL and OVER must leave no line at all, not even one with a quantity of zero or below.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value(QStringLiteral("AR ORDERD Item ID")).toString(), QStringLiteral("PART"));
    EXPECT_DOUBLE_EQ(lines[0].value(QStringLiteral("AR ORDERD Qty")).toDouble(), 6);
    // Nothing is marked for invoicing yet, and as an order line's total rests on that quantity,
    // the item total is zero too. The unit price and the posting account are kept, so the total
    // can be worked out later.
    EXPECT_DOUBLE_EQ(lines[0].value(QStringLiteral("AR ORDERD Qty To Invoice")).toDouble(), 0);
    EXPECT_EQ(Money::fromVariant(lines[0].value(QStringLiteral("AR ORDERD Item Total"))), Money());
    EXPECT_EQ(Money::fromVariant(lines[0].value(QStringLiteral("AR ORDERD Unit Price"))), usd(10));
    EXPECT_EQ(lines[0].value(QStringLiteral("AR ORDERD Posting Account")).toString(), QStringLiteral("400000"));
    EXPECT_EQ(lines[1].value(QStringLiteral("AR ORDERD Item ID")).toString(), QStringLiteral("NONE"));
    EXPECT_DOUBLE_EQ(lines[1].value(QStringLiteral("AR ORDERD Qty")).toDouble(), 5);
    // The order itself is left as it was.
    EXPECT_EQ(orderLines(order).size(), 4);
    EXPECT_TRUE(DbValue::toFlag(orderRow(order).value(QStringLiteral("AR ORDER Invoiced"))));
}

TEST_P(SalesOrdersTest, BackorderWithoutANumberOrAnOrderMakesNothing)
{
    const int order = addOrder(QStringLiteral("Order"), QStringLiteral("800"));
    addOrderLine(order, QStringLiteral("A"), 10, 4, 40);
    const int before = count(QStringLiteral("AR Order"));
    // The number is asked before anything is written: no transaction is open while the question waits.
    bool askedInTransaction = true;
    // The function passed in stands for the question to the user, and an empty answer means that
    // no number was given. The flag starts as true, so the test also fails if the question is
    // never asked.
    const Backorder none = CreateBackorder(db(), order, [&] {
        askedInTransaction = db().transactionDepth() > 0;
        return QString();
    });
    EXPECT_EQ(none.outcome, BackorderOutcome::NoNumber);
    EXPECT_FALSE(askedInTransaction);
    // A typed number is used as it is, without the suffix rule. The refused attempt before it left
    // nothing behind that could stop this one.
    EXPECT_EQ(CreateBackorder(db(), order, [] { return QStringLiteral("TYPED"); }).outcome, BackorderOutcome::Created);
    EXPECT_FALSE(orderByNumber(QStringLiteral("TYPED")).isEmpty());
    // No order: nothing is shown by the routine, its notice comes back for the window.
    const Backorder missing = CreateBackorder(db(), order + 1000);
    // A missing order is reported through the outcome and a notice, not by an exception, so the
    // caller has to look at both.
    EXPECT_EQ(missing.outcome, BackorderOutcome::Failed);
    ASSERT_EQ(missing.notices.size(), 1);
    EXPECT_EQ(missing.notices[0], (Notice{QStringLiteral("Data Not Found"), QStringLiteral("Error"), Notice::Severity::Critical}));
    // Of the three attempts only TYPED added a row.
    EXPECT_EQ(count(QStringLiteral("AR Order")), before + 1);
}

// The checks before the invoice made of an order posts, in their order: the first that fails speaks.
TEST_P(SalesOrdersTest, AnOrdersInvoicePostsOnlyWithItsBankItemsAndCheck)
{
    // Two orders are needed because the item check reads the stored lines; the paid amount, bank,
    // balance and check number are handed in by the caller.
    const int withItems = addOrder(QStringLiteral("Order"), QStringLiteral("870"));
    addOrderLine(withItems, QStringLiteral("A"), 10, 4, 40);
    const int empty = addOrder(QStringLiteral("Order"), QStringLiteral("871"));
    const QString bank = QStringLiteral("Please enter a bank account!");
    const QString noItems = QStringLiteral("Must have at least one inventory item!");
    const QString overpaid = QStringLiteral("Amount paid cannot exceed invoice total!");
    const QString noCheck = QStringLiteral("You must enter a check number!");
    // An empty refusal means that the invoice may be posted.
    struct Case {
        const char* name;
        int order;
        double paid;
        const char* bankAccount;
        double balance;
        const char* check;
        QString refusal;
    };
    // The order of the checks is bank, items, overpayment, check number, and the "before" rows
    // fail two of them at once to prove it. Bank and check matter only when something is paid.
    // Overpaid means a negative balance, as in 40 - 50 = -10, so a balance of exactly 0 passes. A
    // check number made of spaces counts as none.
    const QList<Case> cases{
        {"nothing paid", withItems, 0, "", 40, "", QString()},
        {"paid with bank and check", withItems, 10, "110000", 30, "77", QString()},
        {"paid in full", withItems, 40, "110000", 0, "77", QString()},
        {"paid without a bank", withItems, 10, "", 30, "77", bank},
        {"bank before items", empty, 10, "", 30, "77", bank},
        {"no item lines", empty, 0, "", 0, "", noItems},
        {"overpaid", withItems, 50, "110000", -10, "77", overpaid},
        {"overpaid before the check", withItems, 50, "110000", -10, " ", overpaid},
        {"paid without a check", withItems, 10, "110000", 30, "  ", noCheck},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrderInvoicePostRefusal(db(), c.order, usd(c.paid), QString::fromLatin1(c.bankAccount), usd(c.balance),
                                          QString::fromLatin1(c.check)),
                  c.refusal)
            << c.name;
}

TEST_P(SalesOrdersTest, AFailedBackorderLeavesNothing)
{
    // The order gets no lines, as the whole detail table is removed next.
    const int order = addOrder(QStringLiteral("Order"), QStringLiteral("850"));
    // The lines cannot be read: the header was written before them.
    db().exec(QStringLiteral("DROP TABLE [AR Order Detail]"));
    db().forgetCatalog();
    // The database error does not reach the caller as an exception here; it is turned into the
    // Failed outcome. The one remaining row is the original order, so the header already written
    // was taken back.
    EXPECT_EQ(CreateBackorder(db(), order).outcome, BackorderOutcome::Failed);
    EXPECT_EQ(count(QStringLiteral("AR Order")), 1);
}

TEST_P(SalesOrdersTest, AnInvoicedOrderIsLockedInTheRepository)
{
    const int order = addOrder(QStringLiteral("Order"), QStringLiteral("860"));
    // The repository is told which tables, keys and flag column to work with, so the lock rests on
    // the invoiced column named here and not on anything built in for orders.
    const DocumentRepository repo({QStringLiteral("AR Order"), QStringLiteral("AR ORDER Document #"), QStringLiteral("AR Order Detail"),
                                   QStringLiteral("AR ORDERD Document #"), QStringLiteral("AR ORDER Invoiced"),
                                   QStringLiteral("projARSales7")});
    EXPECT_FALSE(repo.isLocked(db(), order));
    // No WHERE clause is needed, as this order is the only row in the table.
    db().exec(QStringLiteral("UPDATE [AR Order] SET [AR ORDER Invoiced] = 1"));
    EXPECT_TRUE(repo.isLocked(db(), order));
    // A locked document is refused with a plain false, so a caller that ignores the result would
    // not notice that the order is still there.
    EXPECT_FALSE(repo.deleteDocument(db(), order));
    EXPECT_EQ(count(QStringLiteral("AR Order")), 1);
    // The next number follows the highest document of the order tables.
    EXPECT_EQ(repo.nextNumber(db()), QString::number(order + 1));
}

TEST_P(SalesOrdersTest, InvoiceNumbersPassOverNumbersInUse)
{
    const int order = addOrder(QStringLiteral("Order"), QStringLiteral("900"));
    // The order itself already has the number 900, but this does not count: an invoice takes its
    // order's number unchanged as long as no sales document uses it.
    EXPECT_EQ(NextOrderInvoiceNumber(db(), order, QStringLiteral("900")), QStringLiteral("900"));
    // A document of another type blocks the number just as an invoice would.
    addDocument(QStringLiteral("Credit Memo"), QStringLiteral("900"));
    EXPECT_EQ(NextOrderInvoiceNumber(db(), order, QStringLiteral("900")), QStringLiteral("900-1"));
    // Two invoices made already: the search starts at the suffix 2.
    db().exec(QStringLiteral("INSERT INTO [AR Order Tracking] ([Order ID], [Invoice ID]) VALUES (?, 1)"), {order});
    // The invoice ids 1 and 2 are written by hand, with no invoices made for them; what matters is
    // that this order has two tracking rows.
    db().exec(QStringLiteral("INSERT INTO [AR Order Tracking] ([Order ID], [Invoice ID]) VALUES (?, 2)"), {order});
    // 900-1 is still free at this point, so the result shows that the search starts from the count
    // of invoices made and does not look for the lowest gap, as the backorder numbers do.
    EXPECT_EQ(NextOrderInvoiceNumber(db(), order, QStringLiteral("900")), QStringLiteral("900-2"));
}

TEST_P(SalesOrdersTest, InvoiceFromAnOrderTakesTheQuantitiesToInvoice)
{
    // The cost expected on the invoice line further down is this item's new price of 3.50. The
    // column with that name is what feeds the cost.
    db().exec(QStringLiteral(
                  "INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description], [INV ITEM New Price]) VALUES ('PART', 'Part', ?)"),
              {QVariant::fromValue(usd(3.5))});
    const int order = addOrder(QStringLiteral("Order"), QStringLiteral("1000"));
    addOrderLine(order, QStringLiteral("part"), 10, 4, 40);        // the item in other letters: its cost all the same
    addOrderLine(order, QStringLiteral("GHOST"), 2, 2, 20, false); // no such item: no cost
    addOrderLine(order, QStringLiteral("LATER"), 5, 0, 0);         // nothing to invoice yet
    const std::optional<OrderInvoice> inv = CreateInvoiceFromOrder(db(), order);
    ASSERT_TRUE(inv);
    EXPECT_EQ(inv->invoiceNumber, QStringLiteral("1000"));
    // Something is left over because 6 of the first item and all 5 of LATER are not invoiced.
    EXPECT_TRUE(inv->leftOver);

    const QSqlRecord h = db().recordOf(QStringLiteral("SELECT * FROM [AR Sales] WHERE [AR SALE Document #] = ?"), {inv->invoiceDocument});
    EXPECT_EQ(h.value(QStringLiteral("AR SALE Ext Document #")).toString(), QStringLiteral("1000"));
    EXPECT_EQ(h.value(QStringLiteral("AR SALE Document Type")).toString(), QStringLiteral("Invoice"));
    EXPECT_EQ(h.value(QStringLiteral("AR SALE Recur Type")).toString(), QStringLiteral("Never"));
    // Making the invoice does not post it; posting is a separate step with checks of its own.
    EXPECT_FALSE(DbValue::toFlag(h.value(QStringLiteral("AR SALE Posted YN"))));
    EXPECT_EQ(h.value(QStringLiteral("AR SALE Customer ID")).toString(), QStringLiteral("C1"));
    EXPECT_EQ(h.value(QStringLiteral("AR SALE PO ID")).toString(), QStringLiteral("PO-7"));
    // The check number goes along with the amount paid, whereas a backorder gets neither.
    EXPECT_EQ(h.value(QStringLiteral("AR SALE Check Number")).toString(), QStringLiteral("1001"));
    EXPECT_TRUE(h.value(QStringLiteral("AR SALE Notes")).isNull()); // empty text stays unset
    // The order's dates and amounts, not the day of creation.
    EXPECT_EQ(DbValue::toDate(h.value(QStringLiteral("AR SALE Date"))), QDate(2026, 3, 2));
    EXPECT_EQ(DbValue::toDate(h.value(QStringLiteral("AR SALE Due Date"))), QDate(2026, 4, 1));
    // The lines invoiced add up to 40 + 20 = 60, yet the subtotal is 50: the header amounts are
    // copied from the order and not worked out again from the lines.
    EXPECT_EQ(Money::fromVariant(h.value(QStringLiteral("AR SALE Subtotal"))), usd(50));
    EXPECT_EQ(Money::fromVariant(h.value(QStringLiteral("AR SALE Sales Tax"))), usd(4.13));
    EXPECT_EQ(Money::fromVariant(h.value(QStringLiteral("AR SALE Total"))), usd(54.13));
    EXPECT_EQ(Money::fromVariant(h.value(QStringLiteral("AR SALE Amount Paid"))), usd(10));
    EXPECT_EQ(Money::fromVariant(h.value(QStringLiteral("AR SALE Balance Due"))), usd(44.13));

    const QList<QSqlRecord> lines = db().rows(QStringLiteral(
                                                  "SELECT * FROM [AR Sales Detail] WHERE [AR SALED Document #] = ? ORDER BY [AR SALED ID]"),
                                              {inv->invoiceDocument});
    // LATER has nothing to invoice and gives no line, where a backorder would have taken it.
    ASSERT_EQ(lines.size(), 2);
    // The item keeps the letters typed on the order, although its cost was found under PART.
    EXPECT_EQ(lines[0].value(QStringLiteral("AR SALED Item Id")).toString(), QStringLiteral("part"));
    // The invoice's quantity is the 4 to invoice, not the 10 ordered.
    EXPECT_DOUBLE_EQ(lines[0].value(QStringLiteral("AR SALED Qty")).toDouble(), 4);
    EXPECT_EQ(Money::fromVariant(lines[0].value(QStringLiteral("AR SALED Item Total"))), usd(40));
    EXPECT_EQ(Money::fromVariant(lines[0].value(QStringLiteral("AR SALED Item Cost"))), usd(3.5));
    EXPECT_EQ(lines[0].value(QStringLiteral("AR SALED Units")).toString(), QStringLiteral("Each"));
    EXPECT_TRUE(DbValue::toFlag(lines[0].value(QStringLiteral("AR SALED Tax"))));
    EXPECT_TRUE(lines[0].value(QStringLiteral("AR SALED Project")).isNull());
    EXPECT_EQ(lines[1].value(QStringLiteral("AR SALED Item Id")).toString(), QStringLiteral("GHOST"));
    // An unknown item does not stop the invoice; its cost just reads as zero.
    EXPECT_EQ(Money::fromVariant(lines[1].value(QStringLiteral("AR SALED Item Cost"))), Money());

    // This row ties the order to its invoice, and the search for the next invoice number counts
    // such rows.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Invoice ID] FROM [AR Order Tracking] WHERE [Order ID] = ?"), {order}).toInt(),
              inv->invoiceDocument);
    EXPECT_TRUE(DbValue::toFlag(orderRow(order).value(QStringLiteral("AR ORDER Invoiced"))));
    // The order's lines are left as they were.
    EXPECT_DOUBLE_EQ(orderLines(order)[0].value(QStringLiteral("AR ORDERD Qty To Invoice")).toDouble(), 4);

    // A second invoice of the same order is refused, and writes nothing.
    EXPECT_THROW(CreateInvoiceFromOrder(db(), order), DbError);
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 1);
}

TEST_P(SalesOrdersTest, InvoiceFromAnOrderWithoutQuantitiesWritesNothing)
{
    const int order = addOrder(QStringLiteral("Order"), QStringLiteral("1100"));
    addOrderLine(order, QStringLiteral("A"), 5, 0, 0);
    // Having nothing to invoice is an ordinary answer, an empty optional, and not an error. The
    // order stays unmarked, so it can still be invoiced once quantities are entered.
    EXPECT_FALSE(CreateInvoiceFromOrder(db(), order));
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 0);
    EXPECT_FALSE(DbValue::toFlag(orderRow(order).value(QStringLiteral("AR ORDER Invoiced"))));
}

TEST_P(SalesOrdersTest, AFailureAfterTheHeaderLeavesNothing)
{
    const int order = addOrder(QStringLiteral("Order"), QStringLiteral("1200"));
    addOrderLine(order, QStringLiteral("A"), 5, 5, 50);
    // The tracking row cannot be written: the header and the lines were written before it.
    db().exec(QStringLiteral("DROP TABLE [AR Order Tracking]"));
    db().forgetCatalog();
    // Unlike CreateBackorder, this routine lets the database error through, so its callers must be
    // ready to catch it.
    EXPECT_THROW(CreateInvoiceFromOrder(db(), order), DbError);
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 0);
    EXPECT_EQ(count(QStringLiteral("AR Sales Detail")), 0);
    // Header, lines and the invoiced flag stand or fall together. A flag left set without an
    // invoice would lock the order and refuse every later try.
    EXPECT_FALSE(DbValue::toFlag(orderRow(order).value(QStringLiteral("AR ORDER Invoiced"))));
}

TEST_P(SalesOrdersTest, QuoteBecomesAnOrderInPlaceAndNumbersAreRebuilt)
{
    const int quote = addOrder(QStringLiteral("Quote"), QStringLiteral("5"));
    addOrderLine(quote, QStringLiteral("A"), 3, 3, 30);
    addOrder(QStringLiteral("Order"), QStringLiteral("6"));
    // The row is changed in place, so the document key stays the same and the lines need no
    // copying. That is why the row is read again below by the quote's own key.
    EXPECT_TRUE(CreateOrderFromQuote(db(), quote));
    // The second call finds an order under that key and declines with false, without an exception.
    EXPECT_FALSE(CreateOrderFromQuote(db(), quote)); // no longer a quote
    const QSqlRecord r = orderRow(quote);
    EXPECT_EQ(r.value(QStringLiteral("AR ORDER Document Type")).toString(), QStringLiteral("Order"));
    EXPECT_EQ(r.value(QStringLiteral("AR ORDER Ext Document #")).toString(), QStringLiteral("5"));
    EXPECT_EQ(Money::fromVariant(r.value(QStringLiteral("AR ORDER Total"))), usd(54.13));
    EXPECT_EQ(r.value(QStringLiteral("AR ORDER Recur Type")).toString(), QStringLiteral("Never")); // a new order's
    EXPECT_EQ(orderLines(quote).size(), 1);

    // This number belongs to no document, so it can only vanish if the table is rebuilt from the
    // stored documents.
    db().exec(QStringLiteral("INSERT INTO [Order Numbers] ([Document ID]) VALUES ('stale')"));
    RedoSalesNumbers(db());
    // One number each for documents 5 and 6. The count alone would not show which rows were kept,
    // hence the separate look for the stale one.
    EXPECT_EQ(count(QStringLiteral("Order Numbers")), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Order Numbers] WHERE [Document ID] = 'stale'")).toInt(), 0);
}

TEST_P(SalesOrdersTest, OrderNumbersAreUnique)
{
    addOrder(QStringLiteral("Quote"), QStringLiteral("77"));
    // Quotes and orders share one range of numbers, and the database itself refuses the duplicate.
    // This is why the search for a backorder number must pass over quotes too.
    EXPECT_THROW(addOrder(QStringLiteral("Order"), QStringLiteral("77")), DbError);
}

// The quote, order and register templates run through the report engine on stored documents.
TEST_P(SalesOrdersTest, TemplatesShowTheDocuments)
{
    // One document of each type, each with its own item name, so that a page showing the wrong
    // document is found by its text.
    const int quote = addOrder(QStringLiteral("Quote"), QStringLiteral("Q-1"));
    addOrderLine(quote, QStringLiteral("QUOTED"), 3, 3, 30);
    const int order = addOrder(QStringLiteral("Order"), QStringLiteral("O-1"));
    addOrderLine(order, QStringLiteral("ORDERED"), 10, 4, 40);
    const int back = addOrder(QStringLiteral("Backorder"), QStringLiteral("O-1-1"));
    addOrderLine(back, QStringLiteral("OWED"), 6, 0, 0);
    const struct {
        const char* file;
        const char* number;
        QStringList shows;
        QStringList hides;
    } cases[] = {
        {"quote_entry.htm", "Q-1", {"Quote", "Q-1", "QUOTED", "$54.13"}, {"ORDERED"}},
        {"Order_entry.htm", "O-1", {"Sales Order", "O-1", "ORDERED", "$44.13"}, {"QUOTED"}},
        {"Order_entry.htm", "O-1-1", {"OWED"}, {"ORDERED"}},
        {"Quote_Register.htm", "", {"Q-1", "1 documents"}, {"O-1"}},
        {"Order_Register.htm", "", {"O-1", "PO-7", "1 documents"}, {"Q-1", "O-1-1"}},
        {"Backorders.htm", "", {"O-1-1", "1 documents"}, {"Q-1"}},
    };
    // The entry templates run for one document number, the registers with an empty one over all
    // documents. "1 documents" then proves that a register counts its own type only. O-1 is the
    // beginning of O-1-1, so it cannot be listed among the texts hidden from the backorder page.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        MessageScript script;
        ShippedReports::Run run;
        run.docNumber = QString::fromLatin1(c.number);
        const QString page = ShippedReports::expand(db(), QString::fromLatin1(c.file), run);
        ShippedReports::expectShows(page, c.shows, c.hides);
    }
}

// TEST_P only defines a pattern; the tests above run once the fixture is instantiated with its
// parameters, here the database backends.
TORVIK_ON_EVERY_BACKEND(SalesOrdersTest);
