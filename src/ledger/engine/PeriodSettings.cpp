// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/engine/PeriodSettings.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "posting/FiscalPeriods.h"
#include "posting/WaitingChecks.h"

#include <QSqlRecord>
#include <QVariantList>

namespace {

// An invalid date is bound as a null that still has the date type, so the column is emptied.
QVariant dateValue(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

// Only a null string becomes a database null; an empty one that is not null is stored as text.
QVariant textValue(const QString& s)
{
    return s.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
}

FiscalPeriods periodsOf(const PeriodSettings& s)
{
    return FiscalPeriods(s.starts, s.closed, s.fiscalEnd);
}

// The row as the save leaves it: what the window changed over what is stored now.
PeriodSettings merged(const PeriodSettings& before, const PeriodSettings& edited, PeriodSettings now)
{
    // Takes over just the fields periodsOf reads, as the result serves only the check on closing.
    // If the window closes period 3 while another workstation has closed period 2 since, the
    // result has both closed.
    if (before.fiscalEnd != edited.fiscalEnd)
        now.fiscalEnd = edited.fiscalEnd;
    for (size_t n = 0; n < 13; ++n) {
        if (before.starts[n] != edited.starts[n])
            now.starts[n] = edited.starts[n];
        if (before.closed[n] != edited.closed[n])
            now.closed[n] = edited.closed[n];
    }
    return now;
}

// A check waiting for its answer keeps its posting's period open: the answer No takes the posting back
// or voids the check in that period, which a close would leave undone and the check standing.
void refuseClosingUnderWaitingChecks(Database& db, const PeriodSettings& now, const PeriodSettings& after)
{
    const QList<WaitingChecks::Waiting> waiting = WaitingChecks::All(db);
    if (waiting.isEmpty())
        return;
    // Comparing the periods before and after the save limits the refusal to periods this save
    // closes; a check in a period already closed does not block an unrelated change.
    const FiscalPeriods was = periodsOf(now), will = periodsOf(after);
    int period = 0;
    QList<WaitingChecks::Waiting> inIt;
    for (const WaitingChecks::Waiting& w : waiting) {
        const FiscalPeriods::Placement place = will.place(w.postedOn);
        // The first match settles the period and checks in other periods are passed over, so the
        // message names one period. If a save closes periods 4 and 5 and the waiting checks lie in
        // 4, 5 and 4, it lists the first and third. Period 0 means none found yet.
        if (!place.closed || was.place(w.postedOn).closed || (period != 0 && place.period != period))
            continue;
        period = place.period;
        inIt << w;
    }
    if (!inIt.isEmpty())
        throw DbError(DbError::Kind::Other, PeriodSettings::CheckWaitingText(period, inIt));
}

} // namespace

QString PeriodSettings::CheckWaitingText(int period, const QList<WaitingChecks::Waiting>& checks)
{
    QStringList named;
    // One arg call fills all three markers at once, so a document text that itself contains "%2"
    // is left as it is.
    for (const WaitingChecks::Waiting& w : checks)
        named << QStringLiteral("%1, posted on %2 at workstation %3")
                     .arg(w.document, w.postedOn.toString(QStringLiteral("MM/dd/yyyy")), w.workstation);
    if (checks.size() == 1)
        return QStringLiteral("Period %1 cannot be closed now: the check of %2, is waiting for the answer whether it printed correctly, "
                              "and the answer No takes its posting back out of the period again. Answer there first, then close "
                              "the period.")
            .arg(QString::number(period), named.first());
    return QStringLiteral("Period %1 cannot be closed now: the checks of %2 are waiting for the answer whether they printed correctly, "
                          "and the answer No takes their postings back out of the period again. Answer there first, then close "
                          "the period.")
        .arg(QString::number(period), named.join(QStringLiteral("; ")));
}

PeriodSettings PeriodSettings::Load(Database& db)
{
    // Five single columns, then a date and a closed flag for each period. The reads below go by
    // position, so both must change together.
    QStringList cols{QStringLiteral("[SYS COM ID]"), QStringLiteral("[SYS COM Fiscal Start Date]"),
                     QStringLiteral("[SYS COM Fiscal End Date]"), QStringLiteral("[SYS COM Fiscal Year]"),
                     QStringLiteral("[SYS COM Fiscal Dist Type]")};
    for (int n = 1; n <= 13; ++n)
        cols << QStringLiteral("[SYS COM P%1 Date]").arg(n) << QStringLiteral("[SYS COM P%1 Closed]").arg(n);
    PeriodSettings s;
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT %1 FROM [SYS Company] ORDER BY [SYS COM ID] LIMIT 1").arg(cols.join(QStringLiteral(", "))));
    // Without a company row the result keeps its defaults, and Save takes its INSERT path when
    // `stored` is false.
    if (rows.isEmpty())
        return s;
    const QSqlRecord& r = rows.first();
    s.stored = true;
    s.id = r.value(0).toString();
    s.fiscalStart = DbValue::toDate(r.value(1));
    s.fiscalEnd = DbValue::toDate(r.value(2));
    s.fiscalYear = r.isNull(3) ? QString() : r.value(3).toString();
    s.distType = r.isNull(4) ? QString() : r.value(4).toString();
    for (int n = 0; n < 13; ++n) {
        // Period 1 is at indexes 5 and 6, period 13 at 29 and 30.
        s.starts[size_t(n)] = DbValue::toDate(r.value(5 + 2 * n));
        s.closed[size_t(n)] = DbValue::toFlag(r.value(6 + 2 * n));
    }
    return s;
}

// Writes only the columns that differ between `before` and `edited`, and returns how many columns
// the statement set: 0 when nothing changed, 31 for a first row, whose ID counts too.
int PeriodSettings::Save(Database& db, const PeriodSettings& before, const PeriodSettings& edited)
{
    QStringList cols;
    QVariantList values;
    // Adds a column and its value together, which keeps the two lists aligned. With no stored row
    // every column is taken, changed or not.
    auto change = [&](bool differs, const char* column, const QVariant& value) {
        if (differs || !before.stored) {
            cols << QStringLiteral("[%1]").arg(QLatin1String(column));
            values << value;
        }
    };
    change(before.fiscalStart != edited.fiscalStart, "SYS COM Fiscal Start Date", dateValue(edited.fiscalStart));
    change(before.fiscalEnd != edited.fiscalEnd, "SYS COM Fiscal End Date", dateValue(edited.fiscalEnd));
    // QString compares null and empty as equal, so a switch between the two alone is no change for
    // a stored row.
    change(before.fiscalYear != edited.fiscalYear, "SYS COM Fiscal Year", textValue(edited.fiscalYear));
    change(before.distType != edited.distType, "SYS COM Fiscal Dist Type", textValue(edited.distType));
    for (size_t n = 0; n < 13; ++n) {
        // The names are kept in variables because `change` receives only a pointer to their
        // characters.
        const QByteArray date = QStringLiteral("SYS COM P%1 Date").arg(n + 1).toLatin1();
        const QByteArray closed = QStringLiteral("SYS COM P%1 Closed").arg(n + 1).toLatin1();
        change(before.starts[n] != edited.starts[n], date.constData(), dateValue(edited.starts[n]));
        change(before.closed[n] != edited.closed[n], closed.constData(), QVariant(edited.closed[n]));
    }
    Transaction t(db, Transaction::Mode::Immediate);
    // Held before the row is read: postings in flight finish first, later ones see the change.
    FiscalPeriods::holdForChange(db);
    if (before.stored && !cols.isEmpty()) {
        // What the window changed must still be as it read it: another workstation's change of the same
        // column (a period it closed meanwhile, say) is a conflict, never overwritten without a word.
        const PeriodSettings now = Load(db);
        // Load returns the row with the lowest ID, so a different ID means the row read before is
        // gone or no longer first.
        bool same = now.stored && now.id == before.id;
        // A column counts as a conflict only if it was changed on both sides; one the window left
        // alone may differ, and the UPDATE does not touch it.
        auto check = [&](bool changedHere, bool unchangedThere) { same = same && (!changedHere || unchangedThere); };
        check(before.fiscalStart != edited.fiscalStart, now.fiscalStart == before.fiscalStart);
        check(before.fiscalEnd != edited.fiscalEnd, now.fiscalEnd == before.fiscalEnd);
        check(before.fiscalYear != edited.fiscalYear, now.fiscalYear == before.fiscalYear);
        check(before.distType != edited.distType, now.distType == before.distType);
        for (size_t n = 0; n < 13; ++n) {
            check(before.starts[n] != edited.starts[n], now.starts[n] == before.starts[n]);
            check(before.closed[n] != edited.closed[n], now.closed[n] == before.closed[n]);
        }
        if (!same)
            throw DbError(DbError::Kind::Conflict, Recordset::kUpdateConflict);
        // Comes after the conflict check, so it judges the row as the UPDATE will leave it. Its
        // exception is thrown before anything is written.
        refuseClosingUnderWaitingChecks(db, now, merged(before, edited, now));
    }
    if (!before.stored) {
        // ID and value both go to the front, so the lists stay aligned.
        cols.prepend(QStringLiteral("[SYS COM ID]"));
        values.prepend(edited.id.isNull() ? QString(QLatin1String("")) : edited.id);
        QStringList marks;
        for (qsizetype i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        db.exec(QStringLiteral("INSERT INTO [SYS Company] (%1) VALUES (%2)")
                    .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
    } else if (!cols.isEmpty()) {
        QStringList sets;
        for (const QString& c : cols)
            sets << c + QStringLiteral(" = ?");
        // Bound last, for the marker in the WHERE clause. The ID itself is never updated.
        values << before.id;
        db.exec(QStringLiteral("UPDATE [SYS Company] SET %1 WHERE [SYS COM ID] = ?").arg(sets.join(QStringLiteral(", "))), values);
    }
    t.commit();
    return int(cols.size());
}

// Runs `write` under the same hold as Save, but without its conflict comparison or its look at
// waiting checks. If `write` throws, the commit is not reached; its statements must go through
// `db` to belong to the transaction.
void PeriodSettings::WriteHeld(Database& db, const std::function<void()>& write)
{
    Transaction t(db, Transaction::Mode::Immediate);
    // Held before the row is written: postings in flight finish first, later ones see the change.
    FiscalPeriods::holdForChange(db);
    write();
    t.commit();
}
