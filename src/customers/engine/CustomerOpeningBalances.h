// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"
#include "posting/OpeningRows.h"

#include <QVariantMap>

// What the customer's opening rows hold: the invoices it still owed and the receipts not yet set against
// them when the books began here, stored as posted rows of the sales and receipts tables. Each routine
// fills the current row of the window's recordset; the window saves it.
namespace CustomerOpeningBalances {

// The customer's columns an opening invoice copies: ID, name and address.
QStringList customerFields();

// The rules of the customer's opening invoices and of its opening receipts.
OpeningRowsRules invoiceRows();
OpeningRowsRules receiptRows();

// A new opening invoice: posted, of no amount yet, billed and shipped to the customer's name and address
// (`customer` holds the customer's columns by name).
void fillNewInvoice(Recordset& row, const QVariantMap& customer, const QString& reference);
// An opening invoice is due on its date and owes its whole amount.
void invoiceDated(Recordset& row);
void invoiceAmountSet(Recordset& row);

// A new opening receipt: posted, of no amount yet.
void fillNewReceipt(Recordset& row, const QString& reference);
// The whole amount of an opening receipt is unapplied.
void receiptAmountSet(Recordset& row);

} // namespace CustomerOpeningBalances
