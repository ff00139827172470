// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "platform/db/WorkTableBatches.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

class Database;

// The aged balances of one side of the books (receivables or payables) in a work table private to the
// connection, which the aging templates read on that same connection. Per party, in party order: each
// posted open-item document (placed in its aging column by its date or due date), each followed by the
// payments, discounts and write-offs applied to it (in the document's column), then the party's
// unapplied posted payments and credits (each in the column of its own date). A party's rows add up to
// what it owes. Void payments and returned checks take no part.
//
// The work table: [<party>], [Order] (the writing order, across parties), [Transaction Type],
// [Transaction ID], [Transaction Description], [Applied To], [Transaction Date], [Period 1] to
// [Period 4] (exactly one set per row) and [Balance] (money: documents positive, payments negative).
namespace AgedBalances {

// Where one side's figures live. Every statement is a fixed SELECT, in no particular order, whose columns
// carry the names listed (Build reads them as subqueries and orders the rows itself).
struct Side {
    QString workTable;   // "Print Aged Receivables Work"
    QString partyColumn; // "Customer ID"
    QString parties;     // [party]: the party key
    // [party], [docKey] (the document key, also its order among documents of a date), [docType], [docExt]
    // (external number), [docDescription], [docDate], [docDue], [docTotal]
    QString documents;
    // [paidKey] (the paid document key), [crossKey] (the writing order), [payDate], [payType], [checkNo],
    // [applied], [discount], [writeOff]
    QString applications;
    // [party], [payKey] (the order among payments of a date), [payDate], [payType], [checkNo], [amount] (unapplied)
    QString unapplied;
    QString periodColumns[3]; // the company settings' bucket limits
    QString basisColumn;      // the aging basis: 1 (or empty) by document date, otherwise by due date
    QString partyWord;        // "customer" / "vendor", in messages
    QString setupWindow;      // where the settings are made: "Sales Setup"
    QString procName;         // the routine's name in the error log
};

struct Outcome {
    bool ok = false;
    Notices notices; // why it failed, for the window to show
    int rows = 0;    // rows written
    explicit operator bool() const { return ok; }
};

// The aging column of a date on `today`, as an SQL expression over `date` and its bound values in the
// order they stand: 1 to limits.size() + 1, the column AgingBuckets gives the date's age in days, given
// the last day of each column but the last; none (NULL) for no date. The expression tests the date
// itself against bound dates (that day, then that day less each limit), so that no row computes its age:
// an age of at most L days is a date on or after the day less L days. The aged balances and the
// customer statements age by it.
struct AgingColumn {
    QString sql;
    QVariantList params;
};
AgingColumn agingColumnOf(const QString& date, const QDate& today, const QList<qint64>& limits);

// Rebuilds the side's work table in one transaction, aging on `today`. On failure (settings that give no
// aging periods, a document without a total, an unapplied payment without a date, a database error:
// logged) nothing is written and the table keeps what it held.
Outcome Build(Database& db, const Side& side, const QDate& today);

// The table written a batch of whole parties at a time, in party order, for a report that reads it as
// it is written (its first page then waits for the first batch only). The rows of every batch in turn
// are Build's rows, in Build's order; each batch's [Order] goes on from the last batch's. A batch is one
// transaction of its own, bounded by the parties themselves: a party added or removed at another
// workstation meanwhile moves no other party into or out of a batch.
class Batches {
public:
    Batches(Database& db, const Side& side, const QDate& today);
    // Reads the settings, refuses what Build refuses and writes the first batch; on failure nothing is
    // written.
    Outcome start();
    // The next batch's rows in place of this one's; false once every party is written (the table keeps
    // the last batch). DbError on failure.
    bool next();
    // Every party's rows at once, in place of what the table holds, as Build writes them.
    void whole();
    // The batches as a report reads them; while this lives.
    WorkTableBatches reading();

private:
    // The last of the next parties of a batch; none when every party is written.
    std::optional<QString> nextBound();
    // Writes the parties after the last batch's up to `upTo`; answers the rows written.
    int write(const QString& upTo);

    Database& db_;
    const Side& side_;
    QDate today_;
    QList<qint64> limits_;
    bool byDueDate_ = false;
    std::optional<QString> after_;                // the last party written
    bool done_ = false;                           // every party written
    qint64 rows_ = 0;                             // rows written so far
    qint64 size_ = WorkTableBatches::kFirstBatch; // parties in the next batch
};

} // namespace AgedBalances
