// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>

class Database;

// The seven year-to-date totals of an employee's pay row, the calendar year they belong to, and the
// one routine that adds to them or takes back from them. The sums are made here, not in SQL, so that one beyond the range of an amount is
// refused with nothing written, instead of wrapping, turning into a fraction or failing in the database.
namespace YearToDate {

struct Figures {
    Money gross, fica, fit, stateTax, localTax;
    double regHours = 0, otHours = 0;
    bool isZero() const;
};
// A register row's figures: its GROSS, FICA, FIT, STATETAX, LOCAL, REGHOURS and OTHOURS.
Figures OfRegisterRow(const QSqlRecord& row);

// The year-to-date of a check dated `date`: the sums of the employee's live (not voided) checks in the
// payroll register dated from the first day of that calendar year to `date`, printed or not, those of
// the beginning balances among them. Whatever day the totals were started afresh, a check of January
// counts nothing of December. Nothing for an invalid date.
Figures OfCheckYear(Database& db, const QString& employeeId, const QDate& date);
// What the stored totals hold of the calendar year of `date` up to it: the same of the printed checks
// alone (beginning balances among them), as a check adds to the totals when it is printed.
Figures PrintedOfYear(Database& db, const QString& employeeId, const QDate& date);

enum class Direction { Add, TakeBack };
enum class Outcome {
    Written,
    NoPayData, // the employee has no pay row: no totals, nothing written
    OtherYear, // the figures are of another year than the totals: nothing written
    TooLarge,  // a total would leave the range of an amount
    BelowZero, // a take-back that must not go below zero would
};

// Holds the employee's pay row (until the caller's transaction ends), reads its totals and writes them
// with `f`, the figures of a check (or beginning balance) dated `dated`, added or taken back. Totals
// that belong to a year (the year end gives them theirs) change only by figures dated in it: a late
// check of the old year printed or voided after the year end leaves the new year's totals alone. With
// `notBelowZero` a take-back that would leave a total under zero (the totals were reset since the
// figures were added) is refused. Totals without a year (not started afresh since the company kept
// it) take every check. Nothing is written unless Written.
Outcome Change(Database& db, const QString& employeeId, const Figures& f, const QDate& dated, Direction direction,
               bool notBelowZero = false);

// Why a take-back was refused.
QString BelowZeroText(const QString& employeeId);

} // namespace YearToDate
