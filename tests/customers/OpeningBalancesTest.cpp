// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The customer's opening invoices and opening receipts: a first row made at once, derived columns kept in
// step, Close's checks in their order, and the clean-up that removes only the unusable rows the window
// created for its own customer.
#include "CustomersFixture.h"

#include "customers/engine/CustomerOpeningBalances.h"
#include "customers/frm_AR_Customer.h"
#include "customers/frm_Customer_Beginning_Balances.h"
#include "platform/ui/Menu_Calendar.h"
#include "support/PickListDriver.h"

#include <QCalendarWidget>
#include <QTableView>
#include <QTimer>

namespace {

using I = Messages::Icon;
using B = Messages::Buttons;

class OpeningBalancesTest : public CustomersTest {
protected:
    void SetUp() override
    {
        CustomersTest::SetUp();
        db().exec("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name], [AR CUST Address 1], [AR CUST City], "
                  "[AR CUST Postal]) VALUES ('ACME', 'Acme Ltd', '1 Main St', 'Bergen', '5003')");
        addCustomer(QStringLiteral("ZED"));
    }

    // Opens the window through the customer window's button, as the bookkeeper does.
    template <class W> W* openFor(const QString& button)
    {
        auto* customers = open<frm_AR_Customer>();
        UiDriver::click(customers, button);
        W* w = Forms::find<W>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    static void typeCell(OpeningBalanceWindow* w, int row, int column, const QString& text)
    {
        QAbstractItemModel* m = w->grid()->model();
        w->grid()->setCurrentIndex(m->index(row, column));
        ASSERT_TRUE(m->setData(m->index(row, column), text));
    }
    static QString cell(OpeningBalanceWindow* w, int row, int column) { return w->grid()->model()->index(row, column).data().toString(); }
    static void pickDayWhenCalendarOpens(const QDate& day)
    {
        QTimer::singleShot(0, [day] {
            Menu_Calendar* cal = Menu_Calendar::instance();
            cal->calendar()->setSelectedDate(day);
            cal->Calendar1_Click();
        });
    }
    static QString today() { return QDate::currentDate().toString(QStringLiteral("MMddyy")); }
    void addCashBank(const QString& id, const QString& type)
    {
        db().exec("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type]) "
                  "VALUES (?, ?, ?)",
                  {id, id + " account", type});
        db().exec("INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name]) VALUES (?, ?)", {id, id + " bank"});
    }
};

TEST_P(OpeningBalancesTest, FirstOpeningMakesOneInvoiceWithTheCustomersAddressAndClosingRemovesIt)
{
    auto* w = openFor<frm_Customer_Beginning_Balances>(QStringLiteral("cmdBegInvoices"));
    ASSERT_NE(w->list(), nullptr);
    EXPECT_EQ(UiDriver::textOf(w, "lblfields"), "Acme Ltd");
    // An empty table: the number part starts at 0 and so does the mark.
    EXPECT_EQ(w->startingMark(), 0);
    ASSERT_EQ(w->list()->recordCount(), 1);
    EXPECT_EQ(cell(w, 0, 0), "0" + today());
    EXPECT_EQ(column("SELECT [AR SALE Document Type] || '|' || [AR SALE Posted YN] || '|' || [AR SALE Total] || '|' || "
                     "[AR SALE Customer ID] || '|' || [AR SALE Billing Customer] || '|' || [AR SALE Shipping Address 1] || '|' || "
                     "[AR SALE Billing City] || '|' || [AR SALE Shipping Postal] || '|' || [AR SALE Shipping ID] FROM [AR Sales]"),
              QStringList{"Beginning Balance|1|0|ACME|Acme Ltd|1 Main St|Bergen|5003|ACME"});
    EXPECT_TRUE(w->grid()->isColumnHidden(1));
    EXPECT_TRUE(w->grid()->isColumnHidden(3));
    UiDriver::click(w, "cmdClose");
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [AR Sales]").toLongLong(), 0);
}

TEST_P(OpeningBalancesTest, InvoiceAmountAndDateCarryIntoBalanceAndDueDateAndCloseWantsADate)
{
    auto* w = openFor<frm_Customer_Beginning_Balances>(QStringLiteral("cmdBegInvoices"));
    typeCell(w, 0, 4, "$1,234.50");
    EXPECT_EQ(money("SELECT [AR SALE Balance Due] FROM [AR Sales]"), Money::fromDouble(1234.50));
    typeCell(w, 0, 4, "200");
    EXPECT_EQ(money("SELECT [AR SALE Balance Due] FROM [AR Sales]"), Money::fromDouble(200));
    EXPECT_EQ(cell(w, 0, 4), "$200.00");

    // An amount without a date keeps the window open and opens the calendar on that row.
    {
        MessageScript m;
        m.expect("Enter a transaction date!", {}, I::Warning, B::Ok);
        pickDayWhenCalendarOpens(QDate(2026, 1, 31));
        UiDriver::click(w, "cmdClose");
        m.verify();
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(DbValue::toDate(db().scalar("SELECT [AR SALE Date] FROM [AR Sales]")), QDate(2026, 1, 31));
    EXPECT_EQ(DbValue::toDate(db().scalar("SELECT [AR SALE Due Date] FROM [AR Sales]")), QDate(2026, 1, 31));

    // A second invoice typed into the new row keeps what was typed and gets its own reference.
    const int newRow = w->list()->recordCount();
    typeCell(w, newRow, 2, "02/15/2026");
    typeCell(w, newRow, 4, "50");
    EXPECT_EQ(column("SELECT [AR SALE Ext Document #] || '|' || [AR SALE Due Date] || '|' || [AR SALE Balance Due] FROM [AR Sales] "
                     "ORDER BY [AR SALE Document #]"),
              (QStringList{"0" + today() + "|2026-01-31|2000000", "2" + today() + "|2026-02-15|500000"}));
    UiDriver::click(w, "cmdClose");
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [AR Sales]").toLongLong(), 2);
}

TEST_P(OpeningBalancesTest, CleanUpKeepsOlderRowsAndOtherCustomersRows)
{
    // An older opening invoice of zero, and another customer's.
    const qlonglong older = addSale("ACME", "Beginning Balance", QDate(2025, 12, 31), 0, true, "OLD");
    auto* w = openFor<frm_Customer_Beginning_Balances>(QStringLiteral("cmdBegInvoices"));
    EXPECT_EQ(w->startingMark(), older);
    EXPECT_EQ(w->list()->recordCount(), 1); // the older row: nothing was created
    typeCell(w, 1, 4, "0");                 // starts a new row and leaves it at zero
    const qlonglong others = addSale("ZED", "Beginning Balance", QDate(2025, 12, 31), 0, true, "ZED1");
    EXPECT_EQ(w->list()->recordCount(), 2);
    w->close(); // the close box: no checks, but the clean-up
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(column("SELECT [AR SALE Document #] FROM [AR Sales] ORDER BY [AR SALE Document #]"),
              (QStringList{QString::number(older), QString::number(others)}));
}

TEST_P(OpeningBalancesTest, ReceiptCloseChecksBankThenDateThenCheckNumber)
{
    addCashBank(QStringLiteral("1010"), QStringLiteral("Cash"));
    auto* w = openFor<frm_Customer_Beginning_Balances_Payment>(QStringLiteral("cmdBegReceipts"));
    ASSERT_EQ(w->list()->recordCount(), 1);
    EXPECT_EQ(cell(w, 0, 0), "0" + today());
    typeCell(w, 0, 3, "75.25");
    EXPECT_EQ(money("SELECT [AR PAY UnApplied Amount] FROM [AR Payment Header]"), Money::fromDouble(75.25));
    EXPECT_EQ(column("SELECT [AR PAY Type] || '|' || [AR PAY Posted YN] || '|' || [AR PAY Customer No] FROM [AR Payment Header]"),
              QStringList{"Beg Balance Receipt|1|ACME"});

    {
        MessageScript m;
        m.expect("Enter a bank account!", {}, I::Warning, B::Ok);
        PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, "1010"); });
        UiDriver::click(w, "cmdClose");
        m.verify();
    }
    EXPECT_EQ(db().scalar("SELECT [AR PAY Bank Account] FROM [AR Payment Header]").toString(), "1010");
    // The cell button sits beside the account, not over it.
    EXPECT_GE(w->grid()->columnWidth(1), w->grid()->fontMetrics().horizontalAdvance("1010") + 20);
    {
        MessageScript m;
        m.expect("Enter a transaction date!", {}, I::Warning, B::Ok);
        pickDayWhenCalendarOpens(QDate(2026, 3, 1));
        UiDriver::click(w, "cmdClose");
        m.verify();
    }
    EXPECT_EQ(DbValue::toDate(db().scalar("SELECT [AR PAY Transaction Date] FROM [AR Payment Header]")), QDate(2026, 3, 1));
    typeCell(w, 0, 0, "");
    {
        MessageScript m;
        m.expect("Enter Check No!", {}, I::Warning, B::Ok);
        UiDriver::click(w, "cmdClose");
        m.verify();
    }
    EXPECT_TRUE(w->isVisible());
    typeCell(w, 0, 0, "1001");
    UiDriver::click(w, "cmdClose");
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(column("SELECT [AR PAY Check No] || '|' || [AR PAY Amount] FROM [AR Payment Header]"), QStringList{"1001|752500"});
}

TEST_P(OpeningBalancesTest, TheCloseBoxKeepsAReceiptWithAnAmountUntilItIsComplete)
{
    // A bank card without its account in the chart: no receipt may be kept there.
    db().exec("INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name]) VALUES ('1200', 'Gone')");
    const qlonglong older = addReceipt("ACME", "Beg Balance Receipt", QDate(2025, 12, 31), 0);
    auto* w = openFor<frm_Customer_Beginning_Balances_Payment>(QStringLiteral("cmdBegReceipts"));
    EXPECT_EQ(w->list()->recordCount(), 1);
    typeCell(w, 1, 3, "10");
    {
        MessageScript m;
        m.expect("Not a valid Bank Account!", "Error");
        PickListDriver::whenOpens([](PickList& list) { PickListDriver::findAndSelect(list, "1200"); });
        w->grid()->setCurrentIndex(w->grid()->model()->index(1, 1));
        w->grdDataGrid_ButtonClick(1);
        m.verify();
    }
    EXPECT_EQ(cell(w, 1, 1), "");
    // The close box asks for what is missing instead of dropping the amount typed.
    {
        MessageScript m;
        m.expect("Enter a bank account!", {}, I::Warning, B::Ok);
        PickListDriver::whenOpens([](PickList& list) { UiDriver::click(&list, QStringLiteral("CmdClose")); });
        w->close();
        m.verify();
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [AR Payment Header]").toLongLong(), 2);
    // With no amount it is one of the rows this window made for nothing, and goes; the older one stays.
    typeCell(w, 1, 3, "0");
    w->close();
    UiDriver::processDeferredDeletes();
    EXPECT_EQ(column("SELECT [AR PAY ID] FROM [AR Payment Header]"), QStringList{QString::number(older)});
}

// The rows' rules hold without a window: a list that starts its own row, derived columns, the first
// incomplete row with an amount, and the removal of the empty rows it started, others' kept.
TEST_P(OpeningBalancesTest, TheCustomersOpeningRowsKeepTheirRulesWithoutAWindow)
{
    QObject owner;
    OpeningRows rows(db(), CustomerOpeningBalances::invoiceRows());
    rows.setParty(
        {{QStringLiteral("AR CUST Customer ID"), QStringLiteral("ACME")}, {QStringLiteral("AR CUST Name"), QStringLiteral("Acme Ltd")}});
    Recordset* rs = rows.open(&owner);
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value("AR SALE Bill To").toString(), "Acme Ltd");

    rs->addNew();
    rows.fillNewRow();
    rs->setValue("AR SALE Total", Money::fromCents(5413).toVariant());
    rows.edited(QStringLiteral("AR SALE Total"));
    rs->update();
    EXPECT_EQ(Money::fromStored(rs->value("AR SALE Balance Due")).toNumberString(), "54.13");

    const std::optional<OpeningRows::Missing> missing = rows.firstIncomplete();
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->row, 1);
    EXPECT_EQ(missing->required.message, "Enter a transaction date!");

    rows.removeEmptyRows();
    EXPECT_EQ(column("SELECT [AR SALE Customer ID] || '|' || [AR SALE Total] FROM [AR Sales]"), QStringList{"ACME|541300"});
}

TORVIK_ON_EVERY_BACKEND(OpeningBalancesTest);

} // namespace
