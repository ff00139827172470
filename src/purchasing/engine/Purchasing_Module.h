// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "purchasing/engine/PurchaseKinds.h"

#include <QString>
#include <memory>
#include <optional>

class Database;
namespace PurchasePosting {
struct Plan;
}

// The purchase posting service: one saved purchase document of [AP Purchase] at a time into the vendor's
// figures, payment and credit records, stock and costs, and the general ledger.
//
// What a caller must know:
// - Post the document as it is stored: save pending edits first, and re-read the document afterwards.
// - Each posting is ONE transaction on the given connection (a savepoint of the caller's transaction
//   when one is open, so that the caller's commit or rollback then decides). Everything it writes commits
//   together or not at all: the vendor's figures, the payment or credit record and its cross reference,
//   stock on hand and on order, last and average cost, the ledger entry with its lines and account
//   balances, and the document's own [AP PO Posted YN]. The caller sets no posted flag itself and needs
//   no ledger snapshot or undo: a posting that answers "not posted" has left nothing behind.
// - The routines show nothing. The outcome carries what the user must be told, in order (the refusal's
//   own text and title, "An error occurred writing GL Transaction!", the duplicate-key message, ...);
//   the window shows it once the routine has returned, and then its own "Transaction NOT Posted.".
//   Database errors are written to the error log (label "Purchase Module"); `quiet` (the logger's
//   silent flag: entry windows pass true, batch posting false) leaves the database's own text out of the
//   notices, the log row is written either way.
// - A routine refuses a document that does not exist, is already posted (re-read inside its
//   transaction) or is not of its kind: "Receiving", "Credit Memo", "Voucher", "RMA". A voucher whose
//   ledger number ("VOU " and its external number) is in the ledger already is refused as well.
// - Rows read and then written from (the document, the vendor, every item) are held for the posting's
//   transaction, so two workstations posting at once add up.
namespace Purchasing_Module {

// The [AP PO Document Type] text of a kind ("Receiving", "Credit Memo", "Voucher", "RMA"), and back
// (no value for any other type, "Purchase Order" and opening invoices among them).
QString documentType(Kind kind);
std::optional<Kind> kindOfType(const QString& documentType);

struct Outcome {
    bool posted = false;
    Notices notices;              // to show, in order; may hold notices after a posting too (a date past the fiscal year)
    int entryNo = 0;              // the ledger entry ([GL TRANS Number]) when posted
    QString ledgerDocumentNo;     // its Document #: "REC 1001", "VOU 77", "POCM 5", "RMA 12"
    std::optional<int> paymentId; // the [AP PAY ID] of the payment (receiving, voucher) or refund (RMA) it recorded
    std::optional<int> creditId;  // the [AP PAY ID] of the open credit it recorded (credit memo, RMA)
    bool databaseError = false;   // failed on a database error (logged), not refused by a rule
    // What the posting wrote, when posted: what takes it back (PurchasePosting::takeBack) reverses.
    std::shared_ptr<const PurchasePosting::Plan> plan;
    explicit operator bool() const { return posted; }
};

// Posts one document of [AP Purchase] by its [AP PO Document No].
Outcome PostReceiving(Database& db, int documentNumber, bool quiet);
Outcome PostReceiving(int documentNumber, bool quiet);
Outcome PostPOCreditMemo(Database& db, int documentNumber, bool quiet);
Outcome PostPOCreditMemo(int documentNumber, bool quiet);
Outcome PostVoucher(Database& db, int documentNumber, bool quiet);
Outcome PostVoucher(int documentNumber, bool quiet);
Outcome PostRMA(Database& db, int documentNumber, bool quiet);
Outcome PostRMA(int documentNumber, bool quiet);
// The routine of the kind (batch posting).
Outcome Post(Database& db, Kind kind, int documentNumber, bool quiet);

struct AccountCheck {
    bool ok = false;
    Notices notices; // the first missing account, when not ok
    explicit operator bool() const { return ok; }
};

// Whether the company's default purchase accounts are set, in this order: AP, discount and, unless
// payablesOnly, inventory (unless skipInventory), freight and miscellaneous. The first missing one is
// named ("Field   [SYS Com Purchase AP Acct]   in   the   table   [SYS Company]   is   empty." ...).
// Writes nothing. The receiving window passes false, false; the credit memo window false, true.
AccountCheck CheckPurchaseGLAccounts(Database& db, bool payablesOnly, bool skipInventory);
AccountCheck CheckPurchaseGLAccounts(bool payablesOnly, bool skipInventory);

} // namespace Purchasing_Module
