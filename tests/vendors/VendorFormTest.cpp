// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The vendor window: a vendor created, edited and deleted, the delete refused while anything names the
// vendor, the save refusals, the vendor finder and the default account pick; the drill-down's hand-over
// to the purchase entry windows; the financials window's Re&Calculate.
#include "VendorsFixture.h"
#include "companydata/ListPlaces.h"

#include "lookups/CoaCodes.h"
#include "platform/db/Clock.h"
#include "support/PickListDriver.h"
#include "vendors/VendorMenuEntries.h"
#include "vendors/VendorWindows.h"
#include "vendors/frm_AP_Vend_Drill.h"
#include "vendors/frm_AP_Vend_Financials.h"
#include "vendors/frm_AP_Vendor.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

using I = Messages::Icon;
using B = Messages::Buttons;
using A = Messages::Answer;

// Tests the vendor windows against a real company database on the backends of testBackends(). A
// test puts rows in with the fixture's helpers or SQL, opens a window, works its controls, and
// then checks both what the window shows and what the tables hold. Expected messages are given to
// a MessageScript before the step that raises them, together with the answer to give. Boxes and
// lists are addressed by index, as in box 0 for the vendor's ID and list 2 for the default terms.
// The document openers and the clock's date are set for the whole program, so the tests that set
// them put them back.
const char* const kDeleteQuestion = "Are you sure that you want delete current Vendor?";

class VendorFormTest : public VendorsTest {
protected:
    // The rows go in before the window opens, so it comes up on a stored vendor (ALFA of ALFA,
    // BETA and GAMMA) and not in the adding state of an empty table.
    frm_AP_Vendor* openWith(const QStringList& ids)
    {
        for (const QString& id : ids)
            addVendor(id);
        return open<frm_AP_Vendor>();
    }
    // Clicks Delete, gives the answer to the question, and checks that the messages came as
    // scripted. `then` is the refusal expected after a Yes; null means that no message follows the
    // question.
    void deleteAnswering(frm_AP_Vendor* f, A answer, const char* then = nullptr)
    {
        MessageScript m;
        m.expect(kDeleteQuestion, "", I::Question, B::YesNo, answer);
        if (then)
            m.expect(then, "Delete Error.", I::Critical, B::Ok);
        click(f, "cmdDelete");
        m.verify();
    }
};

TEST_P(VendorFormTest, AVendorIsCreatedEditedRefusedOnDeleteAndDeleted)
{
    MessageScript m;
    // With no vendor stored the window says so and starts a new one, which is why isAdding() is
    // true before any click.
    m.expect("Vendor is empty. Creating new Vendor.", "Information", I::Information, B::Ok);
    auto* f = open<frm_AP_Vendor>();
    m.verify();
    ASSERT_TRUE(f->isAdding());
    type(f, 0, "ACME");
    type(f, 2, "Acme Supply");
    type(f, 3, "1 Dock Rd");
    type(f, 10, "(555) 010-0");
    // Takes the choice out of the terms list, so the first save has to be refused and the window
    // has to stay in its adding state.
    f->cbfields(2)->setCurrentIndex(-1);
    {
        MessageScript t;
        t.expect("There is an empty data in Default Terms. ", "", I::Information, B::Ok);
        click(f, "cmdUpdate");
    }
    EXPECT_TRUE(f->isAdding());
    // Only the terms are supplied now: the boxes typed before the refusal must still hold their
    // text for this save.
    ASSERT_TRUE(UiDriver::selectCombo(f, "cbfields(2)", "Net 30"));
    click(f, "cmdUpdate");
    EXPECT_FALSE(f->isAdding());
    // Once stored, the ID can no longer be typed over.
    EXPECT_TRUE(box(f, 0)->isReadOnly());
    // Joining a NULL with || makes the whole text NULL, so the two boxes left empty go through
    // COALESCE; a NULL and an empty string therefore read alike here. A NULL in one of the other
    // columns would fail the check.
    EXPECT_EQ(column("SELECT [AP VEN ID] || '|' || [AP VEN Name] || '|' || [AP VEN Phone] || '|' || [AP VEN Default Terms] || '|' || "
                     "COALESCE([AP VEN Address 2], '') || '|' || COALESCE([AP VEN Notes], '') || '|' || [AP VEN Purchase Lifetime] FROM "
                     "[AP Vendor]"),
              QStringList{"ACME|Acme Supply|(555) 010-0|Net 30|||0"}); // empty boxes are stored empty

    type(f, 2, "Acme Supply AS");
    click(f, "cmdUpdate");
    EXPECT_EQ(column("SELECT [AP VEN Name] FROM [AP Vendor]"), QStringList{"Acme Supply AS"});

    // The purchase names the vendor as "acme" while "ACME" is stored: the refusal must not depend
    // on letter case. The document number is kept to remove the row again below.
    const qlonglong doc = addPurchase("acme", "PO", QDate(2026, 1, 5), 10, false);
    deleteAnswering(f, A::Yes, "This vendor cannot be deleted: it still has purchase documents.");
    EXPECT_EQ(column("SELECT COUNT(*) FROM [AP Vendor]"), QStringList{"1"});

    // With the purchase gone nothing stands in the way, so it is the answer alone that decides: No
    // keeps the row, Yes removes it.
    db().exec("DELETE FROM [AP Purchase] WHERE [AP PO Document No] = ?", {doc});
    deleteAnswering(f, A::No);
    EXPECT_EQ(column("SELECT COUNT(*) FROM [AP Vendor]"), QStringList{"1"});
    deleteAnswering(f, A::Yes);
    EXPECT_EQ(column("SELECT COUNT(*) FROM [AP Vendor]"), QStringList{"0"});
    // The last vendor went: the window starts a new one.
    EXPECT_TRUE(f->isAdding());
}

// A box stored as one blank by an older save reads as empty: what is typed into it later is stored as
// typed, without the blank, and a box left as it was keeps what is stored.
TEST_P(VendorFormTest, AStoredBlankReadsAsEmptyAndTypingStoresNoBlank)
{
    auto* f = openWith({"ACME"});
    // Written past the open window, which shows the new values only after the refresh.
    db().exec("UPDATE [AP Vendor] SET [AP VEN Contact] = ' ', [AP VEN Fax] = ' '");
    click(f, "cmdRefresh");
    EXPECT_EQ(box(f, 9)->text(), "");
    EXPECT_EQ(box(f, 12)->text(), "");
    box(f, 9)->setFocus();
    // With the cursor at the end, a blank that had been loaded into the box would give " Bob".
    box(f, 9)->end(false);
    QTest::keyClicks(box(f, 9), "Bob");
    click(f, "cmdUpdate");
    // The contact is stored without its blank. The fax box also showed an empty text but was not
    // touched, so its stored blank stays.
    EXPECT_EQ(column("SELECT [AP VEN Contact] || '|' || [AP VEN Fax] FROM [AP Vendor]"), QStringList{"Bob| "});
}

// A screen reader (or anything that finds a control by its label) knows each list by the caption beside it:
// the caption is the list's label (a list's own name is the choice it shows).
TEST_P(VendorFormTest, EachListIsNamedByItsCaption)
{
    addVendor("ACME");
    auto* f = open<frm_AP_Vendor>();
    const std::pair<int, const char*> lists[] = {{1, "Vendor Type"}, {2, "Default Terms"}};
    for (const auto& [index, caption] : lists) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f->cbfields(index));
        ASSERT_NE(list, nullptr) << caption;
        QStringList labels;
        // Collects every label the list reports, so the comparison also fails on a second label
        // beside the caption.
        for (const auto& [label, relation] : list->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
        EXPECT_EQ(labels, QStringList{QString::fromLatin1(caption)});
    }
    closeForm(f);
}

// The lists take no typing, but the arrow keys choose in them, as in any list.
TEST_P(VendorFormTest, TheArrowKeysChooseTheDefaultTerms)
{
    MessageScript m;
    m.expect("Vendor is empty. Creating new Vendor.", "Information", I::Information, B::Ok);
    auto* f = open<frm_AP_Vendor>();
    m.verify();
    QComboBox* terms = f->cbfields(2);
    // In an editable list the keys go to its line edit, otherwise to the list itself.
    QWidget* focus = terms->lineEdit() ? static_cast<QWidget*>(terms->lineEdit()) : terms;
    QTest::keyClick(focus, Qt::Key_Down);
    EXPECT_EQ(terms->currentText(), "Net 30");
    // A letter must neither change the text nor move the choice.
    QTest::keyClick(focus, Qt::Key_X);
    EXPECT_EQ(terms->currentText(), "Net 30") << "typing is refused";
    closeForm(f);
}

// An empty list is noted in its box, not announced at every opening; its refresh button still tells.
TEST_P(VendorFormTest, AnEmptyVendorTypeListIsNotedInItsBox)
{
    db().exec("DELETE FROM [LIST Vendor Types]");
    // A stored vendor keeps the message about an empty vendor table out of this test.
    addVendor("ACME");
    // Opened twice, to show that a later opening is as quiet as the first.
    for (int opening = 0; opening < 2; ++opening) {
        MessageScript m; // no message expected
        auto* f = open<frm_AP_Vendor>();
        m.verify();
        QComboBox* types = f->cbfields(1);
        // The note sits in the line edit when the list is editable, otherwise in the list's own
        // placeholder.
        EXPECT_EQ(types->lineEdit() ? types->lineEdit()->placeholderText() : types->placeholderText(), "Add in Vendor Types") << opening;
        EXPECT_EQ(f->cbfields(2)->count(), 1) << "the terms list is filled";
        if (opening == 1) {
            MessageScript t;
            // The second line comes from ListPlaces, as asked for this list's table, so its
            // wording is not repeated here.
            t.expect(QStringLiteral("There is no data for Vendor Type") + QLatin1Char('\n')
                         + ListPlaces::whereMade(ListPlaces::of(QStringLiteral("LIST Vendor Types"))),
                     "");
            click(f, "btcbRefresh(1)");
        }
        closeForm(f);
    }
}

TEST_P(VendorFormTest, DeleteIsRefusedWhileOpeningBalancesDocumentsOrPaymentsNameTheVendor)
{
    // Each case adds one row that names the vendor and gives the refusal it must cause. The type
    // decides the wording: "Beginning Balance" counts as an opening invoice, "Voucher" as a
    // purchase document. One case writes the ID in small letters, which must be refused just the
    // same.
    const struct {
        std::function<void(VendorFormTest&)> add;
        const char* text;
    } cases[] = {
        {[](VendorFormTest& t) { t.addPurchase("ACME", "Beginning Balance", QDate(2025, 1, 1), 10); },
         "This vendor cannot be deleted: it still has opening invoices."},
        {[](VendorFormTest& t) { t.addPayment("acme", "Beg Balance Receipt", QDate(2025, 1, 1), 10); },
         "This vendor cannot be deleted: it still has opening payments."},
        {[](VendorFormTest& t) { t.addPurchase("ACME", "Voucher", QDate(2026, 1, 1), 10); },
         "This vendor cannot be deleted: it still has purchase documents."},
        {[](VendorFormTest& t) { t.addPayment("ACME", "Check", QDate(2026, 1, 1), 10, false); },
         "This vendor cannot be deleted: it still has payments."},
    };
    auto* f = openWith({"ACME"});
    for (const auto& c : cases) {
        // Both tables are emptied first, so the refusal can only come from the row of this case.
        // The vendor outlives every refusal, and the same window serves all the cases.
        db().exec("DELETE FROM [AP Purchase]");
        db().exec("DELETE FROM [AP Payment Header]");
        c.add(*this);
        deleteAnswering(f, A::Yes, c.text);
        EXPECT_EQ(column("SELECT [AP VEN ID] FROM [AP Vendor]"), QStringList{"ACME"}) << c.text;
    }
}

TEST_P(VendorFormTest, ADuplicateIdInOtherLetterCaseIsRefusedAndAnotherIdSaves)
{
    auto* f = openWith({"ACME"});
    click(f, "cmdAdd");
    type(f, 0, "acme");
    // A save without default terms is refused for that reason; choosing them leaves the ID as the
    // only thing wrong.
    ASSERT_TRUE(UiDriver::selectCombo(f, "cbfields(2)", "Net 30"));
    {
        MessageScript m;
        m.expect("Vendor with that ID already exists, enter different ID!", "Information!", I::None, B::Ok);
        click(f, "cmdUpdate");
    }
    EXPECT_TRUE(f->isAdding());
    // The refusal empties the ID box but leaves the new record open, so another ID is all that the
    // next save needs.
    EXPECT_EQ(box(f, 0)->text(), "");
    type(f, 0, "BETA");
    click(f, "cmdUpdate");
    EXPECT_FALSE(f->isAdding());
    EXPECT_EQ(box(f, 0)->text(), "BETA");
    EXPECT_EQ(column("SELECT [AP VEN ID] FROM [AP Vendor] ORDER BY [AP VEN ID]"), (QStringList{"ACME", "BETA"}));
}

TEST_P(VendorFormTest, TheFinderMovesToThePickedVendorAndTheAccountPickFillsTheDefaultGL)
{
    // The account that the pick further down has to find.
    db().exec("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type]) "
              "VALUES ('5100', 'Purchases', 'Cost of Sales')");
    auto* f = openWith({"ALFA", "BETA", "GAMMA"});
    EXPECT_EQ(box(f, 0)->text(), "ALFA");
    // Set before the click, because the list opens during it.
    PickListDriver::whenOpens([](PickList& l) {
        EXPECT_EQ(l.windowTitle(), "Vendor Lookup");
        // Part of the ID in small letters is enough to find GAMMA.
        PickListDriver::findAndSelect(l, "gam");
    });
    click(f, "btVenID");
    EXPECT_EQ(box(f, 0)->text(), "GAMMA");
    // The window has moved to the picked vendor's place among the three, not just shown its data.
    EXPECT_EQ(status(f), "Record: 3 of 3");

    PickListDriver::whenOpens([](PickList& l) {
        EXPECT_EQ(l.windowTitle(), "GL Accounts");
        PickListDriver::findAndSelect(l, "51");
    });
    click(f, "cmdbankAccount");
    EXPECT_EQ(box(f, 29)->text(), "5100");
    // The table is checked only after a save, which writes the picked account with the vendor.
    click(f, "cmdUpdate");
    EXPECT_EQ(column("SELECT [AP VEN Default GL] FROM [AP Vendor] WHERE [AP VEN ID] = 'GAMMA'"), QStringList{"5100"});
    // The reconciliation keeps its own box under the same code.
    const HandBackRoute* other = CoaCodes::table().find(16, "frm_Bank_Reconciliation");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->targets.value(0).control, "txtFields(2)");
}

TEST_P(VendorFormTest, TheDrillDownHandsEachDocumentKindToItsEntryWindow)
{
    addVendor("ACME");
    addPurchase("ACME", "Voucher", QDate(2026, 2, 1), 40);
    addPurchase("ACME", "PO", QDate(2026, 1, 1), 10);
    addPurchase("ACME", "RMA", QDate(2026, 3, 1), 5);
    // Another vendor's voucher, which must not be listed: the window shows three rows out of four.
    addPurchase("OTHER", "Voucher", QDate(2026, 2, 1), 99);
    QStringList opened;
    // Stands in for the voucher window and notes the number it is handed; its true becomes the
    // result of openCurrent().
    VendorWindows::setDocumentOpener(VendorWindows::PurchaseDocument::Voucher, [&](const QString& number) {
        opened << "voucher " + number;
        return true;
    });
    // Stands in for an entry window whose document has gone, which must end in a message and not
    // in an exception.
    VendorWindows::setDocumentOpener(VendorWindows::PurchaseDocument::RMA,
                                     [&](const QString&) -> bool { throw DbError(DbError::Kind::NotFound, "gone"); });
    auto* vendors = open<frm_AP_Vendor>();
    click(vendors, "TranBut");
    auto* d = Forms::find<frm_AP_Vend_Drill>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), " Vendor Transactions");
    ASSERT_EQ(d->adoPrimaryRS()->recordCount(), 3);
    // The rows were added as voucher, PO, RMA; sorting by date fixes the order that the steps
    // below go through.
    d->sortByColumn(0); // by date: PO, voucher, RMA
    // No opener was set for a PO, so nothing opens and no message is expected.
    EXPECT_FALSE(d->openCurrent());
    d->cmdNext_Click();
    EXPECT_TRUE(d->openCurrent());
    // The opener gets the external document number, so that column is read back for comparison.
    EXPECT_EQ(opened, column("SELECT 'voucher ' || [AP PO Ext Document No] FROM [AP Purchase] WHERE [AP PO Document Type] = 'Voucher' "
                             "AND [AP PO Vendor ID] = 'ACME'"));
    d->cmdNext_Click();
    {
        MessageScript m;
        m.expect("Wendrel can't find your document!!!", "");
        EXPECT_FALSE(d->openCurrent());
    }
    // The voucher opener holds a reference to `opened`, which ends with this test, so neither
    // opener may stay set.
    for (auto kind : {VendorWindows::PurchaseDocument::Voucher, VendorWindows::PurchaseDocument::RMA})
        VendorWindows::setDocumentOpener(kind, {});
    // A type with an entry window gives its kind; an opening balance has none and gives no value.
    EXPECT_EQ(VendorWindows::documentOf("Credit Memo"), VendorWindows::PurchaseDocument::CreditMemo);
    EXPECT_EQ(VendorWindows::documentOf("Beginning Balance"), std::nullopt);
}

TEST_P(VendorFormTest, RecalculateInTheFinancialsWindowStoresAndShowsTheFigures)
{
    // Fixes which year counts as the current one: with today in June 2026, the voucher of 31
    // December 2025 belongs to last year.
    Clock::setToday(QDate(2026, 6, 15));
    addVendor("ACME");
    addPurchase("ACME", "Receiving", QDate(2026, 2, 1), 500);
    addPurchase("ACME", "Credit Memo", QDate(2026, 3, 1), 120);
    addPurchase("ACME", "Voucher", QDate(2025, 12, 31), 70);
    addPayment("ACME", "Check", QDate(2026, 4, 1), 60);
    auto* vendors = open<frm_AP_Vendor>();
    click(vendors, "FinBut");
    auto* f = Forms::find<frm_AP_Vend_Financials>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtFields(0)->text(), "ACME");
    // Adding the documents did not touch the vendor's stored figures; they stay at zero until the
    // button is clicked.
    EXPECT_EQ(f->txtFields(18)->text(), "$0.00");
    click(f, "Command1");
    // The credit memo is taken off: 500 - 120 = 380 for this year. Last year has the voucher's 70,
    // and both years make 380 + 70 = 450. The check gives the 60.
    const std::pair<int, const char*> shown[] = {{18, "$380.00"}, {16, "$70.00"}, {17, "$450.00"}, {10, "1"}, {8, "1"},
                                                 {9, "2"},        {14, "$60.00"}, {21, "1"},       {20, "1"}};
    for (const auto& [index, text] : shown)
        EXPECT_EQ(f->txtFields(index)->text(), text) << index;
    // Read from the table, to show that the click stored the figure and did not only display it.
    EXPECT_EQ(money("SELECT [AP VEN Purchase Last Year] FROM [AP Vendor]"), Money::fromWhole(70));
    // Gives up the fixed date, which would otherwise stay in force for the tests that follow.
    Clock::setToday(std::nullopt);
}

TORVIK_ON_EVERY_BACKEND(VendorFormTest);

} // namespace
