// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The vendor's opening invoices and payments: the first row and its number, the derived amounts after an
// edit (what was already paid or applied is kept), the clean-up of rows left without an amount, the
// bank pick's cash-account rule, and the vendor's figures following every change.
#include "VendorsFixture.h"

#include "platform/db/Clock.h"
#include "support/PickListDriver.h"
#include "vendors/engine/VendorOpeningBalances.h"
#include "vendors/engine/VendorStatistics.h"
#include "vendors/frm_AP_Vendor.h"
#include "vendors/frm_Vendor_Beginning_Balances.h"

#include <QTableView>

namespace {

// Works the opening invoice and payment windows as a user would, and then the engine's two amount
// rules on single stored rows. The windows are opened from the vendor window, edited through the
// grid's model and checked by reading the tables back. SQL run beside an open window stands in for
// invoices and payments applied meanwhile, and needs a resync before the next edit. After edits,
// the vendor's stored figures are compared with a fresh computation as of the fixed day, 15 June
// 2026.
class VendorOpeningBalancesTest : public VendorsTest {
protected:
    void SetUp() override
    {
        VendorsTest::SetUp();
        Clock::setToday(QDate(2026, 6, 15));
        db().exec("INSERT INTO [AP Vendor] ([AP VEN ID], [AP VEN Name], [AP VEN Address 1], [AP VEN City], [AP VEN Remit Name], "
                  "[AP VEN Remit City], [AP VEN Default Terms]) VALUES ('ACME', 'Acme Supply', '1 Dock Rd', 'Bergen', 'Acme Finance', "
                  "'Oslo', 'Net 30')");
    }
    // The fixed day is set through a static call and outlives the test object, so it is cleared
    // here or later tests would run on it.
    void TearDown() override
    {
        Clock::setToday(std::nullopt);
        VendorsTest::TearDown();
    }
    // A value-returning function can't use ASSERT_NE, so a window that did not open is reported
    // here and still returned as null.
    template <class W> W* openFor(const QString& button)
    {
        auto* vendors = open<frm_AP_Vendor>();
        UiDriver::click(vendors, button);
        W* w = Forms::find<W>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The cell is made current before the write, as it is when a user edits it. The ASSERT leaves
    // only this helper on failure; the calling test carries on.
    static void typeCell(OpeningBalanceWindow* w, int row, int column, const QString& text)
    {
        QAbstractItemModel* m = w->grid()->model();
        w->grid()->setCurrentIndex(m->index(row, column));
        ASSERT_TRUE(m->setData(m->index(row, column), text));
    }
    // Gives the text as displayed, so amounts come back formatted, such as "$125.50".
    static QString cell(OpeningBalanceWindow* w, int row, int column) { return w->grid()->model()->index(row, column).data().toString(); }
    // Compares with a computation from the documents instead of fixed numbers, so it holds at any
    // point of a test. A missing vendor fails too, as there is then no stored value to match.
    void expectFiguresAsRecalculated()
    {
        EXPECT_EQ(VendorStatistics::stored(db(), "ACME"), VendorStatistics::compute(db(), "ACME", Clock::today()));
    }
};

TEST_P(VendorOpeningBalancesTest, OpeningInvoicesAreNumberedOweTotalLessPaidAndCountAsPurchases)
{
    auto* w = openFor<frm_Vendor_Beginning_Balances>("cmdBegInvoices");
    ASSERT_NE(w->list(), nullptr);
    EXPECT_EQ(UiDriver::textOf(w, "lblfields"), "Acme Supply");
    EXPECT_EQ(w->startingMark(), 0);
    ASSERT_EQ(w->list()->recordCount(), 1);
    // The last six digits are the fixed day, 06/15/26, so this expectation changes with the date
    // in SetUp.
    EXPECT_EQ(cell(w, 0, 0), "0061526");
    // The row is stored as posted from the start and carries its own copy of the vendor's name,
    // address and remit-to fields.
    EXPECT_EQ(column("SELECT [AP PO Document Type] || '|' || [AP PO Posted YN] || '|' || [AP PO Vendor Name] || '|' || "
                     "[AP PO Address 1] || '|' || [AP PO Remit Name] || '|' || [AP PO Remit City] FROM [AP Purchase]"),
              QStringList{"Beginning Balance|1|Acme Supply|1 Dock Rd|Acme Finance|Oslo"});
    expectFiguresAsRecalculated(); // the new row counts while it exists

    typeCell(w, 0, 2, "03/01/2025");
    // Something was paid on it already (a payment applied before this edit): it stays paid.
    db().exec("UPDATE [AP Purchase] SET [AP PO Amount Paid] = ?", {Money::fromWhole(20).toVariant()});
    // The paid amount was changed behind the window's back. Without re-reading, the row would
    // still hold nothing paid and the next edit would derive 125 as the balance.
    w->list()->resync();
    typeCell(w, 0, 4, "125");
    EXPECT_EQ(column("SELECT [AP PO Due Date] FROM [AP Purchase]").value(0).left(10), "2025-03-01");
    // 125 total less the 20 already paid leaves 105.
    EXPECT_EQ(money("SELECT [AP PO Balance Due] FROM [AP Purchase]"), Money::fromWhole(105));
    expectFiguresAsRecalculated();
    // The purchase figure takes the full 125, not the 105 still owed, and the typed date in 2025
    // puts it in last year.
    EXPECT_EQ(money("SELECT [AP VEN Purchase Last Year] FROM [AP Vendor]"), Money::fromWhole(125));

    // A second row begun and left at 0 goes when the window closes; the figures follow.
    typeCell(w, 1, 2, "04/01/2025");
    EXPECT_EQ(column("SELECT COUNT(*) FROM [AP Purchase]"), QStringList{"2"});
    // Closing does the clean-up: the row without an amount is deleted while the one with 125
    // stays, which leaves a lifetime count of one.
    closeForm(w);
    EXPECT_EQ(column("SELECT [AP PO Total Amount] FROM [AP Purchase]").size(), 1);
    expectFiguresAsRecalculated();
    EXPECT_EQ(db().scalar("SELECT [AP VEN Purchase Number Lifetime] FROM [AP Vendor]").toInt(), 1);
}

TEST_P(VendorOpeningBalancesTest, AnOpeningPaymentKeepsWhatInvoicesTookAndItsBankMustBeACashAccount)
{
    // One account that qualifies as a bank and one that doesn't; the asset type is what separates
    // them.
    db().exec("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type]) "
              "VALUES ('1010', 'Bank', 'Cash'), ('4000', 'Sales', 'Income')");
    auto* w = openFor<frm_Vendor_Beginning_Balances_Payment>("cmdBegReceipts");
    ASSERT_EQ(w->list()->recordCount(), 1);
    EXPECT_EQ(column("SELECT [AP PAY Type] || '|' || [AP PAY Vendor No] || '|' || [AP PAY Posted YN] FROM [AP Payment Header]"),
              QStringList{"Beg Balance Receipt|ACME|1"});
    typeCell(w, 0, 3, "100");
    // With nothing taken by invoices yet, the whole amount is unapplied.
    EXPECT_EQ(money("SELECT [AP PAY UnApplied Amount] FROM [AP Payment Header]"), Money::fromWhole(100));
    // An invoice took 30 of it.
    db().exec("UPDATE [AP Payment Header] SET [AP PAY UnApplied Amount] = ?", {Money::fromWhole(70).toVariant()});
    w->list()->resync();
    typeCell(w, 0, 3, "150");
    // Invoices hold 100 - 70 = 30 of the payment, and that share survives the edit: 150 - 30 =
    // 120.
    EXPECT_EQ(money("SELECT [AP PAY UnApplied Amount] FROM [AP Payment Header]"), Money::fromWhole(120));
    typeCell(w, 0, 2, "02/01/2026");
    expectFiguresAsRecalculated();
    // The payment counts with its full 150 whatever is still unapplied, and in this year since it
    // is now dated February 2026.
    EXPECT_EQ(money("SELECT [AP VEN Payments YTD] FROM [AP Vendor]"), Money::fromWhole(150));

    // The bank pick takes a cash account of the chart and refuses any other.
    db().exec("INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name]) VALUES ('1010', 'Main'), ('4000', 'Odd')");
    // Both accounts exist as bank accounts, so either can be picked from the list; the check
    // against the chart comes after the pick. The current cell is the bank column of the first
    // payment.
    w->grid()->setCurrentIndex(w->grid()->model()->index(0, 1));
    {
        // The block ends the message script before the second pick, which is expected to go
        // through without a message.
        MessageScript m;
        m.expect("Not a valid Cash Account!", "Error");
        PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, "4000"); });
        w->grdDataGrid_ButtonClick(1);
        m.verify();
    }
    // A refused pick leaves the cell as it was, here still empty.
    EXPECT_EQ(cell(w, 0, 1), "");
    PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, "1010"); });
    w->grdDataGrid_ButtonClick(1);
    EXPECT_EQ(cell(w, 0, 1), "1010");
    EXPECT_EQ(column("SELECT [AP PAY Bank Account] FROM [AP Payment Header]"), QStringList{"1010"});
}

// The rules themselves, on a stored row as the window's list holds it: what an opening invoice still owes,
// and what of an opening payment stays unapplied when its amount changes after invoices took part of it.
TEST_P(VendorOpeningBalancesTest, OpeningRowsKeepWhatIsOwedAndWhatIsUnappliedToTheCent)
{
    // Amounts are parsed from text so that cents are exact. The result is dereferenced directly,
    // so each text in the tables below must be a valid amount.
    auto amount = [](const char* text) { return *Money::parse(QString::fromLatin1(text)); };
    // Opens one row by its key. Naming the update table is what lets update() write the row back.
    auto openRow = [&](const QString& table, const QString& key, qlonglong id) {
        auto rs = std::make_unique<Recordset>(db());
        Recordset::Options o;
        o.source = QStringLiteral("SELECT * FROM [%1] WHERE [%2] = ?").arg(table, key);
        o.params = {id};
        o.updateTable = table;
        rs->open(o);
        return rs;
    };
    // The balance is total less paid, to the cent: 100.00 - 30.01 = 69.99. A negative total stays
    // negative and is not cut off at zero.
    const struct {
        const char* total;
        const char* paid;
        const char* owed;
    } invoices[] = {{"1234.56", "0", "1234.56"}, {"100.00", "30.01", "69.99"}, {"0.01", "0.01", "0"}, {"-25.50", "0", "-25.50"}};
    for (const auto& c : invoices) {
        const qlonglong id = addPurchase("ACME", "Beginning Balance", QDate(2026, 1, 31), 0);
        db().exec("UPDATE [AP Purchase] SET [AP PO Amount Paid] = ? WHERE [AP PO Document No] = ?", {amount(c.paid).toVariant(), id});
        auto rs = openRow(QStringLiteral("AP Purchase"), QStringLiteral("AP PO Document No"), id);
        rs->setValue(QStringLiteral("AP PO Total Amount"), amount(c.total).toVariant());
        // The rule works on the row in memory: it needs the new total already set, and the balance
        // it derives is stored only by the update() that follows.
        VendorOpeningBalances::invoiceAmountSet(*rs);
        rs->update();
        EXPECT_EQ(money("SELECT [AP PO Balance Due] FROM [AP Purchase] WHERE [AP PO Document No] = ?", {id}), amount(c.owed))
            << c.total << " less " << c.paid;
    }
    // The part invoices took is stored less unapplied, and it is kept: 59.99 - 12.34 = 47.65
    // taken, so 60.01 typed leaves 12.36. Typing the same amount again changes nothing, as the
    // 100.25 case shows.
    const struct {
        const char* stored;
        const char* unapplied;
        const char* typed;
        const char* expected;
    } payments[] = {{"100.00", "100.00", "150.00", "150.00"},
                    {"100.00", "70.00", "150.00", "120.00"},
                    {"100.25", "0", "100.25", "0"},
                    {"59.99", "12.34", "60.01", "12.36"}};
    for (const auto& c : payments) {
        const qlonglong id = addPayment("ACME", "Beg Balance Receipt", QDate(2026, 1, 31), amount(c.stored).toDouble());
        db().exec("UPDATE [AP Payment Header] SET [AP PAY UnApplied Amount] = ? WHERE [AP PAY ID] = ?",
                  {amount(c.unapplied).toVariant(), id});
        auto rs = openRow(QStringLiteral("AP Payment Header"), QStringLiteral("AP PAY ID"), id);
        rs->setValue(QStringLiteral("AP PAY Amount"), amount(c.typed).toVariant());
        // This has to run between setValue and update(): it needs the typed amount as well as the
        // one stored before, and after the update the old amount is no longer there to tell how
        // much was taken.
        VendorOpeningBalances::paymentAmountSet(*rs);
        rs->update();
        EXPECT_EQ(money("SELECT [AP PAY UnApplied Amount] FROM [AP Payment Header] WHERE [AP PAY ID] = ?", {id}), amount(c.expected))
            << c.stored << " with " << c.unapplied << " unapplied, now " << c.typed;
    }
}

// An amount shown in whole cents takes whole cents: one typed with more decimals is refused with a word,
// and what was stored stays.
TEST_P(VendorOpeningBalancesTest, AnAmountWithMoreDecimalsThanMoneyHoldsIsRefusedAndTheStoredAmountStays)
{
    auto* w = openFor<frm_Vendor_Beginning_Balances>("cmdBegInvoices");
    // Fewer than two decimals are fine; this stores 12550 cents, the amount each refusal below
    // must leave alone.
    typeCell(w, 0, 4, "125.5");
    QAbstractItemModel* m = w->grid()->model();
    // Fractions far below a cent, a negative one with a currency sign, and exactly half a cent:
    // none may be rounded into an amount.
    for (const char* typed : {"1.00001", "-$0.00005", "0.005"}) {
        MessageScript script;
        // The message quotes the text as it was typed, sign and currency mark included.
        script.expect(QStringLiteral("The number [%1] in \"Amount\" has more decimals than an amount can hold (two).")
                          .arg(QString::fromLatin1(typed)),
                      QString());
        EXPECT_FALSE(m->setData(m->index(0, 4), QString::fromLatin1(typed)));
        script.verify();
    }
    // The grid and the table are both checked, since a refused value could linger in one of them.
    EXPECT_EQ(cell(w, 0, 4), "$125.50");
    EXPECT_EQ(money("SELECT [AP PO Total Amount] FROM [AP Purchase]"), Money::fromCents(12550));
    // Trailing zeros past the cents are no fraction.
    typeCell(w, 0, 4, "1.01000000");
    // Only the value counts, not the number of digits typed: 1.01000000 is 101 cents.
    EXPECT_EQ(money("SELECT [AP PO Total Amount] FROM [AP Purchase]"), Money::fromCents(101));

    auto* payments = openFor<frm_Vendor_Beginning_Balances_Payment>("cmdBegReceipts");
    {
        MessageScript script;
        script.expect(QStringLiteral("The number [75.123456] in \"Amount\" has more decimals than an amount can hold (two)."), QString());
        QAbstractItemModel* pm = payments->grid()->model();
        EXPECT_FALSE(pm->setData(pm->index(0, 3), QStringLiteral("75.123456")));
        script.verify();
    }
    // The new payment's amount may be null or zero; COALESCE lets both pass as no amount.
    EXPECT_EQ(money("SELECT COALESCE([AP PAY Amount], 0) FROM [AP Payment Header]"), Money());
}

TORVIK_ON_EVERY_BACKEND(VendorOpeningBalancesTest);

} // namespace
