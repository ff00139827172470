#pragma once
#include <QString>

class Database;

// The void of one printed payroll check: its payment is marked void, its share of the print run's ledger
// entry is reversed in an entry "Payroll Void <no>", its register row is marked voided, its amounts leave
// the employee's year-to-date totals and its sales commissions become unpaid again. Everything is tested
// before anything is written, and the void is written in one transaction or not at all. Shows its own
// messages; true when the check was voided.
namespace PayrollVoid {

struct Check {
    QString bankAccountId;
    QString employeeId;
    QString checkNo;        // as the payment row holds it
    QString checkDateText;  // "MM/dd/yy" as the check lookup writes it, or "MM/dd/yyyy"
};

bool VoidPayrollCheck(Database& db, const Check& check);

inline const QString kAlreadyVoided = QStringLiteral("This check has already been voided.");

} // namespace PayrollVoid
