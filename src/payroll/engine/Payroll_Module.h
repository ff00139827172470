#pragma once
#include <QString>

class Database;

// What the payroll writes into the books outside a pay run: the commission switch of the settings, and
// the year end.
namespace Payroll_Module {

// The commission switch at Close: every sales document whose commission is unpaid is selected for the
// next payroll (one statement). Answers the documents newly selected. Nothing to do while the company
// has no sales documents table.
int SelectUnpaidCommissions(Database& db);

// Year end: the seven year-to-date totals of every employee back to 0, all employees or none. Refused
// (nothing reset) while printed checks wait for the answer whether they printed correctly, as No would
// then take them off the zeroed totals; the test and the reset are one transaction that no print run
// or undo interleaves with.
struct YearEnd {
    int employees = 0; // the employees reset
    QString refusal;   // why nothing was reset
};
YearEnd ResetYearToDate(Database& db);
QString ChecksAwaitingAnswerText(const QString& workstation);
// The year end's fault point, reached (write 1) once the totals are written, before they are committed.
inline const QString kYearEndFaultPoint = QStringLiteral("payroll year end");

} // namespace Payroll_Module
