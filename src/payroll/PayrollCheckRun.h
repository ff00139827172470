#pragma once
#include <QString>
#include <functional>
#include <optional>

class Database;

// The payroll check print run: numbers the unprinted checks of the register, adds them to the
// employees' year-to-date totals, records them as payroll payments of the bank, moves the bank's next
// check number and the employees' last check date on, posts the run's ledger entry, marks the paid
// commissions, fills the check report and asks whether the checks printed correctly.
//
// Everything the run writes is one transaction up to that answer: yes keeps it and marks the checks
// printed; no, a closed confirmation or any failure leaves nothing of the run. Every account the run
// needs and every check number it will use is tested before anything is written.
namespace PayrollCheckRun {

enum class CheckKind { Computer, Manual };

struct Inputs {
    CheckKind kind = CheckKind::Manual;
    QString bankAccountId;   // the bank box
    QString checkDateText;   // "MM/dd/yyyy"
};

struct Hooks {
    // Manual checks: asks for the first number, offering `proposed`; no value when cancelled.
    std::function<std::optional<QString>(const QString& proposed)> askFirstNumber;
    // Shows the check report over the run's rptManualCheck rows (on the same connection).
    std::function<void()> showChecks;
    // The confirmation: true when the checks printed correctly.
    std::function<bool()> printedCorrectly;
};

enum class Result { NothingDone, Posted, Voided, Failed };

// The report table of the run, visible only to the run's connection while the run lasts.
inline const QString kReportTable = QStringLiteral("rptManualCheck");

Result Run(Database& db, const Inputs& inputs, const Hooks& hooks);

} // namespace PayrollCheckRun
