#pragma once
#include "posting/SalesPostingPlan.h"

#include <QString>
#include <functional>

class Database;
class FiscalPeriods;

// Checking a sales posting's plan against the chart and writing it.
namespace SalesPosting {

// Why the plan cannot be written: the first account that takes no postings (naming the field it came
// from), or an entry whose debits and credits differ. Empty when it can be written. Reads only.
QString checkPlan(Database& db, const Plan& plan);
// The same for any posting's staged lines (the purchase postings use it too).
QString checkLines(Database& db, const QList<StagedLine>& lines);

struct WriteResult {
    bool ok = false;
    QString message;           // why not, when not
    bool fromLedger = false;    // the ledger refused or failed to take the entry
    bool databaseError = false; // the message is the ledger's report of a database failure
    int entryNo = 0;
};

// Stages the lines and posts them under the header (a posting's ledger entry), inside the caller's
// transaction, which the caller rolls back unless the result is ok. The result of a refusal or failure
// of the ledger; ok with the entry's number otherwise.
// `periods`, when given, are the company's periods as read in the caller's transaction.
WriteResult postEntry(Database& db, const QList<StagedLine>& lines, const GLPosting::Header& header, const QDate& postingDate,
                      const FiscalPeriods* periods = nullptr);

// Writes the plan inside the caller's transaction, which commits it only on ok: the customer, the payment
// or credit record, line costs and stock, the ledger entry, and last the document's posted flag (refused
// when the document is posted by then). Database failures throw DbError.
WriteResult writePlan(Database& db, const Plan& plan, const FiscalPeriods* periods = nullptr);

// The fault point of writePlan, reached before each write with its number (the ledger entry counts as
// one write, the posted flag is the last).
inline const QString kFaultPoint = QStringLiteral("sales posting");

} // namespace SalesPosting
