// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"
#include "platform/db/WorkTableBatches.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Database;

// Customer statements: the customers offered for printing ([Print Statement Work 2]) and the statement
// lines the template customer_statements.htm reads ([Print Statement Work]). Both are work tables private
// to the connection, so two workstations printing statements at once never see each other's rows. Every
// routine runs on the connection given; DbError on failure.
namespace CustomerStatements {

// One row of [Print Statement Work].
struct Line {
    QString customerId;
    int order = 0;
    QDate date;
    QString type;
    QString id;
    QString description;
    Money amount;
    Money balance;
    // The customer's aging, the same on every line of the customer.
    Money current, days1to30, days31to60, days61to90, over90, total;
};

// Creates the two work tables on the connection when it has none yet.
void EnsureTables(Database& db);

// Empties and refills the selection: every customer flagged for statements, all selected. Answers the
// number of customers offered.
int BuildSelection(Database& db);

// Empties the statement lines.
void ClearStatements(Database& db);

// Appends the statement of one customer (BuildStatement): its open posted invoices, beginning balances,
// sales memos and finance charges by date, each followed by the receipts, discounts and write-offs
// applied to it, then its unapplied receipts, with the running balance; and writes the customer's aging
// on the day given (by due date: Current, 1-30, 31-60, 61-90, Over 90 days past due) and total into every
// one of its lines. A customer without open documents gets no lines. Answers the lines written.
int BuildStatement(Database& db, const QString& customerId, const QDate& today);

// The print run's build: empties the lines, then builds the statement of every selected customer in the
// selection's order. Answers the Customer ID of the selection's last row, selected or not (none when the
// selection is empty).
std::optional<QString> BuildSelected(Database& db, const QDate& today);

// The print run's build a batch of selected customers at a time, in the selection's order, for a report
// that reads the lines as they are written (its first page then waits for the first batch only). Every
// batch's lines are BuildSelected's lines of its customers; each batch is one transaction. DbError on
// failure.
class Batches {
public:
    Batches(Database& db, const QDate& today);
    // Empties the lines and writes the first batch's; answers what BuildSelected answers.
    std::optional<QString> start();
    // The next batch's lines in place of these; false after the last batch (the table keeps its lines).
    bool next();
    // Every selected customer's lines at once, in place of what the table holds.
    void whole();
    // The batches as a report reads them; while this lives.
    WorkTableBatches reading();

private:
    bool write();

    Database& db_;
    QDate today_;
    qint64 after_ = 0;                            // the selection row of the last customer written
    qint64 size_ = WorkTableBatches::kFirstBatch; // parties in the next batch
};

// The lines of one customer (all customers when empty), by customer and order.
QList<Line> Lines(Database& db, const QString& customerId = {});

// The day statements age by (the sales posting's clock, which tests set).
QDate today();

} // namespace CustomerStatements
