#pragma once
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
// - true: posted. false: nothing was written. Before answering false the routine has shown why
//   ("Unable to post transaction to a closed period.", a missing account naming its field, an entry that
//   does not balance, "Duplicate Posting is not allowed", ...) and logged it through
//   Utility_Module::LogError (label "Sales Module"); a database error is logged with `quiet` as the
//   logger's silent flag (windows pass true, batch posting false). The window then shows
//   "Transaction NOT Posted.".
// - The routine refuses a document that is already posted or whose [AR SALE Document Type] is not its own
//   ("Invoice" or "Service Invoice" for PostInvoice, "Sales Memo", "Credit Memo", "Return").
namespace Sales_Module {

bool PostInvoice(int documentNumber, bool quiet);
bool PostInvoice(Database& db, int documentNumber, bool quiet);
bool PostSalesMemo(int documentNumber, bool quiet);
bool PostSalesMemo(Database& db, int documentNumber, bool quiet);
bool PostCreditMemo(int documentNumber, bool quiet);
bool PostCreditMemo(Database& db, int documentNumber, bool quiet);
bool PostReturn(int documentNumber, bool quiet);
bool PostReturn(Database& db, int documentNumber, bool quiet);

// True when the company's default sales accounts are set: return, discount, freight and, with checkCOGS
// (the invoice window), cost of goods sold. At the first one missing it shows which
// ("Field   [SYS Com Sales Return Acct]   in   the   table   [SYS Company]   is   empty." ...) and
// answers false. Writes nothing.
bool CheckSalesGLAccounts(bool checkCOGS);
bool CheckSalesGLAccounts(Database& db, bool checkCOGS);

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
