// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasingFixture.h"
#include "companydata/SessionValues.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/TextLimit.h"
#include "purchasing/frm_AP_Purchase_Entry.h"
#include "purchasing/frm_AP_Receiving_Entry.h"
#include "reports/RunReport.h"
#include "support/MessageScript.h"
#include "support/ShippedReports.h"
#include "support/UiDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using UiDriver::click;
using UiDriver::textOf;

namespace {

// Gives today, moved by `offset` days, as zero-padded month/day/year, the form the date boxes of
// the window show and take, so a test can compare the text of a box directly: day(30) is what box
// 14 of a new order holds.
QString day(int offset = 0)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("MM/dd/yyyy"));
}
// Two digits each for month, day and year, without separators: the tail that a proposed document
// number carries behind its counter.
QString todayDigits()
{
    return QDate::currentDate().toString(QStringLiteral("MMddyy"));
}

} // namespace

// Drives the order and receiving windows through their real controls and then checks the tables
// behind them. A test seeds the company by addDocument or plain SQL, queues the messages it
// expects, opens a window into `form`, and clicks. The vendor and product picks of the base class
// answer at once, so no pick window waits for a user; the helpers below rely on that.
class PurchaseWindowTest : public PurchaseFormTest {
protected:
    // The new window lands in `form`, which owns it. button(), text(), setText() and lines() all
    // go through that pointer, so none of them may be called before this.
    template <class F> F* open() { return UiDriver::openWindow<F>(form); }
    // Fills what a new document lacks after Add: the vendor, the lists and the requested date.
    void fillHeader(bool receiving)
    {
        click(button("cmdLookupAdd"));
        // An ASSERT in a helper ends only the helper, not the test that called it. A list without
        // the wanted entry therefore leaves the rest of the header unfilled, and the test runs on
        // to its own check of the state after saving.
        ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(2)"), QStringLiteral("UPS")));
        ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(5)"), QStringLiteral("Net 10")));
        // The list shows the employee's id and name together, built from the seeded row E7, Ann;
        // the document keeps just the id.
        ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(244)"), QStringLiteral("E7 : Ann")));
        // A receiving has a payment method list that must be chosen too; an order is saved without
        // it.
        if (receiving) {
            ASSERT_TRUE(UiDriver::selectCombo(form.get(), QStringLiteral("cbPurchase(3)"), QStringLiteral("Company Check")));
        }
        setText("txtFields(4)", day(3));
    }
    // Adds a line of the product pick's item and types its quantity into `qtyColumn`.
    void addLine(int qtyColumn, double qty)
    {
        // The last row of the grid is the blank one for a new line. In an empty document that is
        // row 0; once the first line has been added, the next call works on row 1.
        const int row = lines()->rowCount() - 1;
        // Pressing the button in column 0 runs the product pick, which hands back the fixture's
        // `product` as it stands at this moment.
        lines()->pressButton(lines()->index(row, 0));
        // Makes sure the pick reached this row before a quantity is typed, as a quantity on a row
        // without an item would test something else.
        ASSERT_EQ(lines()->index(row, 0).data().toString(), product.itemId);
        ASSERT_TRUE(lines()->setData(lines()->index(row, qtyColumn), QString::number(qty)));
        // Called directly rather than by a click, so the line total and the document totals are
        // worked out before the caller reads them.
        form->cmdCalculation_Click();
    }
};

// One order taken through its whole life: proposed, saved, given lines and charges, printed and
// turned into a receiving. The steps build on each other, so the amounts checked in the stored row
// and on the printed page are those typed earlier.
TEST_P(PurchaseWindowTest, AnOrderIsEnteredPrintedAndConverted)
{
    {
        // Opening the window on a company without orders raises this message at once, so the
        // script must exist before open(). The braces end it before the script for the rest of the
        // test begins.
        MessageScript script;
        script.expect(QStringLiteral("Purchase Entry is empty. Creating new Purchase Entry."), QStringLiteral("Information"));
        open<frm_AP_Purchase_Entry>();
    }
    EXPECT_EQ(form->state(), DocumentForm::State::Adding);
    // A proposed number is a counter followed by today's digits. With no order stored yet the
    // counter is 0; after an order with key n it is n + 1, as the test on deleting the newest
    // order shows.
    EXPECT_EQ(text("txtFields(12)"), QStringLiteral("0") + todayDigits());
    EXPECT_EQ(text("txtFields(1)"), text("txtFields(12)"));
    EXPECT_EQ(text("txtFields(3)"), QStringLiteral("PO"));
    EXPECT_EQ(text("txtFields(7)"), day());
    EXPECT_EQ(text("txtFields(14)"), day(30));
    // The number can be changed only while the document is new. Once saved, the same box is
    // read-only, which is checked again below.
    EXPECT_FALSE(form->box(QStringLiteral("txtFields(12)"))->isReadOnly());
    // Convert works from a stored order, so it stays disabled until the first save.
    EXPECT_FALSE(button("cmdConvert")->isEnabled());
    EXPECT_TRUE(button("cmdLookupAdd")->isVisible());

    MessageScript script;
    fillHeader(false);
    // Box 15 is filled by the employee list and box 13 by the vendor pick, so these two lines
    // prove that both routes reached the window.
    EXPECT_EQ(text("txtFieldsVendor(15)"), QStringLiteral("E7"));
    EXPECT_EQ(text("txtFieldsVendor(13)"), QStringLiteral("04102"));
    // While a document is being added this button is the save button, captioned "&Save"; in
    // browsing it starts a new document.
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    EXPECT_TRUE(form->box(QStringLiteral("txtFields(12)"))->isReadOnly());
    EXPECT_TRUE(button("cmdConvert")->isEnabled());
    EXPECT_FALSE(button("cmdLookupAdd")->isVisible());
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 1 of 1"));

    // 5 at $100.00 and 2 of B at $12.346, shown $12.35: 24.70. Discount 2 %, misc 1.5 %, shipping 10.
    addLine(2, 5);
    EXPECT_EQ(lines()->index(0, 5).data().toString(), QStringLiteral("$500.00"));
    EXPECT_EQ(lines()->index(0, 8).data(RecordsetModel::ValueRole).toDouble(), 5); // received follows ordered
    // The pick reads `product` when it is called, so changing the member here is enough to make
    // the next line an item B.
    product = item(QStringLiteral("B"), usd(12.346));
    addLine(2, 2);
    // The unit cost is rounded to cents before it is multiplied: 12.35 x 2 = 24.70. Multiplying
    // first would give 24.692, shown as $24.69.
    EXPECT_EQ(lines()->index(1, 5).data().toString(), QStringLiteral("$24.70"));
    setText("txtFields(28)", QStringLiteral("2"));
    setText("txtFields(29)", QStringLiteral("1.5"));
    setText("txtFields(27)", QStringLiteral("10"));
    UiDriver::leave(form.get(), QStringLiteral("txtFields(27)"));
    form->cmdCalculation_Click();
    // 524.70 - 10.49 (10.494) + 7.87 (7.8705) + 10 = 532.08
    EXPECT_EQ(text("txtFields(24)"), QStringLiteral("$524.70"));
    EXPECT_EQ(text("txtFields(25)"), QStringLiteral("$10.49"));
    // The misc percentage is taken from the subtotal, not from what is left after the discount:
    // 1.5 % of 524.70 is 7.87, while 1.5 % of 514.21 would be 7.71.
    EXPECT_EQ(text("txtFields(26)"), QStringLiteral("$7.87"));
    EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$532.08"));
    // Writes the header with its new totals; the row is read back from the database below, so the
    // checks do not depend on what the window shows.
    click(button("cmdUpdate"));
    // The key is the database's own document number, a different value from the number the user
    // sees in box 12.
    const int order = form->currentKey().toInt();
    const QSqlRecord stored = db().recordOf(QStringLiteral("SELECT * FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {order});
    EXPECT_EQ(Money::fromVariant(stored.value(QStringLiteral("AP PO Total Amount"))), usd(532.08));
    // Nothing has been paid on the order, so the balance equals the total.
    EXPECT_EQ(Money::fromVariant(stored.value(QStringLiteral("AP PO Balance Due"))), usd(532.08));
    EXPECT_EQ(stored.value(QStringLiteral("AP PO Ordered by")).toString(), QStringLiteral("E7"));
    // The remit-to postal code, 04102, differs from the vendor's own 04101, so a mix-up of the two
    // addresses would show here.
    EXPECT_EQ(stored.value(QStringLiteral("AP PO Remit Postal")).toString(), QStringLiteral("04102"));

    click(button("cmdPrint"));
    // The report runner of the fixture only notes the file name, so this proves which report was
    // asked for and that it was asked for once.
    EXPECT_EQ(reports, QStringList{QStringLiteral("po_entry.htm")});
    // The report learns which document to print through this global, which must be set by the time
    // the report runs.
    EXPECT_EQ(gReportDocNumber, text("txtFields(12)"));
    // As the click printed nothing, the page is expanded here from the shipped report with the
    // same number.
    const QString page = ShippedReports::expand(db(), QStringLiteral("po_entry.htm"), {{}, gReportDocNumber});
    ShippedReports::expectShows(page, {QStringLiteral("Supplies Co Remit"), QStringLiteral("$532.08"), QStringLiteral("Item B")});

    // No to the delete: the order stays beside its receiving.
    const QString number = text("txtFields(12)") + QStringLiteral("-1");
    // Both messages come up while the click on Convert is still running, so they are queued before
    // it, in the order in which they appear.
    script.expect(QStringLiteral("Would you like to delete the P.O. after the conversion?"), QStringLiteral("Convert To Receiving"),
                  Messages::Answer::No);
    script.expect(QStringLiteral("Receiving %1 was created from this P.O. It is in Receiving Entry now.").arg(number),
                  QStringLiteral("Convert To Receiving"), Messages::Icon::Information, Messages::Buttons::Ok);
    click(button("cmdConvert"));
    // Convert leaves the number of the new receiving in this global: the order's number with "-1"
    // for the first one.
    EXPECT_EQ(gNewDocNumber, number);
    EXPECT_EQ(count(QStringLiteral("AP Purchase"), QStringLiteral("[AP PO Document Type] = 'Receiving' AND [AP PO Ext Document No] = ?"),
                    {number}),
              1);
    // Item A starts with nothing on order in the fixture, so the 5 are those of this order's first
    // line.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [INV ITEM Qty On Order] FROM [INV Items] WHERE [INV ITEM Id] = 'A'")).toDouble(), 5);

    script.verify();
}

// The lists take no typing; Down chooses their first entry, as in any list, in a new document of each
// kind (the lists show no entry then), and the employee chosen is the one the order records.
TEST_P(PurchaseWindowTest, DownChoosesTheFirstEntryOfEachListOfANewDocument)
{
    // An order has the payment terms list 5 where a receiving has the payment method list 3; the
    // other two lists are common to both kinds.
    const struct {
        bool receiving;
        const char* list;
    } cases[] = {{false, "cbPurchase(2)"}, {false, "cbPurchase(5)"}, {false, "cbPurchase(244)"},
                 {true, "cbPurchase(2)"},  {true, "cbPurchase(3)"},  {true, "cbPurchase(244)"}};
    for (const auto& c : cases) {
        {
            const QString name = c.receiving ? QStringLiteral("Receiving Entry") : QStringLiteral("Purchase Entry");
            MessageScript script;
            // No case saves its document, so the company stays empty and every window opens with
            // this message and a new document.
            script.expect(name + QStringLiteral(" is empty. Creating new ") + name + QStringLiteral("."), QStringLiteral("Information"));
            if (c.receiving)
                open<frm_AP_Receiving_Entry>();
            else
                open<frm_AP_Purchase_Entry>();
        }
        ASSERT_EQ(form->state(), DocumentForm::State::Adding);
        QComboBox* list = form->combo(QString::fromLatin1(c.list));
        // Without this an empty list would pass the check below, since both its current text and
        // its first entry would be empty strings.
        ASSERT_GT(list->count(), 0) << c.list;
        // Clears an editable list so that Down starts from no entry.
        list->setEditText(QString());
        // In an editable list the inner line edit has the keyboard focus, so the key goes there as
        // it would for a user; otherwise the list itself takes it. The cast only gives both
        // branches one type.
        QTest::keyClick(list->lineEdit() ? static_cast<QWidget*>(list->lineEdit()) : list, Qt::Key_Down);
        EXPECT_EQ(list->currentText(), list->itemText(0)) << c.list << (c.receiving ? " of a receiving" : " of an order");
        // Choosing an employee must also put the id into box 15, by key just as by mouse.
        if (QString::fromLatin1(c.list) == QStringLiteral("cbPurchase(244)")) {
            EXPECT_EQ(text("txtFieldsVendor(15)"), QStringLiteral("E7"));
        }
        // `form` is used again by the next case, so the window is closed before another is opened.
        UiDriver::discardWindow(form);
    }
}

// Converts one order three times: once keeping it at the last question, once refused, once with
// the delete carried out. Through all of it the goods ordered must be counted exactly once.
TEST_P(PurchaseWindowTest, ConvertWithDeleteRemovesTheOrderAfterTheReceivingIsStored)
{
    const int order = addDocument(QStringLiteral("PO"), QStringLiteral("500"), {{QStringLiteral("A"), 4, usd(3)}});
    // A second order, so that the window still has a document to show after 500 is deleted, rather
    // than starting a new one.
    addDocument(QStringLiteral("PO"), QStringLiteral("501"), {});
    open<frm_AP_Purchase_Entry>();
    form->moveToKey(order);
    MessageScript script;
    // Yes here only leads on to the usual delete question, which comes after the receiving has
    // been stored. Answering No to that one keeps the order, and the receiving stays as well.
    script.expect(QStringLiteral("Would you like to delete the P.O. after the conversion?"), QStringLiteral("Convert To Receiving"),
                  Messages::Answer::Yes);
    script.expect(QStringLiteral("Receiving 500-1 was created from this P.O. It is in Receiving Entry now."),
                  QStringLiteral("Convert To Receiving"));
    script.expect(QStringLiteral("Are you sure that you want delete current ?"), QString(), Messages::Answer::No);
    click(button("cmdConvert"));
    EXPECT_EQ(count(QStringLiteral("AP Purchase"), QStringLiteral("[AP PO Document No] = ?"), {order}), 1);
    EXPECT_EQ(count(QStringLiteral("AP Purchase"), QStringLiteral("[AP PO Ext Document No] = '500-1'")), 1);

    // While 500-1, not yet posted, receives all of it, Convert is refused before anything is asked.
    script.expect(QStringLiteral("Order 500 is received in full by its receivings not yet posted (500-1): a new receiving would "
                                 "take in the same goods again. Post those receivings, or take off them what they do not "
                                 "receive, before converting the order again. Nothing was converted."),
                  QStringLiteral("Convert To Receiving"), Messages::Icon::Warning, Messages::Buttons::Ok);
    click(button("cmdConvert"));
    // Still one receiving: the refusal left nothing half made.
    EXPECT_EQ(count(QStringLiteral("AP Purchase"), QStringLiteral("[AP PO Document Type] = 'Receiving'")), 1);

    // 500-1 changed to receive 1: the next receiving comes with the other 3.
    db().exec(QStringLiteral("UPDATE [AP Purchase Detail] SET [AP POD Total Qty Received] = 1 WHERE [AP POD Document No] = "
                             "(SELECT [AP PO Document No] FROM [AP Purchase] WHERE [AP PO Ext Document No] = '500-1')"));
    script.expect(QStringLiteral("Would you like to delete the P.O. after the conversion?"), QStringLiteral("Convert To Receiving"),
                  Messages::Answer::Yes);
    script.expect(QStringLiteral("Receiving 500-2 was created from this P.O. It is in Receiving Entry now."),
                  QStringLiteral("Convert To Receiving"));
    script.expect(QStringLiteral("Are you sure that you want delete current ?"), QString(), Messages::Answer::Yes);
    click(button("cmdConvert"));
    // The order goes with its lines; the next check looks for detail rows left behind under its
    // key.
    EXPECT_EQ(count(QStringLiteral("AP Purchase"), QStringLiteral("[AP PO Document No] = ?"), {order}), 0);
    EXPECT_EQ(count(QStringLiteral("AP Purchase Detail"), QStringLiteral("[AP POD Document No] = ?"), {order}), 0);
    EXPECT_EQ(count(QStringLiteral("AP Purchase"), QStringLiteral("[AP PO Ext Document No] = '500-2'")), 1);
    // The line of the new receiving is found through its header's visible number. It must hold 4
    // ordered less the 1 that 500-1 still receives, so 3.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT d.[AP POD Total Qty Received] FROM [AP Purchase Detail] d JOIN [AP Purchase] p "
                                         "ON p.[AP PO Document No] = d.[AP POD Document No] WHERE p.[AP PO Ext Document No] = '500-2'"))
                  .toDouble(),
              3);
    // The stored order had put nothing on order by itself; the conversion did. Deleting it
    // afterwards must not take the 4 off again, because 500-1 and 500-2 are still to bring in 1 +
    // 3.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [INV ITEM Qty On Order] FROM [INV Items] WHERE [INV ITEM Id] = 'A'")).toDouble(), 4);
    // The window counts orders only: 501 is left, and the two receivings in the same table are not
    // part of its records.
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Record: 1 of 1"));
}

// The order's box takes a number that leaves room for "-1" to "-9"; a receiving beyond those is refused
// in words before anything is asked about deleting the order, which is kept.
TEST_P(PurchaseWindowTest, AConversionWhoseNumberWouldNotFitIsRefusedInWords)
{
    // The limit is asked of the module instead of written here. The order's number is two
    // characters shorter, so with "-9" it fills the room exactly and with "-10" it is one
    // character too long.
    const int room = Purchasing_Module::LongestNumbers(Purchasing_Module::Kind::Receiving).number;
    const QString longest(room - 2, QLatin1Char('8'));
    const int order = addDocument(QStringLiteral("PO"), longest, {{QStringLiteral("A"), 4, usd(3)}});
    // These receivings have no lines, so none of the 4 ordered is taken in by them. The refusal
    // must therefore come from the length of the number and not from the order being received in
    // full.
    for (int n = 1; n <= 9; ++n)
        addDocument(QStringLiteral("Receiving"), longest + QStringLiteral("-%1").arg(n), {});
    open<frm_AP_Purchase_Entry>();
    EXPECT_EQ(TextLimit::of(form->box(QStringLiteral("txtFields(12)"))), room - 2);
    ASSERT_TRUE(form->moveToKey(order));
    EXPECT_EQ(text("txtFields(12)"), longest);
    MessageScript script;
    // %1 stands twice in the text and the first arg() fills both places; the second arg() then
    // fills %2.
    script.expect(QStringLiteral("Order %1 can have no more receivings: the next one's number, %1-10, is longer than the %2 characters "
                                 "the books hold of a receiving's number. Nothing was converted.")
                      .arg(longest)
                      .arg(room),
                  QStringLiteral("Convert To Receiving"));
    click(button("cmdConvert"));
    // The script holds no question about deleting, so the refusal must be the only message the
    // click brings up.
    script.verify();
    EXPECT_EQ(count(QStringLiteral("AP Purchase"), QStringLiteral("[AP PO Document No] = ?"), {order}), 1);
    EXPECT_EQ(count(QStringLiteral("AP Purchase"), QStringLiteral("[AP PO Document Type] = 'Receiving'")), 9);
}

// Walks an order window and then a receiving window through Adding, Browsing and, for the
// receiving, Locked, checking at each stop which buttons are shown and enabled.
TEST_P(PurchaseWindowTest, EachKindMovesThroughItsStates)
{
    // What differs between the two windows: the name used in their messages and the button that
    // looks up a document by number.
    struct Kind {
        bool receiving;
        QString emptyName, numberButton;
    };
    for (const Kind& k : {Kind{false, QStringLiteral("Purchase Entry"), QStringLiteral("cmdLookupOrder")},
                          Kind{true, QStringLiteral("Receiving Entry"), QStringLiteral("cmdLookupOrderDocument")}}) {
        SCOPED_TRACE(k.emptyName.toStdString());
        MessageScript script;
        script.expect(k.emptyName + QStringLiteral(" is empty. Creating new ") + k.emptyName + QStringLiteral("."),
                      QStringLiteral("Information"));
        if (k.receiving)
            open<frm_AP_Receiving_Entry>();
        else
            open<frm_AP_Purchase_Entry>();
        EXPECT_EQ(form->state(), DocumentForm::State::Adding);
        EXPECT_EQ(button("cmdAdd")->text(), QStringLiteral("&Save"));
        EXPECT_TRUE(button("cmdCancel")->isVisible());
        EXPECT_FALSE(button("cmdUpdate")->isVisible());
        EXPECT_FALSE(form->button(k.numberButton)->isVisible());
        if (k.receiving) {
            // Posting needs a stored receiving; the button is enabled after the save further down.
            EXPECT_FALSE(button("cmdPost")->isEnabled());
        }
        fillHeader(k.receiving);
        click(button("cmdAdd"));
        ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
        EXPECT_TRUE(button("cmdUpdate")->isVisible());
        EXPECT_TRUE(form->button(k.numberButton)->isVisible());
        EXPECT_EQ(button("cmdAdd")->text(), QStringLiteral("&Add"));
        if (k.receiving) {
            EXPECT_TRUE(button("cmdPost")->isEnabled());
        }
        // Kept so that Cancel can be shown to return to this very document and not merely to some
        // document.
        const QVariant first = form->currentKey();

        // Add and Cancel go back to the document shown before.
        click(button("cmdAdd"));
        EXPECT_EQ(form->state(), DocumentForm::State::Adding);
        click(button("cmdCancel"));
        EXPECT_EQ(form->state(), DocumentForm::State::Browsing);
        EXPECT_EQ(form->currentKey(), first);

        // A posted receiving is locked.
        if (k.receiving) {
            // The flag is set in the table directly, so the test needs no real posting. The window
            // learns of it only when Refresh reads the row again.
            db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Posted YN] = 1 WHERE [AP PO Document No] = ?"), {first});
            click(button("cmdRefresh"));
            EXPECT_EQ(form->state(), DocumentForm::State::Locked);
            EXPECT_FALSE(button("cmdPost")->isEnabled());
            EXPECT_FALSE(form->group(QStringLiteral("frTotal"))->isEnabled());
            // The buttons beside the lists are locked along with the totals, as a posted document
            // must not change through them either.
            for (const char* name : {"cmdUpdatedua(2)", "cmdUpdatedua(3)", "cmdUpdatedua(5)", "cmdUpdatedua(244)"})
                EXPECT_FALSE(button(name)->isEnabled()) << name;
            // Adding a new one frees them again.
            click(button("cmdAdd"));
            for (const char* name : {"cmdUpdatedua(2)", "cmdUpdatedua(3)", "cmdUpdatedua(5)", "cmdUpdatedua(244)"})
                EXPECT_TRUE(button(name)->isEnabled()) << name;
            click(button("cmdCancel"));
        }
        // Deleting the only document starts a new one.
        if (!k.receiving) {
            script.expect(QStringLiteral("Are you sure that you want delete current ?"), QString(), Messages::Answer::Yes);
            click(button("cmdDelete"));
            EXPECT_EQ(form->state(), DocumentForm::State::Adding);
            EXPECT_EQ(count(QStringLiteral("AP Purchase")), 0);
            // With no document stored there is nothing for Cancel to go back to, so the window
            // says so and closes.
            script.expect(QStringLiteral("No data to publish. Exiting Purchase Entry"), QString());
            click(button("cmdCancel"));
        }
        script.verify();
        UiDriver::discardWindow(form);
        // The receiving round ends with its posted document still stored. Emptying the table
        // leaves both rounds with the same clean start and end.
        db().exec(QStringLiteral("DELETE FROM [AP Purchase]"));
    }
}

// A number has to be unique among documents of its own kind only, and the check runs when the box
// is left, not while typing.
TEST_P(PurchaseWindowTest, ANewNumberAlreadyUsedIsRefused)
{
    addDocument(QStringLiteral("PO"), QStringLiteral("900"), {});
    addDocument(QStringLiteral("Receiving"), QStringLiteral("901"), {});
    open<frm_AP_Purchase_Entry>();
    click(button("cmdAdd"));
    MessageScript script;
    // Another kind's number is free for an order; an order's is not.
    setText("txtFields(12)", QStringLiteral("901"));
    UiDriver::leave(form.get(), QStringLiteral("txtFields(12)"));
    EXPECT_EQ(text("txtFields(12)"), QStringLiteral("901"));
    // Queued only now, after 901 was accepted, so the message belongs to the second number.
    script.expect(QStringLiteral("The value is already in used!"), QStringLiteral("Error"));
    setText("txtFields(12)", QStringLiteral("900"));
    UiDriver::leave(form.get(), QStringLiteral("txtFields(12)"));
    // A refused number is cleared; the box does not fall back to the proposed one.
    EXPECT_EQ(text("txtFields(12)"), QString());
    script.verify();
}

TEST_P(PurchaseWindowTest, DeletingTheNewestOrderNeverGivesItsNumberAgain)
{
    addDocument(QStringLiteral("PO"), QStringLiteral("first"), {{QStringLiteral("A"), 1, usd(5)}});
    // The key of the later order is the highest given out so far, which the expected number below
    // is built on.
    const int newest = addDocument(QStringLiteral("PO"), QStringLiteral("second"), {{QStringLiteral("A"), 2, usd(5)}});
    open<frm_AP_Purchase_Entry>();
    form->moveToKey(newest);
    MessageScript script;
    script.expect(QStringLiteral("Are you sure that you want delete current ?"), QString(), Messages::Answer::Yes);
    click(button("cmdDelete"));
    EXPECT_EQ(count(QStringLiteral("AP Purchase Detail"), QStringLiteral("[AP POD Document No] = ?"), {newest}), 0);
    click(button("cmdAdd"));
    // With keys 1 and 2, deleting 2 must lead to a number starting with 3. Taking the highest key
    // still stored and adding one would give 2 again.
    EXPECT_EQ(text("txtFields(12)"), QString::number(newest + 1) + todayDigits());
}

// An order that went on order and is deleted awaits nothing any more.
TEST_P(PurchaseWindowTest, DeletingAnOrderTakesWhatItAwaitedOffOrder)
{
    const int key = addDocument(QStringLiteral("PO"), QStringLiteral("77"), {{QStringLiteral("A"), 4, usd(5)}});
    db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Open YN] = 1 WHERE [AP PO Document No] = ?"), {key});
    // 6 on order, of which this order awaits 4 and 2 belong elsewhere. The delete must leave 6 - 4
    // = 2; simply clearing the quantity would give 0.
    db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Order] = 6 WHERE [INV ITEM Id] = 'A'"));
    open<frm_AP_Purchase_Entry>();
    form->moveToKey(key);
    MessageScript script;
    script.expect(QStringLiteral("Are you sure that you want delete current ?"), QString(), Messages::Answer::Yes);
    click(button("cmdDelete"));
    EXPECT_EQ(count(QStringLiteral("AP Purchase"), QStringLiteral("[AP PO Document No] = ?"), {key}), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [INV ITEM Qty On Order] FROM [INV Items] WHERE [INV ITEM Id] = 'A'")).toDouble(), 2);
}

// Old documents can hold a ship method or terms since removed from the lists. Showing, reloading
// and saving such a document must not replace them by a listed entry or by nothing.
TEST_P(PurchaseWindowTest, AStoredListValueMissingFromItsListStays)
{
    const int key = addDocument(QStringLiteral("PO"), QStringLiteral("42"), {});
    db().exec(
        QStringLiteral(
            "UPDATE [AP Purchase] SET [AP PO Ship Method] = 'Pigeon', [AP PO Payment Terms] = 'Net 99' WHERE [AP PO Document No] = ?"),
        {key});
    open<frm_AP_Purchase_Entry>();
    MessageScript script;
    EXPECT_EQ(text("cbPurchase(2)"), QStringLiteral("Pigeon"));
    // The three clicks reload the list, read the document again and write it back: each is a
    // moment at which an unlisted value could get lost.
    click(button("cmdUpdatedua(2)"));
    click(button("cmdRefresh"));
    click(button("cmdUpdate"));
    EXPECT_EQ(text("cbPurchase(2)"), QStringLiteral("Pigeon"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [AP PO Ship Method] FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {key}).toString(),
              QStringLiteral("Pigeon"));
    // The terms were never touched in the window, so this shows that saving writes them back
    // unchanged too.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT [AP PO Payment Terms] FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {key}).toString(),
        QStringLiteral("Net 99"));
}

// An empty list is named by its own caption, also where a box of the same number stands beside it (the
// receiving's payment method and its document type).
TEST_P(PurchaseWindowTest, AnEmptyListIsNamedByItsOwnCaption)
{
    db().exec(QStringLiteral("DELETE FROM [LIST Payment Methods]"));
    const QString noMethods = QStringLiteral(
        "There is no data for Payment Method\nThe list is empty: its entries are made in Payment Methods "
        "(Setup > Payment > Payment Methods).");
    QStringList shown;
    // Opening may raise several messages, so they are collected and answered with Ok instead of
    // being scripted one by one.
    const Messages::Handler previous = Messages::setHandler([&shown](const Messages::Message& m) {
        shown << m.text;
        return Messages::Answer::Ok;
    });
    open<frm_AP_Receiving_Entry>();
    // Put back before the script below is made, and before `shown`, which the handler refers to,
    // goes out of scope.
    Messages::setHandler(previous);
    // Other messages, such as the one about creating a new document, are left out here.
    const QStringList empties = shown.filter(QStringLiteral("There is no data for "));
    // Without it the loop would pass on an empty list and prove nothing.
    ASSERT_FALSE(empties.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
    for (const QString& text : empties)
        EXPECT_EQ(text.toStdString(), noMethods.toStdString());
    MessageScript script;
    script.expect(noMethods, QString());
    // Reloading the list by its own button must name it in the same words as opening the window
    // did.
    click(button("cmdUpdatedua(3)"));
}

TEST_P(PurchaseWindowTest, ThePrintedOrderNumberIsEscaped)
{
    // A document number is free text, so it can contain characters that mean something in HTML.
    addDocument(QStringLiteral("PO"), QStringLiteral("<b>7</b>"), {{QStringLiteral("A"), 1, usd(5)}});
    const QString page = ShippedReports::expand(db(), QStringLiteral("po_entry.htm"), {{}, QStringLiteral("<b>7</b>")});
    // Both checks are needed: the number has to appear in its escaped form, and its raw form must
    // not stand anywhere else on the page.
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;b&gt;7&lt;/b&gt;")));
    EXPECT_FALSE(page.contains(QStringLiteral("<b>7</b>")));
}

// A TEST_P runs only when its suite is instantiated; this does so for each database backend.
TORVIK_ON_EVERY_BACKEND(PurchaseWindowTest);
