// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/frm_Customer_Beginning_Balances.h"

#include "customers/engine/CustomerOpeningBalances.h"
#include "lookups/frm_LookupBankAccount.h"

namespace {

// Describes two opening-balance windows, one for invoices and one for receipts, and leaves their
// working to the shared base class. Each function fills a configuration with the row source, the
// grid columns and the special column numbers, and the matching constructor passes it on. The
// column numbers count from 0 in the order of the column list, so a column inserted or moved means
// changing them too.
const DisplayFormat kAmount = DisplayFormat::currency();
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

OpeningBalanceConfig invoices()
{
    OpeningBalanceConfig c;
    c.objectName = QStringLiteral("frm_Customer_Beginning_Balances");
    c.caption = QStringLiteral("Customer Beginning Balances");
    c.rows = CustomerOpeningBalances::invoiceRows();
    c.columns = {
        GridColumn{QStringLiteral("Reference ID"), QStringLiteral("AR SALE Ext Document #"), {}, true},
        GridColumn{QStringLiteral("AR SALE Balance Due"), QStringLiteral("AR SALE Balance Due"), kAmount, true},
        GridColumn{QStringLiteral("Date"), QStringLiteral("AR SALE Date"), DisplayFormat::shortDate(), false, true},
        GridColumn{QStringLiteral("AR SALE Due Date"), QStringLiteral("AR SALE Due Date"), DisplayFormat::shortDate(), true},
        GridColumn{QStringLiteral("Amount"), QStringLiteral("AR SALE Total"), kAmount, false, false, kRight},
    };
    // Columns 1 and 3 are the balance due and the due date. They stay in the list, and so still
    // count: the date is column 2 although only the reference is shown before it.
    c.hiddenColumns = {1, 3};
    c.dateColumn = 2;
    c.calendarCode = 1611;
    return c;
}

OpeningBalanceConfig receipts()
{
    OpeningBalanceConfig c;
    c.objectName = QStringLiteral("frm_Customer_Beginning_Balances_Payment");
    c.caption = QStringLiteral("Customer Beginning Balances Payment");
    c.rows = CustomerOpeningBalances::receiptRows();
    c.columns = {
        GridColumn{QStringLiteral("Check No"), QStringLiteral("AR PAY Check No"), {}},
        GridColumn{QStringLiteral("Bank"), QStringLiteral("AR PAY Bank Account"), {}, true, true},
        GridColumn{QStringLiteral("Transaction Date"), QStringLiteral("AR PAY Transaction Date"), DisplayFormat::shortDate(), false, true},
        GridColumn{QStringLiteral("Amount"), QStringLiteral("AR PAY Amount"), kAmount, false, false, kRight},
    };
    c.dateColumn = 2;
    c.calendarCode = 1616;
    // Column 1 is the bank, the one column here with a lookup. A call for another column does
    // nothing.
    c.pick = [](QWidget* window, int column) {
        if (column == 1)
            frm_LookupBankAccount::lookup(window, 43);
    };
    return c;
}

} // namespace

frm_Customer_Beginning_Balances::frm_Customer_Beginning_Balances(QWidget* parent) : OpeningBalanceWindow(invoices(), parent) {}

frm_Customer_Beginning_Balances_Payment::frm_Customer_Beginning_Balances_Payment(QWidget* parent) : OpeningBalanceWindow(receipts(), parent)
{
}
