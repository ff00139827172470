// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payroll/engine/PayrollNotice.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <functional>
#include <optional>

class Database;

// The payroll check print run: numbers the unprinted checks of the register, adds them to the
// employees' year-to-date totals, records them as payroll payments of the bank, moves the bank's next
// check number and the employees' last check date on, posts the run's ledger entry, marks the paid
// commissions, fills the check report and asks whether the checks printed correctly.
//
// Every account the run needs and every check number it will use is tested before anything is written.
// The run is written in one transaction and committed before the checks are shown, its rows marked
// printed so that no other run takes them meanwhile. No (or a failure while showing the checks) then
// undoes it in a transaction of its own: the rows are unnumbered and unprinted again, the year-to-date
// totals, last check dates and commissions are back, the entry is reversed, and the run's payments
// become void payments, so the numbers it printed stay spent. The routine says nothing itself: what
// it has to say comes back in its outcome, or through `tell` while it goes on, in the program's words: a
// failure of the surroundings (a lost server, a full disk) by its own text, any other database failure
// as "not posted" or "not voided" (the database's text goes to the error log).
namespace PayrollCheckRun {

enum class CheckKind { Computer, Manual };

// An unprinted check as a window listed it among the checks to print.
struct ShownCheck {
    qlonglong id = 0; // its register row
    Money netPay;
    bool operator==(const ShownCheck&) const = default;
};

// The unprinted checks as stored now, in register order: what "Checks to Print:" sums and a run prints.
QList<ShownCheck> ChecksToPrint(Database& db);

struct Inputs {
    CheckKind kind = CheckKind::Manual;
    QString bankAccountId; // the bank box
    QDate checkDate;
};

struct Hooks {
    // Manual checks: asks for the first number, offering `proposed`; no value when cancelled.
    std::function<std::optional<QString>(const QString& proposed)> askFirstNumber;
    // What the run says on its way: a refused first number (before it is asked again), the check date
    // lying past the fiscal end.
    std::function<void(const Notice&)> tell;
    // Shows the check report over the run's rptManualCheck rows (on the same connection).
    std::function<void()> showChecks;
    // The confirmation: true when the checks printed correctly.
    std::function<bool()> printedCorrectly;
};

enum class Result { NothingDone, Posted, Voided, Failed };

struct Outcome {
    Result result = Result::NothingDone;
    Notices notices; // for the window to show when the run has ended, in order
};

// Where a test makes the run fail midway: the writes of the run's transaction, and those of its undo
// after No (FaultSeam).
inline const QString kRunFaultPoint = QStringLiteral("payroll check run");
inline const QString kVoidFaultPoint = QStringLiteral("payroll check run void");

// The report table of the run, visible only to the run's connection while the run lasts.
inline const QString kReportTable = QStringLiteral("rptManualCheck");

// With `shown` (the checks to print as the window showed them), the run prints and writes nothing when
// the stored ones are no longer those, another workstation having created, printed or changed checks: it
// tests them before it asks for a number and again in its transaction, holding the rows to its commit.
Outcome Run(Database& db, const Inputs& inputs, const Hooks& hooks, const std::optional<QList<ShownCheck>>& shown = std::nullopt);

// Adds (sign 1) or takes back (sign -1) a register row's figures on its employee's year-to-date totals.
// The totals are summed here, not in SQL, so that one beyond the range of an amount is refused (false,
// nothing written) instead of wrapping or turning into a fraction. An employee without pay data has no
// totals, and totals of another year than the row's date hold none of it: nothing to do.
bool AddYearToDate(Database& db, const QSqlRecord& registerRow, int sign);

// The workstation whose printed checks wait for the answer to "Did the checks print correctly?" (this
// one's included), if any: until it is given, No can still take them off the year-to-date totals. A
// workstation that died while waiting counts for nothing after a few minutes.
std::optional<QString> ChecksAwaitingAnswerAt(Database& db);
// Called first in a transaction that changes what the year-to-date totals hold as a whole (a print run,
// its undo, the year end): such transactions then run one after the other, never interleaved.
void HoldYearToDateTotals(Database& db);

// The texts of the run.
QString BeingPrintedElsewhereText(const QString& workstation);
QString ChangedSinceShownText();
QString NotPostedText();
QString PostedText(CheckKind kind);
QString VoidedText();
QString NotVoidedText();

} // namespace PayrollCheckRun
