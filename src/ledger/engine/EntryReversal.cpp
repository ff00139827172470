// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/engine/EntryReversal.h"

#include "companydata/ErrorLog.h"
#include "companydata/SessionValues.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

#include <functional>

namespace EntryReversal {

namespace {

// A recordset of one table's rows chosen by one column, writable back to that table.
void openRows(Recordset& rs, const QString& table, const QString& keyColumn, const QVariant& key, const QString& orderBy = {})
{
    // The names contain blanks and "#", so they are quoted in the way of the connected database;
    // the key is bound as a parameter.
    const Dialect& d = rs.database().dialect();
    Recordset::Options o;
    o.source = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(d.quoteIdentifier(table), d.quoteIdentifier(keyColumn));
    if (!orderBy.isEmpty())
        o.source += QStringLiteral(" ORDER BY ") + d.quoteIdentifier(orderBy);
    o.params = {key};
    o.updateTable = table;
    o.lock = Recordset::Lock::Optimistic;
    rs.open(o);
}

// Appends to target a copy of source's current row without its identity and its null values; `value`
// may replace a field's value (an invalid QVariant: copied as it is).
void appendCopy(Recordset& target, const Recordset& source, const QString& identity,
                const std::function<QVariant(const QString& field, const QVariant& value)>& value)
{
    // Leaves the new row pending: the caller may still change fields and must call update() to
    // store it.
    target.addNew();
    for (int f = 0; f < source.fieldCount(); ++f) {
        const QString name = source.field(f).name;
        // The identity is left out so that the copy gets a number of its own instead of colliding
        // with the source row.
        if (name.compare(identity, Qt::CaseInsensitive) == 0)
            continue;
        QVariant v = value(name, source.value(f));
        // A null is not set at all, which leaves that field of the new row to its default.
        if (v.isValid() && !v.isNull())
            target.setValue(name, v);
    }
}

bool isField(const QString& name, const char* field)
{
    return name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0;
}

} // namespace

// Copies the entry as a new, unposted one with debit and credit exchanged on every line; the old
// entry is only read. Header and lines are written in one transaction. When askNumber is false,
// gNewDocNumber must already hold the new document number.
Result Reverse(Database& db, int entryNo, bool askNumber)
{
    Result result;
    // Handed to the result only after the commit, so a number is not announced for a reversal that
    // failed. It stays empty when the number was not chosen here.
    QString announce;
    try {
        Transaction tx(db, Transaction::Mode::Immediate);
        Recordset old(db);
        openRows(old, QStringLiteral("GL Transaction"), QStringLiteral("GL TRANS Number"), entryNo);
        if (old.recordCount() == 0)
            throw DbError(DbError::Kind::NotFound, QStringLiteral("Ledger entry %1 does not exist.").arg(entryNo));
        old.moveFirst();

        if (askNumber) {
            // The first "-n" after the old number that no committed entry has.
            const QString base = old.value(QStringLiteral("GL TRANS Document #")).toString();
            // For "A12" with "A12-1" already taken the result is "A12-2". Reversing "A12-1" itself
            // starts from that whole text and tries "A12-1-1" first.
            for (int n = 1;; ++n) {
                const QString candidate = base + QLatin1Char('-') + QString::number(n);
                if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Document #] = ?"), {candidate})
                        .toLongLong()
                    == 0) {
                    gNewDocNumber = candidate;
                    break;
                }
            }
            announce = gNewDocNumber;
        }
        // An empty number means the reversal was called off; nothing has been written yet at this
        // point.
        if (gNewDocNumber.isEmpty()) {
            result.outcome = Outcome::Cancelled;
            return result;
        }

        Recordset header(db);
        // Key 0 is meant to match no entry: the recordset is opened only to append to it.
        openRows(header, QStringLiteral("GL Transaction"), QStringLiteral("GL TRANS Number"), QVariant(qlonglong(0)));
        appendCopy(header, old, QStringLiteral("GL TRANS Number"), [](const QString&, const QVariant& v) { return v; });
        // These come after the copy because they override what it brought along: the old document
        // number and the old entry's recurring and posted marks.
        header.setValue(QStringLiteral("GL TRANS Document #"), gNewDocNumber);
        header.setValue(QStringLiteral("GL TRANS Recurring YN"), false);
        header.setValue(QStringLiteral("GL TRANS Posted YN"), false);
        header.update();
        // Read after update(), when the row has been stored and numbered; the copied lines need
        // this number to belong to the new entry.
        const QVariant newNo = header.value(QStringLiteral("GL TRANS Number"));
        if (newNo.isNull())
            throw DbError(DbError::Kind::Other, QStringLiteral("The reversal's entry number was not returned."));

        // Ordered by ID so that the copies are added in the sequence of the original lines.
        Recordset lines(db);
        openRows(lines, QStringLiteral("GL Transaction Detail"), QStringLiteral("GL TRANSD Number"), entryNo,
                 QStringLiteral("GL TRANSD ID"));
        if (lines.recordCount() > 0) {
            Recordset copies(db);
            openRows(copies, QStringLiteral("GL Transaction Detail"), QStringLiteral("GL TRANSD Number"), QVariant(qlonglong(0)));
            for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
                // Both amounts are taken before the copy, since each goes into the other's column:
                // debit 100 and credit 0 become debit 0 and credit 100. A null credit leaves the
                // new debit unset.
                const QVariant debit = lines.value(QStringLiteral("GL TRANSD Debit Amount"));
                const QVariant credit = lines.value(QStringLiteral("GL TRANSD Credit Amount"));
                appendCopy(copies, lines, QStringLiteral("GL TRANSD ID"), [&](const QString& name, const QVariant& v) -> const QVariant& {
                    if (isField(name, "GL TRANSD Debit Amount"))
                        return credit;
                    if (isField(name, "GL TRANSD Credit Amount"))
                        return debit;
                    if (isField(name, "GL TRANSD Number"))
                        return newNo;
                    return v;
                });
                copies.update();
            }
        }
        tx.commit();
    } catch (const DbError& e) {
        // The transaction object is already gone when this runs, so the error is not recorded
        // within it. Only a DbError is turned into notices; other exceptions reach the caller.
        result.notices = ErrorLog::record(QStringLiteral("GL Module"), QStringLiteral("ReverseGLEntry"), e, true);
        return result;
    }
    result.outcome = Outcome::Reversed;
    result.announced = announce;
    return result;
}

} // namespace EntryReversal
