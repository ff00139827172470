// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrderFixture.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"
#include "sales/frm_AR_Order_Entry.h"
#include "sales/frm_AR_Quote_Entry.h"
#include "support/MessageScript.h"
#include "support/PickListDriver.h"
#include "support/UiDriver.h"

#include "platform/ui/Menu_Calendar.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using UiDriver::click;
using UiDriver::textOf;

namespace {

// Month, day and two-digit year without separators: 2 March 2026 gives 030226.
QString todayDigits()
{
    return QDate::currentDate().toString(QStringLiteral("MMddyy"));
}
// The form in which the windows' date boxes show and take a date; 0 days is today.
QString dateText(int days)
{
    return QDate::currentDate().addDays(days).toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace

// Drives the quote and order windows through their own buttons, boxes and grid, then checks both
// what they show and what the tables hold. One window is open at a time, held in `form`; a test
// that needs the other window closes the first and opens the next into the same pointer.
class OrderWindowTest : public OrderTest {
protected:
    // The window goes first, while the database it works on is still there.
    void TearDown() override
    {
        UiDriver::discardWindow(form);
        OrderTest::TearDown();
    }
    // The returned pointer has the window's own type, but `form` keeps the ownership, so the
    // pointer is dead after closeForm().
    template <class F> F* open() { return UiDriver::openWindow<F>(form); }
    void closeForm() { UiDriver::discardWindow(form); }
    QPushButton* button(const char* name) { return form->button(QString::fromLatin1(name)); }
    QString text(const char* name) { return textOf(form.get(), QString::fromLatin1(name)); }
    // Sets the text through the form, without key strokes or a change of focus. Where leaving the
    // box matters, the tests type through UiDriver instead.
    void setText(const char* name, const QString& t) { form->setText(QString::fromLatin1(name), t); }
    // The cast is unchecked and relies on the grid of both windows having a RecordsetModel. The
    // model is asked for again on each call, so no test holds on to one the window has replaced.
    RecordsetModel* lines() { return static_cast<RecordsetModel*>(form->grid()->model()); }
    // The text as displayed, such as "$40.00"; a raw number has to be read with
    // RecordsetModel::ValueRole.
    QString cell(int row, int column) { return lines()->index(row, column).data().toString(); }
    // Edits a cell through the model, as the grid's editor would. A failed ASSERT_TRUE leaves this
    // helper but not the test that called it, which runs on already marked as failed.
    void type(int row, int column, const QString& value) { ASSERT_TRUE(lines()->setData(lines()->index(row, column), value)); }
    // The mode options, clicked as the user clicks them.
    void mode(int index) { form->findChild<QRadioButton*>(QStringLiteral("optOrderType(%1)").arg(index))->click(); }
    // Box 2 holds the document's key, while box 12 holds the number the user sees. An empty box
    // gives 0.
    int shownDocument() { return text("txtFields(2)").toInt(); }
    // Invoices are looked up by the visible number, which they take over from their order; the key
    // is a new one.
    QSqlRecord sale(const QString& number)
    {
        return db().recordOf(QStringLiteral("SELECT * FROM [AR Sales] WHERE [AR SALE Ext Document #] = ?"), {number});
    }
    QList<QSqlRecord> saleLines(int doc)
    {
        return db().rows(QStringLiteral("SELECT * FROM [AR Sales Detail] WHERE [AR SALED Document #] = ? ORDER BY [AR SALED ID]"), {doc});
    }
    // Sums over the whole ledger, so the result grows with each posting in a test. A column name
    // cannot be a bound parameter, which is why it is put into the text.
    Money ledger(const char* column)
    {
        return Money::fromVariant(
            db().scalar(QStringLiteral("SELECT SUM([%1]) FROM [GL Transaction Detail]").arg(QString::fromLatin1(column))));
    }

    // Held as the base class that both windows share, so the helpers above serve either of them.
    std::unique_ptr<OrderDocumentForm> form;
};

// Quote -> order -> partial invoice, posted -> backorder -> invoice of the rest, posted.
TEST_P(OrderWindowTest, QuoteToOrderToInvoicesAndBackorder)
{
    // The script stands before the window is opened, because the first message comes during the
    // opening. Calling verify() after each step ties a missing message to the step that should
    // have shown it.
    MessageScript script;
    script.expect(QStringLiteral("Quote Entry is empty. Creating new Quote Entry."), QStringLiteral("Information"));
    open<frm_AR_Quote_Entry>();
    script.verify();
    ASSERT_EQ(form->state(), DocumentForm::State::Adding);
    // The first quote of an empty company is numbered 0 followed by today's digits, for example
    // 0030226 on 2 March 2026.
    const QString number = QStringLiteral("0") + todayDigits();
    EXPECT_EQ(text("txtFields(12)"), number);
    EXPECT_EQ(text("txtFields(3)"), QStringLiteral("Quote"));
    // The two windows number their boxes differently: box 14 is a date thirty days ahead here, but
    // the purchase order in Order Entry.
    EXPECT_EQ(text("txtFields(14)"), dateText(30));
    EXPECT_EQ(text("Label2"), QStringLiteral("Sales Quote"));

    // Picking the customer brings the salesperson, the tax group and its rate, which the tax
    // further down is reckoned with.
    click(button("cmdLookupAdd"));
    EXPECT_EQ(text("cbPurchase(244)"), QStringLiteral("E1 : Ann"));
    EXPECT_EQ(text("cbPurchase(3)"), QStringLiteral("T1 : Metro"));
    EXPECT_EQ(text("txtFields(29)"), QStringLiteral("8.25"));
    // The date emptied as well: one message names both.
    const QString date = text("txtFields(6)");
    setText("txtFields(6)", QString());
    script.expect(QStringLiteral("There is an empty data in Date and Ship Date"), QStringLiteral("Empty Data"));
    click(button("cmdAdd"));
    script.verify();
    // The date is put back, so that the ship date is the one box still empty. A single name is
    // followed by a colon and a space, while two names are joined by "and".
    setText("txtFields(6)", date);
    script.expect(QStringLiteral("There is an empty data in Ship Date: "), QStringLiteral("Empty Data"));
    click(button("cmdAdd"));
    script.verify();
    setText("txtFields(0)", dateText(3));
    // The same button begins a document while browsing and stores it while adding, so the state is
    // checked after it.
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    // The key is known once the quote is stored. It is kept for the rest of the test, because the
    // order made from the quote has the same one.
    const int doc = shownDocument();

    // A quote line: its hidden quantity to invoice follows the quantity; the total is on the quantity.
    lines()->pressButton(lines()->index(lines()->rowCount() - 1, 0));
    // The button in the last row brought an item; as the first line of the quote it stands in row
    // 0.
    ASSERT_EQ(cell(0, 0), QStringLiteral("WIDGET"));
    // Column 2 is the quantity in both windows. The line total, however, is column 5 in the quote
    // window and column 8 in the order window.
    type(0, 2, QStringLiteral("10"));
    EXPECT_TRUE(form->grid()->isColumnHidden(11));
    // The hidden column is read by its value and not by its display text, since a number is
    // compared.
    EXPECT_EQ(lines()->index(0, 11).data(RecordsetModel::ValueRole).toDouble(), 10);
    EXPECT_EQ(cell(0, 5), QStringLiteral("$100.00"));
    // The header's amounts are checked after a calculation: 10 at $10.00 is $100.00, 8.25 percent
    // of it is $8.25, together $108.25.
    click(button("cmdCalculation"));
    EXPECT_EQ(text("txtFields(24)"), QStringLiteral("$100.00"));
    EXPECT_EQ(text("txtFields(26)"), QStringLiteral("$8.25"));
    EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$108.25"));

    // Create Order: the quote becomes the order in place; the quote window, left without quotes, adds one.
    script.expect(QStringLiteral("Are you sure you want to create an Order from this Sales Quote?"), QStringLiteral("Create Order"),
                  Messages::Answer::Yes);
    script.expect(QStringLiteral("Sales Order %1 was created from this Sales Quote. It is in Order Entry now.").arg(number),
                  QStringLiteral("Create Order"), Messages::Icon::Information, Messages::Buttons::Ok);
    click(button("cmdCreateOrder"));
    script.verify();
    EXPECT_EQ(form->state(), DocumentForm::State::Adding);
    // Read by the quote's own key: the type has changed in the same row, while number and total
    // went along unchanged.
    const QSqlRecord converted = orderRow(doc);
    EXPECT_EQ(converted.value(QStringLiteral("AR ORDER Document Type")).toString(), QStringLiteral("Order"));
    EXPECT_EQ(converted.value(QStringLiteral("AR ORDER Ext Document #")).toString(), number);
    EXPECT_EQ(Money::fromVariant(converted.value(QStringLiteral("AR ORDER Total"))), usd(108.25));
    // `form` has to be free before the order window is opened into it.
    closeForm();

    // The order window shows it, with what the quote gave its line.
    open<frm_AR_Order_Entry>();
    ASSERT_EQ(shownDocument(), doc);
    EXPECT_EQ(text("Label2"), QStringLiteral("Sales Order"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("10"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("10"));
    // Invoice 4 of the 10: the line and the order's totals are on the quantity to invoice.
    type(0, 3, QStringLiteral("4"));
    EXPECT_EQ(cell(0, 8), QStringLiteral("$40.00"));
    // Typing the quantity again, even with the same value, is what would reset an Invoice Qty that
    // still followed it.
    type(0, 2, QStringLiteral("10"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("4")); // an Invoice Qty the user chose stays
    // 4 at $10.00 is $40.00 and the tax on that $3.30. Box 33, the balance due, equals the total
    // of $43.30 because nothing was paid.
    click(button("cmdCalculation"));
    EXPECT_EQ(text("txtFields(24)"), QStringLiteral("$40.00"));
    EXPECT_EQ(text("txtFields(26)"), QStringLiteral("$3.30"));
    EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$43.30"));
    EXPECT_EQ(text("txtFields(33)"), QStringLiteral("$43.30"));

    // A quote brings no purchase order, which the invoice needs; the order starts with no recurrence, and
    // with nothing paid it needs no payment method or bank account.
    EXPECT_EQ(text("cbPurchase(15)"), QStringLiteral("Never"));
    EXPECT_EQ(text("cbPurchase(16)"), QString());
    EXPECT_EQ(text("txtFields(35)"), QString());
    script.expect(QStringLiteral("You must specify a purchase order"), QStringLiteral("Empty Data"), Messages::Icon::Information,
                  Messages::Buttons::Ok);
    // The missing purchase order is reported before the question whether to create an invoice, so
    // no question is scripted here.
    click(button("cmdCreateInvoice"));
    script.verify();
    setText("txtFields(14)", QStringLiteral("PO-1"));
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 0);

    // The script follows the order of the steps: confirm, offer to post, report the posting, and
    // then offer a backorder, because 6 of the 10 are left.
    script
        .expect(QStringLiteral("Are you sure you want to create an invoice from this order?"), QStringLiteral("Create Invoice"),
                Messages::Answer::Yes)
        .expect(QStringLiteral("Invoice created, do you want to post it now?\rPosting the Invoice will take a few seconds"),
                QStringLiteral("Posting"), Messages::Answer::Yes)
        .expect(QStringLiteral("Invoice created and posted successfully."), QString())
        .expect(QStringLiteral("Would you like to create a backorder for quantities not invoiced?"), Messages::programTitle(),
                Messages::Answer::Yes)
        .expect(QStringLiteral("Backorder created successfully."), Messages::programTitle());
    click(button("cmdCreateInvoice"));
    script.verify();

    // The invoice is found under the order's own number.
    const QSqlRecord first = sale(number);
    ASSERT_FALSE(first.isEmpty());
    const int firstDoc = first.value(QStringLiteral("AR SALE Document #")).toInt();
    EXPECT_EQ(first.value(QStringLiteral("AR SALE Document Type")).toString(), QStringLiteral("Invoice"));
    EXPECT_TRUE(DbValue::toFlag(first.value(QStringLiteral("AR SALE Posted YN"))));
    EXPECT_EQ(first.value(QStringLiteral("AR SALE PO ID")).toString(), QStringLiteral("PO-1"));
    EXPECT_EQ(Money::fromVariant(first.value(QStringLiteral("AR SALE Subtotal"))), usd(40));
    EXPECT_EQ(Money::fromVariant(first.value(QStringLiteral("AR SALE Sales Tax"))), usd(3.30));
    EXPECT_EQ(Money::fromVariant(first.value(QStringLiteral("AR SALE Total"))), usd(43.30));
    EXPECT_EQ(Money::fromVariant(first.value(QStringLiteral("AR SALE Balance Due"))), usd(43.30)); // nothing paid: all owed
    QList<QSqlRecord> invoiced = saleLines(firstDoc);
    ASSERT_EQ(invoiced.size(), 1);
    EXPECT_DOUBLE_EQ(invoiced[0].value(QStringLiteral("AR SALED Qty")).toDouble(), 4);
    EXPECT_EQ(Money::fromVariant(invoiced[0].value(QStringLiteral("AR SALED Item Total"))), usd(40));
    // The tracking row ties the order's key to the invoice's key; the two documents live in
    // different tables.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Invoice ID] FROM [AR Order Tracking] WHERE [Order ID] = ?"), {doc}).toInt(), firstDoc);
    EXPECT_EQ(count(QStringLiteral("Order Numbers")), 1); // rebuilt before the backorder was made
    // `posts` counts attempts to post, so it also rises when a posting is refused.
    EXPECT_EQ(posts, 1);
    // Debits and credits both come to the invoice's total: the entry balances.
    EXPECT_EQ(ledger("GL TRANSD Debit Amount"), usd(43.30));
    EXPECT_EQ(ledger("GL TRANSD Credit Amount"), usd(43.30));

    // The invoiced order is read-only, in the window and for a second Create Invoice.
    EXPECT_TRUE(DbValue::toFlag(orderRow(doc).value(QStringLiteral("AR ORDER Invoiced"))));
    // Creating the invoice locked the order in the open window, without a reload by the user.
    EXPECT_EQ(form->state(), DocumentForm::State::Locked);
    EXPECT_TRUE(form->check(QStringLiteral("chkInvoiced"))->isChecked());
    for (const char* disabled : {"cmdUpdate", "cmdDelete", "cmdCreateInvoice"})
        EXPECT_FALSE(button(disabled)->isEnabled()) << disabled;
    EXPECT_FALSE(form->group(QStringLiteral("frTotal"))->isEnabled());
    // A locked document's model refuses the edit itself, so the lines are protected even apart
    // from the disabled buttons.
    EXPECT_FALSE(lines()->setData(lines()->index(0, 3), QStringLiteral("9")));

    // The backorder: what was left, numbered after the order.
    const QSqlRecord back = orderByNumber(number + QStringLiteral("-1"));
    ASSERT_FALSE(back.isEmpty());
    const int backDoc = back.value(QStringLiteral("AR ORDER Document #")).toInt();
    EXPECT_EQ(back.value(QStringLiteral("AR ORDER Document Type")).toString(), QStringLiteral("Backorder"));
    // The total is reckoned on the quantity to invoice, and none has been typed for the backorder
    // yet.
    EXPECT_EQ(Money::fromVariant(back.value(QStringLiteral("AR ORDER Total"))), Money());
    ASSERT_EQ(orderLines(backDoc).size(), 1);
    // 10 ordered less 4 invoiced leaves 6.
    EXPECT_DOUBLE_EQ(orderLines(backDoc)[0].value(QStringLiteral("AR ORDERD Qty")).toDouble(), 6);

    // Back Order mode lists backorders only; no backorder is added or deleted there.
    mode(1);
    // Changing the mode reloads the window with the other list, and the backorder is the one
    // document in it.
    ASSERT_EQ(shownDocument(), backDoc);
    EXPECT_EQ(text("Label2"), QStringLiteral("Back Order"));
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 1 of 1"));
    // The two modes have separate invoice buttons, and just the one of the current mode is
    // visible.
    EXPECT_FALSE(button("cmdCreateInvoice")->isVisible());
    EXPECT_TRUE(button("cmdInvoiceBackOrder")->isVisible());
    for (const char* disabled : {"cmdAdd", "cmdDelete"})
        EXPECT_FALSE(button(disabled)->isEnabled()) << disabled;
    EXPECT_FALSE(form->group(QStringLiteral("frFirst"))->isEnabled());
    EXPECT_FALSE(form->group(QStringLiteral("frSecond"))->isEnabled());
    click(button("cmdRefresh"));
    EXPECT_EQ(shownDocument(), backDoc); // a reload keeps the mode's list

    // Invoice the rest: every taken line is invoiced in full, so no backorder question.
    type(0, 3, QStringLiteral("6"));
    EXPECT_EQ(cell(0, 8), QStringLiteral("$60.00"));
    click(button("cmdCalculation"));
    // 6 at $10.00 is $60.00, and 8.25 percent of it $4.95, which makes $64.95.
    EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$64.95"));
    script
        .expect(QStringLiteral("Are you sure you want to create an invoice from this order?"), QStringLiteral("Create Invoice"),
                Messages::Answer::Yes)
        .expect(QStringLiteral("Invoice created, do you want to post it now?\rPosting the Invoice will take a few seconds"),
                QStringLiteral("Posting"), Messages::Answer::Yes)
        .expect(QStringLiteral("Invoice created and posted successfully."), QString());
    click(button("cmdInvoiceBackOrder"));
    script.verify();
    // The second invoice carries the backorder's number with its "-1", so it does not collide with
    // the first.
    const QSqlRecord second = sale(number + QStringLiteral("-1"));
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(Money::fromVariant(second.value(QStringLiteral("AR SALE Total"))), usd(64.95));
    invoiced = saleLines(second.value(QStringLiteral("AR SALE Document #")).toInt());
    ASSERT_EQ(invoiced.size(), 1);
    EXPECT_DOUBLE_EQ(invoiced[0].value(QStringLiteral("AR SALED Qty")).toDouble(), 6);
    EXPECT_TRUE(DbValue::toFlag(orderRow(backDoc).value(QStringLiteral("AR ORDER Invoiced"))));
    // Two invoices, and still two orders: the fully invoiced backorder left no further one behind.
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 2);
    EXPECT_EQ(count(QStringLiteral("AR Order")), 2);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 2);
    // 43.30 and 64.95 add up to 108.25, the total of the original quote, so splitting the order
    // lost no cent to rounding.
    EXPECT_EQ(ledger("GL TRANSD Debit Amount"), usd(108.25));
    EXPECT_EQ(ledger("GL TRANSD Credit Amount"), usd(108.25));
}

// Declining the posting leaves the invoice unposted and the order invoiced; a failed posting says so.
TEST_P(OrderWindowTest, InvoiceNotPostedAndRefusals)
{
    const int order = addOrder(QStringLiteral("Order"), QStringLiteral("500"));
    // Supplies what addOrder leaves out and Create Invoice asks for. The order has 10.00 paid, so
    // payment method and bank account are needed too. There is no WHERE because this is the one
    // order stored.
    db().exec(QStringLiteral("UPDATE [AR Order] SET [AR ORDER Shipping Method] = 'UPS', [AR ORDER Recur Type] = 'Never', "
                             "[AR ORDER Payment Method] = 'Check', [AR ORDER Ship Date] = ?, [AR ORDER Check Acct ID] = '110000'"),
              {QDate(2026, 3, 5)});
    // Five ordered but none to invoice, which is the case refused first.
    addOrderLine(order, QStringLiteral("A"), 5, 0, 0);
    open<frm_AR_Order_Entry>();
    ASSERT_EQ(shownDocument(), order);
    // The balance due comes from the stored header, 54.13 less 10.00 paid, although the line
    // itself totals nothing.
    EXPECT_EQ(text("txtFields(33)"), QStringLiteral("$44.13"));

    MessageScript script;
    // Nothing to invoice on any line.
    script
        .expect(QStringLiteral("Are you sure you want to create an invoice from this order?"), QStringLiteral("Create Invoice"),
                Messages::Answer::Yes)
        .expect(QStringLiteral("There is no quantity to invoice"), QStringLiteral("Error Creation"), Messages::Icon::Critical,
                Messages::Buttons::Ok);
    // The quantities are checked after the user has confirmed, so the question comes before the
    // refusal.
    click(button("cmdCreateInvoice"));
    script.verify();
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 0);

    // The credit limit: declined, nothing is written.
    db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Credit Limit] = ?, [AR CUST Financial Period 1] = ?"),
              {QVariant::fromValue(usd(1000)), QVariant::fromValue(usd(990))});
    // The balance due is what counts against the limit, not the order's total: 990.00 plus 44.13
    // is 1,034.13, above 1,000.00. This question comes ahead of the one about creating the
    // invoice, so after a No nothing else is asked.
    script.expect(QStringLiteral("New balance will exceed customers credit limit!\rCredit Limit            : $1,000.00\rPrevious Balance : "
                                 "$990.00\rNew Request       : 44.13\rCurrent Balance   : $1,034.13\r\rWould you like to Continue?"),
                  Messages::programTitle(), Messages::Answer::No);
    click(button("cmdCreateInvoice"));
    script.verify();
    // A limit of 0 means no limit: the customer still has 990.00 outstanding, yet the next attempt
    // goes through without the warning.
    db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Credit Limit] = 0"));

    // Posting declined: made, unposted, the order marked.
    type(0, 3, QStringLiteral("5"));
    // The header has to be recalculated after the quantity was typed, since it still holds the
    // amounts stored with the order.
    click(button("cmdCalculation"));
    script
        .expect(QStringLiteral("Are you sure you want to create an invoice from this order?"), QStringLiteral("Create Invoice"),
                Messages::Answer::Yes)
        .expect(QStringLiteral("Invoice created, do you want to post it now?\rPosting the Invoice will take a few seconds"),
                QStringLiteral("Posting"), Messages::Answer::No)
        .expect(QStringLiteral("Invoice created but not posted."), QString());
    click(button("cmdCreateInvoice"));
    script.verify();
    const QSqlRecord inv = sale(QStringLiteral("500"));
    ASSERT_FALSE(inv.isEmpty());
    EXPECT_FALSE(DbValue::toFlag(inv.value(QStringLiteral("AR SALE Posted YN"))));
    // Declining means that no posting was attempted, unlike a posting that is tried and refused.
    EXPECT_EQ(posts, 0);
    // The order counts as invoiced as soon as the invoice exists, whether or not that is posted.
    EXPECT_TRUE(DbValue::toFlag(orderRow(order).value(QStringLiteral("AR ORDER Invoiced"))));
    EXPECT_EQ(count(QStringLiteral("AR Order")), 1); // all of it invoiced: no backorder
}

// Create Invoice asks for the purchase order the invoice carries, and for the payment's method and bank
// account only when money was paid with the order; a Save of the order asks for neither.
TEST_P(OrderWindowTest, CreateInvoiceAsksOnlyForWhatTheInvoiceNeeds)
{
    // Stored without a purchase order, so that this is the first thing Create Invoice finds
    // missing.
    const int order = addOrder(QStringLiteral("Order"), QStringLiteral("700"), QString());
    // With nothing paid and no check number, the payment's boxes may stay empty.
    db().exec(QStringLiteral(
                  "UPDATE [AR Order] SET [AR ORDER Shipping Method] = 'UPS', [AR ORDER Recur Type] = 'Never', [AR ORDER Ship Date] = ?, "
                  "[AR ORDER Amount Paid] = 0, [AR ORDER Check Number] = NULL"),
              {QDate(2026, 3, 5)});
    addOrderLine(order, QStringLiteral("A"), 5, 5, 50);
    open<frm_AR_Order_Entry>();
    ASSERT_EQ(shownDocument(), order);
    // Typing and the focus check at the end need the window to be the active one.
    ASSERT_TRUE(UiDriver::showActive(form.get()));
    MessageScript script;
    const QString empty = QStringLiteral("There is an empty data in ");
    // Title and answer follow from the message: a question is answered No, a refusal Ok. Saying No
    // creates nothing, so the same order can be tried again and again with other boxes filled.
    auto createInvoiceSays = [&](const QString& message) {
        const bool question = message.startsWith(QStringLiteral("Are you sure"));
        script.expect(message, question ? QStringLiteral("Create Invoice") : QStringLiteral("Empty Data"),
                      question ? Messages::Answer::No : Messages::Answer::Ok);
        click(button("cmdCreateInvoice"));
        script.verify();
    };
    // Types over the old amount and then leaves the box, so that the window treats it as a
    // finished entry. Without Replace, the new digits would join those already there.
    auto typePaid = [&](const QString& amount) {
        ASSERT_TRUE(UiDriver::typeInto(form.get(), QStringLiteral("txtFields(36)"), amount, UiDriver::Typing::Replace));
        ASSERT_TRUE(UiDriver::leave(form.get(), QStringLiteral("txtFields(36)")));
    };

    // Nothing is scripted yet, so the Save has to pass silently although purchase order, payment
    // method and bank account are empty.
    click(button("cmdUpdate"));
    script.verify();
    EXPECT_EQ(form->state(), DocumentForm::State::Browsing);
    createInvoiceSays(QStringLiteral("You must specify a purchase order"));
    // The box is not left after typing; Create Invoice has to see the text while the cursor is
    // still in it.
    ASSERT_TRUE(UiDriver::typeInto(form.get(), QStringLiteral("txtFields(14)"), QStringLiteral("PO-9")));
    createInvoiceSays(QStringLiteral("Are you sure you want to create an invoice from this order?"));

    // Both of the payment's boxes empty: one message names them.
    typePaid(QStringLiteral("10"));
    createInvoiceSays(empty + QStringLiteral("Payment methods and Bank Account"));
    ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(16)"), QStringLiteral("Check")));
    // The method is now chosen, so the message names the one box that remains.
    createInvoiceSays(empty + QStringLiteral("Bank Account"));
    setText("txtFields(35)", QStringLiteral("110000"));
    createInvoiceSays(QStringLiteral("Are you sure you want to create an invoice from this order?"));

    // With the amount back at 0 the bank account may be empty again. The payment method stays at
    // Check, which matters for the last message below.
    typePaid(QStringLiteral("0"));
    setText("txtFields(35)", QString());
    createInvoiceSays(QStringLiteral("Are you sure you want to create an invoice from this order?"));

    // With another box, the purchase order is named by its caption.
    setText("txtFields(14)", QString());
    // The bank account is empty and the method still chosen, so purchase order and bank account
    // are the two named. On its own, a missing purchase order has a sentence of its own instead.
    typePaid(QStringLiteral("10"));
    createInvoiceSays(empty + QStringLiteral("Purchase Order and Bank Account"));
    // The focus goes to the first box the message names.
    EXPECT_TRUE(form->control(QStringLiteral("txtFields(14)"))->hasFocus());
    // Every question in this test was answered No, so no invoice may have been written.
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 0);
}

// Differs from the declined posting in that the user says Yes and the posting itself refuses. The
// invoice must survive that, since only the posting's own writes are undone.
TEST_P(OrderWindowTest, APostingThatFailsLeavesTheInvoiceUnposted)
{
    const int order = addOrder(QStringLiteral("Order"), QStringLiteral("600"));
    db().exec(QStringLiteral("UPDATE [AR Order] SET [AR ORDER Shipping Method] = 'UPS', [AR ORDER Recur Type] = 'Never', "
                             "[AR ORDER Payment Method] = 'Check', [AR ORDER Ship Date] = ?, [AR ORDER Check Acct ID] = '110000'"),
              {QDate(2026, 3, 5)});
    addOrderLine(order, QStringLiteral("A"), 5, 5, 50);
    // Makes the fixture's posting refuse; set before the click that leads to it.
    postAnswer = false;
    open<frm_AR_Order_Entry>();
    MessageScript script;
    // The closing message is the same as when the user declines. All 5 are invoiced, so no
    // backorder is offered.
    script
        .expect(QStringLiteral("Are you sure you want to create an invoice from this order?"), QStringLiteral("Create Invoice"),
                Messages::Answer::Yes)
        .expect(QStringLiteral("Invoice created, do you want to post it now?\rPosting the Invoice will take a few seconds"),
                QStringLiteral("Posting"), Messages::Answer::Yes)
        .expect(QStringLiteral("Invoice created but not posted."), QString());
    click(button("cmdCreateInvoice"));
    script.verify();
    // One attempt was made, which tells this case from a declined posting, where the count stays
    // 0.
    EXPECT_EQ(posts, 1);
    // The posting's writes went with its refusal.
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 0);
    // The invoice itself is still found, so it was not undone together with the ledger entry.
    EXPECT_FALSE(DbValue::toFlag(sale(QStringLiteral("600")).value(QStringLiteral("AR SALE Posted YN"))));
}

// The quote is there to show that it is not counted in the order window: the status says one
// record, not two.
TEST_P(OrderWindowTest, BackOrderModeWithoutBackorders)
{
    addOrder(QStringLiteral("Order"), QStringLiteral("1"));
    addOrder(QStringLiteral("Quote"), QStringLiteral("2"));
    open<frm_AR_Order_Entry>();
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 1 of 1"));
    mode(1);
    // An empty list in Back Order mode does not begin a new document, as an empty quote window
    // does; the window stands past the end.
    EXPECT_EQ(form->state(), DocumentForm::State::PastEnd);
    // Either no row at all or a single one is accepted, so a blank row for entering a line does
    // not fail the test.
    EXPECT_EQ(lines()->rowCount() <= 1, true);
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 0 of 0"));
    for (const char* disabled : {"cmdAdd", "cmdUpdate", "cmdDelete", "cmdInvoiceBackOrder"})
        EXPECT_FALSE(button(disabled)->isEnabled()) << disabled;
    // Going back to the first mode finds the order again and gives the Add button back.
    mode(0);
    EXPECT_EQ(text("txtFields(12)"), QStringLiteral("1"));
    EXPECT_TRUE(button("cmdAdd")->isEnabled());
    // Adding: the mode cannot change under the new order.
    click(button("cmdAdd"));
    EXPECT_FALSE(form->findChild<QRadioButton*>(QStringLiteral("optOrderType(1)"))->isEnabled());
    // A new order proposes its own number as its purchase order.
    EXPECT_EQ(text("txtFields(14)"), text("txtFields(12)"));
    EXPECT_EQ(text("cbPurchase(15)"), QStringLiteral("Never"));
    // Cancelling the new order ends the adding state and frees the choice of mode.
    click(button("cmdCancel"));
    EXPECT_TRUE(form->findChild<QRadioButton*>(QStringLiteral("optOrderType(1)"))->isEnabled());
}

// The button beside the order date sets the order date, and the due date follows the new date.
TEST_P(OrderWindowTest, OrderDateButtonSetsTheDateAndTheDueDate)
{
    addOrder(QStringLiteral("Order"), QStringLiteral("300"));
    open<frm_AR_Order_Entry>();
    ASSERT_TRUE(UiDriver::showActive(form.get()));
    ASSERT_EQ(text("txtFields(7)"), QStringLiteral("03/02/2026"));
    // Queued before the button is clicked, so that it runs once the calendar is up. It selects a
    // day and then calls the calendar's click handler, as selecting alone does not stand for the
    // user's choice.
    QTimer::singleShot(0, [] {
        Menu_Calendar* cal = Menu_Calendar::instance();
        cal->calendar()->setSelectedDate(QDate(2026, 5, 1));
        cal->Calendar1_Click();
    });
    click(button("cmdDate(0)"));
    UiDriver::processDeferredDeletes();
    // Box 7 is the order date.
    EXPECT_EQ(text("txtFields(7)"), QStringLiteral("05/01/2026"));
    // 1 May plus 10 days is 11 May. The stored due date was 1 April, so this one was worked out
    // anew.
    EXPECT_EQ(text("txtFields(6)"), QStringLiteral("05/11/2026")); // Net 10 from the new date
    // Another box, empty from the start, must not receive the date.
    EXPECT_EQ(text("txtFields(20)"), QString());
}

// A credit limit that cannot be read stops Create Invoice: the check is never skipped.
TEST_P(OrderWindowTest, AnUnreadableCreditLimitStopsTheInvoice)
{
    // The order has everything else an invoice needs, so the unreadable limit is the one thing
    // that can stop it.
    const int order = addOrder(QStringLiteral("Order"), QStringLiteral("400"));
    db().exec(QStringLiteral("UPDATE [AR Order] SET [AR ORDER Shipping Method] = 'UPS', [AR ORDER Recur Type] = 'Never', "
                             "[AR ORDER Payment Method] = 'Check', [AR ORDER Ship Date] = ?, [AR ORDER Check Acct ID] = '110000'"),
              {QDate(2026, 3, 5)});
    addOrderLine(order, QStringLiteral("A"), 5, 5, 50);
    open<frm_AR_Order_Entry>();
    // The customer table is gone (with the view that reads it).
    if (db().relationExists(QStringLiteral("projARCustomer")))
        db().exec(QStringLiteral("DROP VIEW [projARCustomer]"));
    // The table goes after the window has been opened, so the loss is met by the button and not by
    // the loading. The view is dropped before it because a backend may refuse to drop a table a
    // view still depends on.
    db().exec(QStringLiteral("DROP TABLE [AR Customer]"));
    // What the connection remembers of the tables is dropped too, so it does not go on from a
    // catalog that still has the customer table.
    db().forgetCatalog();
    MessageScript script;
    // The limit is read before the user is asked to confirm, so this is the single message.
    script.expect(QStringLiteral("The customer's credit limit could not be read. The invoice was not created."),
                  QStringLiteral("Error Invoice Creation"), Messages::Icon::Critical, Messages::Buttons::Ok);
    click(button("cmdCreateInvoice"));
    script.verify();
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 0);
    // The order is not marked, so it can still be invoiced later.
    EXPECT_FALSE(DbValue::toFlag(orderRow(order).value(QStringLiteral("AR ORDER Invoiced"))));
}

// A new quote is neither printed nor made an order until it is saved; Save and Cancel give both back.
TEST_P(OrderWindowTest, PrintAndCreateOrderWaitForTheNewQuotesSave)
{
    addOrder(QStringLiteral("Quote"), QStringLiteral("Q1"));
    open<frm_AR_Quote_Entry>();
    // True when both buttons are enabled. Its opposite would not tell which one is off, which is
    // why the two are checked one by one while adding.
    auto usable = [this] { return button("cmdPrint")->isEnabled() && button("cmdCreateOrder")->isEnabled(); };
    ASSERT_TRUE(usable());
    click(button("cmdAdd"));
    EXPECT_FALSE(button("cmdPrint")->isEnabled());
    EXPECT_FALSE(button("cmdCreateOrder")->isEnabled());
    click(button("cmdCancel"));
    EXPECT_TRUE(usable());
    // A second new quote, this time stored: it needs a customer and a ship date to pass the checks
    // of Save.
    click(button("cmdAdd"));
    click(button("cmdLookupAdd"));
    setText("txtFields(0)", dateText(3));
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    EXPECT_TRUE(usable());
}

// The order date has a second box, hidden, that shows the same date.
TEST_P(OrderWindowTest, TheHiddenSecondDateBoxFollowsTheOrderDate)
{
    addOrder(QStringLiteral("Order"), QStringLiteral("1"));
    open<frm_AR_Order_Entry>();
    // Box 4 is looked up as a widget because its visibility is checked as well as its text.
    QLineEdit* second = form->box(QStringLiteral("txtFields(4)"));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(form->label(QStringLiteral("lblfields(4)"))->isVisible());
    EXPECT_EQ(form->label(QStringLiteral("lblfields(4)"))->text(), QStringLiteral("Date:  "));
    EXPECT_EQ(second->text(), QStringLiteral("03/02/2026"));
    // A new order fills both boxes with today's date, so the hidden one also follows when a
    // document is begun and not just when one is loaded.
    click(button("cmdAdd"));
    EXPECT_EQ(second->text(), dateText(0));
    EXPECT_EQ(text("txtFields(7)"), dateText(0));
    EXPECT_EQ(text("txtFields(59)"), QStringLiteral("$0.00"));
}

// A salesperson list left empty is no wrong choice and stays empty; a name the list lacks takes its
// first employee: the order stores that employee, shows it after the save, and Create Invoice finds the
// salesperson given.
TEST_P(OrderWindowTest, TheSalespersonTheListShowsIsTheOneStored)
{
    // Without a salesperson on the customer, picking the customer leaves the list empty, which is
    // the starting point here.
    db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Salesperson] = NULL"));
    // With a second employee in the list, taking the first one is a real choice and not the only
    // one possible.
    db().exec(QStringLiteral("INSERT INTO [EMP Employees] ([EMP ID], [EMP Name]) VALUES ('E2', 'Bo')"));
    addOrder(QStringLiteral("Order"), QStringLiteral("1"));
    open<frm_AR_Order_Entry>();
    click(button("cmdAdd"));
    click(button("cmdLookupAdd"));
    ASSERT_EQ(text("cbPurchase(244)"), QString());
    {
        MessageScript script;
        // The event is sent straight to the list, so this test does not depend on which window the
        // desktop has made active. The same event object serves both times.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(form->combo(QStringLiteral("cbPurchase(244)")), &out);
        // Leaving the empty list is checked before any message is scripted, so it has to pass
        // without one.
        EXPECT_EQ(text("cbPurchase(244)"), QString());
        form->combo(QStringLiteral("cbPurchase(244)"))->setEditText(QStringLiteral("Nobody"));
        script.expect(QStringLiteral("There is no such selection"), QStringLiteral("Information"));
        QCoreApplication::sendEvent(form->combo(QStringLiteral("cbPurchase(244)")), &out);
        // Waits for the message, as it need not have been shown by the time sendEvent returns.
        EXPECT_TRUE(script.waitForAll());
    }
    EXPECT_EQ(text("cbPurchase(244)"), QStringLiteral("E1 : Ann"));
    // The code box follows the entry that was substituted; it holds the code without the name.
    EXPECT_EQ(text("txtFieldsCust(8)"), QStringLiteral("E1"));
    setText("txtFields(20)", dateText(3));
    setText("cbPurchase(16)", QStringLiteral("Check"));
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    const int doc = shownDocument();
    EXPECT_EQ(orderRow(doc).value(QStringLiteral("AR ORDER Salesperson")).toString(), QStringLiteral("E1"));
    EXPECT_EQ(text("cbPurchase(244)"), QStringLiteral("E1 : Ann"));
    // What Create Invoice requires of the header is there.
    MessageScript none;
    // The purchase order is not set by this test; a new order has its own number there.
    EXPECT_TRUE(form->CheckEmptyFields());
}

// A salesperson or tax group typed into its list by keys (sent where the keyboard sends them, to the box
// with the focus) and left by Tab is the entry the text names, as if picked: its code typed in any
// letters, or the entry the completion shows. The list shows it, its code box holds its code and the
// saved quote stores it; a text that names no entry takes the first, with "There is no such selection",
// and that one is stored.
TEST_P(OrderWindowTest, AListTypedIntoStoresTheEntryItShows)
{
    // The two new codes both begin with S, so "s2" has to be completed to the second one and not
    // to the first S entry.
    db().exec(QStringLiteral("INSERT INTO [EMP Employees] ([EMP ID], [EMP Name]) VALUES ('S100', 'Rita Moss')"));
    db().exec(QStringLiteral("INSERT INTO [EMP Employees] ([EMP ID], [EMP Name]) VALUES ('S200', 'Sam Ng')"));
    db().exec(QStringLiteral("INSERT INTO [SYS Tax Group] ([SYS TAXGRP ID], [SYS TAXGRP Name]) VALUES ('T2', 'County')"));
    // T2 contains a single tax, which gives it the rate 6. T1 has 8.25, so a rate left over from
    // the customer's own group would be noticed.
    db().exec(QStringLiteral("INSERT INTO [SYS Tax Group Detail] ([SYS TAXGRPD Group ID], [SYS TAXGRPD Tax ID]) VALUES ('T2', 'ST')"));
    // With a quote stored, the window opens browsing, and the first click on Add in the loop
    // begins a new one.
    addOrder(QStringLiteral("Quote"), QStringLiteral("1"));
    const struct {
        const char* list;
        const char* typed;
        const char* shown;
        const char* code;
        const char* column;
        bool unlisted; // no entry named: the first taken, with the message
    } cases[] = {
        {"cbPurchase(244)", "S100", "S100 : Rita Moss", "S100", "AR ORDER Salesperson", false}, // the code as listed
        {"cbPurchase(244)", "s2", "S200 : Sam Ng", "S200", "AR ORDER Salesperson", false},      // the completion
        {"cbPurchase(3)", "t2", "T2 : County", "T2", "AR ORDER Tax Group", false},              // the code in other letters
        {"cbPurchase(3)", "T2 : COUNTY", "T2 : County", "T2", "AR ORDER Tax Group", false},     // the entry in other letters
        {"cbPurchase(244)", "Nobody", "E1 : Ann", "E1", "AR ORDER Salesperson", true},
    };
    open<frm_AR_Quote_Entry>();
    ASSERT_TRUE(UiDriver::showActive(form.get()));
    // Each case enters and stores a quote of its own in the same window, starting again from the
    // customer's salesperson and tax group.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        click(button("cmdAdd"));
        ASSERT_EQ(form->state(), DocumentForm::State::Adding);
        click(button("cmdLookupAdd"));
        setText("txtFields(0)", dateText(3));
        QComboBox* list = form->combo(QString::fromLatin1(c.list));
        {
            MessageScript script;
            if (c.unlisted)
                script.expect(QStringLiteral("There is no such selection"), QStringLiteral("Information"));
            list->setFocus(Qt::TabFocusReason);
            // Selects the text the customer's pick has put there, so that the keys replace it.
            // They go to whichever widget has the focus, which in an editable list can be its
            // inner line edit.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // A wrong entry must not hold the focus back either; this is also checked for
            // "Nobody".
            EXPECT_NE(QApplication::focusWidget(), list) << "the Tab went on";
            // The message waits for a pause in typing, so that pause is let pass before the script
            // is checked.
            Messages::waitForTypingPause();
            EXPECT_TRUE(script.waitForAll());
        }
        EXPECT_EQ(list->currentText(), QString::fromLatin1(c.shown));
        // Comparing with a QLatin1String compares the characters; two plain pointers would be
        // compared by address.
        const bool taxGroup = c.list == QLatin1String("cbPurchase(3)");
        EXPECT_EQ(text(taxGroup ? "txtFieldsCust(9)" : "txtFieldsCust(8)"), QString::fromLatin1(c.code));
        if (taxGroup) {
            EXPECT_EQ(text("txtFields(29)"), QStringLiteral("6")) << "the rate of the group taken";
        }
        click(button("cmdAdd"));
        ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
        // The column holds the bare code, S200 and not "S200 : Sam Ng".
        EXPECT_EQ(orderRow(shownDocument()).value(QString::fromLatin1(c.column)).toString(), QString::fromLatin1(c.code));
        EXPECT_EQ(list->currentText(), QString::fromLatin1(c.shown)) << "shown as stored";
    }
}

// The finder of the quote window sorts by the choices it names and moves the window to the chosen quote.
TEST_P(OrderWindowTest, TheDocumentFinderSortsByItsChoicesAndMovesToTheChosenQuote)
{
    // The places are given out so that no sorting matches the order of entry: by city it is Ashby,
    // Bexley, Carlton, which is second, third, first. A finder that ignored the choice would
    // therefore be noticed.
    const int first = addOrder(QStringLiteral("Quote"), QStringLiteral("Q1"));
    const int second = addOrder(QStringLiteral("Quote"), QStringLiteral("Q2"));
    const int third = addOrder(QStringLiteral("Quote"), QStringLiteral("Q3"));
    const struct {
        int doc;
        const char* line1;
        const char* line2;
        const char* city;
    } places[] = {{first, "3 Elm", "Unit C", "Carlton"}, {second, "1 Oak", "Unit B", "Ashby"}, {third, "2 Ash", "Unit A", "Bexley"}};
    for (const auto& p : places)
        db().exec(QStringLiteral("UPDATE [AR Order] SET [AR ORDER Billing Address 1] = ?, [AR ORDER Billing Address 2] = ?, "
                                 "[AR ORDER Billing City] = ? WHERE [AR ORDER Document #] = ?"),
                  {QString::fromLatin1(p.line1), QString::fromLatin1(p.line2), QString::fromLatin1(p.city), p.doc});
    // An order among the quotes; it must not turn up in the finder's list.
    addOrder(QStringLiteral("Order"), QStringLiteral("O1"));
    open<frm_AR_Quote_Entry>();
    ASSERT_EQ(shownDocument(), first);

    // `find` is the beginning of a value in the sorted column: "2 A" fits "2 Ash", which belongs
    // to the third quote.
    const struct {
        const char* choice;
        QList<int> order;
        const char* find;
        int found;
    } cases[] = {{"Address 1", {second, third, first}, "2 A", third},
                 {"Address 2", {third, second, first}, "Unit B", second},
                 {"City", {second, third, first}, "Car", first}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        QStringList choices;
        QList<int> listed;
        // Registered before the click, since the list is worked while the click is still waiting
        // for it.
        PickListDriver::whenOpens([&](PickList& list) {
            auto* sort = UiDriver::child<QComboBox>(&list, QStringLiteral("cbPurchase"));
            for (int i = 0; i < sort->count(); ++i)
                choices << sort->itemText(i);
            UiDriver::selectCombo(&list, QStringLiteral("cbPurchase"), QString::fromLatin1(c.choice));
            // Asked for after the sort has been chosen, so the rows are read in the new order.
            // Without a list, `listed` stays empty and the comparison below fails.
            Recordset* rows = list.list();
            if (!rows)
                return;
            for (int r = 0; r < rows->recordCount(); ++r)
                listed << rows->valueAt(r, rows->fieldIndex(QStringLiteral("AR ORDER Document #"))).toInt();
            PickListDriver::findAndSelect(list, QString::fromLatin1(c.find));
        });
        click(button("cmdLookupCust"));
        EXPECT_EQ(choices, (QStringList{"Customer ID", "Bill To", "Address 1", "Address 2", "City"}));
        EXPECT_EQ(listed, c.order);
        // Every case starts from the quote the previous one moved to, and all three end on a
        // different quote, so the window has to move each time.
        EXPECT_EQ(shownDocument(), c.found);
    }
}

// A quote line's button whose steps fail (the quote was deleted at another workstation) says so once,
// in those words, and goes no further.
TEST_P(OrderWindowTest, AFailingQuoteLineButtonSaysSoOnceAndStops)
{
    const int quote = addOrder(QStringLiteral("Quote"), QStringLiteral("Q1"));
    open<frm_AR_Quote_Entry>();
    ASSERT_EQ(shownDocument(), quote);
    // Deleted directly in the database, so the open window still shows the quote and knows nothing
    // of it.
    db().exec(QStringLiteral("DELETE FROM [AR Order] WHERE [AR ORDER Document #] = ?"), {quote});
    QList<Messages::Message> shown;
    // A handler of its own in place of a script, because the number of messages is in question: it
    // keeps whatever is shown and answers Ok.
    const Messages::Handler previous = Messages::setHandler([&shown](const Messages::Message& m) {
        shown << m;
        return Messages::Answer::Ok;
    });
    lines()->pressButton(lines()->index(lines()->rowCount() - 1, 0));
    // Lets anything the button has queued come up, so that a second, late message would be
    // counted.
    QCoreApplication::processEvents();
    // Copied before the window is closed, so messages from the closing are not taken for the
    // button's.
    const QList<Messages::Message> fromButton = shown;
    closeForm();
    // The old handler is back before the first ASSERT. That can leave the function, and the
    // handler above refers to the local `shown`.
    Messages::setHandler(previous);
    ASSERT_EQ(fromButton.size(), 1);
    // The button stores the quote before it adds a line, so the failure is told in the words of
    // Save.
    EXPECT_EQ(fromButton[0].text, DocumentForm::deletedElsewhere(DocumentForm::Pressed::Save));
    EXPECT_EQ(fromButton[0].title, QStringLiteral("Error"));
    // No line was written for a quote that no longer exists.
    EXPECT_EQ(count(QStringLiteral("AR Order Detail")), 0);
}

// Values the lists no longer hold are the documents' own: opening the list of either mode shows them
// and writes nothing over them.
TEST_P(OrderWindowTest, StoredValuesTheListsLackStayAsStored)
{
    const int order = addOrder(QStringLiteral("Order"), QStringLiteral("1"));
    const int back = addOrder(QStringLiteral("Backorder"), QStringLiteral("1-1"));
    // Without a WHERE, so that the order and the backorder both get the values the lists do not
    // have.
    db().exec(QStringLiteral("UPDATE [AR Order] SET [AR ORDER Shipping Method] = 'Mule', [AR ORDER Payment Terms] = 'Net 90'"));
    MessageScript none;
    open<frm_AR_Order_Entry>();
    // Goes from the order to the backorder and back, so each mode's list is opened and the order
    // is also loaded a second time.
    for (int shown : {order, back, order}) {
        // The window opens on the order, so the first round needs no change of mode.
        if (shown != shownDocument())
            mode(shown == back ? 1 : 0);
        ASSERT_EQ(shownDocument(), shown);
        EXPECT_EQ(text("cbPurchase(2)"), QStringLiteral("Mule"));
        EXPECT_EQ(text("cbPurchase(5)"), QStringLiteral("Net 90"));
    }
    // Closed before the tables are read, so that anything written on leaving a document or closing
    // the window is caught as well.
    closeForm();
    for (int doc : {order, back}) {
        EXPECT_EQ(orderRow(doc).value(QStringLiteral("AR ORDER Shipping Method")).toString(), QStringLiteral("Mule")) << doc;
        EXPECT_EQ(orderRow(doc).value(QStringLiteral("AR ORDER Payment Terms")).toString(), QStringLiteral("Net 90")) << doc;
    }
}

TORVIK_ON_EVERY_BACKEND(OrderWindowTest);
