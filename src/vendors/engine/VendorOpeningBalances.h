// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"
#include "posting/OpeningRows.h"

#include <QStringList>
#include <QVariantMap>

class Database;

// What the vendor's opening rows hold: the invoices the company still owed it and the payments not yet
// set against them when the books began here, stored as posted rows of the purchase and payment tables,
// which count in the vendor's figures. Each fill routine fills the current row of the window's
// recordset; the window saves it.
namespace VendorOpeningBalances {

// The vendor's columns an opening invoice copies: ID, name, remit name and both addresses.
QStringList vendorFields();

// The rules of the vendor's opening invoices and of its opening payments.
OpeningRowsRules invoiceRows();
OpeningRowsRules paymentRows();

// A new opening invoice: posted, of no amount yet, with the vendor's name and addresses (`vendor`
// holds vendorFields() by name).
void fillNewInvoice(Recordset& row, const QVariantMap& vendor, const QString& reference);
// An opening invoice is due on its date; what is still owed is its amount less what was paid on it.
void invoiceDated(Recordset& row);
void invoiceAmountSet(Recordset& row);

// A new opening payment: posted, of no amount, nothing unapplied.
void fillNewPayment(Recordset& row, const QString& reference);
// What invoices already took of the payment stays applied: the new amount less that is unapplied.
void paymentAmountSet(Recordset& row);

// The vendor's figures follow its opening rows as Re&Calculate counts them.
void keepStatistics(Database& db, const QString& vendorId);

} // namespace VendorOpeningBalances
