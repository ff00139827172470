// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasingFixture.h"
#include "platform/ui/TextLimit.h"
#include "purchasing/frm_AP_Credit_Entry.h"
#include "purchasing/frm_AP_Purchase_Entry.h"
#include "purchasing/frm_AP_RMA_Entry.h"
#include "purchasing/frm_AP_Receiving_Entry.h"
#include "purchasing/frm_AP_Voucher_Entry.h"
#include "support/UiDriver.h"

#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

using UiDriver::click;

namespace {

using Opener = std::function<void(std::unique_ptr<PurchaseDocumentForm>&)>;

// The lambda captures nothing, so window classes of different types can share one Opener
// signature. Each hands the caller's base-class pointer to UiDriver::openWindow for its own F,
// which lets the tests loop over windows as plain data.
template <class F> Opener opener()
{
    return [](std::unique_ptr<PurchaseDocumentForm>& form) { UiDriver::openWindow<F>(form); };
}

// The type text does double duty. It is the document type that open() stores and that the UPDATE
// statements below filter on, and it labels the failing window in a trace. It therefore has to
// match the stored type exactly, as in "Credit Memo".
struct EntryForm {
    const char* type;
    Opener open;
};

const EntryForm kVoucherForm{"Voucher", opener<frm_AP_Voucher_Entry>()};
const EntryForm kCreditForm{"Credit Memo", opener<frm_AP_Credit_Entry>()};
const EntryForm kRmaForm{"RMA", opener<frm_AP_RMA_Entry>()};
const EntryForm kOrderForm{"PO", opener<frm_AP_Purchase_Entry>()};
const EntryForm kReceivingForm{"Receiving", opener<frm_AP_Receiving_Entry>()};

} // namespace

// The voucher, vendor credit memo and RMA windows, each on one stored document of its kind.
class EntryFormControlsTest : public PurchaseFormTest {
protected:
    // Returns void because a failing ASSERT_EQ returns from the function it stands in.
    void open(const EntryForm& f)
    {
        // The tests call this repeatedly in a loop on the one form member, so the window of the
        // previous kind goes before the next is opened.
        UiDriver::discardWindow(form);
        // The number comes from the type, so an RMA is stored as "RMA-1". Its single line, 3 of A
        // at $10.00, is what makes the $30.00 expected by the totals test. The document is stored
        // before the window opens, so that there is one to browse.
        addDocument(QString::fromLatin1(f.type), QString::fromLatin1(f.type) + QStringLiteral("-1"), {{QStringLiteral("A"), 3, usd(10)}});
        f.open(form);
        ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    }
};

TEST_P(EntryFormControlsTest, EachWindowCarriesItsOwnToolTips)
{
    // Compared character for character: the missing space after the comma and the trailing space
    // belong to the expected text.
    const QString calculation = QStringLiteral("Calculation/Refresh after change Discount Percent,Tax Freight,Freight ");
    struct Case {
        EntryForm form;
        QList<std::pair<const char*, const char*>> tips;
        // Names for which form->button() has to return null on this window.
        QStringList absent;
    };
    const QList<std::pair<const char*, const char*>> common = {{"cmdEnterInvoice", "Enter the proper invoice number"},
                                                               {"cmdAddNewVend", "Add new vendor"},
                                                               {"cmdLookupAdd", "Find and add Vendor"},
                                                               {"cmdLookupVend", "Find and open Vendor"}};
    // The wording differs slightly between windows and is compared exactly: "Payment Methods" on
    // the voucher but "Payment Method" on the RMA, and two spaces in "Update  Ordered By". The
    // order lookup also goes by two names, so each window lists the other's name as absent.
    const QList<Case> cases = {
        {kVoucherForm,
         {{"cmdLookupOrder", "Find and open order document"},
          {"cmdLookupVendorInvoice", "Find and open vendor invoice"},
          {"cmdUpdatedua(2)", "Update the Ship Via"},
          {"cmdUpdatedua(5)", "Update the Payment Terms"},
          {"cmdUpdatedua(3)", "Update the Payment Methods"},
          {"cmdUpdatedua(244)", "Update  Ordered By"}},
         {QStringLiteral("cmdLookupOrderDocument"), QStringLiteral("cmdLookupRMA")}},
        {kCreditForm,
         {{"cmdLookupOrderDocument", "Find and open Order document"}, {"cmdLookupVendorInvoice", "Find and open Vendor invoice"}},
         {QStringLiteral("cmdLookupOrder"), QStringLiteral("cmdUpdatedua(2)"), QStringLiteral("cmdUpdatedua(3)"),
          QStringLiteral("cmdUpdatedua(5)"), QStringLiteral("cmdUpdatedua(244)"), QStringLiteral("cmdbankAccount")}},
        {kRmaForm,
         {{"cmdLookupOrder", "Find and open Order Document"},
          {"cmdLookupRMA", "Find and open RMA #"},
          {"cmdUpdatedua(2)", "Update the Ship Via"},
          {"cmdUpdatedua(5)", "Update the Payment Terms"},
          {"cmdUpdatedua(3)", "Update the Payment Method"},
          {"cmdUpdatedua(244)", "Update the Returned By"}},
         {QStringLiteral("cmdLookupOrderDocument"), QStringLiteral("cmdLookupVendorInvoice")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.type);
        open(c.form);
        for (const auto& [name, tip] : common + c.tips) {
            QPushButton* b = button(name);
            // Stops the test before the tool tip is read through a null pointer, and names the
            // button that was not found.
            ASSERT_NE(b, nullptr) << name;
            EXPECT_EQ(b->toolTip(), QString::fromLatin1(tip)) << name;
        }
        EXPECT_EQ(button("cmdCalculation")->toolTip(), calculation);
        for (const QString& name : c.absent)
            EXPECT_EQ(form->button(name), nullptr) << name.toStdString();
    }
}

// The ledger's entry holds the number behind "REC ", "VOU ", "POCM " or "RMA " (and a credit's "CM "), the
// refund and credit of an RMA its RMA # behind "RMA ", in 50 characters each; an order's number becomes its
// receiving's with "-1" after it.
TEST_P(EntryFormControlsTest, NumberBoxesTakeNoMoreThanTheirPostingCarries)
{
    struct Case {
        EntryForm form;
        int number, invoice;
    };
    // The limits are 50 less the longest prefix. "REC ", "VOU " and "RMA " take 4 and leave 46; a
    // credit's "POCM " takes 5 and leaves 45, which also covers the shorter "CM ". An order gets
    // 44, the receiving's 46 less the 2 characters of "-1". The second box keeps the full 50
    // except on the RMA, where "RMA " again leaves 46.
    const Case cases[] = {
        {kOrderForm, 44, 50}, {kReceivingForm, 46, 50}, {kVoucherForm, 46, 50}, {kCreditForm, 45, 50}, {kRmaForm, 46, 46}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.type);
        open(c.form);
        EXPECT_EQ(TextLimit::of(form->box(QStringLiteral("txtFields(12)"))), c.number);
        EXPECT_EQ(TextLimit::of(form->box(QStringLiteral("txtFields(1)"))), c.invoice);
    }
}

// Stored totals that no longer match the lines (a workstation stopped between storing a line and its
// totals) are shown as the lines' totals at once, on every kind: Calculation has nothing left to mend.
TEST_P(EntryFormControlsTest, TotalsBehindTheLinesAreShownAsTheLinesTotalsAndTheReturnsFollowItsLines)
{
    // The RMA has to stay last: the checks after the loop change a line in the window that the
    // final pass leaves open.
    for (const EntryForm& entry : {kVoucherForm, kCreditForm, kRmaForm}) {
        SCOPED_TRACE(entry.type);
        open(entry);
        // Sets the stored totals to $1.00 behind the open window's back while the line still comes
        // to 3 x $10.00. The window is then refreshed to meet the mismatch.
        db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Subtotal] = ?, [AP PO Total Amount] = ? WHERE [AP PO Document Type] = ?"),
                  {usd(1).toVariant(), usd(1).toVariant(), QString::fromLatin1(entry.type)});
        click(button("cmdRefresh"));
        EXPECT_EQ(text("txtFields(24)"), QStringLiteral("$30.00"));
        EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$30.00"));
        // Pressing Calculation must leave the total as it was, which shows that the refresh alone
        // had already put it right.
        click(button("cmdCalculation"));
        EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$30.00"));
    }
    // The return's totals follow a changed line without the button.
    ASSERT_TRUE(lines()->setData(lines()->index(0, 3), QStringLiteral("4"))); // the quantity returned
    // 4 at $10.00, with no discount or charges set, so subtotal and total are both $40.00.
    EXPECT_EQ(text("txtFields(24)"), QStringLiteral("$40.00"));
    EXPECT_EQ(text("txtFields(30)"), QStringLiteral("$40.00"));
}

// Covers both directions: how a stored date is displayed, and how a typed one is stored and then
// displayed again.
TEST_P(EntryFormControlsTest, TheCheckDateShowsWithoutLeadingZerosAndReadsBackAsTyped)
{
    for (const EntryForm& entry : {kVoucherForm, kRmaForm}) {
        SCOPED_TRACE(entry.type);
        open(entry);
        // Both columns get the same day, so the two boxes checked next can differ only in how they
        // format it: 03/01/2026 against 3/1/2026.
        db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Date] = ?, [AP PO Check Date] = ? WHERE [AP PO Document Type] = ?"),
                  {QDate(2026, 3, 1), QDate(2026, 3, 1), QString::fromLatin1(entry.type)});
        click(button("cmdRefresh"));
        EXPECT_EQ(text("txtFields(7)"), QStringLiteral("03/01/2026"));
        EXPECT_EQ(text("txtFields(31)"), QStringLiteral("3/1/2026"));
        // Each row holds the text typed, the date expected in the record and the text shown after
        // the update. "12/5/2026" has to be read month first, as December 5, and "04/09/2026"
        // loses its zeros once stored.
        for (const auto& [typed, stored, shownText] :
             {std::tuple{"12/5/2026", QDate(2026, 12, 5), "12/5/2026"}, std::tuple{"04/09/2026", QDate(2026, 4, 9), "4/9/2026"}}) {
            setText("txtFields(31)", QString::fromLatin1(typed));
            click(button("cmdUpdate"));
            EXPECT_EQ(DbValue::toDate(shown().value(QStringLiteral("AP PO Check Date"))), stored) << typed;
            EXPECT_EQ(text("txtFields(31)"), QString::fromLatin1(shownText)) << typed;
        }
    }
}

// TEST_P bodies run only for the parameters their suite is instantiated with, so the suite has to
// be named here for the tests above to run.
TORVIK_ON_EVERY_BACKEND(EntryFormControlsTest);
