#pragma once
#include <QString>
#include <functional>

class Database;

// The bank posting service: one saved [BANK Transaction] row at a time into the general ledger.
//
// What a caller must know:
// - Save the row first; the routine posts it as it is stored. Each routine posts only its own stored
//   type: PostDeposit "Deposit", PostWithdrawal "Withdrawal", PostTransfer "Transfer From".
// - Each posting is ONE transaction on the company connection (a savepoint of the caller's transaction
//   when one is open): the ledger entry with its two lines and both account balances, a transfer's
//   "Transfer To" counter-record for the receiving bank, and the row's own [BANK TRANS Posted YN]. The
//   caller does not set the posted flag. A failed posting leaves nothing behind.
// - Before writing it checks that the row exists and is not posted, that both accounts are filled, in
//   the chart and not headings, and that the posting date's period is open.
// - A deposit marked as a beginning balance is only marked posted: it gets no ledger entry.
// - true: posted. false: nothing was written; the routine has shown why (a database error is logged
//   silently under "Bank Module") and the window then shows "Transaction NOT Posted.".
namespace Bank_Module {

bool PostDeposit(int transactionId);
bool PostDeposit(Database& db, int transactionId);
bool PostWithdrawal(int transactionId);
bool PostWithdrawal(Database& db, int transactionId);
bool PostTransfer(int transactionId);
bool PostTransfer(Database& db, int transactionId);

// The postings' fault point, reached inside the transaction after each write (1 the posted flag, 2 the
// ledger entry, 3 a transfer's counter-record).
inline const QString kFaultPoint = QStringLiteral("bank posting");

} // namespace Bank_Module
