#pragma once
#include "companydata/Notices.h"
#include "platform/db/Clock.h"

#include <QDate>
#include <functional>

class BankRecWorksheet;
class Database;

// Posting and printing a bank reconciliation.
namespace BankRec_Module {

// Posts a balanced worksheet as ONE transaction on the connection (a savepoint of the caller's when one
// is open): a [BANK Reconciliation Detail] row per cleared item, the cleared flag of each item's own row
// (found by its key), and the statement's interest ("Interest Earned": debit the bank, credit the
// interest account) and service charge ("Service Charge": debit the charges account, credit the bank) as
// ledger entries "BANK REC n" with their account balances, each only when its amount is not 0. Refuses a
// worksheet whose difference is not zero, a closed period, and a worksheet with an item that has been
// cleared since it was gathered (the statement posted at another workstation meanwhile): each item is
// taken inside the transaction only while it is still uncleared. Shows nothing: the outcome says whether
// it posted, with the messages for the user (a database error is logged silently under "Bank Module").
struct Outcome {
    bool ok = false;
    Notices notices;
    explicit operator bool() const { return ok; }
};
Outcome Post(Database& db, const BankRecWorksheet& worksheet, const QDate& today = Clock::today());
// Post() that shows the outcome's messages. true: posted. false: nothing was written.
bool PostReconciliation(Database& db, const BankRecWorksheet& worksheet, const QDate& today = Clock::today());

// The one row the reconciliation report prints, in the connection's work table
// [Bank Reconciliation Summary] (made afresh each time).
void WriteSummary(Database& db, const BankRecWorksheet& worksheet);

// The posting's fault point, reached inside the transaction after each write (1 the detail rows and
// marks, 2 the interest entry, 3 the service-charge entry).
inline const QString kFaultPoint = QStringLiteral("bank reconciliation");

} // namespace BankRec_Module
