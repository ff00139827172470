#pragma once
#include <QString>
#include <QVariantList>

class Database;

// The payroll settings, withholding table and catalogue rows the set-up windows start from, the
// commission switch of the settings, and the year end.
namespace Payroll_Module {

// [Pyrl - Setup] gets its one row with the defaults when it has none; true when the row was added.
bool EnsureSetupRow(Database& db);
// The commission switch at Close: every sales document whose commission is unpaid is selected for the
// next payroll (one statement). Nothing to do while the company has no sales documents table.
int SelectUnpaidCommissions(Database& db);

// An empty catalogue gets the eight default items; true when they were added.
bool EnsureCatalogue(Database& db);

// The bracket rows of the tax table (OneAllowance empty or 0), narrowed to one period and one filing
// status unless the word is "All". The words go in `params`.
QString BracketRowsSql(const QString& period, const QString& status, QVariantList& params);
QString AllowanceRowsSql();
// A table without bracket rows gets one empty row of the given year; true when it was added.
bool EnsureBracketRow(Database& db, int year);
// A table without allowance rows gets the eight default allowances of the given year.
bool EnsureAllowances(Database& db, int year);

// Year end: the seven year-to-date totals of every employee back to 0, all employees or none. Refused
// (nothing reset) while printed checks wait for the answer whether they printed correctly, as No would
// then take them off the zeroed totals; the test and the reset are one transaction that no print run
// or undo interleaves with.
struct YearEnd {
    int employees = 0;  // the employees reset
    QString refusal;    // why nothing was reset
};
YearEnd ResetYearToDate(Database& db);
QString ChecksAwaitingAnswerText(const QString& workstation);
// The year end's fault point, reached (write 1) once the totals are written, before they are committed.
inline const QString kYearEndFaultPoint = QStringLiteral("payroll year end");

} // namespace Payroll_Module
