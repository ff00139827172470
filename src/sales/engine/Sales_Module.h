// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "platform/db/Money.h"

#include <QVariant>

class Database;

// The sales posting service: one saved sales document of [AR Sales] at a time into the customer's figures,
// payment and credit records, stock, line costs and the general ledger.
//
// What a caller must know:
// - Post the document as it is stored: save pending edits first, and re-read the document afterwards.
// - Each posting is ONE transaction on the company connection (a savepoint of the caller's transaction
//   when one is open, so the caller's commit or rollback then decides). Everything it writes commits
//   together or not at all: customer figures, the payment or credit record and its cross reference, line
//   costs, stock, the ledger entry with its lines and account balances, and the document's own
//   [AR SALE Posted YN] and, for a recurring document, [AR SALE Next Recur]. The caller does not set the
//   posted flag or the next date itself, and needs no ledger snapshot or undo: a failed posting leaves
//   nothing behind.
// - The answer: posted, or nothing was written. The routine shows nothing: what it has to say comes back
//   in its notices, in order, for the window to show once the transaction has ended: why it refused
//   ("Unable to post transaction to a closed period.", a missing account naming its field, an entry that
//   does not balance, "Duplicate Posting is not allowed", ...), also logged through
//   Utility_Module::LogError (label "Sales Module"), and the period lookup's warning of a date past the
//   fiscal end. A database error is logged with `quiet` as the logger's silent flag (windows pass true,
//   batch posting false): not quiet, the logger's message is among the notices. The window then shows
//   "Transaction NOT Posted.". A failure of the surroundings (DbError::isEnvironmental: a full disk, a
//   lost server) is logged silently and thrown on: nothing was written, and the caller shows its text.
// - The overloads without a connection post on the open company and show the notices themselves before
//   answering: for a caller that holds no transaction.
// - The routine refuses a document that is already posted or whose [AR SALE Document Type] is not its own
//   ("Invoice" or "Service Invoice" for PostInvoice, "Sales Memo", "Credit Memo", "Return").
namespace Sales_Module {

// A routine's answer and what it has to tell the user.
struct Outcome {
    bool ok = false;
    Notices notices;
    Outcome() = default;
    Outcome(bool ok) : ok(ok) {} // a plain answer with nothing to say (a stand-in's)
    explicit operator bool() const { return ok; }
};

Outcome PostInvoice(Database& db, int documentNumber, bool quiet);
Outcome PostSalesMemo(Database& db, int documentNumber, bool quiet);
Outcome PostCreditMemo(Database& db, int documentNumber, bool quiet);
Outcome PostReturn(Database& db, int documentNumber, bool quiet);

// Whether the company's default sales accounts are set: return, discount, freight and, with checkCOGS
// (the invoice window), cost of goods sold. Not when one is missing, with the notice of the first
// ("Field   [SYS Com Sales Return Acct]   in   the   table   [SYS Company]   is   empty." ...). Writes
// nothing.
Outcome CheckSalesGLAccounts(Database& db, bool checkCOGS);

// The early-payment discount that the document's payment terms grant when it is paid on paymentDate
// (a QDate or a date text; missing, null or not a date: today). Whole cents; 0 when the document, its
// terms or a discount cannot be found. Writes nothing, shows nothing; a database error throws DbError.
Money GetARInvoiceDiscount(int documentNumber, const QVariant& paymentDate = {}, bool unused = false);
Money GetARInvoiceDiscount(Database& db, int documentNumber, const QVariant& paymentDate = {});
inline Money GetTermsDiscount(int documentNumber, const QVariant& paymentDate = {}, bool unused = false)
{
    return GetARInvoiceDiscount(documentNumber, paymentDate, unused);
}

} // namespace Sales_Module
