// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/YearToDate.h"

#include "payroll/engine/PaycheckValues.h"
#include "platform/db/Database.h"
#include "platform/db/RowHold.h"

#include <cmath>

namespace YearToDate {

namespace {

using PaycheckValues::bind;
using PaycheckValues::money;
using PaycheckValues::real;

// Hours summed and taken back again may miss zero by a rounding step of the floating point.
constexpr double kHoursSlack = 1e-6;

} // namespace

// The hours are compared exactly, without the slack that Change allows, so even a tiny rounding
// remainder makes the figures nonzero.
bool Figures::isZero() const
{
    return gross.isZero() && fica.isZero() && fit.isZero() && stateTax.isZero() && localTax.isZero() && regHours == 0 && otHours == 0;
}

// The fields are found by name, not by position, so the record of sums made in sumOfYear can be
// read here too, as long as its aliases keep the register's column names.
Figures OfRegisterRow(const QSqlRecord& r)
{
    Figures f;
    f.gross = money(r, QStringLiteral("GROSS"));
    f.fica = money(r, QStringLiteral("FICA"));
    f.fit = money(r, QStringLiteral("FIT"));
    f.stateTax = money(r, QStringLiteral("STATETAX"));
    f.localTax = money(r, QStringLiteral("LOCAL"));
    f.regHours = real(r, QStringLiteral("REGHOURS"));
    f.otHours = real(r, QStringLiteral("OTHOURS"));
    return f;
}

namespace {

// The shared sum behind OfCheckYear and PrintedOfYear. The text in `which` is joined to the end of
// the WHERE clause as SQL, so it must be a fixed condition starting with " AND", never a value
// from outside.
Figures sumOfYear(Database& db, const QString& employeeId, const QDate& date, const QString& which)
{
    if (!date.isValid())
        return {};
    // For a check dated March 15, 2026 the range runs from January 1 to March 15, 2026, both
    // included. COALESCE turns the NULL sum of an employee without checks into 0.
    const QSqlRecord sums = db.recordOf(QStringLiteral("SELECT COALESCE(SUM([GROSS]), 0) AS [GROSS], COALESCE(SUM([FICA]), 0) AS [FICA], "
                                                       "COALESCE(SUM([FIT]), 0) AS [FIT], COALESCE(SUM([STATETAX]), 0) AS [STATETAX], "
                                                       "COALESCE(SUM([LOCAL]), 0) AS [LOCAL], COALESCE(SUM([REGHOURS]), 0) AS [REGHOURS], "
                                                       "COALESCE(SUM([OTHOURS]), 0) AS [OTHOURS] FROM [Pyrl - Register] "
                                                       "WHERE LOWER([EMP ID]) = LOWER(?) AND [DATE] BETWEEN ? AND ? "
                                                       "AND COALESCE([VOIDED], 0) = 0")
                                            + which,
                                        {employeeId, QDate(date.year(), 1, 1), date});
    return sums.isEmpty() ? Figures{} : OfRegisterRow(sums);
}

} // namespace

Figures OfCheckYear(Database& db, const QString& employeeId, const QDate& date)
{
    return sumOfYear(db, employeeId, date, QString());
}

// A NULL [PRINTED] counts as not printed. ResetYearToDate passes December 31 as the date to take
// in the whole year.
Figures PrintedOfYear(Database& db, const QString& employeeId, const QDate& date)
{
    return sumOfYear(db, employeeId, date, QStringLiteral(" AND COALESCE([PRINTED], 0) <> 0"));
}

// Every new total is worked out and tested before the single UPDATE at the end, so each early
// return leaves all seven totals as they were. The caller needs an open transaction for the hold
// to last until its own work is committed.
Outcome Change(Database& db, const QString& employeeId, const Figures& f, const QDate& dated, Direction direction, bool notBelowZero)
{
    const QString where = QStringLiteral("LOWER([EMP ID]) = LOWER(?)");
    // The row is held before it is read: otherwise two changes at the same time could start from
    // the same old totals, and the later write would lose the earlier one.
    RowHold::hold(db, QStringLiteral("Pyrl - Employee Data"), QStringLiteral("[YTDGROSS]"), where, {employeeId});
    const QSqlRecord now = db.recordOf(QStringLiteral("SELECT [YTDGROSS], [YTDFICA], [YTDFIT], [YTDSTATETAX], [YTDLOCAL], [YTDREGHOURS], "
                                                      "[YTDOTHOURS], [YTD YEAR] FROM [Pyrl - Employee Data] WHERE ")
                                           + where,
                                       {employeeId});
    if (now.isEmpty())
        return Outcome::NoPayData;
    // Totals with a NULL year pass this test and take figures of any date.
    if (const QVariant year = now.value(QStringLiteral("YTD YEAR")); !year.isNull() && year.toInt() != dated.year())
        return Outcome::OtherYear;
    const bool add = direction == Direction::Add;
    // The order here and in the hours loop below must match the order of the SET list in the
    // UPDATE, as the parameters are bound by position.
    const std::pair<const char*, Money> amounts[] = {
        {"YTDGROSS", f.gross}, {"YTDFICA", f.fica}, {"YTDFIT", f.fit}, {"YTDSTATETAX", f.stateTax}, {"YTDLOCAL", f.localTax}};
    QVariantList params;
    for (const auto& [column, amount] : amounts) {
        const Money total = money(now, QString::fromLatin1(column));
        const std::optional<Money> next = add ? total.plus(amount) : total.minus(amount);
        // plus and minus give no value when the result leaves the range of an amount.
        if (!next)
            return Outcome::TooLarge;
        // With 500.00 stored and 800.00 to take back, the result of -300.00 is refused if the
        // caller asked for it; otherwise the negative total is written.
        if (notBelowZero && !add && *next < Money())
            return Outcome::BelowZero;
        params << bind(*next);
    }
    for (const auto& [column, amount] : {std::pair{"YTDREGHOURS", f.regHours}, std::pair{"YTDOTHOURS", f.otHours}}) {
        double next = real(now, QString::fromLatin1(column)) + (add ? amount : -amount);
        if (!std::isfinite(next))
            return Outcome::TooLarge;
        // In floating point, 0.3 - 0.1 - 0.2 gives about -0.00000000000000003 instead of 0. Such a
        // remainder becomes zero before the next test, which would otherwise refuse a rightful
        // take-back. A shortfall of a millionth of an hour or more stays negative.
        if (next < 0 && next > -kHoursSlack)
            next = 0;
        if (notBelowZero && !add && next < 0)
            return Outcome::BelowZero;
        params << next;
    }
    // The employee comes last because the placeholder in `where` follows the seven of the SET
    // list.
    params << employeeId;
    // [YTD YEAR] is left alone: adding or taking back a check does not move the totals to another
    // year.
    db.exec(QStringLiteral(
                "UPDATE [Pyrl - Employee Data] SET [YTDGROSS] = ?, [YTDFICA] = ?, [YTDFIT] = ?, [YTDSTATETAX] = ?, [YTDLOCAL] = ?, "
                "[YTDREGHOURS] = ?, [YTDOTHOURS] = ? WHERE ")
                + where,
            params);
    return Outcome::Written;
}

// Change answers only with an Outcome; a caller that gets BelowZero takes the wording for the user
// from here.
QString BelowZeroText(const QString& employeeId)
{
    return QStringLiteral("The year-to-date totals of employee %1 are smaller than the checks to take back from them: they were reset "
                          "(a payroll year end) after the checks were added. Nothing was taken back.")
        .arg(employeeId);
}

} // namespace YearToDate
