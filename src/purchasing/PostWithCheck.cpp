/*
 * Posts a purchase document in one transaction, shows its check after the commit and, if the check
 * did not print, takes the posting back in a second transaction. The rows the posting will change
 * are held and read before the posting service runs and read again after it; the two readings stay
 * in memory for the undo. The undo subtracts the difference between them instead of restoring the
 * old row, deletes the ledger entry and the payment records, and records the spoiled check.
 * Database errors are caught at each stage and come back as notices in the outcome.
 */
#include "purchasing/PostWithCheck.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/ItemRows.h"
#include "posting/PostingCore.h"
#include "posting/Purchasing_Module.h"
#include "posting/Utility_Module.h"
#include "posting/VendorCheck.h"
#include "common/PostingShown.h"

#include <QSqlRecord>

namespace PostWithCheck {

namespace {

// One row the posting changes, as it was before and after it: the undo gives back what the posting
// added to each figure, so that what other workstations added meanwhile stays.
struct RowChange {
    // Both names are put into the SQL text between brackets, so they come from the literals in
    // touchedRows; only the key's value is bound.
    QString table, key;
    QVariant keyValue;
    // An empty record on either side makes revert leave the row alone.
    QSqlRecord before, after;
};

QSqlRecord readRow(Database& db, const RowChange& r)
{
    return db.recordOf(QStringLiteral("SELECT * FROM [%1] WHERE [%2] = ?").arg(r.table, r.key), {r.keyValue});
}

// Gives back the posting's share of one row. A figure becomes now + before - after: a balance of
// 100 that the posting raised to 150 and another workstation to 170 goes back to 120.
void revert(Database& db, const RowChange& r)
{
    if (r.before.isEmpty() || r.after.isEmpty())
        return;
    const QSqlRecord now = readRow(db, r);
    // A row deleted since the posting is not made again.
    if (now.isEmpty())
        return;
    QStringList sets;
    QVariantList values;
    for (const ColumnInfo& c : db.columns(r.table)) {
        const QVariant b = r.before.value(c.name), a = r.after.value(c.name);
        // Nulls of different types need not compare equal, so two nulls are tested for separately.
        if (b == a || (b.isNull() && a.isNull()))
            continue;
        const QString column = QLatin1Char('[') + c.name + QLatin1Char(']');
        if (c.kind == ColumnInfo::Kind::Money) {
            const Money back = Money::fromVariant(now.value(c.name)) + Money::fromVariant(b) - Money::fromVariant(a);
            sets << column + QStringLiteral(" = ?");
            // A figure that was null and still holds the posted value goes back to null, not to
            // zero.
            values << (b.isNull() && now.value(c.name) == a ? QVariant() : back.toVariant());
        } else if (c.kind == ColumnInfo::Kind::Real) {
            sets << column + QStringLiteral(" = ?");
            // A null converts to 0 here: null before, 5 after and 8 now leaves 3.
            values << (b.isNull() && now.value(c.name) == a ? QVariant() : QVariant(now.value(c.name).toDouble() + b.toDouble() - a.toDouble()));
        } else if (c.kind == ColumnInfo::Kind::Integer) {
            sets << column + QStringLiteral(" = ?");
            values << (b.isNull() && now.value(c.name) == a ? QVariant()
                                                             : QVariant(now.value(c.name).toLongLong() + b.toLongLong() - a.toLongLong()));
        } else if (now.value(c.name) == a) {
            // A value that is no figure has no difference to subtract, so it is put back only
            // while it still holds what the posting wrote; a later edit wins.
            sets << column + QStringLiteral(" = ?");
            values << b;
        }
    }
    if (sets.isEmpty())
        return;
    // Bound last, because the WHERE placeholder follows those of the SET list.
    values << r.keyValue;
    db.exec(QStringLiteral("UPDATE [%1] SET %2 WHERE [%3] = ?").arg(r.table, sets.join(QStringLiteral(", ")), r.key), values);
}

// Takes the row for the running transaction by a write that changes no data, so that its figures
// stay put between the reading and the commit.
void hold(Database& db, const RowChange& r)
{
    if (r.table == QLatin1String("INV Items")) {
        ItemRows::hold(db, r.keyValue.toString());
        return;
    }
    db.exec(QStringLiteral("UPDATE [%1] SET [%2] = [%2] WHERE [%2] = ?").arg(r.table, r.key), {r.keyValue});
}

// What the undo needs from the committed posting. It lives only as long as the call to Run, so a
// posting can be undone this way only within that call.
struct Posting {
    Purchasing_Module::Outcome outcome;
    QList<RowChange> rows;
};

// The rows a posting writes figures to: the document, its vendor and its items.
QList<RowChange> touchedRows(Database& db, int documentNo)
{
    QList<RowChange> rows;
    // The undo walks this same list, so both transactions take the rows in one order: document,
    // vendor, items.
    rows << RowChange{QStringLiteral("AP Purchase"), QStringLiteral("AP PO Document No"), documentNo, {}, {}};
    const QVariant vendor = db.scalar(QStringLiteral("SELECT [AP PO Vendor ID] FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {documentNo});
    if (!vendor.isNull())
        rows << RowChange{QStringLiteral("AP Vendor"), QStringLiteral("AP VEN ID"), vendor, {}, {}};
    // DISTINCT matters: an item listed twice would have the same before and after figures in two
    // entries, and revert would subtract the difference twice.
    for (const QSqlRecord& item :
         db.rows(QStringLiteral("SELECT DISTINCT [AP POD Item ID] FROM [AP Purchase Detail] WHERE [AP POD Document No] = ? AND [AP POD Item ID] IS NOT NULL"),
                 {documentNo}))
        rows << RowChange{QStringLiteral("INV Items"), QStringLiteral("INV ITEM Id"), item.value(0), {}, {}};
    return rows;
}

// Adds the negated debit and credit of each line to its account, then deletes the entry. A debit
// of 80 goes in as -80. The details are needed for both loops, so they are deleted after them.
void undoLedger(Database& db, int entryNo)
{
    // The entry's own date, so that the amounts come off the period they went into, whatever today
    // is.
    const QVariant date = db.scalar(QStringLiteral("SELECT [GL TRANS Date] FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {entryNo});
    for (const QSqlRecord& d : db.rows(QStringLiteral("SELECT [GL TRANSD Account], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount] "
                                                      "FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = ? ORDER BY [GL TRANSD ID]"),
                                       {entryNo})) {
        // Throwing keeps Run from reaching its commit, so a half-returned ledger is not kept.
        if (!Utility_Module::UpdateAccountBalance(db, d.value(0).toString(), date, -Money::fromVariant(d.value(1)), -Money::fromVariant(d.value(2))))
            throw DbError(DbError::Kind::Other, QStringLiteral("The balance of account %1 cannot be given back.").arg(d.value(0).toString()));
    }
    // A period's totals row that the entry made holds nothing now: it goes, as if never made.
    for (const QSqlRecord& d : db.rows(QStringLiteral("SELECT DISTINCT [GL TRANSD Account] FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = ?"), {entryNo}))
        db.exec(QStringLiteral("DELETE FROM [GL Account Totals] WHERE [GL ACT Account] = ? AND COALESCE([GL ACT Debit Amount], 0) = 0 "
                               "AND COALESCE([GL ACT Credit Amount], 0) = 0"),
                {d.value(0)});
    db.exec(QStringLiteral("DELETE FROM [GL Transaction Detail] WHERE [GL TRANSD Number] = ?"), {entryNo});
    db.exec(QStringLiteral("DELETE FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {entryNo});
}

} // namespace

Outcome Run(Database& db, const Inputs& in, const Hooks& hooks)
{
    Outcome out;
    // Leaves the result as it stands: NotPosted is the default, and a misprint sets its own before
    // the call.
    auto notPosted = [&out]() -> Outcome& {
        out.notices.add(QStringLiteral("Transaction NOT Posted."), QString(), Notice::Severity::Information);
        return out;
    };
    if (in.printCheck && hooks.checkInPrinter && !hooks.checkInPrinter())
        return notPosted();

    Posting posting;
    try {
        Transaction tx(db, Transaction::Mode::Immediate);
        const bool paid = in.amountPaid > Money();
        // Tested inside the transaction that spends the number, so that no other posting comes
        // between the test and the use.
        if (paid && !in.checkNumber.trimmed().isEmpty() && VendorCheck::CheckNumberUsed(db, in.checkNumber)) {
            out.notices.add(kUsedCheckNumber, QStringLiteral("Error"), Notice::Severity::Critical);
            return notPosted();
        }
        posting.rows = touchedRows(db, in.documentNo);
        // Held first, then read: a change slipping in between would be taken for the posting's
        // own.
        for (RowChange& r : posting.rows) {
            hold(db, r);
            r.before = readRow(db, r);
        }
        posting.outcome = Purchasing_Module::Post(db, in.kind, in.documentNo, true);
        out.notices.add(posting.outcome.notices);
        if (!posting.outcome.posted)
            return notPosted();
        // Written before the second reading of the rows, so that the undo gives these columns back
        // too.
        if (!in.postedValues.isEmpty()) {
            QStringList sets;
            QVariantList values;
            for (auto it = in.postedValues.begin(); it != in.postedValues.end(); ++it) {
                sets << QStringLiteral("[%1] = ?").arg(it.key());
                values << it.value();
            }
            values << in.documentNo;
            db.exec(QStringLiteral("UPDATE [AP Purchase] SET %1 WHERE [AP PO Document No] = ?").arg(sets.join(QStringLiteral(", "))), values);
        }
        if (paid && in.printCheck)
            VendorCheck::TakeCheckNumber(db, in.bankAccount, in.checkNumber);
        for (RowChange& r : posting.rows)
            r.after = readRow(db, r);
        tx.commit();
    } catch (const DbError& e) {
        Utility_Module::LogError(QStringLiteral("Purchase Transactions"), QStringLiteral("cmdPost_Click"), e, true);
        out.notices.add(e.text(), QStringLiteral("Error"), Notice::Severity::Critical);
        return notPosted();
    }
    auto posted = [&]() -> Outcome& {
        out.result = Result::Posted;
        if (in.announce)
            out.notices.add(QStringLiteral("Transaction Posted."));
        return out;
    };
    if (!in.printCheck)
        return posted();

    bool printed = false;
    try {
        VendorCheck::StubLine line;
        line.vendorId = in.vendorId;
        line.checkNumber = in.checkNumber;
        line.totalAmount = in.amountPaid;
        line.transactionDate = in.date;
        line.reference = in.reference;
        line.invoiceAmount = in.total;
        line.invoiceNumber = in.invoiceNumber;
        line.invoiceDate = in.date;
        line.amountPaid = in.amountPaid;
        line.netAmount = in.amountPaid;
        VendorCheck::FillCheckWork(db, {line});
        VendorCheck::BuildCheckReport(db);
        if (hooks.showCheck)
            hooks.showCheck();
        // Without a hook to ask, the check counts as printed.
        printed = !hooks.printedCorrectly || hooks.printedCorrectly();
    } catch (const DbError& e) {
        // A check that could not be shown has not printed: the posting is undone like a misprint.
        Utility_Module::LogError(QStringLiteral("Purchase Transactions"), QStringLiteral("cmdPost_Click"), e, true);
        out.notices.add(e.text(), QStringLiteral("Error"), Notice::Severity::Critical);
    }
    if (printed)
        return posted();

    try {
        Transaction tx(db, Transaction::Mode::Immediate);
        // The first transaction's holds ended with its commit, so the rows are taken again before
        // their figures are read.
        for (const RowChange& r : posting.rows)
            hold(db, r);
        if (posting.outcome.entryNo > 0)
            undoLedger(db, posting.outcome.entryNo);
        // The payment or refund and the open credit go with their applications.
        for (const std::optional<int>& record : {posting.outcome.paymentId, posting.outcome.creditId})
            if (record)
                db.exec(QStringLiteral("DELETE FROM [AP Payment Header] WHERE [AP PAY ID] = ?"), {*record});
        for (const RowChange& r : posting.rows)
            revert(db, r);
        // The spoiled check's stub goes with it: nothing is left to print.
        VendorCheck::FillCheckWork(db, {});
        out.spoiledPaymentId =
            VendorCheck::AddSpoiledCheck(db, {in.paymentMethod, in.checkNumber, in.vendorId, in.date, in.amountPaid, in.bankAccount});
        tx.commit();
        out.result = Result::Misprinted;
    } catch (const DbError& e) {
        Utility_Module::LogError(QStringLiteral("Purchase Transactions"), QStringLiteral("cmdPost_Click"), e, true);
        out.notices.add(QStringLiteral("The posting could not be undone: the document stays posted. ") + e.text(), QStringLiteral("Error"),
                        Notice::Severity::Critical);
        // The posting is committed and its undo is not, so the caller must treat the document as
        // posted.
        out.result = Result::Posted;
        return out;
    }
    return notPosted();
}

} // namespace PostWithCheck
