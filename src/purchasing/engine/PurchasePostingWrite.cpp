// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/PurchasePosting.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "posting/ItemRows.h"
#include "posting/LedgerMessages.h"

#include <stdexcept>

namespace PurchasePosting {

namespace {

using DbValue::dateOrNull;

// The nine placeholders are filled by position from the list in writeRecord. The other four
// columns are fixed: a record enters as posted, not void and not cleared. RETURNING hands back the
// new ID, which the application row needs.
const QString kInsertRecord = QStringLiteral(
    "INSERT INTO [AP Payment Header] ([AP PAY Type], [AP PAY Check No], [AP PAY Vendor No], "
    "[AP PAY Transaction Date], [AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Bank Account], "
    "[AP PAY Credit YN], [AP PAY Class], [AP PAY Status], [AP PAY Posted YN], [AP PAY Void], [AP PAY Cleared]) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'Posted', 1, 0, 0) RETURNING [AP PAY ID]");
// Ends before its rows, so that VALUES or a SELECT can follow.
const QString kInsertApplication = QStringLiteral(
    "INSERT INTO [AP Payment Invoice Cross Reference] ([AP CROSS Payment ID], [AP CROSS Payed ID], "
    "[AP CROSS Discount Taken], [AP CROSS Write Off Amount], [AP CROSS Applied Amount], [AP CROSS Cleared]) ");

// Returns the new record's ID. A record with no applied amount gets no row in the cross reference.
int writeRecord(Database& db, const Plan& plan, const PaymentRecord& p, FaultSeam::Writes& writes)
{
    const QVariantList record{p.type,
                              p.checkNo,
                              plan.vendorId,
                              dateOrNull(p.date),
                              p.amount.toVariant(),
                              p.unapplied.toVariant(),
                              p.bankAccount,
                              p.credit ? 1 : 0,
                              p.payClass ? QVariant(*p.payClass) : QVariant(QMetaType::fromType<int>())};
    // The outer query reads only r, yet the server still runs the insert in x. The application
    // takes its payment ID from r. The casts give types to parameters that stand in a select list,
    // and the record's nine values must be bound before these three.
    if (p.applied && db.backend() != Backend::SQLite) {
        // On a server the record and its application are one statement: one round trip.
        writes.next();
        return db
            .scalar(QStringLiteral("WITH r AS (%1), x AS (%2 SELECT [AP PAY ID], CAST(? AS INTEGER), 0, 0, CAST(? AS BIGINT), "
                                   "CAST(? AS SMALLINT) FROM r) SELECT [AP PAY ID] FROM r")
                        .arg(kInsertRecord, kInsertApplication),
                    record + QVariantList{plan.documentNumber, p.applied->toVariant(), p.crossCleared ? 1 : 0})
            .toInt();
    }
    writes.next();
    const int id = db.insertReturning(kInsertRecord, record).toInt();
    if (p.applied) {
        writes.next();
        db.exec(kInsertApplication + QStringLiteral("VALUES (?, ?, 0, 0, ?, ?)"),
                {id, plan.documentNumber, p.applied->toVariant(), p.crossCleared ? 1 : 0});
    }
    return id;
}

// Every item's figures in one statement.
void writeItems(Database& db, const QList<ItemChange>& items, FaultSeam::Writes& writes)
{
    // An empty VALUES list would not be valid SQL.
    if (items.isEmpty())
        return;
    QStringList rows;
    QVariantList params;
    for (const ItemChange& c : items) {
        // Five parameters a row, in the order the UPDATE reads them as column1 to column5.
        rows << QStringLiteral(
            "(CAST(? AS VARCHAR(30)), CAST(? AS DOUBLE PRECISION), CAST(? AS DOUBLE PRECISION), CAST(? AS BIGINT), CAST(? AS BIGINT))");
        params << c.itemId << c.onHand << c.onOrder << c.lastCost.toVariant() << c.averageCost.toVariant();
    }
    writes.next();
    // Sets absolute figures and adds nothing, so they must come from rows held since they were
    // read. The ID is compared exactly: one that differs from the stored ID, even in letter case,
    // updates no row and raises no error.
    db.exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = v.column2, [INV ITEM Qty On Order] = v.column3, "
                           "[INV ITEM Last Cost] = v.column4, [INV ITEM Average Cost] = v.column5 FROM (VALUES %1) AS v "
                           "WHERE [INV ITEM Id] = v.column1")
                .arg(rows.join(QStringLiteral(", "))),
            params);
}

// The items' figures as they stand, by the rows' own IDs.
QList<ItemChange> itemsNow(Database& db, const QList<ItemChange>& items)
{
    QStringList ids;
    for (const ItemChange& c : items)
        ids << c.itemId;
    QList<ItemChange> out;
    const QHash<QString, QSqlRecord> rows = ItemRows::readHeld(
        db, ids,
        QStringLiteral("i.[INV ITEM Id], i.[INV ITEM Qty On Hand], i.[INV ITEM Qty On Order], i.[INV ITEM Last Cost], "
                       "i.[INV ITEM Average Cost]"));
    // The requested columns are read from position 1 on. The list comes out in hash order, not in
    // the plan's.
    for (const QSqlRecord& r : rows)
        out << ItemChange{r.value(1).toString(), r.value(2).toDouble(), r.value(3).toDouble(), Money::fromStored(r.value(4)),
                          Money::fromStored(r.value(5))};
    return out;
}

VendorStatistics::Change negated(const VendorStatistics::Change& c)
{
    // Filled by position. Purchases of 100.00 in 1 document with 60.00 owed become -100.00, -1 and
    // -60.00.
    return {-c.purchases, -c.purchaseCount, -c.payments, -c.paymentCount, -c.owed};
}

// Rolls nothing back: what was written before the refusal stays in the caller's transaction until
// that is dropped.
WriteResult refused(const QString& message)
{
    WriteResult r;
    r.message = message;
    return r;
}

} // namespace

// Opens no transaction of its own, so the caller must commit only when ok is set.
WriteResult writePlan(Database& db, const Plan& plan)
{
    FaultSeam::Writes writes(db, kFaultPoint);
    WriteResult result;

    writes.next();
    try {
        VendorStatistics::apply(db, plan.vendorId, plan.documentDate, plan.vendorChange);
    } catch (const VendorStatistics::OutOfRange&) {
        return refused(LedgerMessages::kAmountOutOfRange);
    }

    for (const PaymentRecord& p : plan.records) {
        // One ID is kept for a credit and one for a payment. Undoing a misprinted check finds the
        // records to delete by these two.
        const int id = writeRecord(db, plan, p, writes);
        (p.credit ? result.creditId : result.paymentId) = id;
    }
    writeItems(db, plan.items, writes);

    // A document worth nothing (free goods alone) moves stock and writes no ledger entry.
    DocumentPosting::WriteResult entry;
    // Set beforehand so that a plan without ledger lines passes the test below.
    entry.ok = true;
    if (!plan.lines.isEmpty()) {
        writes.next();
        entry = DocumentPosting::postEntry(db, plan.lines, plan.header, plan.postingDate);
    }
    if (!entry.ok) {
        // Copies only the ledger part of the result, with its message; the record IDs stay as set.
        static_cast<DocumentPosting::WriteResult&>(result) = entry;
        return result;
    }
    // The posted flag comes last, and only from unposted: a second posting of the document that ran
    // alongside finds it posted once this one has committed, and takes everything of its own back.
    writes.next();
    // A null flag counts as unposted. The count of changed rows decides, so a document number that
    // matches no row is refused too.
    if (db.exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Posted YN] = 1 "
                               "WHERE [AP PO Document No] = ? AND COALESCE([AP PO Posted YN], 0) = 0"),
                {plan.documentNumber})
        != 1)
        return refused(LedgerMessages::kDuplicatePosting);
    result.ok = true;
    result.entryNo = entry.entryNo;
    return result;
}

// Covers only the vendor's figures and the stock. The caller reverses the ledger entry, deletes
// the payment records and clears the posted flag in the same transaction. Failure throws, which
// keeps that caller from reaching its commit.
void takeBack(Database& db, const Plan& plan)
{
    FaultSeam::Writes writes(db, kTakeBackFaultPoint);
    writes.next();
    try {
        VendorStatistics::apply(db, plan.vendorId, plan.documentDate, negated(plan.vendorChange));
        // Works from the figures as they stand now, because writeItems overwrites: the plan's own
        // figures would wipe out later stock movements.
        const TakingBack back = takingBack(plan, itemsNow(db, plan.items));
        writeItems(db, back.items, writes);
        // What the stock's value moves by beyond what the entry taken back gives back: an entry of its own.
        if (!back.costDifferences.isEmpty()) {
            writes.next();
            // A copy, so only the description differs from the posting's header. Document 1042
            // gives "1042 taken back: cost difference".
            GLPosting::Header header = plan.header;
            header.description = QStringLiteral("%1 taken back: cost difference").arg(plan.header.documentNo);
            const DocumentPosting::WriteResult entry = DocumentPosting::postEntry(db, back.costDifferences, header, plan.postingDate);
            if (!entry.ok)
                throw DbError(DbError::Kind::Other, entry.message);
        }
    } catch (const std::overflow_error&) {
        // Turned into a DbError, the one kind of failure the undo's caller catches.
        throw DbError(DbError::Kind::Other, LedgerMessages::kAmountOutOfRange);
    }
}

} // namespace PurchasePosting
