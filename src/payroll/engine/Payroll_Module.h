// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// What the payroll writes into the books outside a pay run: the commission switch of the settings, and
// the year end.
namespace Payroll_Module {

// The commission switch at Close: every sales document whose commission is unpaid is selected for the
// next payroll (one statement). Answers the documents newly selected. Nothing to do while the company
// has no sales documents table.
int SelectUnpaidCommissions(Database& db);

// Year end: the seven stored year-to-date totals of every employee start afresh, all employees or none,
// and belong to the new year from then on (from July on, the next calendar year; before, the current
// one): from the checks of the new year already printed, nothing when there are none. The year-to-date
// a check is figured and printed on is its own year's from the register whatever day this runs; the
// stored totals are only what the employee windows and reports show. Refused (nothing reset) while
// printed checks wait for the answer whether they printed correctly, as No would then take them off
// the totals; the test and the reset are one transaction that no print run or undo interleaves with.
struct YearEnd {
    int employees = 0; // the employees reset
    QString refusal;   // why nothing was reset
    int year = 0;      // the year the totals now hold
    QStringList kept;  // the checks of that year they hold, as "check 1001 of E1 dated 01/08/2027"
};
YearEnd ResetYearToDate(Database& db, const QDate& today = QDate::currentDate());
// The payroll year: the one the last year end gave the stored totals (every employee's alike); none
// while no year end has given them one, as in a company of before.
std::optional<int> PayrollYear(Database& db);
// A pay row made after a year end belongs to the payroll year, as the others do, so that its totals
// take only that year's checks; without a payroll year it stays without one. Held against a year end
// until the caller's transaction, which wrote the row, ends.
void GivePayrollYear(Database& db, const QString& employeeId);
// What Year End says of the checks of the new year it kept (empty when it kept none).
QString KeptChecksText(const YearEnd& done);
QString ChecksAwaitingAnswerText(const QString& workstation);
// The year end's fault point, reached (write 1) once the totals are written, before they are committed.
inline const QString kYearEndFaultPoint = QStringLiteral("payroll year end");

} // namespace Payroll_Module
