// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/WithholdingRules.h"

#include "payroll/engine/PayCalculation.h"
#include "platform/db/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace WithholdingRules {

namespace {

// Text of nothing but spaces counts as blank, but a zero does not: a rate or an amount of 0 is a
// value that was given.
bool isBlank(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// A blank field gives no amount instead of zero, so that a missing "over" stays distinct from an
// "over" of 0.00.
std::optional<Money> amountOf(const QVariant& v)
{
    if (isBlank(v))
        return std::nullopt;
    return Money::fromVariant(v);
}

// The range of wages a row covers: above `over`, up to `notOver`; an open top has no end.
struct Range {
    Money over;
    std::optional<Money> notOver;
};

// The row is put into the calculation's own structure and judged by its IsBracketRow, so that the
// overlap test and the calculation agree on what a bracket is. No range comes back for a row that
// fails it.
std::optional<Range> rangeOf(const QVariant& over, const QVariant& notOver, const QVariant& bracket)
{
    PayCalculation::WithholdingRow w;
    w.over = amountOf(over);
    w.notOver = amountOf(notOver);
    w.bracket = isBlank(bracket) ? 0.0 : bracket.toDouble();
    // Only a row the calculation can place a wage in can hide another.
    if (!PayCalculation::IsBracketRow(w))
        return std::nullopt;
    Range r{*w.over, w.notOver};
    // A top of zero means the same as a blank one, no upper end. Kept as a number, it would place
    // the end of the range below its start and overlaps would be missed.
    if (r.notOver && r.notOver->isZero())
        r.notOver.reset();
    return r;
}

// Two ranges overlap when each starts below the end of the other. Ranges that only touch do not:
// for 0 to 100 and 100 to 200, the second start, 100, is not below the first end, 100. With 0 to
// 150 and 100 to 200 both tests hold. An open top passes its test against any start.
bool overlap(const Range& a, const Range& b)
{
    const bool aBelowEndOfB = !b.notOver || a.over < *b.notOver;
    const bool bBelowEndOfA = !a.notOver || b.over < *a.notOver;
    return aBelowEndOfB && bBelowEndOfA;
}

// Either part may be missing, and a top of zero is left out, as rangeOf treats it as open. The
// text is empty when neither bound is there to show.
QString bounds(const QVariant& over, const QVariant& notOver)
{
    QString text;
    if (const std::optional<Money> o = amountOf(over))
        text = QStringLiteral("over %1").arg(o->toCurrencyString());
    const std::optional<Money> n = amountOf(notOver);
    if (n && !n->isZero())
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("not over %1").arg(n->toCurrencyString());
    return text;
}

} // namespace

// Blank parts are skipped, so no stray commas appear. Both possible results begin with a small
// "the"; BracketRowRefusal relies on this when it replaces the first letter with "T" to start a
// sentence.
QString Described(const Row& row)
{
    QStringList parts;
    for (const QString& word : {row.period.trimmed(), row.status.trimmed(), row.year.trimmed()})
        if (!word.isEmpty())
            parts << word;
    const QString range = bounds(row.over, row.notOver);
    if (!range.isEmpty())
        parts << range;
    return parts.isEmpty() ? QStringLiteral("the empty row") : QStringLiteral("the row ") + parts.join(QStringLiteral(", "));
}

// Spaces around the year are ignored by the test, so " 2025 " passes while "25" is refused. Only
// the form is tested, not whether the year is a likely one.
std::optional<QString> YearRefusal(const QString& year)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (fourDigits.match(year.trimmed()).hasMatch())
        return std::nullopt;
    if (year.trimmed().isEmpty())
        // The example is the year the company pays in now, the one its rows are most likely typed for.
        return QStringLiteral("The row has no year in \"Year\": type the year its figures are for, such as %1. Nothing was saved.")
            .arg(Clock::today().year());
    return QStringLiteral("The year [%1] in \"Year\" is not a year of four digits. Nothing was saved.").arg(year);
}

// The tests run from the row itself to the table, and the first reason found is the one returned;
// the database is read only for a row that has passed the others. An empty result means the row
// may be stored.
std::optional<QString> BracketRowRefusal(Database& db, const Row& row)
{
    if (isBlank(row.bracket))
        return QStringLiteral("%1 has no rate in \"Bracket\": type the bracket's rate as a fraction, 0.12 for 12 %. Nothing was saved.")
            .arg(Described(row).replace(0, 1, QStringLiteral("T")));
    const double rate = row.bracket.toDouble();
    // Both ends are allowed, 0 for an untaxed bracket and 1. A percentage typed as 12 is caught
    // here, while 0.12 passes.
    if (rate > 1 || rate < 0)
        return QStringLiteral("The rate %1 in \"Bracket\" is not a fraction from 0 to 1: the column takes the rate as a fraction, "
                              "0.12 for 12 %. Nothing was saved.")
            .arg(row.bracket.toString());
    if (std::optional<QString> why = YearRefusal(row.year))
        return why;
    // A row without a usable range cannot overlap another, so there is nothing to compare.
    const std::optional<Range> mine = rangeOf(row.over, row.notOver, row.bracket);
    if (!mine)
        return std::nullopt;
    // Rows with a nonzero [OneAllowance] are allowance rows and take no part in the comparison. A
    // stored NULL period, status or year is compared as empty text.
    const QList<QSqlRecord> others = db.rows(
        QStringLiteral("SELECT [Withholding ID], [Over], [NotOver], [Bracket] FROM [Pyrl - Withholding] "
                       "WHERE ([OneAllowance] IS NULL OR [OneAllowance] = 0) AND COALESCE([Period], '') = ? AND COALESCE([Status], '') = ? "
                       "AND COALESCE([Year], '') = ? ORDER BY [Over]"),
        {row.period, row.status, row.year});
    for (const QSqlRecord& other : others) {
        // A row being edited is still in the table with its old figures; without this skip it
        // would be refused for overlapping itself. A new row has no id and is compared with all of
        // them.
        if (!row.id.isNull() && other.value(0).toLongLong() == row.id.toLongLong())
            continue;
        // A NULL bound is passed on as an empty QVariant, so that rangeOf sees it as missing and
        // not as an amount of zero.
        const QVariant over = other.value(1).isNull() ? QVariant() : QVariant::fromValue(Money::fromStored(other.value(1)));
        const QVariant notOver = other.value(2).isNull() ? QVariant() : QVariant::fromValue(Money::fromStored(other.value(2)));
        const std::optional<Range> theirs = rangeOf(over, notOver, other.value(3));
        if (theirs && overlap(*mine, *theirs))
            return QStringLiteral("%1 overlaps the row %2 of the same pay period, filing status and year: a wage in both would be "
                                  "taxed by one of them only. Nothing was saved.")
                .arg(Described(row).replace(0, 1, QStringLiteral("T")), bounds(over, notOver));
    }
    return std::nullopt;
}

QString DeleteQuestion(const Row& row)
{
    return QStringLiteral("Delete %1 from the tax table?").arg(Described(row));
}

} // namespace WithholdingRules
