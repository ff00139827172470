// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vendors/frm_Vendor_Beginning_Balances.h"

#include "lookups/frm_LookupBankAccount.h"
#include "vendors/engine/VendorOpeningBalances.h"

namespace {

// Describes the two windows in which a vendor's opening balances are kept, one for invoices and
// one for payments. Each constructor passes a configuration of rows, grid columns, date column and
// calendar code to OpeningBalanceWindow, which does the work. The one behaviour added here is the
// bank account pick of the payments window.
const DisplayFormat kAmount = DisplayFormat::currency();
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

OpeningBalanceConfig invoices()
{
    OpeningBalanceConfig c;
    c.objectName = QStringLiteral("frm_Vendor_Beginning_Balances");
    c.caption = QStringLiteral("Vendor Beginning Balances");
    c.rows = VendorOpeningBalances::invoiceRows();
    c.columns = {
        GridColumn{QStringLiteral("Reference ID"), QStringLiteral("AP PO Ext Document No"), {}, true},
        GridColumn{QStringLiteral("AP PO Due Date"), QStringLiteral("AP PO Due Date"), DisplayFormat::shortDate(), true},
        GridColumn{QStringLiteral("Date"), QStringLiteral("AP PO Date"), DisplayFormat::shortDate(), false, true},
        GridColumn{QStringLiteral("AP PO Due Date"), QStringLiteral("AP PO Due Date"), DisplayFormat::shortDate(), true},
        GridColumn{QStringLiteral("Amount"), QStringLiteral("AP PO Total Amount"), kAmount, false, false, kRight},
    };
    // Positions count from 0: 1 and 3 are the two due date columns, which leaves Reference ID,
    // Date and Amount in view. A column inserted above shifts these numbers and dateColumn.
    c.hiddenColumns = {1, 3};
    c.dateColumn = 2;
    c.calendarCode = 1617;
    return c;
}

OpeningBalanceConfig payments()
{
    OpeningBalanceConfig c;
    c.objectName = QStringLiteral("frm_Vendor_Beginning_Balances_Payment");
    c.caption = QStringLiteral("Vendor Beginning Balances Payment");
    c.rows = VendorOpeningBalances::paymentRows();
    c.columns = {
        GridColumn{QStringLiteral("Check No"), QStringLiteral("AP PAY Check No"), {}},
        GridColumn{QStringLiteral("Bank"), QStringLiteral("AP PAY Bank Account"), {}, true, true},
        GridColumn{QStringLiteral("Transaction Date"), QStringLiteral("AP PAY Transaction Date"), DisplayFormat::shortDate(), false, true},
        GridColumn{QStringLiteral("Amount"), QStringLiteral("AP PAY Amount"), kAmount, false, false, kRight},
    };
    // Position 2 is Transaction Date; it must follow the column if the order above changes.
    c.dateColumn = 2;
    c.calendarCode = 1618;
    // Only column 1, Bank, has a lookup; a pick in another column does nothing.
    c.pick = [](QWidget* window, int column) {
        if (column == 1)
            frm_LookupBankAccount::lookup(window, 44);
    };
    return c;
}

} // namespace

frm_Vendor_Beginning_Balances::frm_Vendor_Beginning_Balances(QWidget* parent) : OpeningBalanceWindow(invoices(), parent) {}

frm_Vendor_Beginning_Balances_Payment::frm_Vendor_Beginning_Balances_Payment(QWidget* parent) : OpeningBalanceWindow(payments(), parent) {}
