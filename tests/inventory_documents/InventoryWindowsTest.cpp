// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InventoryDocumentsFixture.h"

#include "companydata/CompanySettings.h"
#include "inventory/InventoryMenuEntries.h"
#include "inventory/frm_INV_Adjust.h"
#include "inventory/frm_INV_Production.h"
#include "lookups/AllLookup.h"
#include "lookups/frm_LookupInventory.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/db/StatementWatch.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/FormState.h"
#include "platform/ui/MenuDispatch.h"
#include "platform/ui/RecordsetModel.h"
#include "posting/LedgerMessages.h"
#include "support/EnvironmentValue.h"
#include "support/PickListDriver.h"
#include "support/UiDriver.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>

using UiDriver::click;
using UiDriver::textOf;

namespace {

// Six digits, month first: 5 March 2026 gives 030526. The tests put one digit in front to form a
// document ID, such as 0030526 on a new document.
QString todayDigits()
{
    return QDate::currentDate().toString(QStringLiteral("MMddyy"));
}
// The same day with slashes and a four-digit year, as a new document's date box is expected to
// show it.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
}

// Common ground for the window tests: a company whose periods cover the current year, one stocked
// item, and one window at a time in form. Most tests open a window, drive it through the short
// helpers below, and then compare both what the window shows and what the tables hold.
class InventoryWindowsTest : public InventoryDocumentsTest {
protected:
    // The base SetUp runs first because everything after it writes to the company that the base
    // provides.
    void SetUp() override
    {
        InventoryDocumentsTest::SetUp();
        // The windows post on the document's date: this year's periods.
        const int year = QDate::currentDate().year();
        // Period n starts on the first of month n, so period 3 starts on 1 March. A test can
        // therefore take today's month as the number of today's period.
        for (int n = 1; n <= 12; ++n)
            setCompany(CompanySettings::Col::PeriodDate(n), QDate(year, n, 1));
        setCompany(CompanySettings::Col::FiscalStartDate, QDate(year, 1, 1));
        setCompany(CompanySettings::Col::FiscalEndDate, QDate(year, 12, 31));
        // BOLT starts with 10 on hand at $2.00, and the next statement gives it a last cost of
        // $3.50. The two costs differ on purpose, so that an expected amount shows which of them a
        // window or a posting took.
        addItem(QStringLiteral("BOLT"), 10, usd(2.00));
        db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Last Cost] = ? WHERE [INV ITEM Id] = 'BOLT'"), {usd(3.50).toVariant()});
    }
    // The window goes before the base tears the company down, since it still works on that
    // company's data. A test that has already reset form passes straight to the base.
    void TearDown() override
    {
        if (form) {
            MessageScript quiet; // a window still adding is dropped
            // The flag is raised only around this close and lowered at once, because it is global
            // and would otherwise still be set for the next test's windows.
            gClosingAllForms = true;
            form->close();
            gClosingAllForms = false;
        }
        form.reset();
        InventoryDocumentsTest::TearDown();
    }
    // Opens a window of type F and keeps it in form, where the other helpers look for it. Pass
    // emptyNotice when no document of that kind is stored: "Inventory Adjustment" then expects
    // "Inventory Adjustment is empty. Creating new Inventory Adjustment." Left empty, no message
    // is expected while the window opens.
    template <class F> F* open(const QString& emptyNotice = {})
    {
        MessageScript script;
        if (!emptyNotice.isEmpty())
            script.expect(emptyNotice + QStringLiteral(" is empty. Creating new ") + emptyNotice + QLatin1Char('.'),
                          QStringLiteral("Information"));
        return UiDriver::openWindow<F>(form);
    }
    QString text(const char* name) { return textOf(form.get(), QString::fromLatin1(name)); }
    // ASSERT_TRUE returns from this helper alone. If the box can't be set, the failure is recorded
    // but the calling test carries on with its next statement.
    void setText(const char* name, const QString& t) { ASSERT_TRUE(UiDriver::setText(form.get(), QString::fromLatin1(name), t)); }
    QPushButton* button(const char* name) { return form->button(QString::fromLatin1(name)); }
    QCheckBox* checkBox(const char* name) { return form->check(QString::fromLatin1(name)); }
    // The cast is not checked at run time, so it holds only while the grid of each window under
    // test is backed by a RecordsetModel.
    RecordsetModel* lines() { return static_cast<RecordsetModel*>(form->grid()->model()); }
    // Gives the cell as displayed, formatting included, which is why the tests compare with texts
    // such as "$3.50" or "10.0" and not with numbers.
    QString cell(int row, int column) { return lines()->index(row, column).data().toString(); }
    // Picks an item for the grid's new line through the product pick list.
    void pickItem(const QString& id)
    {
        // The choice is arranged before the button is pressed, because the list is open while
        // pressButton runs. The lambda copies id since it is called later.
        PickListDriver::whenOpens([id](PickList& list) { PickListDriver::findAndSelect(list, id); });
        // The last row is the empty new line. With no line stored that is row 0; after one pick
        // the next one lands in row 1.
        lines()->pressButton(lines()->index(lines()->rowCount() - 1, 0));
    }

    // Held by the common base type so that one member serves both the adjustment and the
    // production window. Reset or close the old window before opening another in its place.
    std::unique_ptr<InventoryDocumentForm> form;
};

TEST_P(InventoryWindowsTest, AdjustmentOpensEmptyOnANewDocumentWithItsDefaults)
{
    // No adjustment is stored yet, so the window announces the empty table and starts a new
    // document by itself.
    open<frm_INV_Adjust>(QStringLiteral("Inventory Adjustment"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Inventory Adjustment"));
    EXPECT_EQ(form->state(), DocumentForm::State::Adding);
    EXPECT_EQ(text("txtFields(2)"), QStringLiteral("0") + todayDigits());
    EXPECT_EQ(text("txtFields(0)"), today());
    EXPECT_EQ(text("cbfields(6)"), QStringLiteral("Decrease"));
    EXPECT_TRUE(checkBox("chkFields(4)")->isChecked());
    EXPECT_FALSE(checkBox("chkFields(5)")->isChecked());
    EXPECT_EQ(text("txtFields(3)"), QString()); // no user known: no mark naming nobody
    EXPECT_EQ(text("txtFields(8)"), QStringLiteral("$0.00"));
    EXPECT_EQ(text("txtFields(9)"), QStringLiteral("0"));
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Add record"));
    // While a document is being added, the Add button is the one that saves. That is why the tests
    // below click cmdAdd to store a header.
    EXPECT_EQ(text("cmdAdd"), QStringLiteral("&Save"));
}

// The header's check boxes carry no text of their own: each is named by the caption beside it, as a
// screen reader (or a test driving the window from outside) finds it.
TEST_P(InventoryWindowsTest, TheCheckBoxesAreNamedByTheirCaptions)
{
    open<frm_INV_Adjust>(QStringLiteral("Inventory Adjustment"));
    for (const auto& [box, caption] : {std::pair{"chkFields(5)", "Posted YN:"}, std::pair{"chkFields(4)", "Post To GL YN:"}}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(checkBox(box));
        // A null here has to end the test, as the next line dereferences the pointer.
        ASSERT_NE(a, nullptr) << box;
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromLatin1(caption)) << box;
    }
}

// Several empty header boxes are named in one message, each by its caption, the first of them given the
// focus; one empty box gets its own message; an empty type becomes the window's default; nothing is stored.
TEST_P(InventoryWindowsTest, SaveNamesEveryMissingHeaderFieldInOneMessage)
{
    // One round of the test: which window to open, which boxes to empty and the one message
    // expected. The name only labels a failure.
    struct Case {
        const char* name;
        bool production;
        QStringList emptied;
        QString message;
    };
    // Boxes are emptied in an order that need not match the message. "Adjustment, every box"
    // empties the date first and the document ID last, yet the message still begins with Document
    // ID.
    const QList<Case> cases{
        {"adjustment, three boxes",
         false,
         {"txtFields(2)", "txtFields(0)", "txtFields(5)"},
         QStringLiteral("There is an empty data in Document ID, Date and Reason")},
        {"adjustment, every box",
         false,
         {"txtFields(0)", "txtFields(5)", "cbfields(6)", "txtFields(2)"},
         QStringLiteral("There is an empty data in Document ID, Date, Reason and Adjustment Type")},
        {"adjustment, the date", false, {"txtFields(0)"}, QStringLiteral("There is an empty data  in Data")},
        {"adjustment, the reason", false, {"txtFields(5)"}, QStringLiteral("There is an empty data  in Reason")},
        {"adjustment, the type", false, {"cbfields(6)"}, QStringLiteral("There is an empty data in Adjustment Type:")},
        {"production, two boxes", true, {"txtFields(5)", "txtFields(0)"}, QStringLiteral("There is an empty data in Date and Description")},
        {"production, the document ID", true, {"txtFields(2)"}, QStringLiteral("There is an empty data  in Document ID")},
        {"production, the type", true, {"cbfields(6)"}, QStringLiteral("There is an empty data in Production Type:")},
    };
    // The order in which the message names the boxes, and so the order in which the first empty
    // one is sought for the focus.
    const QStringList order{"txtFields(2)", "txtFields(0)", "txtFields(5)", "cbfields(6)"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.production)
            open<frm_INV_Production>(QStringLiteral("Inventory Production"));
        else
            open<frm_INV_Adjust>(QStringLiteral("Inventory Adjustment"));
        // A widget reports the focus only in the active window, so without this the hasFocus check
        // below would fail whatever the form did.
        ASSERT_TRUE(UiDriver::showActive(form.get()));
        // A new document has no reason or description of its own. Filling it here leaves only the
        // boxes listed in the case empty.
        setText("txtFields(5)", QStringLiteral("Stock count"));
        for (const QString& box : c.emptied)
            ASSERT_TRUE(UiDriver::setText(form.get(), box, QString()));
        {
            MessageScript script;
            script.expect(c.message, QStringLiteral("Empty Data"), Messages::Icon::Information, Messages::Buttons::Ok);
            click(button("cmdAdd"));
        }
        EXPECT_EQ(form->state(), DocumentForm::State::Adding);
        // Walks the fixed order and stops at the first box this case emptied. For "production, two
        // boxes" the case lists txtFields(5) first, but txtFields(0) comes earlier in the order
        // and must get the focus.
        const auto first = std::find_if(order.begin(), order.end(), [&](const QString& box) { return c.emptied.contains(box); });
        EXPECT_TRUE(form->control(*first)->hasFocus()) << first->toStdString();
        // The refused save has still put the type back: System for a production, Decrease for an
        // adjustment.
        if (c.emptied.contains(QStringLiteral("cbfields(6)"))) {
            EXPECT_EQ(text("cbfields(6)"), c.production ? QStringLiteral("System") : QStringLiteral("Decrease"));
        }
        // Both tables are counted in each round, so a header stored by either window would show.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [INV Adjustment]")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [INV Production]")), 0);
        // The document is still being added, so the window is closed in the same quiet way as in
        // TearDown. The next round then starts from a fresh window.
        MessageScript quiet;
        gClosingAllForms = true;
        form->close();
        gClosingAllForms = false;
        form.reset();
    }
}

TEST_P(InventoryWindowsTest, AdjustmentRoundTripLinesTotalsPostAndLock)
{
    // Half units: the company counts its stock to one decimal.
    CompanySettings::write(db(), CompanySettings::Col::InventoryQtyDigits, 1);
    open<frm_INV_Adjust>(QStringLiteral("Inventory Adjustment"));
    // The type is chosen before any line exists, because the combo is disabled once lines are
    // stored. It also decides the cost a picked item brings.
    UiDriver::selectCombo(form.get(), QStringLiteral("cbfields(6)"), QStringLiteral("Increase"));
    setText("txtFields(5)", QStringLiteral("Stock count"));
    // The document ID is stored as typed, letters and all.
    UiDriver::typeInto(form.get(), QStringLiteral("txtFields(2)"), QStringLiteral("ADJ-7a.5"), UiDriver::Typing::Replace);
    EXPECT_EQ(text("txtFields(2)"), QStringLiteral("ADJ-7a.5"));
    // The header must be stored before items are picked; the state changes from Adding to Browsing
    // when that has worked.
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [INV Adjustment] WHERE [INV ADJ Post To GL YN] = 1")), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [INV ADJ Ext Document No] FROM [INV Adjustment]")).toString(), QStringLiteral("ADJ-7a.5"));

    // The item brings its description, its inventory account (never its sales account: the posting
    // moves the stock's own account), its stock and, for an increase, its last cost.
    pickItem(QStringLiteral("BOLT"));
    EXPECT_EQ(cell(0, 0), QStringLiteral("BOLT"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Item BOLT"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("1400"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("10.0"));
    EXPECT_EQ(cell(0, 5), QStringLiteral("$3.50"));
    // Column 4 is the adjusted quantity. Half a unit is accepted only because the company was set
    // to one decimal above.
    ASSERT_TRUE(lines()->setData(lines()->index(0, 4), QStringLiteral("0.5")));
    pickItem(QStringLiteral("BOLT"));
    ASSERT_TRUE(lines()->setData(lines()->index(1, 4), QStringLiteral("0.5")));
    // Quantities add up exactly; the type is fixed once lines are stored.
    EXPECT_EQ(text("txtFields(9)"), QStringLiteral("1"));
    // Each line is 0.5 at $3.50, or $1.75, and the two together make $3.50. The quantities 0.5 and
    // 0.5 show as 1, without decimals.
    EXPECT_EQ(text("txtFields(8)"), QStringLiteral("$3.50"));
    EXPECT_FALSE(form->combo(QStringLiteral("cbfields(6)"))->isEnabled());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [INV Adjustment Detail]")), 2);

    {
        MessageScript script;
        script.expect(QStringLiteral("Posting the data. Are you sure?"), QStringLiteral("Posting"), Messages::Answer::Yes)
            .expect(QStringLiteral("Transaction Posted."), QString());
        click(button("cmdPost"));
    }
    // The expected average fits two lines taken one after the other with four decimals kept. First
    // (10 x 2.00 + 0.5 x 3.50) / 10.5 = 2.0714, then (10.5 x 2.0714 + 0.5 x 3.50) / 11 = 2.1363.
    // Both lines taken in one step would round to 2.1364. The last cost stays at $3.50.
    EXPECT_EQ(stock(QStringLiteral("BOLT")), (Stock{11, usd(2.1363), usd(3.50)}));
    // Two document lines on the same account make two ledger rows in all, not four: one debit to
    // the stock account 1400 and one other row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction Detail]")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction Detail] WHERE [GL TRANSD Account] = '1400' "
                                   "AND [GL TRANSD Debit Amount] > 0")),
              1);
    EXPECT_TRUE(checkBox("chkFields(5)")->isChecked());
    // Posting locks the document where it stands: the same window, without being reopened, no
    // longer offers Post or Delete.
    EXPECT_EQ(form->state(), DocumentForm::State::Locked);
    EXPECT_FALSE(button("cmdPost")->isEnabled());
    EXPECT_FALSE(button("cmdDelete")->isEnabled());
}

// An adjustment's quantity takes the company's quantity decimals, as every document's: whole units
// while the setting is empty, a refusal naming the column beyond them.
TEST_P(InventoryWindowsTest, AnAdjustmentsQuantityTakesTheCompanysQuantityDecimals)
{
    open<frm_INV_Adjust>(QStringLiteral("Inventory Adjustment"));
    UiDriver::selectCombo(form.get(), QStringLiteral("cbfields(6)"), QStringLiteral("Increase"));
    setText("txtFields(5)", QStringLiteral("Stock count"));
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    pickItem(QStringLiteral("BOLT"));
    {
        MessageScript script;
        script.expect(QStringLiteral("The number [1.5] in \"Adj Qty\" must be a whole number."), QString());
        // The refusal comes from setData itself, which returns false, so the bad quantity never
        // reaches the stored line.
        EXPECT_FALSE(lines()->setData(lines()->index(0, 4), QStringLiteral("1.5")));
        script.verify();
    }
    // The same cell takes a valid value right after the refusal, and the query that follows finds
    // it in the table without any separate save.
    ASSERT_TRUE(lines()->setData(lines()->index(0, 4), QStringLiteral("2")));
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT [INV ADJD Adjusted Qty] FROM [INV Adjustment Detail]")).toDouble(), 2);
}

TEST_P(InventoryWindowsTest, PostRefusesAClosedPeriodAndLeavesTheDocument)
{
    const int doc = addAdjustment(QStringLiteral("Increase"), true, QDate::currentDate(), QStringLiteral("1") + todayDigits());
    addAdjustmentLine(doc, QStringLiteral("BOLT"), 5, usd(3.20));
    // SetUp numbers the periods by month, so closing the period of the current month closes the
    // one the document's date falls in.
    setCompany(CompanySettings::Col::PeriodClosed(QDate::currentDate().month()), 1);
    open<frm_INV_Adjust>();
    // Taken after the window has opened, so that anything opening it writes is not mistaken for a
    // change made by Post.
    const QString before = snapshot();
    MessageScript script;
    // The closed period is the only message expected: the user is told before being asked whether
    // to post.
    script.expect(QStringLiteral("Unable to post to a closed period!"), QStringLiteral("Unable To Post"));
    click(button("cmdPost"));
    script.verify();
    EXPECT_EQ(snapshot(), before);
}

// The posting's refusal is shown by the window once the posting's transaction has ended, so no
// workstation waits on a message box here.
TEST_P(InventoryWindowsTest, APostingsRefusalIsShownAfterItsTransaction)
{
    const int doc = addAdjustment(QStringLiteral("Increase"), false, QDate::currentDate(), QStringLiteral("1") + todayDigits());
    addAdjustmentLine(doc, QStringLiteral("BOLT"), 5, usd(3.20));
    // GONE is never added to the item list. The BOLT line before it is good, so the unchanged
    // snapshot at the end also shows that nothing of that line was kept.
    addAdjustmentLine(doc, QStringLiteral("GONE"), 1, usd(1.00));
    open<frm_INV_Adjust>();
    const QString before = snapshot();
    MessageScript script;
    script.expect(QStringLiteral("Posting the data. Are you sure?"), QStringLiteral("Posting"), Messages::Answer::Yes)
        .expect(QStringLiteral("The item \"GONE\" of this adjustment is not in the item list."), QStringLiteral("Post Invoice Error"))
        .expect(QStringLiteral("Transaction NOT Posted."), QString());
    QList<int> depths;
    Messages::Handler scripted;
    // setHandler returns the handler it replaces, here the script's. The new one notes the
    // transaction depth and passes the message on, so the script still checks the texts and gives
    // the answers.
    scripted = Messages::setHandler([&](const Messages::Message& m) {
        depths << db().transactionDepth();
        return scripted(m);
    });
    click(button("cmdPost"));
    // The script's handler goes back before the locals that the lambda refers to leave scope.
    Messages::setHandler(scripted);
    script.verify();
    // One entry for each message: the question, the refusal and the closing notice. A depth above
    // 0 would mean a box was shown while a transaction was still open.
    EXPECT_EQ(depths, (QList<int>{0, 0, 0}));
    EXPECT_EQ(snapshot(), before);
}

// The server lost or the disk full midway through a posting: the window says so in the program's own
// words (never as an unexpected error) as a posting does ("Nothing was posted"), nothing is posted, the document stays as stored, and the
// next Post goes through.
TEST_P(InventoryWindowsTest, AFailureOfTheSurroundingsIsToldAsItIsAndTheNextPostWorks)
{
    bool first = true;
    // Each kind of failure needs a company untouched by the round before, which ended with a
    // successful posting. From the second round on, the fixture is therefore torn down and set up
    // by hand.
    for (const DbError::Kind kind : {DbError::Kind::ConnectionLost, DbError::Kind::DiskFull}) {
        SCOPED_TRACE(DbError::kindName(kind));
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        const int doc = addAdjustment(QStringLiteral("Increase"), true, QDate::currentDate(), QStringLiteral("1") + todayDigits());
        addAdjustmentLine(doc, QStringLiteral("BOLT"), 5, usd(3.20));
        open<frm_INV_Adjust>();
        const QString before = snapshot();
        const DbError failure = DbError::withDetail(kind, DbError::environmentalText(kind), QStringLiteral("the provider's own words"));
        // Armed only now, after the document is stored and the window is open, so that the failure
        // strikes inside the posting and not in the preparation.
        FaultSeam::failAt(Inventory_Module::kPostingFaultPoint, 2, failure);
        {
            MessageScript script;
            script.expect(QStringLiteral("Posting the data. Are you sure?"), QStringLiteral("Posting"), Messages::Answer::Yes)
                .expect(failure.postingText(), QStringLiteral("Error"))
                .expect(QStringLiteral("Transaction NOT Posted."), QString());
            click(button("cmdPost"));
        }
        // Disarmed before the second Post, which has to run without a failure.
        FaultSeam::disarm();
        EXPECT_EQ(snapshot(), before);
        // The button must still be enabled, as the same window is used to try again without
        // reopening the document.
        ASSERT_TRUE(button("cmdPost")->isEnabled());
        const double onHand = stock(QStringLiteral("BOLT")).onHand;
        MessageScript script;
        script.expect(QStringLiteral("Posting the data. Are you sure?"), QStringLiteral("Posting"), Messages::Answer::Yes)
            .expect(QStringLiteral("Transaction Posted."), QString());
        click(button("cmdPost"));
        script.verify();
        // The line adds 5, so 10 becomes 15. Any more would mean that part of the failed attempt
        // had been kept.
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("BOLT")).onHand, onHand + 5);
    }
}

// A Post that meets the item held at another workstation waits no longer than the bound its notice
// promises and is told once, in a posting's words; nothing is posted, and the next Post goes through
// once the other workstation lets the item go.
TEST_P(InventoryWindowsTest, APostBlockedAtAnotherWorkstationIsToldOnceAndGoesThroughLater)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's lock bound";
    // A short bound on waiting for a row held elsewhere, for the connection opened from here on.
    const EnvironmentValue shortBound("TORVIK_PG_TIMEOUT_MS", "300");
    // The window opened below works on this new connection, so the short bound has to be in the
    // environment before this call.
    CompanyDb::open(company_->connectionString());
    const int doc = addAdjustment(QStringLiteral("Increase"), true, QDate::currentDate(), QStringLiteral("1") + todayDigits());
    addAdjustmentLine(doc, QStringLiteral("BOLT"), 5, usd(3.20));
    open<frm_INV_Adjust>();
    const QString before = snapshot();
    const std::unique_ptr<Database> other = company_->openSecondConnection();
    // Kept in an optional so that the test can end the transaction midway with reset(). It is
    // declared after the connection it uses and so is destroyed before it.
    std::optional<Transaction> held(std::in_place, *other);
    // Sets the description to itself: no value changes, but PostgreSQL locks the row until the
    // transaction ends. The snapshots stay comparable while the posting has to wait for BOLT.
    other->exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Description] = [INV ITEM Description] WHERE [INV ITEM Id] = 'BOLT'"));
    const QString busy = DbError(DbError::Kind::CompanyBusy, DbError::environmentalText(DbError::Kind::CompanyBusy)).postingText();
    // Makes sure that the text expected below really says nothing was posted, since the script
    // only compares it with itself.
    ASSERT_TRUE(busy.contains(QStringLiteral("Nothing was posted;")));
    {
        MessageScript script;
        script.expect(QStringLiteral("Posting the data. Are you sure?"), QStringLiteral("Posting"), Messages::Answer::Yes)
            .expect(busy, QStringLiteral("Error"))
            .expect(QStringLiteral("Transaction NOT Posted."), QString());
        click(button("cmdPost"));
    }
    // Ends the other workstation's transaction and with it the lock on BOLT, which the second Post
    // needs.
    held.reset();
    EXPECT_EQ(snapshot(), before);
    StatementWatch::newWait();
    {
        MessageScript script;
        script.expect(QStringLiteral("Posting the data. Are you sure?"), QStringLiteral("Posting"), Messages::Answer::Yes)
            .expect(QStringLiteral("Transaction Posted."), QString());
        click(button("cmdPost"));
    }
    // 10 on hand and one line of 5: the blocked attempt has added nothing to the one that went
    // through.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("BOLT")).onHand, 15);
    // The window goes before the connection it was opened on is replaced.
    form.reset();
    CompanyDb::open(company_->connectionString());
}

// The line's account list offers no heading account, and its box finds an account as it is typed.
TEST_P(InventoryWindowsTest, TheAccountListOffersNoHeadingAndFindsWhatIsTyped)
{
    CompanyRows::addAccount(db(), QStringLiteral("100000"), QStringLiteral("ASSETS"), QStringLiteral("Report Title"),
                            QStringLiteral("Debit"));
    const int doc = addAdjustment(QStringLiteral("Increase"), true, QDate::currentDate(), QStringLiteral("1") + todayDigits());
    // The line starts on account 4000, so finding 5100 at the end proves that the choice in the
    // list was written to it.
    addAdjustmentLine(doc, QStringLiteral("BOLT"), 5, usd(3.20), QStringLiteral("4000"));
    open<frm_INV_Adjust>();
    QStringList listed;
    bool stayedOnNoMatch = false;
    // Queued before the button is pressed, because pressButton doesn't return until the modal list
    // closes. The timer fires inside the list's own event loop, where the list is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        auto* lookup = qobject_cast<AllLookup*>(QApplication::activeModalWidget());
        if (!lookup) {
            ADD_FAILURE() << "No account list is open";
            return;
        }
        auto* grid = UiDriver::child<QTableView>(lookup, QStringLiteral("grdAllLookup"));
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            listed << grid->model()->index(r, 0).data().toString();
        // No account begins with 9, so Select must leave the list open and choose nothing.
        UiDriver::typeInto(lookup, QStringLiteral("Text1"), QStringLiteral("9"), UiDriver::Typing::Replace);
        lookup->CmdSelect_Click();
        stayedOnNoMatch = lookup->isVisible();
        // 51 is only the start of an account number; Select is expected to take 5100 for it and
        // close the list.
        UiDriver::typeInto(lookup, QStringLiteral("Text1"), QStringLiteral("51"), UiDriver::Typing::Replace);
        lookup->CmdSelect_Click();
        if (lookup->isVisible()) {
            ADD_FAILURE() << "The account list did not close";
            // A list left open would keep pressButton from returning, so after recording the
            // failure the test closes it itself.
            lookup->reject();
        }
    });
    lines()->pressButton(lines()->index(0, 2));
    EXPECT_FALSE(listed.contains(QStringLiteral("100000"))) << listed.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("5100")));
    EXPECT_TRUE(stayedOnNoMatch) << "text no account begins with chooses nothing";
    EXPECT_EQ(cell(0, 2), QStringLiteral("5100"));
}

// Each window's cell buttons open their own columns' lists; closed unchosen, the line stays as it was.
TEST_P(InventoryWindowsTest, EachCellButtonOpensItsColumnsPickList)
{
    // A grid column and the list its button must open, written as the list's class name followed
    // by its window title. The title matters because AllLookup serves both the accounts and the
    // projects.
    struct Case {
        int column;
        const char* list;
    };
    // Gives the project lists a row to show.
    db().exec(QStringLiteral("INSERT INTO [PROJ Projects] ([PROJ ID], [PROJ Name]) VALUES ('P1', 'Bridge')"));
    const int adjustment = addAdjustment(QStringLiteral("Increase"), true, QDate::currentDate(), QStringLiteral("1") + todayDigits());
    addAdjustmentLine(adjustment, QStringLiteral("BOLT"), 5, usd(3.20), QStringLiteral("4000"));
    open<frm_INV_Adjust>();
    for (const Case& c :
         {Case{0, "frm_LookupProduct Product"}, Case{2, "AllLookup Lookup - GL Accounts"}, Case{6, "AllLookup Lookup - Project"}}) {
        MessageScript none;
        const QString shown = PickListDriver::listShownBy([&] { lines()->pressButton(lines()->index(0, c.column)); });
        EXPECT_EQ(shown.toStdString(), c.list) << "adjustment column " << c.column;
    }
    // Both lists were closed without a choice, so the item and the account must still be those
    // stored above.
    EXPECT_EQ(cell(0, 0), QStringLiteral("BOLT"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("4000"));

    addItem(QStringLiteral("KIT"), 0, usd(0), QStringLiteral("Assembly"));
    const int production = addProduction(QDate::currentDate(), QStringLiteral("0") + todayDigits());
    addProductionLine(production, QStringLiteral("KIT"), 2, usd(4.00), usd(8.00));
    {
        // The adjustment window is closed here because form is about to take the production
        // window.
        MessageScript quiet;
        gClosingAllForms = true;
        form->close();
        gClosingAllForms = false;
    }
    open<frm_INV_Production>();
    // The same kind of column leads to another list in this window: its project column is 5, and
    // opens frm_LookupProject where the adjustment used AllLookup.
    for (const Case& c : {Case{0, "frm_LookupProduct Product"}, Case{5, "frm_LookupProject Project"}}) {
        MessageScript none;
        const QString shown = PickListDriver::listShownBy([&] { lines()->pressButton(lines()->index(0, c.column)); });
        EXPECT_EQ(shown.toStdString(), c.list) << "production column " << c.column;
    }
    EXPECT_EQ(cell(0, 0), QStringLiteral("KIT"));
}

TEST_P(InventoryWindowsTest, AnInvalidTypeBecomesDecrease)
{
    open<frm_INV_Adjust>(QStringLiteral("Inventory Adjustment"));
    QComboBox* type = form->combo(QStringLiteral("cbfields(6)"));
    ASSERT_TRUE(UiDriver::showActive(form.get()));
    type->setFocus();
    // Puts in a text that is not one of the choices, past the list itself. The check comes when
    // the focus leaves the box, which is why the window was made active and the combo focused
    // first.
    type->setEditText(QStringLiteral("Sideways"));
    MessageScript script;
    script.expect(QStringLiteral("Attempting to alter the selection! Please make your selection"), QStringLiteral("Error"));
    UiDriver::leave(type);
    script.verify();
    EXPECT_EQ(type->currentText(), QStringLiteral("Decrease"));
}

// Goes through the three answers to "Save changes?" on one document: Cancel keeps the window open,
// Yes keeps it open when the header is incomplete, and No closes it and drops the document.
TEST_P(InventoryWindowsTest, ClosingANewDocumentAsksAndNeverStoresItUnchecked)
{
    open<frm_INV_Adjust>(QStringLiteral("Inventory Adjustment"));
    // Begun and left untouched it holds nothing to ask about; typed into, it does.
    EXPECT_FALSE(form->holdsUnsavedWork());
    // Fills a box other than the reason, so the document has something to lose but still can't
    // pass the header checks.
    form->setText(QStringLiteral("txtFields(3)"), QStringLiteral("Counted twice"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Save changes?"), QStringLiteral("Inventory Adjustment"), Messages::Answer::Cancel);
        form->close();
    }
    EXPECT_TRUE(form->isVisible());
    {
        // Yes runs the header checks: the empty reason keeps the window open with the document.
        MessageScript script;
        script.expect(QStringLiteral("Save changes?"), QStringLiteral("Inventory Adjustment"), Messages::Answer::Yes)
            .expect(QStringLiteral("There is an empty data  in Reason"), QStringLiteral("Empty Data"));
        form->close();
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [INV Adjustment]")), 0);
    {
        MessageScript script;
        script.expect(QStringLiteral("Save changes?"), QStringLiteral("Inventory Adjustment"), Messages::Answer::No);
        form->close();
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [INV Adjustment]")), 0);
    // The window is already closed; releasing it here leaves TearDown nothing to close.
    form.reset();
}

TEST_P(InventoryWindowsTest, ClosingRefillsTheNumberList)
{
    addAdjustment(QStringLiteral("Increase"), false, QDate::currentDate(), QStringLiteral("A1"));
    addAdjustment(QStringLiteral("Decrease"), false, QDate::currentDate(), QStringLiteral("A2"));
    // A leftover row that belongs to no document. It must be gone after the close, which shows
    // that the list is rebuilt and not merely added to.
    db().exec(QStringLiteral("INSERT INTO [Adjustment Numbers] ([Document ID]) VALUES ('stale')"));
    open<frm_INV_Adjust>();
    // The window opens on the first document, A1, while txtLastNumber already shows the last one,
    // A2.
    EXPECT_EQ(text("txtLastNumber"), QStringLiteral("A2"));
    EXPECT_EQ(text("txtFields(2)"), QStringLiteral("A1"));
    form->close();
    QStringList numbers;
    // Sorted by the one selected column, so that the comparison below doesn't depend on the order
    // of insertion.
    for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [Document ID] FROM [Adjustment Numbers] ORDER BY 1")))
        numbers << r.value(0).toString();
    EXPECT_EQ(numbers, (QStringList{"A1", "A2"}));
    form.reset();
}

TEST_P(InventoryWindowsTest, DeleteRemovesTheDocumentWithItsLines)
{
    const int first = addAdjustment(QStringLiteral("Increase"), false, QDate::currentDate(), QStringLiteral("A1"));
    const int second = addAdjustment(QStringLiteral("Increase"), false, QDate::currentDate(), QStringLiteral("A2"));
    addAdjustmentLine(second, QStringLiteral("BOLT"), 1, usd(1.00));
    open<frm_INV_Adjust>();
    // The window opens on A1, so it must move to A2 first. That is the document with the line, and
    // the one to be deleted.
    click(button("cmdLast"));
    MessageScript script;
    script.expect(QStringLiteral("Are you sure that you want delete current ?"), QString(), Messages::Answer::Yes);
    click(button("cmdDelete"));
    script.verify();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [INV Adjustment Detail]")), 0);
    // Here count() reads a value and not a number of rows: the document left over must be the
    // first one.
    EXPECT_EQ(count(QStringLiteral("SELECT [INV ADJ Document No] FROM [INV Adjustment]")), first);
}

TEST_P(InventoryWindowsTest, ProductionBuildsFromTheAssemblyList)
{
    addItem(QStringLiteral("KIT"), 0, usd(0), QStringLiteral("Assembly"));
    // $4.00 is also what two bolts at $2.00 come to, so this test can't tell the kit's last cost
    // from its components' cost. The next production test leaves the last cost out and can.
    db().exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Last Cost] = ? WHERE [INV ITEM Id] = 'KIT'"), {usd(4.00).toVariant()});
    addContent(QStringLiteral("KIT"), QStringLiteral("BOLT"), 2);
    open<frm_INV_Production>(QStringLiteral("Inventory Production"));
    EXPECT_EQ(text("cbfields(6)"), QStringLiteral("System"));
    EXPECT_EQ(text("txtFields(2)"), QStringLiteral("0") + todayDigits());
    setText("txtFields(5)", QStringLiteral("Ten kits"));
    // The ending "-Created by " with its trailing space is deliberate: the notes must be stored
    // exactly as typed, as checked at the end.
    setText("txtFields(3)", QStringLiteral("Rush order -Created by "));
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    // The window opened with the stored flattening brought up to date.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [INV Kit Items 2] WHERE [INV KIT Item ID] = 'KIT'")), 1);

    // The pick list offers assemblies only: BOLT is not found, KIT is.
    PickListDriver::whenOpens([](PickList& list) {
        // BOLT and KIT are both in the item list, so a count of 1 shows that the list leaves out
        // the plain item.
        EXPECT_EQ(list.list()->recordCount(), 1);
        PickListDriver::findAndSelect(list, QStringLiteral("KIT"));
    });
    lines()->pressButton(lines()->index(0, 0));
    EXPECT_EQ(cell(0, 0), QStringLiteral("KIT"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("$4.00"));
    {
        // No quantity yet: nothing to post.
        MessageScript script;
        script.expect(QStringLiteral("No Item to post!"), QStringLiteral("Unable To Post"));
        click(button("cmdPost"));
    }
    ASSERT_TRUE(lines()->setData(lines()->index(0, 2), QStringLiteral("3")));
    // 3 kits at $4.00 make $12.00, on the line and in the document's total.
    EXPECT_EQ(cell(0, 4), QStringLiteral("$12.00"));
    EXPECT_EQ(text("txtFields(8)"), QStringLiteral("$12.00"));
    EXPECT_EQ(text("txtFields(9)"), QStringLiteral("3"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Posting the data. Are you sure?"), QStringLiteral("Posting"), Messages::Answer::Yes)
            .expect(QStringLiteral("Transaction Posted."), QString());
        click(button("cmdPost"));
    }
    // Posting builds the kits and uses up their parts: KIT goes from 0 to 3, and BOLT from 10 to
    // 4, as each kit takes 2.
    EXPECT_EQ(stock(QStringLiteral("KIT")).onHand, 3);
    EXPECT_EQ(stock(QStringLiteral("KIT")).average, usd(4.00));
    EXPECT_EQ(stock(QStringLiteral("BOLT")).onHand, 4);
    EXPECT_EQ(form->state(), DocumentForm::State::Locked);
    // The notes are the Notes box's, the memo the Description's.
    const QSqlRecord h = db().recordOf(QStringLiteral("SELECT [INV PRO Memo], [INV PRO Notes], [INV PRO Posted YN] FROM [INV Production]"));
    EXPECT_EQ(h.value(0).toString(), QStringLiteral("Ten kits"));
    EXPECT_EQ(h.value(1).toString(), QStringLiteral("Rush order -Created by "));
    EXPECT_EQ(h.value(2).toInt(), 1);
}

// An assembly never bought has no cost of its own: its line shows what its components go out at, the
// cost the posting takes, from the pick on.
TEST_P(InventoryWindowsTest, ProductionShowsTheCostItWillPost)
{
    addItem(QStringLiteral("NUT"), 20, usd(1.25));
    addItem(QStringLiteral("KIT"), 0, usd(0), QStringLiteral("Assembly"));
    addContent(QStringLiteral("KIT"), QStringLiteral("BOLT"), 2);
    addContent(QStringLiteral("KIT"), QStringLiteral("NUT"), 3);
    open<frm_INV_Production>(QStringLiteral("Inventory Production"));
    setText("txtFields(5)", QStringLiteral("Three kits"));
    click(button("cmdAdd"));
    ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    pickItem(QStringLiteral("KIT"));
    // 2 x $2.00 + 3 x $1.25 = $7.75. The bolts count at their average of $2.00; at their last cost
    // of $3.50 the kit would come to $10.75.
    EXPECT_EQ(cell(0, 3), QStringLiteral("$7.75")) << "two bolts at $2.00 and three nuts at $1.25";
    ASSERT_TRUE(lines()->setData(lines()->index(0, 2), QStringLiteral("3")));
    EXPECT_EQ(cell(0, 3), QStringLiteral("$7.75"));
    // 3 x $7.75 = $23.25. The quantity changes the extended amount but not the unit cost.
    EXPECT_EQ(cell(0, 4), QStringLiteral("$23.25"));
    EXPECT_EQ(text("txtFields(8)"), QStringLiteral("$23.25"));
    {
        MessageScript script;
        script.expect(QStringLiteral("Posting the data. Are you sure?"), QStringLiteral("Posting"), Messages::Answer::Yes)
            .expect(QStringLiteral("Transaction Posted."), QString());
        click(button("cmdPost"));
    }
    // There were no kits before, so their average is simply the cost of this posting, the same
    // $7.75 the line showed beforehand.
    EXPECT_EQ(stock(QStringLiteral("KIT")).average, usd(7.75));
    EXPECT_EQ(cell(0, 3), QStringLiteral("$7.75"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("$23.25"));
}

TEST_P(InventoryWindowsTest, FinderListsTheCallersKind)
{
    addAdjustment(QStringLiteral("Increase"), false, QDate::currentDate(), QStringLiteral("A1"));
    addAdjustment(QStringLiteral("Decrease"), false, QDate::currentDate(), QStringLiteral("A2"));
    addProduction(QDate::currentDate(), QStringLiteral("P9"));
    // The two kinds have different numbers of documents, 2 and 1, so a list filled from the wrong
    // table, or from both, shows in its row count.
    for (const auto& [caller, caption, rows] :
         {std::tuple{"frm_INV_Adjust", "Inventory Adjustment", 2}, std::tuple{"frm_INV_Production", "Production", 1}}) {
        SCOPED_TRACE(caller);
        // Structured bindings can't be captured directly before C++20, so the lambda takes copies
        // of them under the same names.
        PickListDriver::whenOpens([caption = caption, rows = rows](PickList& list) {
            EXPECT_EQ(list.windowTitle(), QString::fromLatin1(caption));
            EXPECT_EQ(list.list()->recordCount(), rows);
        });
        // The callback only looks at the list and picks nothing, so choose() must return no value.
        EXPECT_FALSE(frm_LookupInventory::choose(QString::fromLatin1(caller)).has_value());
    }
}

TEST_P(InventoryWindowsTest, FindMovesTheWindowToTheChosenDocument)
{
    addAdjustment(QStringLiteral("Increase"), false, QDate::currentDate(), QStringLiteral("A1"));
    addAdjustment(QStringLiteral("Decrease"), false, QDate::currentDate(), QStringLiteral("A2"));
    addAdjustment(QStringLiteral("Decrease"), false, QDate::currentDate(), QStringLiteral("A3"));
    addProduction(QDate::currentDate(), QStringLiteral("P1"));
    addProduction(QDate::currentDate(), QStringLiteral("P2"));
    addProduction(QDate::currentDate(), QStringLiteral("P3"));
    // Opens the finder from the window, picks the document by its ID and checks that the window
    // now shows it. The pick is arranged before the click, as in pickItem.
    const auto find = [this](const QString& ext) {
        SCOPED_TRACE(ext.toStdString());
        PickListDriver::whenOpens([ext](PickList& list) { PickListDriver::findAndSelect(list, ext); });
        click(button("cmdLookupCust"));
        EXPECT_EQ(text("txtFields(2)"), ext);
    };
    // The window opens on A1. Looking for A2 first makes each of the three searches a real move,
    // forwards and backwards.
    open<frm_INV_Adjust>();
    // Away from where the window opens, and back to either end.
    for (const char* ext : {"A2", "A1", "A3"})
        find(QString::fromLatin1(ext));
    form.reset();
    open<frm_INV_Production>();
    for (const char* ext : {"P2", "P1", "P3"})
        find(QString::fromLatin1(ext));
}

TEST_P(InventoryWindowsTest, TheInventoryMenuOpensBothWindows)
{
    // Looks up the two menu names after the entries are installed. No window is opened: an entry
    // found under each name is enough.
    InventoryMenuEntries::Install();
    EXPECT_NE(MenuDispatch::find(QStringLiteral("mnuInventoryInventoryAdjustment")), nullptr);
    EXPECT_NE(MenuDispatch::find(QStringLiteral("mnuInventoryInventoryProduction")), nullptr);
}

// An adjustment whose Update the disk refused is held; its Post stores it first like any Post (and a
// store that fails again is told in a posting's words), then posts it once the store goes through.
TEST_P(InventoryWindowsTest, APostAfterARefusedSaveStoresFirstAndSaysWhatFailedInAPostingsWords)
{
    const int doc = addAdjustment(QStringLiteral("Increase"), true, QDate::currentDate(), QStringLiteral("1") + todayDigits());
    addAdjustmentLine(doc, QStringLiteral("BOLT"), 5, usd(3.20));
    open<frm_INV_Adjust>();
    QStringList shown;
    // Answers Yes to a yes/no question and OK to anything else, and records each text. The
    // previous handler is kept to be put back at the end.
    const Messages::Handler previous = Messages::setHandler([&](const Messages::Message& m) {
        shown << m.text;
        return m.buttons == Messages::Buttons::YesNo ? Messages::Answer::Yes : Messages::Answer::Ok;
    });
    const DbError full(DbError::Kind::DiskFull, DbError::environmentalText(DbError::Kind::DiskFull));
    setText("txtFields(5)", QStringLiteral("Recount"));
    FaultSeam::failAt(DocumentModel::kFaultPoint, 1, full);
    click(button("cmdUpdate"));
    // Compares the messages so far and empties the list in one step, so that each later check sees
    // only the messages of its own click. A plain save is told in text(), a Post in postingText().
    EXPECT_EQ(std::exchange(shown, {}), QStringList{full.text()});
    ASSERT_EQ(form->state(), DocumentForm::State::Held);

    FaultSeam::failAt(DocumentModel::kFaultPoint, 1, full);
    // Only the failure is expected, without "Are you sure?": Post stores the held changes first
    // and gets no further when that fails.
    click(button("cmdPost"));
    FaultSeam::disarm();
    EXPECT_EQ(std::exchange(shown, {}), QStringList{full.postingText()});
    EXPECT_TRUE(full.postingText().contains(QStringLiteral("Nothing was posted;")));
    // The edit is still in the box after two failed stores, so the user doesn't have to type it
    // again.
    EXPECT_EQ(text("txtFields(5)"), QStringLiteral("Recount"));

    // With nothing armed the store goes through, and only then do the question and the posting
    // follow.
    click(button("cmdPost"));
    Messages::setHandler(previous);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Posting the data. Are you sure?"), QStringLiteral("Transaction Posted.")}));
    // The flag itself is read here: 1 means posted. The reason read next proves that the held edit
    // was stored along with it.
    EXPECT_EQ(count(QStringLiteral("SELECT [INV ADJ Posted YN] FROM [INV Adjustment] WHERE [INV ADJ Document No] = ?"), {doc}), 1);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT [INV ADJ Reason] FROM [INV Adjustment] WHERE [INV ADJ Document No] = ?"), {doc}).toString(),
        QStringLiteral("Recount"));
}

// Supplies the backends for the suite; each TEST_P above runs once for each of them and can read
// its own through GetParam().
TORVIK_ON_EVERY_BACKEND(InventoryWindowsTest);

} // namespace
