// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SalesFixture.h"
#include "common/MessageRecorder.h"
#include "companydata/CompanySettings.h"
#include "companydata/DocumentLeases.h"
#include "lookups/AllLookup.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DocumentLinesModel.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ResizeModule.h"
#include "sales/frm_AR_Sales_Entry.h"
#include "sales/frm_AR_Sales_Memo_Entry.h"
#include "support/CompanyRows.h"
#include "support/GridTyping.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

using UiDriver::click;
using UiDriver::textOf;

namespace {

QString todayDigits()
{
    return QDate::currentDate().toString(QStringLiteral("MMddyy"));
}
QString shipDate()
{
    return QDate::currentDate().addDays(3).toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace

class SalesWindowTest : public SalesTest {
protected:
    void TearDown() override
    {
        UiDriver::discardWindow(form);
        SalesTest::TearDown();
    }
    template <class F> F* open() { return UiDriver::openWindow<F>(form); }
    QPushButton* button(const char* name) { return form->button(QString::fromLatin1(name)); }
    QString text(const char* name) { return textOf(form.get(), QString::fromLatin1(name)); }
    void setText(const char* name, const QString& t) { ASSERT_TRUE(UiDriver::setText(form.get(), QString::fromLatin1(name), t)); }
    RecordsetModel* lines() { return static_cast<RecordsetModel*>(form->grid()->model()); }
    int shownDocument() { return text("txtFields(2)").toInt(); }

    // Add has begun: the customer is picked and the ship date given, which is all a new invoice lacks.
    void fillNewInvoice()
    {
        click(button("cmdLookupAdd"));
        setText("txtFields(20)", shipDate());
    }
    // Saves the new invoice and adds one line of `qty` widgets through the product pick list.
    void saveWithLine(double qty)
    {
        click(button("cmdAdd"));
        ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
        const int row = lines()->rowCount() - 1;
        lines()->pressButton(lines()->index(row, 0));
        ASSERT_EQ(lines()->index(0, 0).data().toString(), QStringLiteral("WIDGET"));
        ASSERT_TRUE(lines()->setData(lines()->index(0, 2), QString::number(qty)));
    }

    // The memo window opened on an empty table and a new memo saved: its document number.
    int newSalesMemo(MessageScript& script)
    {
        // The account the memo lines are written to, of the chart as a typed one must be.
        if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = '400000'")).toInt() == 0)
            CompanyRows::addAccount(db(), QStringLiteral("400000"), QStringLiteral("Sales"), QStringLiteral("Income"),
                                    QStringLiteral("Credit"));
        script.expect(QStringLiteral("Sales Memo is empty. Creating new Sales Memo."), QStringLiteral("Information"));
        open<frm_AR_Sales_Memo_Entry>();
        click(button("cmdLookupAdd"));
        setText("txtFields(20)", shipDate());
        form->combo(QStringLiteral("cbPurchase(16)"))->setEditText(QStringLiteral("Check"));
        click(button("cmdAdd"));
        script.verify();
        return shownDocument();
    }

    // A stored invoice of one untaxed widget line of `total`, its totals stored and every field Post asks for filled.
    int addReadyInvoice(const QString& number, int total)
    {
        const int doc = addDocument(QStringLiteral("Invoice"), number);
        addLine(doc, QStringLiteral("WIDGET"), total, false);
        const QVariant amount = QVariant::fromValue(usd(total));
        db().exec(QStringLiteral(
                      "UPDATE [AR Sales] SET [AR SALE Subtotal] = ?, [AR SALE Total] = ?, [AR SALE Balance Due] = ?, "
                      "[AR SALE Shipping Method] = 'UPS', [AR SALE Payment Terms] = 'Net 10', [AR SALE Check Acct ID] = '110000', "
                      "[AR SALE PO ID] = ?, [AR SALE Due Date] = ?, [AR SALE Ship Date] = ? WHERE [AR SALE Document #] = ?"),
                  {amount, amount, amount, number, QDate::currentDate(), QDate::currentDate(), doc});
        return doc;
    }

    std::unique_ptr<SalesDocumentForm> form;
};

// A money box takes what money holds: "1.00001" is refused with a word and the stored freight stays.
TEST_P(SalesWindowTest, AFreightWithMoreDecimalsThanMoneyHoldsIsRefusedAndTheStoredFreightStays)
{
    {
        MessageScript script;
        script.expect(QStringLiteral("Sales Entry is empty. Creating new Sales Entry."), QStringLiteral("Information"));
        open<frm_AR_Sales_Entry>();
    }
    MessageScript script;
    fillNewInvoice();
    saveWithLine(3);
    const Recordset& header = form->document()->header();
    setText("txtFields(27)", QStringLiteral("5.12"));
    UiDriver::leave(form.get(), QStringLiteral("txtFields(27)"));
    EXPECT_EQ(header.money(QStringLiteral("AR SALE Freight")), Money::fromCents(512));

    // Shown in whole cents, the freight takes whole cents: a fraction of one, or a number a dropped key
    // would have changed, is refused naming the box.
    for (const char* typed : {"1.00001", "0.005", "1e20", "12,34"}) {
        const char* why = QByteArray(typed).contains('e') || QByteArray(typed).contains(',')
                              ? "is not a valid number."
                              : "has more decimals than an amount can hold (two).";
        script.expect(QStringLiteral("The number [%1] in \"Freight\" %2 Freight is left as it was.")
                          .arg(QString::fromLatin1(typed), QString::fromLatin1(why)),
                      QString());
        setText("txtFields(27)", QString::fromLatin1(typed));
        UiDriver::leave(form.get(), QStringLiteral("txtFields(27)"));
        script.verify();
    }
    EXPECT_EQ(header.money(QStringLiteral("AR SALE Freight")), Money::fromCents(512));
    EXPECT_EQ(text("txtFields(27)"), QStringLiteral("$5.12"));
}

TEST_P(SalesWindowTest, InvoiceRoundTripAddLinesTotalsSavePost)
{
    {
        MessageScript script;
        script.expect(QStringLiteral("Sales Entry is empty. Creating new Sales Entry."), QStringLiteral("Information"));
        open<frm_AR_Sales_Entry>();
    }
    // A company without sales documents numbers its first one 0 followed by today.
    EXPECT_EQ(form->state(), DocumentForm::State::Adding);
    EXPECT_EQ(text("txtFields(12)"), QStringLiteral("0") + todayDigits());
    EXPECT_EQ(text("txtFields(14)"), text("txtFields(12)"));
    EXPECT_EQ(text("txtFields(3)"), QStringLiteral("Invoice"));
    EXPECT_EQ(text("cbPurchase(15)"), QStringLiteral("Never"));
    EXPECT_EQ(text("txtFields(6)"), QDate::currentDate().addDays(30).toString(QStringLiteral("MM/dd/yyyy")));
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Add record"));
    EXPECT_EQ(text("txtFields(59)"), QStringLiteral("$0.00"));
    // The salesperson and tax group lists come from the employees and the tax groups.
    EXPECT_GE(form->combo(QStringLiteral("cbPurchase(244)"))->findText(QStringLiteral("E1 : Ann")), 0);
    EXPECT_GE(form->combo(QStringLiteral("cbPurchase(3)"))->findText(QStringLiteral("T1 : Metro")), 0);

    MessageScript script;
    fillNewInvoice();
    // The customer brings its defaults: salesperson and tax group by code, terms, the company's ship via
    // and cash account, and the tax percent of the group.
    EXPECT_EQ(text("txtFieldsCust(8)"), QStringLiteral("E1"));
    EXPECT_EQ(text("cbPurchase(244)"), QStringLiteral("E1 : Ann"));
    EXPECT_EQ(text("txtFieldsCust(9)"), QStringLiteral("T1"));
    EXPECT_EQ(text("cbPurchase(3)"), QStringLiteral("T1 : Metro"));
    EXPECT_EQ(text("cbPurchase(5)"), QStringLiteral("Net 10"));
    EXPECT_EQ(text("cbPurchase(2)"), QStringLiteral("UPS"));
    EXPECT_EQ(text("txtFields(35)"), QStringLiteral("110000"));
    EXPECT_EQ(text("txtFields(29)"), QStringLiteral("8.25"));
    EXPECT_EQ(text("txtFieldsShip(0)"), QStringLiteral("C1"));

    saveWithLine(3);
    const int doc = shownDocument();
    ASSERT_GT(doc, 0);
    // Qty 3 at $10.00, taxable: 8.25% tax of 2.475 is shown and stored as $2.48.
    EXPECT_EQ(lines()->index(0, 8).data().toString(), QStringLiteral("$30.00"));
    EXPECT_EQ(text("txtFields(24)"), QStringLiteral("$30.00"));
    EXPECT_EQ(text("txtFields(59)"), QStringLiteral("$30.00"));
    EXPECT_EQ(text("txtFields(26)"), QStringLiteral("$2.48"));
    EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$32.48"));
    EXPECT_EQ(text("txtFields(33)"), QStringLiteral("$32.48"));

    script.expect(QStringLiteral("Are you sure you want to Post this Invoice?"), QStringLiteral("Create Invoice"), Messages::Answer::Yes)
        .expect(QStringLiteral("Transaction Posted."), QString());
    click(button("cmdPostInvoice"));
    script.verify();

    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(DbValue::toFlag(headerValue(doc, QStringLiteral("AR SALE Posted YN"))));
    EXPECT_EQ(headerValue(doc, QStringLiteral("AR SALE Ext Document #")).toString(), QStringLiteral("0") + todayDigits());
    EXPECT_EQ(headerValue(doc, QStringLiteral("AR SALE Document Type")).toString(), QStringLiteral("Invoice"));
    EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Subtotal")), usd(30));
    EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Sales Tax")), usd(2.48));
    EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Total")), usd(32.48));
    EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Balance Due")), usd(32.48));
    EXPECT_TRUE(headerValue(doc, QStringLiteral("AR SALE Next Recur")).isNull());
    const QSqlRecord line = db().recordOf(QStringLiteral("SELECT * FROM [AR Sales Detail] WHERE [AR SALED Document #] = ?"), {doc});
    EXPECT_EQ(line.value(QStringLiteral("AR SALED Item Id")).toString(), QStringLiteral("WIDGET"));
    EXPECT_DOUBLE_EQ(line.value(QStringLiteral("AR SALED Qty")).toDouble(), 3);
    EXPECT_EQ(Money::fromVariant(line.value(QStringLiteral("AR SALED Item Total"))), usd(30));
    EXPECT_EQ(line.value(QStringLiteral("AR SALED Posting Account")).toString(), QStringLiteral("400000"));
    // The ledger entry the posting wrote carries the stored total.
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 1);
    EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("SELECT SUM([GL TRANSD Debit Amount]) FROM [GL Transaction Detail]"))),
              usd(32.48));
    EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("SELECT SUM([GL TRANSD Credit Amount]) FROM [GL Transaction Detail]"))),
              usd(32.48));

    // A second Post is refused.
    EXPECT_EQ(form->state(), DocumentForm::State::Locked);
}

// A new invoice's save that does not reach the disk (full) says so in those words and leaves the window
// adding the invoice as typed, without a document number as if it were stored; the next Save stores it.
TEST_P(SalesWindowTest, ASaveRefusedOnAFullDiskShowsNoNumberAndKeepsWhatWasTyped)
{
    {
        MessageScript script;
        script.expect(QStringLiteral("Sales Entry is empty. Creating new Sales Entry."), QStringLiteral("Information"));
        open<frm_AR_Sales_Entry>();
    }
    MessageScript script;
    fillNewInvoice();
    setText("txtFields(32)", QStringLiteral("Spring order"));
    const QString number = text("txtFields(12)");
    const QString full = DbError::environmentalText(DbError::Kind::DiskFull);
    FaultSeam::failAt(DocumentModel::kFaultPoint, 1, DbError(DbError::Kind::DiskFull, full));
    script.expect(full, QString());
    click(button("cmdAdd"));
    script.verify();
    FaultSeam::disarm();
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 0);
    EXPECT_NE(form->state(), DocumentForm::State::Browsing);
    EXPECT_EQ(text("txtFields(2)"), QString());
    EXPECT_EQ(text("txtFields(12)"), number);
    EXPECT_EQ(text("txtFields(32)"), QStringLiteral("Spring order"));
    EXPECT_EQ(text("txtFieldsCust(0)"), QStringLiteral("C1"));

    click(button("cmdAdd"));
    script.verify();
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    ASSERT_EQ(count(QStringLiteral("AR Sales")), 1);
    const int doc = db().scalar(QStringLiteral("SELECT [AR SALE Document #] FROM [AR Sales]")).toInt();
    EXPECT_EQ(shownDocument(), doc);
    EXPECT_EQ(headerValue(doc, QStringLiteral("AR SALE Ext Document #")).toString(), number);
    EXPECT_EQ(headerValue(doc, QStringLiteral("AR SALE Description")).toString(), QStringLiteral("Spring order"));
}

// The customer of an invoice being entered is deleted at another desk: the save refuses to store an
// invoice for a customer that is no longer there, says why and keeps what was typed.
TEST_P(SalesWindowTest, AnInvoiceForACustomerDeletedMeanwhileIsNotSaved)
{
    {
        MessageScript script;
        script.expect(QStringLiteral("Sales Entry is empty. Creating new Sales Entry."), QStringLiteral("Information"));
        open<frm_AR_Sales_Entry>();
    }
    MessageScript script;
    fillNewInvoice();
    {
        auto other = company_->openSecondConnection();
        other->exec(QStringLiteral("DELETE FROM [AR Customer] WHERE [AR CUST Customer ID] = 'C1'"));
    }
    script.expect(QStringLiteral("Errors occurred during the update. The customer \"C1\" of this document is not in the customer list."),
                  QString());
    click(button("cmdAdd"));
    script.verify();
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 0);
    EXPECT_EQ(form->state(), DocumentForm::State::Adding);
    EXPECT_EQ(text("txtFieldsCust(0)"), QStringLiteral("C1"));
    EXPECT_EQ(text("txtFields(2)"), QString());
}

// An invoice on account moves no money: without a bank account it is saved and posted; paid, it is not.
TEST_P(SalesWindowTest, OnlyAPaidInvoiceNeedsABankAccount)
{
    {
        MessageScript script;
        script.expect(QStringLiteral("Sales Entry is empty. Creating new Sales Entry."), QStringLiteral("Information"));
        open<frm_AR_Sales_Entry>();
    }
    MessageScript script;
    fillNewInvoice();
    setText("txtFields(35)", QString());
    saveWithLine(1);
    const int doc = shownDocument();
    ASSERT_GT(doc, 0);
    EXPECT_EQ(text("txtFields(35)"), QString());

    script.expect(QStringLiteral("Are you sure you want to Post this Invoice?"), QStringLiteral("Create Invoice"), Messages::Answer::Yes)
        .expect(QStringLiteral("Transaction Posted."), QString());
    click(button("cmdPostInvoice"));
    script.verify();
    EXPECT_TRUE(DbValue::toFlag(headerValue(doc, QStringLiteral("AR SALE Posted YN"))));
}

// Add (by its access key, which gives it the focus) leaves the keys in the new invoice's first box: the
// next Tab does not enter the lines, where the empty header would be refused.
TEST_P(SalesWindowTest, AddPutsTheFocusInTheNewDocumentsFirstBox)
{
    addDocument(QStringLiteral("Invoice"), QStringLiteral("A1"));
    MessageScript script;
    open<frm_AR_Sales_Entry>();
    button("cmdAdd")->setFocus(Qt::ShortcutFocusReason);
    ASSERT_EQ(form->focusWidget(), button("cmdAdd"));
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Adding);
    ASSERT_NE(form->focusWidget(), nullptr);
    EXPECT_EQ(form->focusWidget()->objectName(), QStringLiteral("txtFieldsCust(0)"));
}

TEST_P(SalesWindowTest, ButtonsAndCaptionsFollowTheState)
{
    addDocument(QStringLiteral("Invoice"), QStringLiteral("A1"));
    const int posted = addDocument(QStringLiteral("Invoice"), QStringLiteral("A2"), true);
    MessageScript script;
    open<frm_AR_Sales_Entry>();

    // Browsing, on the first invoice.
    EXPECT_EQ(form->state(), DocumentForm::State::Browsing);
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 1 of 2"));
    EXPECT_EQ(button("cmdAdd")->text(), QStringLiteral("&Add"));
    for (const char* visible : {"cmdAdd", "cmdUpdate", "cmdDelete", "cmdRefresh", "cmdClose", "cmdLookupOrderDoc", "cmdLookupCust"})
        EXPECT_TRUE(button(visible)->isVisible()) << visible;
    for (const char* hidden : {"cmdCancel", "cmdLookupAdd", "cmdLookupShip"})
        EXPECT_FALSE(button(hidden)->isVisible()) << hidden;
    for (const char* enabled : {"cmdFirst", "cmdNext", "cmdCalculation", "cmdUpdate", "cmdDelete", "cmdPostInvoice"})
        EXPECT_TRUE(button(enabled)->isEnabled()) << enabled;

    // Locked: the posted invoice's header, lines and totals cannot change through the window.
    click(button("cmdNext"));
    EXPECT_EQ(form->state(), DocumentForm::State::Locked);
    EXPECT_EQ(shownDocument(), posted);
    for (const char* disabled : {"cmdUpdate", "cmdDelete", "cmdPostInvoice", "cmdbankAccount", "cmdDate(0)"})
        EXPECT_FALSE(button(disabled)->isEnabled()) << disabled;
    // Refresh reads a posted document again as stored (paid at another workstation, say).
    EXPECT_TRUE(button("cmdRefresh")->isEnabled());
    EXPECT_FALSE(form->group(QStringLiteral("frTotal"))->isEnabled());
    EXPECT_TRUE(form->box(QStringLiteral("txtFieldsCust(1)"))->isReadOnly());
    EXPECT_TRUE(form->box(QStringLiteral("txtFields(27)"))->isReadOnly());
    EXPECT_FALSE(lines()->setData(lines()->index(lines()->rowCount() - 1, 2), QStringLiteral("5")));
    EXPECT_FALSE(lines()->flags(lines()->index(0, 2)).testFlag(Qt::ItemIsEditable));

    // Past the last: a beep, and the window stays on the last invoice.
    const int beeps = form->beeps();
    click(button("cmdNext"));
    EXPECT_EQ(form->beeps(), beeps + 1);
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 2 of 2"));
    click(button("cmdPrevious"));
    EXPECT_EQ(form->state(), DocumentForm::State::Browsing);
    EXPECT_TRUE(button("cmdUpdate")->isEnabled());
    click(button("cmdPrevious"));
    EXPECT_EQ(form->beeps(), beeps + 2);
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 1 of 2"));

    // Keys: Ctrl+Down to the last, Ctrl+Shift+Down only to the next.
    form->Form_KeyDown(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 2 of 2"));
    form->Form_KeyDown(Qt::Key_Home, Qt::NoModifier);
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 1 of 2"));

    // Adding: Save and Cancel in place of the editing buttons; keys do nothing.
    click(button("cmdAdd"));
    EXPECT_EQ(form->state(), DocumentForm::State::Adding);
    EXPECT_EQ(button("cmdAdd")->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(button("cmdCancel")->isVisible());
    EXPECT_TRUE(button("cmdLookupAdd")->isVisible());
    EXPECT_TRUE(button("cmdLookupShip")->isVisible());
    for (const char* hidden : {"cmdUpdate", "cmdDelete", "cmdRefresh", "cmdClose", "cmdLookupOrderDoc", "cmdLookupCust"})
        EXPECT_FALSE(button(hidden)->isVisible()) << hidden;
    for (const char* disabled : {"cmdFirst", "cmdNext", "cmdCalculation", "cmdPostInvoice"})
        EXPECT_FALSE(button(disabled)->isEnabled()) << disabled;
    form->Form_KeyDown(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(form->isVisible());

    // Cancel goes back to the invoice shown before Add.
    click(button("cmdCancel"));
    EXPECT_EQ(form->state(), DocumentForm::State::Browsing);
    EXPECT_EQ(button("cmdAdd")->text(), QStringLiteral("&Add"));
    EXPECT_FALSE(button("cmdCancel")->isVisible());
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 1 of 2"));
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 2);
}

TEST_P(SalesWindowTest, RefusalsSayWhy)
{
    MessageScript script;
    script.expect(QStringLiteral("Sales Entry is empty. Creating new Sales Entry."), QStringLiteral("Information"));
    open<frm_AR_Sales_Entry>();

    script.expect(QStringLiteral("First save record!"), QString());
    click(button("cmdPrint"));

    // Every empty box is named in one message, by the captions the window shows; the first takes the focus.
    ASSERT_TRUE(UiDriver::showActive(form.get()));
    script.expect(QStringLiteral(
                      "There is an empty data in Customer ID, Ship To ID, Ship Via, Salesperson, Sales Tax, Payment Terms and Ship Date"),
                  QStringLiteral("Empty Data"), Messages::Icon::Information, Messages::Buttons::Ok);
    click(button("cmdAdd"));
    EXPECT_EQ(form->state(), DocumentForm::State::Adding);
    EXPECT_TRUE(form->control(QStringLiteral("txtFieldsCust(0)"))->hasFocus());

    click(button("cmdLookupAdd"));
    setText("txtFieldsShip(0)", QString());
    script.expect(QStringLiteral("There is an empty data in Ship To ID and Ship Date"), QStringLiteral("Empty Data"));
    click(button("cmdAdd"));
    EXPECT_TRUE(form->control(QStringLiteral("txtFieldsShip(0)"))->hasFocus());
    // One empty box: its own message.
    setText("txtFields(20)", shipDate());
    script.expect(QStringLiteral("There is an empty data either in Shipping ID"), QStringLiteral("Empty Data"));
    click(button("cmdAdd"));
    setText("txtFieldsShip(0)", QStringLiteral("C1"));
    setText("txtFields(20)", QString());
    script.expect(QStringLiteral("There is an empty data in Ship Date:  "), QStringLiteral("Empty Data"));
    click(button("cmdAdd"));
    EXPECT_TRUE(form->control(QStringLiteral("txtFields(20)"))->hasFocus());
    setText("txtFields(4)", QString());
    setText("txtFields(20)", shipDate());
    script.expect(QStringLiteral("There is an empty data in Date:  "), QStringLiteral("Empty Data"));
    click(button("cmdAdd"));
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 0);
    setText("txtFields(4)", QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    script.verify();

    // Post of an invoice without lines.
    script.expect(QStringLiteral("No Item to sell... please select the product to Invoice"), QStringLiteral("Error Invoice Posting"),
                  Messages::Icon::Warning, Messages::Buttons::Ok);
    click(button("cmdPostInvoice"));
    script.verify();

    // The credit-limit question, answered No: nothing is posted.
    db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Credit Limit] = ?, [AR CUST Financial Period 1] = ?"),
              {QVariant::fromValue(usd(20)), QVariant::fromValue(usd(0))});
    lines()->pressButton(lines()->index(lines()->rowCount() - 1, 0));
    ASSERT_TRUE(lines()->setData(lines()->index(0, 2), QStringLiteral("3")));
    script.expect(QStringLiteral(
                      "New balance will exceed customers credit limit!\rCredit Limit            : $20.00\rPrevious Balance : $0.00\r"
                      "New Request       : $32.48\rCurrent Balance   : $32.48\r\rWould you like to Continue?"),
                  Messages::programTitle(), Messages::Answer::No);
    click(button("cmdPostInvoice"));
    script.verify();
    EXPECT_EQ(posts, 0);

    // A refused posting leaves nothing behind: no ledger rows, not posted.
    db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Credit Limit] = 0"));
    postAnswer = false;
    script.expect(QStringLiteral("Are you sure you want to Post this Invoice?"), QStringLiteral("Create Invoice"), Messages::Answer::Yes)
        .expect(QStringLiteral("Transaction NOT Posted."), QString());
    click(button("cmdPostInvoice"));
    script.verify();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 0);
    EXPECT_EQ(count(QStringLiteral("GL Transaction Detail")), 0);
    EXPECT_FALSE(DbValue::toFlag(headerValue(shownDocument(), QStringLiteral("AR SALE Posted YN"))));
    EXPECT_EQ(form->state(), DocumentForm::State::Browsing);

    // Posted, then a second Post is refused.
    postAnswer = true;
    script.expect(QStringLiteral("Are you sure you want to Post this Invoice?"), QStringLiteral("Create Invoice"), Messages::Answer::Yes)
        .expect(QStringLiteral("Transaction Posted."), QString());
    click(button("cmdPostInvoice"));
    script.verify();
    script.expect(QStringLiteral("Duplicate Posting is not allowed"), QStringLiteral("Error Invoice Posting"));
    form->cmdPost_Click();
    script.verify();
    EXPECT_EQ(posts, 2);
}

TEST_P(SalesWindowTest, PostedInvoiceCannotChangeThroughTheRepository)
{
    const int doc = addDocument(QStringLiteral("Invoice"), QStringLiteral("P1"), true);
    addLine(doc, QStringLiteral("WIDGET"), 10, true);
    MessageScript script;
    open<frm_AR_Sales_Entry>();
    ASSERT_EQ(form->state(), DocumentForm::State::Locked);
    form->adoPrimaryRS()->setValue(QStringLiteral("AR SALE Bill To"), QStringLiteral("Changed"));
    try {
        form->document()->save();
        ADD_FAILURE() << "a posted invoice was written";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::ReadOnly);
    }
    form->document()->cancel();
    EXPECT_EQ(headerValue(doc, QStringLiteral("AR SALE Bill To")).toString(), QStringLiteral("Acme"));

    // Delete is refused too, and leaves the lines.
    script.expect(QStringLiteral("This document is posted and cannot be changed."), QStringLiteral("Error"));
    form->cmdDelete_Click();
    script.verify();
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 1);
    EXPECT_EQ(count(QStringLiteral("AR Sales Detail")), 1);
}

TEST_P(SalesWindowTest, FailedUpdateThenSaveKeepsTheStoredTotals)
{
    const int doc = addReadyInvoice(QStringLiteral("H1"), 50);
    MessageScript script;
    open<frm_AR_Sales_Entry>();
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);

    // Another workstation posts the invoice meanwhile: this window's Update is refused, says why, and the
    // window then shows the invoice as stored: posted, read-only, its stored totals beside its lines.
    setText("txtFields(32)", QStringLiteral("Rush order"));
    auto other = company_->openSecondConnection();
    other->exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Posted YN] = 1 WHERE [AR SALE Document #] = ?"), {doc});
    script.expect(
        QStringLiteral(
            "This document is posted and cannot be changed.\n\nIt was posted at another workstation: the window shows it as stored."),
        QStringLiteral("Error"));
    click(button("cmdUpdate"));
    script.verify();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->state(), DocumentForm::State::Locked);
    EXPECT_EQ(button("cmdAdd")->text(), QStringLiteral("&Add"));
    EXPECT_FALSE(button("cmdCancel")->isVisible());
    EXPECT_EQ(text("txtFields(32)"), QString());
    EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Total")), usd(50));
    EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Subtotal")), usd(50));
    EXPECT_TRUE(headerValue(doc, QStringLiteral("AR SALE Description")).toString().isEmpty());
    EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$50.00"));
    EXPECT_EQ(form->document()->lines().recordCount(), 1);
}

// Another workstation changes an invoice this window shows: Post (and Update, and Refresh) says so in
// words, drops what was typed here and shows the invoice as stored; the next save goes through.
TEST_P(SalesWindowTest, AnInvoiceChangedAtAnotherWorkstationIsSaidAndShownAsStored)
{
    const int doc = addDocument(QStringLiteral("Invoice"), QStringLiteral("K1"));
    addLine(doc, QStringLiteral("WIDGET"), 50, false);
    MessageScript script;
    open<frm_AR_Sales_Entry>();
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    auto other = company_->openSecondConnection();
    const char* buttons[] = {"cmdPostInvoice", "cmdRefresh"};
    for (const char* name : buttons) {
        SCOPED_TRACE(name);
        setText("txtFields(32)", QStringLiteral("Typed here"));
        other->exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Description] = ? WHERE [AR SALE Document #] = ?"),
                    {QStringLiteral("Changed at ") + QLatin1String(name), doc});
        // Said in the words of what was pressed.
        const QString said = QLatin1String(name) == QLatin1String("cmdPostInvoice")
                                 ? DocumentForm::changedElsewhere(DocumentForm::Pressed::Post)
                                 : DocumentForm::kChangedElsewhere;
        script.expect(said, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok);
        click(button(name));
        QCoreApplication::processEvents();
        script.verify();
        EXPECT_EQ(form->state(), DocumentForm::State::Browsing);
        EXPECT_EQ(text("txtFields(32)"), QStringLiteral("Changed at ") + QLatin1String(name));
        EXPECT_EQ(headerValue(doc, QStringLiteral("AR SALE Description")).toString(), QStringLiteral("Changed at ") + QLatin1String(name));
    }
    // Read as stored, the invoice saves again.
    setText("txtFields(32)", QStringLiteral("Saved here"));
    click(button("cmdUpdate"));
    script.verify();
    EXPECT_EQ(headerValue(doc, QStringLiteral("AR SALE Description")).toString(), QStringLiteral("Saved here"));
}

// Two desks post $100 invoices to a customer with a $150 limit at once: the other desk's posting lands
// while this one's confirmation waits. The posting tests the limit again on the balance it finds and
// refuses in words; the next Post asks the question with the balance as it is now.
TEST_P(SalesWindowTest, ACreditLimitPassedByAnotherDesksPostingMeanwhileIsRefusedAndAskedNextTime)
{
    const int doc = addReadyInvoice(QStringLiteral("L1"), 100);
    db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Credit Limit] = ?, [AR CUST Financial Period 1] = 0"),
              {QVariant::fromValue(usd(150))});
    {
        MessageScript script;
        open<frm_AR_Sales_Entry>();
    }
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    auto other = company_->openSecondConnection();
    const QString confirm = QStringLiteral("Are you sure you want to Post this Invoice?");
    QStringList shown;
    bool postedThere = false;
    const Messages::Handler previous = Messages::setHandler([&](const Messages::Message& m) {
        shown << m.text;
        // The other desk's $100 invoice posts to the customer while this desk is asked.
        if (m.text == confirm && !std::exchange(postedThere, true))
            other->exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Financial Period 1] = [AR CUST Financial Period 1] + ?"),
                        {QVariant::fromValue(usd(100))});
        return m.buttons == Messages::Buttons::YesNo ? Messages::Answer::Yes : Messages::Answer::Ok;
    });
    click(button("cmdPostInvoice"));
    const QStringList first = std::exchange(shown, {});
    click(button("cmdPostInvoice"));
    Messages::setHandler(previous);

    EXPECT_EQ(first,
              (QStringList{confirm,
                           QStringLiteral("The customer's balance was changed at another workstation since the credit limit was tested: "
                                          "with this document it comes to $200.00, over the credit limit of $150.00. Post again to be "
                                          "asked with the balance as it is now."),
                           QStringLiteral("Transaction NOT Posted.")}));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("New balance will exceed customers credit limit!"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Previous Balance : $100.00"))) << shown[0].toStdString();
    EXPECT_EQ(shown.mid(1), (QStringList{confirm, QStringLiteral("Transaction Posted.")}));
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(DbValue::toFlag(headerValue(doc, QStringLiteral("AR SALE Posted YN"))));
}

// A credit limit that cannot be read stops the Post, as it stops the order's invoice: the test is never
// skipped and nothing is posted.
TEST_P(SalesWindowTest, AnUnreadableCreditLimitStopsThePost)
{
    const int doc = addReadyInvoice(QStringLiteral("L2"), 100);
    {
        MessageScript script;
        open<frm_AR_Sales_Entry>();
    }
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    db().exec(QStringLiteral("ALTER TABLE [AR Customer] RENAME COLUMN [AR CUST Credit Limit] TO [AR CUST Limit Gone]"));
    db().forgetCatalog();
    MessageScript script;
    script.expect(QStringLiteral("The customer's credit limit could not be read. The document was not posted."), QStringLiteral("Error"),
                  Messages::Icon::Critical, Messages::Buttons::Ok);
    click(button("cmdPostInvoice"));
    script.verify();
    EXPECT_EQ(posts, 0);
    EXPECT_FALSE(DbValue::toFlag(headerValue(doc, QStringLiteral("AR SALE Posted YN"))));
}

// A document date typed in sets the due date from the terms, as the calendar button does: on a new
// invoice and on stored invoices and sales memos. Passing through the box, or leaving half a date in it,
// changes nothing.
TEST_P(SalesWindowTest, ATypedDocumentDateSetsTheDueDateFromTheTerms)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const QString fromToday = QDate::currentDate().addDays(30).toString(QStringLiteral("MM/dd/yyyy"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Sales Entry is empty. Creating new Sales Entry."), QStringLiteral("Information"));
        open<frm_AR_Sales_Entry>();
        ASSERT_EQ(form->state(), DocumentForm::State::Adding);
        fillNewInvoice(); // the customer's terms: Net 10
        ASSERT_EQ(text("cbPurchase(5)"), QStringLiteral("Net 10"));
        UiDriver::typeInto(form.get(), QStringLiteral("txtFields(4)"), QStringLiteral("10/20/2026"), UiDriver::Typing::Replace);
        UiDriver::leave(form.get(), QStringLiteral("txtFields(4)"));
        EXPECT_EQ(text("txtFields(6)"), QStringLiteral("10/30/2026"));
        click(button("cmdAdd"));
        ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
        EXPECT_EQ(headerValue(shownDocument(), QStringLiteral("AR SALE Due Date")).toDate(), QDate(2026, 10, 30));
        script.verify();
        UiDriver::discardWindow(form);
    }

    const struct {
        const char* type;
        const char* dateBox;
        std::function<void()> open;
    } windows[] = {
        {"Invoice", "txtFields(4)", [this] { open<frm_AR_Sales_Entry>(); }},
        {"Sales Memo", "txtFields(7)", [this] { open<frm_AR_Sales_Memo_Entry>(); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.type);
        db().exec(QStringLiteral("DELETE FROM [AR Sales]"));
        const int doc = addDocument(QString::fromLatin1(w.type), QStringLiteral("D1"));
        db().exec(QStringLiteral(
                      "UPDATE [AR Sales] SET [AR SALE Payment Terms] = 'Net 10', [AR SALE Due Date] = ?, [AR SALE Ship Date] = ?, "
                      "[AR SALE Shipping Method] = 'UPS', [AR SALE Payment Method] = 'Check'"),
                  {QDate::currentDate().addDays(30), QDate::currentDate()});
        MessageScript script;
        w.open();
        ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
        const QString dateBox = QString::fromLatin1(w.dateBox);
        ASSERT_EQ(textOf(form.get(), dateBox), today);
        ASSERT_EQ(text("txtFields(6)"), fromToday);

        // Through the box without typing, and half a date (refused by the box): the due date stays.
        form->box(dateBox)->setFocus();
        UiDriver::leave(form.get(), dateBox);
        EXPECT_EQ(text("txtFields(6)"), fromToday);
        UiDriver::typeInto(form.get(), dateBox, QStringLiteral("10/2"), UiDriver::Typing::Replace);
        script.expect(QStringLiteral("The date [10/2] in \"Date\" is not a valid date."), QStringLiteral("Error"));
        UiDriver::leave(form.get(), dateBox);
        EXPECT_EQ(text("txtFields(6)"), fromToday);

        UiDriver::typeInto(form.get(), dateBox, QStringLiteral("10/20/2026"), UiDriver::Typing::Replace);
        UiDriver::press(form.get(), dateBox, Qt::Key_Return);
        EXPECT_EQ(text("txtFields(6)"), QStringLiteral("10/30/2026"));
        UiDriver::leave(form.get(), dateBox); // finishing twice computes nothing twice
        EXPECT_EQ(text("txtFields(6)"), QStringLiteral("10/30/2026"));
        click(button("cmdUpdate"));
        script.verify();
        EXPECT_EQ(headerValue(doc, QStringLiteral("AR SALE Date")).toDate(), QDate(2026, 10, 20));
        EXPECT_EQ(headerValue(doc, QStringLiteral("AR SALE Due Date")).toDate(), QDate(2026, 10, 30));
        UiDriver::discardWindow(form);
    }
}

// The project button of a line lists the projects of the document's customer only, and writes the
// chosen one into that line; a customer without projects is told so and no list opens.
TEST_P(SalesWindowTest, TheProjectPickListsTheCustomersProjects)
{
    db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) VALUES ('C2', 'Beta')"));
    db().exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) VALUES ('C3', 'Gamma')"));
    for (const auto& [id, customer] : {std::pair{"P1", "C1"}, {"P2", "C2"}, {"P3", "C1"}})
        db().exec(QStringLiteral("INSERT INTO [PROJ Projects] ([PROJ ID], [PROJ Name], [PROJ Customer ID]) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(id), QStringLiteral("Job ") + QString::fromLatin1(id), QString::fromLatin1(customer)});

    const struct {
        const char* type;
        int projectColumn;
        std::function<void()> open;
    } windows[] = {
        {"Invoice", 10, [this] { open<frm_AR_Sales_Entry>(); }},
        {"Sales Memo", 3, [this] { open<frm_AR_Sales_Memo_Entry>(); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.type);
        db().exec(QStringLiteral("DELETE FROM [AR Sales]"));
        const int doc = addDocument(QString::fromLatin1(w.type), QStringLiteral("J1"));
        addLine(doc, QStringLiteral("WIDGET"), 10, false);
        addLine(addDocument(QString::fromLatin1(w.type), QStringLiteral("J2"), false, QStringLiteral("C3")), QStringLiteral("WIDGET"), 10,
                false);
        db().exec(QStringLiteral("UPDATE [AR Sales Detail] SET [AR SALED Posting Account] = '400000'"));
        MessageScript script;
        w.open();
        ASSERT_EQ(shownDocument(), doc);

        QStringList listed;
        QTimer::singleShot(0, [&listed] {
            auto* l = qobject_cast<AllLookup*>(QApplication::activeModalWidget());
            ASSERT_TRUE(l);
            EXPECT_EQ(l->windowTitle(), QStringLiteral("Lookup - Project"));
            auto* grid = UiDriver::child<QTableView>(l, QStringLiteral("grdAllLookup"));
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                listed << grid->model()->index(r, 0).data().toString();
            grid->setCurrentIndex(grid->model()->index(1, 0));
            click(l, QStringLiteral("CmdSelect"));
        });
        lines()->pressButton(lines()->index(0, w.projectColumn));
        EXPECT_EQ(listed, (QStringList{QStringLiteral("P1"), QStringLiteral("P3")}));
        EXPECT_EQ(lines()->index(0, w.projectColumn).data().toString(), QStringLiteral("P3"));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT [AR SALED Project] FROM [AR Sales Detail] WHERE [AR SALED Document #] = ?"), {doc})
                      .toString(),
                  QStringLiteral("P3"));

        // The customer without projects.
        click(button("cmdNext"));
        ASSERT_EQ(text("txtFieldsCust(0)"), QStringLiteral("C3"));
        script.expect(QStringLiteral("No data to publish."), QStringLiteral("I'm sorry"), Messages::Icon::Information,
                      Messages::Buttons::Ok);
        lines()->pressButton(lines()->index(0, w.projectColumn));
        script.verify();
        EXPECT_TRUE(lines()->index(0, w.projectColumn).data().toString().isEmpty());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Nor is the refused lookup left alive, hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Forms::find<AllLookup>(), nullptr);
        UiDriver::discardWindow(form);
    }
}

TEST_P(SalesWindowTest, DeleteRemovesHeaderAndLinesTogether)
{
    const int first = addDocument(QStringLiteral("Invoice"), QStringLiteral("D1"));
    const int second = addDocument(QStringLiteral("Invoice"), QStringLiteral("D2"));
    addLine(second, QStringLiteral("A"), 10, true);
    addLine(second, QStringLiteral("B"), 10, true);
    MessageScript script;
    open<frm_AR_Sales_Entry>();
    click(button("cmdLast"));
    script.expect(QStringLiteral("Are you sure that you want delete current ?"), QString(), Messages::Answer::No);
    click(button("cmdDelete"));
    script.verify();
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 2);
    script.expect(QStringLiteral("Are you sure that you want delete current ?"), QString(), Messages::Answer::Yes);
    click(button("cmdDelete"));
    script.verify();
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 1);
    EXPECT_EQ(count(QStringLiteral("AR Sales Detail")), 0);
    EXPECT_EQ(shownDocument(), first);
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 1 of 1"));
}

TEST_P(SalesWindowTest, FindFindsADocumentWhereverTheWindowStands)
{
    addDocument(QStringLiteral("Invoice"), QStringLiteral("F1"));
    const int second = addDocument(QStringLiteral("Invoice"), QStringLiteral("F2"));
    addDocument(QStringLiteral("Sales Memo"), QStringLiteral("M1"));
    MessageScript script;
    open<frm_AR_Sales_Entry>();
    click(button("cmdLast"));
    EXPECT_TRUE(form->proslijedi(QStringLiteral("F1")));
    EXPECT_EQ(text("txtFields(12)"), QStringLiteral("F1"));
    script.expect(QStringLiteral("There is no Invoice with the number M1."), QStringLiteral("Information"));
    EXPECT_FALSE(form->proslijedi(QStringLiteral("M1")));
    script.verify();
    EXPECT_EQ(form->state(), DocumentForm::State::PastEnd);
    form->GetNumberDoc(QStringLiteral("F2"));
    EXPECT_EQ(shownDocument(), second);
}

// The number a new invoice was given is taken by another workstation before the save: the invoice is
// saved under the next free number, and the window says so instead of renumbering it without a word.
// Its Purchase Order box, filled from the number given, follows the number stored (else it would name
// the other document, and its Find lead there).
TEST_P(SalesWindowTest, SaveRenumbersWhenTheNumberWasTakenMeanwhileAndSaysSo)
{
    MessageScript script;
    script.expect(QStringLiteral("Sales Entry is empty. Creating new Sales Entry."), QStringLiteral("Information"));
    open<frm_AR_Sales_Entry>();
    fillNewInvoice();
    const QString given = text("txtFields(12)");
    ASSERT_EQ(given, QStringLiteral("0") + todayDigits());
    EXPECT_EQ(text("txtFields(14)"), given);
    // Another workstation stores a document under the number this one was given.
    addDocument(QStringLiteral("Sales Memo"), given);
    const QString stored = QStringLiteral("2") + todayDigits();
    script.expect(QStringLiteral("The number %1 was taken by another document meanwhile. This document is saved as %2.").arg(given, stored),
                  QStringLiteral("Information"), Messages::Icon::Information, Messages::Buttons::Ok);
    click(button("cmdAdd"));
    script.verify();
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    EXPECT_EQ(count(QStringLiteral("AR Sales")), 2);
    EXPECT_EQ(text("txtFields(12)"), stored);
    EXPECT_EQ(headerValue(shownDocument(), QStringLiteral("AR SALE Ext Document #")).toString(), stored);
    EXPECT_EQ(text("txtFields(14)"), stored);
    EXPECT_EQ(headerValue(shownDocument(), QStringLiteral("AR SALE PO ID")).toString(), stored);

    // A purchase order number typed over the one given stays as typed.
    MessageRecorder messages;
    click(button("cmdAdd"));
    fillNewInvoice();
    const QString next = text("txtFields(12)");
    setText("txtFields(14)", QStringLiteral("CUST-77"));
    addDocument(QStringLiteral("Sales Memo"), next);
    click(button("cmdAdd"));
    const QString renumbered = headerValue(shownDocument(), QStringLiteral("AR SALE Ext Document #")).toString();
    EXPECT_NE(renumbered, next);
    EXPECT_EQ(messages.texts(), std::vector<QString>{QStringLiteral("The number %1 was taken by another document meanwhile. This "
                                                                    "document is saved as %2.")
                                                         .arg(next, renumbered)});
    EXPECT_EQ(headerValue(shownDocument(), QStringLiteral("AR SALE PO ID")).toString(), QStringLiteral("CUST-77"));
}

// The invoice line's Tax cell takes a typed "No" and "Yes", and the tax follows it; no tax shows as
// "$0.00", as every money box shows it.
TEST_P(SalesWindowTest, TheTaxCellOfAnInvoiceLineTakesATypedYesOrNo)
{
    {
        MessageScript script;
        script.expect(QStringLiteral("Sales Entry is empty. Creating new Sales Entry."), QStringLiteral("Information"));
        open<frm_AR_Sales_Entry>();
    }
    MessageScript script;
    fillNewInvoice();
    saveWithLine(3);
    ASSERT_EQ(text("txtFields(26)"), QStringLiteral("$2.48"));
    ASSERT_TRUE(UiDriver::showActive(form.get()));
    for (const auto& [typed, tax] : {std::pair{"No", "$0.00"}, std::pair{"yes", "$2.48"}}) {
        SCOPED_TRACE(typed);
        GridTyping::clickCell(form->grid(), 0, 7);
        GridTyping::typeKeys(form->grid(), QString::fromLatin1(typed));
        EXPECT_EQ(lines()->index(0, 7).data().toString(), typed == std::string("No") ? QStringLiteral("No") : QStringLiteral("Yes"));
        click(button("cmdCalculation"));
        EXPECT_EQ(text("txtFields(26)"), QString::fromLatin1(tax));
    }
}

// An Item ID typed into an invoice line's cell loads the item as its list does (description, price,
// tax); an ID of no item is refused naming the cell and leaves no line.
TEST_P(SalesWindowTest, AnItemIdTypedIntoAnInvoiceLineLoadsTheItemOrIsRefused)
{
    db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description], [INV ITEM Unit], [INV ITEM Price], "
                             "[INV ITEM Taxable YN], [INV ITEM Sales Account]) VALUES ('GADGET', 'Gadget', 'Each', 125000, 1, '400000')"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Sales Entry is empty. Creating new Sales Entry."), QStringLiteral("Information"));
        open<frm_AR_Sales_Entry>();
    }
    MessageScript script;
    fillNewInvoice();
    saveWithLine(3);
    ASSERT_TRUE(UiDriver::showActive(form.get()));
    const int row = lines()->rowCount() - 1;
    GridTyping::clickCell(form->grid(), row, 0);
    GridTyping::typeKeys(form->grid(), QStringLiteral("gadget"));
    script.verify();
    EXPECT_EQ(lines()->index(row, 0).data().toString(), QStringLiteral("GADGET"));
    EXPECT_EQ(lines()->index(row, 1).data().toString(), QStringLiteral("Gadget"));
    EXPECT_EQ(lines()->index(row, 3).data().toString(), QStringLiteral("Each"));
    EXPECT_EQ(lines()->index(row, 5).data().toString(), QStringLiteral("$12.50"));
    EXPECT_EQ(lines()->index(row, 7).data().toString(), QStringLiteral("Yes"));
    const int before = lines()->rowCount();
    const int stored =
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AR Sales Detail] WHERE [AR SALED Document #] = ?"), {shownDocument()}).toInt();
    script.expect(QStringLiteral("There is no item \"NOPE\" in the item list. Type the ID of an item of the list in Item ID, or choose "
                                 "one with the button of its cell."),
                  QStringLiteral("Error"));
    GridTyping::clickCell(form->grid(), lines()->rowCount() - 1, 0);
    GridTyping::typeKeys(form->grid(), QStringLiteral("NOPE"));
    script.verify();
    EXPECT_EQ(lines()->rowCount(), before);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AR Sales Detail] WHERE [AR SALED Document #] = ?"), {shownDocument()}).toInt(),
        stored);
}

// A memo line's account number typed into its cell is taken when the chart has it, and refused naming
// it when not.
TEST_P(SalesWindowTest, ASalesMemoTakesATypedAccountNumberOfTheChart)
{
    MessageScript script;
    newSalesMemo(script);
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    ASSERT_TRUE(UiDriver::showActive(form.get()));
    const int row = lines()->rowCount() - 1;
    GridTyping::clickCell(form->grid(), row, 0);
    GridTyping::typeKeys(form->grid(), QStringLiteral("400000"));
    script.verify();
    EXPECT_EQ(lines()->index(row, 0).data().toString(), QStringLiteral("400000"));
    script.expect(QStringLiteral("Account \"999999\" is not in the chart of accounts."), QStringLiteral("Error"));
    GridTyping::clickCell(form->grid(), lines()->rowCount() - 1, 0);
    GridTyping::typeKeys(form->grid(), QStringLiteral("999999"));
    script.verify();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AR Sales Detail] WHERE [AR SALED Posting Account] = '999999'")).toInt(), 0);
}

TEST_P(SalesWindowTest, SalesMemoRoundTrip)
{
    MessageScript script;
    const int doc = newSalesMemo(script);
    EXPECT_EQ(text("txtFields(3)"), QStringLiteral("Sales Memo"));
    EXPECT_EQ(button("cmdPostInvoice")->text(), QStringLiteral("&Post"));
    EXPECT_EQ(form->button(QStringLiteral("cmdPrint")), nullptr);
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);

    // A memo line is an account with a typed amount; every line is taxed. Its other cells take no keys
    // before the account, and say so.
    RecordsetModel* m = lines();
    const int row = m->rowCount() - 1;
    ASSERT_TRUE(UiDriver::showActive(form.get()));
    script.expect(QStringLiteral("Choose the line's account first, with the button in its Account No cell."), QStringLiteral("Sales Memo"),
                  Messages::Icon::Information, Messages::Buttons::Ok);
    GridTyping::clickCell(form->grid(), row, 2);
    script.verify();
    ASSERT_TRUE(m->setData(m->index(row, 0), QStringLiteral("400000")));
    ASSERT_TRUE(m->setData(m->index(0, 2), QStringLiteral("100")));
    click(button("cmdCalculation"));
    EXPECT_EQ(text("txtFields(24)"), QStringLiteral("$100.00"));
    EXPECT_EQ(text("txtFields(26)"), QStringLiteral("$8.25"));
    EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$108.25"));

    script.expect(QStringLiteral("Are you sure you want to Post this Sales Memo?"), QStringLiteral("Confirmation"), Messages::Answer::Yes)
        .expect(QStringLiteral("Transaction Posted."), QString());
    click(button("cmdPostInvoice"));
    script.verify();
    EXPECT_TRUE(DbValue::toFlag(headerValue(doc, QStringLiteral("AR SALE Posted YN"))));
    EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Total")), usd(108.25));
    EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Balance Due")), usd(108.25));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [AR SALED Posting Account] FROM [AR Sales Detail] WHERE [AR SALED Document #] = ?"), {doc})
                  .toString(),
              QStringLiteral("400000"));
    EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("SELECT SUM([GL TRANSD Debit Amount]) FROM [GL Transaction Detail]"))),
              usd(108.25));
}

// 15.00 taxed at 8.25% is 1.2375: the memo shows 1.24 and 16.24, and stores its balance due as shown,
// to the cent, so that what it leaves open is what the ledger takes.
TEST_P(SalesWindowTest, ASalesMemoStoresItsBalanceDueToTheCentAsShown)
{
    MessageScript script;
    const int doc = newSalesMemo(script);
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    RecordsetModel* m = lines();
    ASSERT_TRUE(m->setData(m->index(m->rowCount() - 1, 0), QStringLiteral("400000")));
    // A typed amount is kept to the cent it shows: a fraction of a cent is refused, naming the column.
    script.expect(QStringLiteral("The number [15.004] in \"Amount\" has more decimals than an amount can hold (two)."), QString());
    EXPECT_FALSE(m->setData(m->index(0, 2), QStringLiteral("15.004")));
    script.verify();
    ASSERT_TRUE(m->setData(m->index(0, 2), QStringLiteral("15.00")));
    EXPECT_EQ(Money::fromVariant(m->index(0, 2).data(RecordsetModel::ValueRole)), usd(15));
    click(button("cmdCalculation"));
    EXPECT_EQ(text("txtFields(26)"), QStringLiteral("$1.24"));
    EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$16.24"));
    EXPECT_EQ(text("txtFields(33)"), QStringLiteral("$16.24"));
    click(button("cmdUpdate"));
    EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Total")), usd(16.24));
    EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Balance Due")), usd(16.24));
    EXPECT_EQ(headerMoney(doc, QStringLiteral("AR SALE Sales Tax")), usd(1.24));
    EXPECT_EQ(Money::fromVariant(
                  db().scalar(QStringLiteral("SELECT [AR SALED Item Total] FROM [AR Sales Detail] WHERE [AR SALED Document #] = ?"),
                              {doc})),
              usd(15));
}

// The payment method belongs to a payment: with nothing paid the invoice and the sales memo alike are
// saved without one, and with money paid both ask for it.
TEST_P(SalesWindowTest, OnlyAPaidInvoiceOrMemoNeedsAPaymentMethod)
{
    struct Case {
        const char* window;
        QString emptyNotice;
        std::function<void()> open;
    };
    const QList<Case> cases{{"invoice", QStringLiteral("Sales Entry is empty. Creating new Sales Entry."),
                             [this] { open<frm_AR_Sales_Entry>(); }},
                            {"sales memo", QStringLiteral("Sales Memo is empty. Creating new Sales Memo."),
                             [this] { open<frm_AR_Sales_Memo_Entry>(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        {
            MessageScript script;
            script.expect(c.emptyNotice, QStringLiteral("Information"));
            c.open();
        }
        fillNewInvoice();
        form->combo(QStringLiteral("cbPurchase(16)"))->setEditText(QString());
        {
            MessageScript quiet;
            click(button("cmdAdd"));
        }
        ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
        EXPECT_EQ(headerValue(shownDocument(), QStringLiteral("AR SALE Payment Method")).toString(), QString());

        setText("txtFields(36)", QStringLiteral("50"));
        setText("txtFields(35)", QStringLiteral("1010"));
        {
            MessageScript script;
            script.expect(QStringLiteral("There is an empty data in Payment methods "), QStringLiteral("Empty Data"));
            EXPECT_FALSE(form->CheckEmptyFields());
        }
        UiDriver::discardWindow(form);
        db().exec(QStringLiteral("DELETE FROM [AR Sales]"));
    }
}

TEST_P(SalesWindowTest, SizeButtonSwitchesBetweenTheSmallAndTheLargeWindow)
{
    addDocument(QStringLiteral("Invoice"), QStringLiteral("S1"));
    MessageScript script;
    open<frm_AR_Sales_Entry>();
    // The window opens large.
    EXPECT_EQ(button("cmdSmallBig")->text(), QStringLiteral("<<"));
    click(button("cmdSmallBig"));
    EXPECT_EQ(button("cmdSmallBig")->text(), QStringLiteral(">>"));
    const int smallHeight = int(ResizeModule::kSmallHeight * gScaleY / ResizeModule::kTwipsPerPixel + 0.5);
    EXPECT_EQ(form->height(), smallHeight);
    EXPECT_EQ(form->width(), int(ResizeModule::kSmallLaidOutWidth * gScaleX / ResizeModule::kTwipsPerPixel + 0.5));
    click(button("cmdSmallBig"));
    EXPECT_EQ(button("cmdSmallBig")->text(), QStringLiteral("<<"));
    EXPECT_GT(form->height(), smallHeight);
    // A maximized window has no size button.
    form->showMaximized();
    EXPECT_FALSE(button("cmdSmallBig")->isVisible());
    form->showNormal();
    EXPECT_TRUE(button("cmdSmallBig")->isVisible());
}

// In a child window of the main window the contents fill the window at either size, also after the
// window sized itself from inside its own resize.
TEST_P(SalesWindowTest, ContentsFillTheirChildWindowAtEitherSize)
{
    addDocument(QStringLiteral("Invoice"), QStringLiteral("S1"));
    MessageScript script;
    open<frm_AR_Sales_Entry>();
    QMdiArea area;
    area.resize(1280, 760);
    area.show();
    QMdiSubWindow* sub = area.addSubWindow(form.get());
    sub->show();
    auto* contents = UiDriver::child<QWidget>(form.get(), QStringLiteral("pcMajor"));
    auto* commands = UiDriver::child<QWidget>(form.get(), QStringLiteral("picCommands"));
    for (int i = 0; i < 2; ++i) {
        click(button("cmdSmallBig"));
        SCOPED_TRACE(button("cmdSmallBig")->text().toStdString());
        EXPECT_EQ(form->size(), sub->contentsRect().size());
        // The contents that scroll above, the command row below them, together the whole form.
        EXPECT_EQ(contents->geometry().united(commands->geometry()), form->rect());
        EXPECT_EQ(commands->geometry().top(), contents->geometry().bottom() + 1);
    }
    // The form goes back to the fixture, which closes it.
    sub->setWidget(nullptr);
    form->setParent(nullptr);
}

// The frame builds the window, puts it in a child window and then shows it: the child window opens at
// the large size the load gave the form, not at a default size with the lines out of sight, and the lines'
// columns show a seven-figure amount and a description whole.
TEST_P(SalesWindowTest, AChildWindowOpensAtTheLargeSize)
{
    addDocument(QStringLiteral("Invoice"), QStringLiteral("S1"));
    MessageScript script;
    QMdiArea area;
    area.resize(1280, 760);
    area.show();
    auto* invoice = new frm_AR_Sales_Entry;
    QMdiSubWindow* sub = area.addSubWindow(invoice);
    invoice->show();
    sub->show();
    EXPECT_EQ(invoice->button(QStringLiteral("cmdSmallBig"))->text(), QStringLiteral("<<"));
    EXPECT_EQ(sub->size(), area.viewport()->size());
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_TRUE(invoice->grid()->isVisibleTo(invoice));
    EXPECT_EQ(invoice->size(), sub->contentsRect().size());
    // The line grid's money columns hold a seven-figure amount and the description a phrase, uncut.
    QTableView* grid = invoice->grid();
    const QFontMetrics cells = grid->fontMetrics();
    const struct {
        const char* caption;
        QString text;
    } cases[] = {{"Cost Price", QStringLiteral("$1,234,567.89")},
                 {"Unit Price", QStringLiteral("$1,234,567.89")},
                 {"Total", QStringLiteral("$1,234,567.89")},
                 {"Item Desc.", QStringLiteral("Oak desk, three drawers")}};
    for (const auto& c : cases) {
        int column = -1;
        for (int i = 0; i < grid->model()->columnCount(); ++i)
            if (grid->model()->headerData(i, Qt::Horizontal).toString() == QLatin1String(c.caption))
                column = i;
        ASSERT_GE(column, 0) << c.caption;
        EXPECT_GT(grid->columnWidth(column), cells.horizontalAdvance(c.text) + 6) << c.caption;
    }
    // Every column still in sight: the grid needs no sideways scrolling.
    int total = 0;
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        if (!grid->isColumnHidden(i))
            total += grid->columnWidth(i);
    EXPECT_LE(total, grid->viewport()->width());
    sub->close();
}

// On a 1280x800 screen, the main window maximized under a window manager's title bar and a desktop panel
// leaves its child windows about 656 pixels: the whole invoice is in sight there, nothing to scroll, and
// its grid shows four lines.
TEST_P(SalesWindowTest, TheWholeInvoiceFitsALaptopScreen)
{
    addDocument(QStringLiteral("Invoice"), QStringLiteral("S1"));
    MessageScript script;
    QMdiArea area;
    area.resize(1280, 656);
    area.show();
    auto* invoice = new frm_AR_Sales_Entry;
    QMdiSubWindow* sub = area.addSubWindow(invoice);
    invoice->show();
    sub->show();
    QCoreApplication::processEvents();
    auto* contents = UiDriver::child<QScrollArea>(invoice, QStringLiteral("pcMajor"));
    EXPECT_FALSE(contents->verticalScrollBar()->isVisible());
    QTableView* grid = invoice->grid();
    EXPECT_GE(grid->viewport()->height(), 4 * grid->verticalHeader()->defaultSectionSize());
    sub->close();
}

// What the salesperson and tax group lists show is what the invoice stores: an invoice without them
// shows empty lists, a list left empty stays empty without a word, and a list left with a text it does
// not hold takes its first item, which is saved.
TEST_P(SalesWindowTest, TheCodeListsShowWhatTheInvoiceStores)
{
    const int without = addDocument(QStringLiteral("Invoice"), QStringLiteral("A1"));
    db().exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Salesperson] = NULL, [AR SALE Tax Group] = NULL"));
    db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Salesperson] = NULL, [AR CUST Tax Group] = NULL"));
    MessageScript script;
    open<frm_AR_Sales_Entry>();
    ASSERT_EQ(shownDocument(), without);
    EXPECT_EQ(text("cbPurchase(244)"), QString());
    EXPECT_EQ(text("cbPurchase(3)"), QString());
    click(button("cmdAdd"));
    fillNewInvoice();
    const struct {
        const char* list;
        const char* shown;
        const char* code;
        const char* column;
    } cases[] = {{"cbPurchase(244)", "E1 : Ann", "txtFieldsCust(8)", "AR SALE Salesperson"},
                 {"cbPurchase(3)", "T1 : Metro", "txtFieldsCust(9)", "AR SALE Tax Group"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        ASSERT_EQ(text(c.list), QString());
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(form->combo(QString::fromLatin1(c.list)), &out);
        EXPECT_EQ(text(c.list), QString());
        form->combo(QString::fromLatin1(c.list))->setEditText(QStringLiteral("Nobody"));
        script.expect(QStringLiteral("There is no such selection"), QStringLiteral("Information"));
        QCoreApplication::sendEvent(form->combo(QString::fromLatin1(c.list)), &out);
        EXPECT_TRUE(script.waitForAll());
        EXPECT_EQ(text(c.list), QString::fromLatin1(c.shown));
        EXPECT_EQ(text(c.code), QString::fromLatin1(c.shown).left(2));
    }
    EXPECT_EQ(text("txtFields(29)"), QStringLiteral("8.25")) << "the tax group taken gives its rate";
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    const int doc = shownDocument();
    for (const auto& c : cases) {
        EXPECT_EQ(headerValue(doc, QString::fromLatin1(c.column)).toString(), QString::fromLatin1(c.shown).left(2)) << c.column;
        EXPECT_EQ(text(c.list), QString::fromLatin1(c.shown)) << c.list;
    }
}

// A required list with nothing to choose from says so, and where its entries are made, as the window
// opens: not first at the save.
TEST_P(SalesWindowTest, ARequiredListWithNothingToChooseFromSaysWhereItsEntriesAreMade)
{
    db().exec(QStringLiteral("DELETE FROM [LIST Shipping Methods]"));
    db().exec(QStringLiteral("DELETE FROM [EMP Employees]"));
    db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Sales Shipping Method] = NULL"));
    db().exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Salesperson] = NULL"));
    QStringList shown;
    const Messages::Handler previous = Messages::setHandler([&](const Messages::Message& m) {
        shown << m.text;
        return Messages::Answer::Ok;
    });
    open<frm_AR_Sales_Entry>();
    QComboBox* ship = form->combo(QStringLiteral("cbPurchase(2)"));
    QComboBox* person = form->combo(QStringLiteral("cbPurchase(244)"));
    EXPECT_EQ(ship->lineEdit()->placeholderText(), QStringLiteral("Add in Ship Methods"));
    EXPECT_EQ(ship->toolTip(), QStringLiteral("The list is empty: its entries are made in Ship Methods (Setup > Ship Methods)."));
    EXPECT_EQ(person->lineEdit()->placeholderText(), QStringLiteral("Add in Employee Setup"));
    EXPECT_EQ(form->combo(QStringLiteral("cbPurchase(5)"))->lineEdit()->placeholderText(), QString()) << "a list with entries";

    // Entries made meanwhile: the list's refresh fills it and the note goes.
    db().exec(QStringLiteral("INSERT INTO [LIST Shipping Methods] ([LIST SHIP Method]) VALUES ('UPS')"));
    click(button("cmdUpdatedua(2)"));
    EXPECT_EQ(ship->lineEdit()->placeholderText(), QString());
    EXPECT_EQ(ship->toolTip(), QString());
    ship->setEditText(QStringLiteral("UPS"));

    // The save's refusal names the window as well.
    shown.clear();
    fillNewInvoice();
    click(button("cmdAdd"));
    Messages::setHandler(previous);
    EXPECT_EQ(form->state(), DocumentForm::State::Adding);
    EXPECT_EQ(shown, QStringList{QStringLiteral("There is an empty data in Salesperson\n\nThe list is empty: its entries are made in "
                                                "Employee Setup (Setup > Employee Types > Employee Setup).")});
}

TORVIK_ON_EVERY_BACKEND(SalesWindowTest);

// An invoice a workstation left unfinished (its hold lapsed when it died) is named in the caption row
// and shown by one click; one open at another workstation, or in this window, is not waiting.
TEST_P(SalesWindowTest, UnpostedDocumentsNoWindowHoldsAreShownAsWaiting)
{
    const int shown = addDocument(QStringLiteral("Invoice"), QStringLiteral("W1"));
    const int elsewhere = addDocument(QStringLiteral("Invoice"), QStringLiteral("W2"));
    const int left = addDocument(QStringLiteral("Invoice"), QStringLiteral("W3"));
    addDocument(QStringLiteral("Invoice"), QStringLiteral("P4"), true);
    addDocument(QStringLiteral("Sales Memo"), QStringLiteral("M5"));
    auto other = company_->openSecondConnection();
    ASSERT_FALSE(DocumentLeases::take(*other, QStringLiteral("AR Sales"), elsewhere));
    // The workstation that had W3 open died minutes ago: its hold was never renewed.
    ASSERT_FALSE(DocumentLeases::take(*other, QStringLiteral("AR Sales"), left));
    other->exec(QStringLiteral("UPDATE [SYS Document Lease] SET [SYS DL Renewed] = [SYS DL Renewed] - ? WHERE [SYS DL Document #] = ?"),
                {DocumentLeases::kLapseSeconds + 1, left});

    MessageScript script;
    open<frm_AR_Sales_Entry>();
    ASSERT_EQ(shownDocument(), shown);
    EXPECT_EQ(form->heldKey().toInt(), shown);
    QLabel* note = form->label(QStringLiteral("lblWaiting"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("1 unposted document is waiting: W3"));

    click(button("cmdWaiting"));
    EXPECT_EQ(shownDocument(), left);
    EXPECT_EQ(note->text(), QStringLiteral("1 unposted document is waiting: W1"));
    // The window holds what it shows now, and let go of what it showed before.
    EXPECT_TRUE(DocumentLeases::heldElsewhere(*other, QStringLiteral("AR Sales"), left));
    EXPECT_FALSE(DocumentLeases::heldElsewhere(*other, QStringLiteral("AR Sales"), shown));

    // Nothing waits once the other workstation lets go of W2 and this window shows it: W1 still waits.
    DocumentLeases::release(*other, QStringLiteral("AR Sales"), elsewhere);
    click(button("cmdFirst"));
    EXPECT_EQ(note->text(), QStringLiteral("2 unposted documents are waiting; the oldest: W2"));
    UiDriver::discardWindow(form);
    EXPECT_FALSE(DocumentLeases::heldElsewhere(*other, QStringLiteral("AR Sales"), shown));
}

// A window's hold is not renewed inside a transaction of other work (a run showing its progress lets
// timers run between its steps): its rollback would take the renewal along. It is renewed once that ends.
TEST_P(SalesWindowTest, AHoldIsNotRenewedInsideAnotherRunsTransaction)
{
    const int shown = addDocument(QStringLiteral("Invoice"), QStringLiteral("W1"));
    MessageScript script;
    open<frm_AR_Sales_Entry>();
    ASSERT_EQ(form->heldKey().toInt(), shown);
    QTimer* renewal = nullptr;
    for (QTimer* t : form->findChildren<QTimer*>())
        if (t->interval() == DocumentLeases::kRenewSeconds * 1000)
            renewal = t;
    ASSERT_NE(renewal, nullptr);
    renewal->setInterval(0);
    const auto renewedAt = [&] {
        return db()
            .scalar(QStringLiteral("SELECT [SYS DL Renewed] FROM [SYS Document Lease] WHERE [SYS DL Document #] = ?"), {shown})
            .toLongLong();
    };
    db().exec(QStringLiteral("UPDATE [SYS Document Lease] SET [SYS DL Renewed] = [SYS DL Renewed] - 100"));
    const qlonglong before = renewedAt();
    {
        Transaction run(db());
        QTest::qWait(20);
        EXPECT_EQ(renewedAt(), before) << "the renewal ran inside the run's transaction";
    }
    QTest::qWait(20);
    EXPECT_GT(renewedAt(), before);
    UiDriver::discardWindow(form);
}

// Every document of a company takes the quantity decimals of its inventory settings (Inventory Quantity
// Digits), as an inventory adjustment does: whole units while the setting is empty; more decimals than
// it allows are refused naming the column, and the stored quantity stays.
TEST_P(SalesWindowTest, TheQuantityTakesTheCompanysQuantityDecimals)
{
    const struct {
        QVariant digits;
        const char* typed;
        double stored; // what the line holds afterwards
        const char* refusal;
    } cases[] = {
        {QVariant(), "1.5", 2, "must be a whole number."},
        {QVariant(), "3", 3, nullptr},
        {2.0, "1.5", 1.5, nullptr},
        {2.0, "1.255", 2, "has more decimals than the box shows (two)."},
        {4.0, "0.0005", 0.0005, nullptr},
    };
    const int doc = addReadyInvoice(QStringLiteral("Q1"), 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        db().exec(QStringLiteral("UPDATE [AR Sales Detail] SET [AR SALED Qty] = 2 WHERE [AR SALED Document #] = ?"), {doc});
        CompanySettings::write(db(), CompanySettings::Col::InventoryQtyDigits, c.digits);
        MessageScript script;
        open<frm_AR_Sales_Entry>();
        if (c.refusal)
            script.expect(
                QStringLiteral("The number [%1] in \"Order Qty\" %2").arg(QString::fromLatin1(c.typed), QString::fromLatin1(c.refusal)),
                QString());
        EXPECT_EQ(lines()->setData(lines()->index(0, 2), QString::fromLatin1(c.typed)), c.refusal == nullptr);
        form->document()->save();
        script.verify();
        EXPECT_DOUBLE_EQ(
            db().scalar(QStringLiteral("SELECT [AR SALED Qty] FROM [AR Sales Detail] WHERE [AR SALED Document #] = ?"), {doc}).toDouble(),
            c.stored);
        UiDriver::discardWindow(form);
    }
}
