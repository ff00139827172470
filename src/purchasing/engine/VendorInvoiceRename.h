// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"

#include <QString>

class Database;

// Gives a posted purchase document the vendor's own invoice number in place of the number it was
// posted under: its ledger entry (document number, source, and the description when it is the posted
// number), the credit record of a vendor credit memo ("CM " + number) or the refund and open credit of
// an RMA ("RMA " + RMA number), and the document's own [AP PO Vendor Invoice No]. All of it is one
// transaction, with a row in the error log that names the old and the new number: either everything is
// renamed or nothing is. The routine shows nothing; the outcome says what to tell the user.
namespace VendorInvoiceRename {

struct Request {
    int documentNo = 0;   // [AP PO Document No] of the posted document
    QString ledgerPrefix; // what the posting put before the number: "REC ", "VOU ", "POCM ", "RMA "
    QString properNumber; // the vendor's number as typed
};

struct Outcome {
    bool renamed = false;
    Notices notices; // the refusal, or "Invoice number assigned. "
    explicit operator bool() const { return renamed; }
};

Outcome Rename(Database& db, const Request& request);

// The fault point of the writes (ledger entry, payment records, document, log row: one each).
inline const QString kFaultPoint = QStringLiteral("vendor invoice rename");

inline const QString kEnterNumber = QStringLiteral("Enter the proper invoice number,please");
inline const QString kNoRecord = QStringLiteral("Trere is no record  with this number. ");
inline const QString kSeveralRecords = QStringLiteral("Trere are several records  with the number. ");
inline const QString kAssigned = QStringLiteral("Invoice number assigned. ");
// %1: the ledger's document number ("VOU 5512") that another entry has already.
inline const QString kNumberInLedger = QStringLiteral("The ledger already holds an entry \"%1\". Give the document another number.");

} // namespace VendorInvoiceRename
