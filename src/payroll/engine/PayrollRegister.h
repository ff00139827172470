// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payroll/engine/PayCalculation.h"
#include "payroll/engine/PayrollCommissions.h"
#include "platform/db/Progress.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

class Database;

// The pay run's writers: the last-check figures of the selected employees, and the run's checks in the
// payroll register. Each run is one transaction: all of it is written, or nothing.
namespace PayrollRegister {

struct Message {
    enum class Icon { Information, Exclamation, Warning };
    QString text;
    Icon icon = Icon::Information;
};

struct RunResult {
    bool ok = false;         // the run could be prepared and was written
    int calculated = 0;      // employees whose check was calculated (and, posting, written)
    QStringList refused;     // employees left out of the run; the messages say why
    QList<Message> messages; // for the caller to show, in order
};

// Why a run cannot be prepared: no employee selected, no payroll settings, no tax table, no company
// settings row. None when it can.
std::optional<Message> Unprepared(Database& db);

// Why no check can be calculated, whoever is paid: no payroll settings, no tax table, no company
// settings row. The manual check tells a missing setup with its own icon.
std::optional<Message> UnpreparedSettings(Database& db, Message::Icon noSetupIcon);

// How the payroll settings choose the commissions a run pays: by hand when the setting holds 0, every
// unpaid one otherwise (an empty setting too, as the settings window shows it).
enum class CommissionChoice { NoSettings, ByHand, AllPaid };
CommissionChoice CommissionsChosen(Database& db);
// Under the payroll setting that pays every commission, every unpaid sale becomes due.
void SelectCommissionsIfAllArePaid(Database& db);

// Stores a calculation's item amounts in the rows of an item table: the employee's rows of the
// employee item table, every row of a work table.
void SaveItemAmounts(Database& db, const QString& itemTable, const QString& employeeId, const std::vector<PayCalculation::Item>& items);

// What a check pays beyond its figures: the fixed amount and the rates.
struct CheckPay {
    Money amount, otRate, hourlyRate;
};
// Writes one unprinted check: its register row, an item row for every applied item of the item table
// that carries an amount (the employee's rows of the employee item table, every row of a work table), and
// its commission lines. Returns the register row's id. Throws DbError when the check's year-to-date gross
// would pass the largest amount (the calculation refuses such a check first).
qlonglong WriteCheck(Database& db, const QSqlRecord& employeeRow, const PayCalculation::Figures& figures, const CheckPay& pay,
                     const std::vector<PayrollCommissions::Line>& commissions, const QDate& periodStart, const QDate& periodEnd,
                     const QString& itemTable);

// What a run of checks dated in `checkYear` is told before they are made when the tax table has no rows
// of that year (PayCalculation::OtherYearsTableText); none when it has.
std::optional<QString> OtherYearsTable(Database& db, int checkYear);

// The pay calculation of one employee as the pay run makes it; the check's year chooses the tax table.
PayCalculation::Outcome CalculateEmployee(Database& db, const QString& employeeId, int checkYear);

// Stores the last-check figures of every selected employee, or only of `onlyEmployee` when it is
// given (and selected), with the item amounts of the calculation in the employee's item rows.
// `progress` is told each employee before it is calculated; asked to stop, the run writes nothing and
// says so (as PostToRegister does).
RunResult CalcPayroll(Database& db, const std::optional<QString>& onlyEmployee, int checkYear, const ProgressFn& progress = {});
// After CalcPayroll of the one employee the pay screen marked or typed hours for: when no check could
// be calculated at all (the run could not be prepared), the employee leaves the selection again and
// keeps its last figures.
void UnmarkWhenNotCalculated(Database& db, const QString& employeeId, const RunResult& calculated);

// An employee's pay mark and hours as a window showed them when its user chose to pay.
struct Shown {
    QString employeeId;
    bool pay = false;
    double hours = 0;
};

// Calculates every selected employee and writes one unprinted register row per check, its item rows
// and its commission rows; a written employee is no longer selected. A refused employee gets no check
// and stays selected. With `shown`, the run is refused (nothing written) when one of those employees'
// mark or hours is no longer what was shown, another workstation having changed it: the rows are held
// from that test to the end of the run. Throws DbError when the database refuses a write (nothing is
// then written).
RunResult PostToRegister(Database& db, const QDate& periodStart, const QDate& periodEnd, int checkYear,
                         const std::optional<QList<Shown>>& shown = std::nullopt, const ProgressFn& progress = {});
// What a run asked to stop says: it is one transaction, so nothing of it was written.
QString StoppedText();
// PostToRegister's fault point, reached before each check's register row is written, numbered by check.
inline const QString kRegisterFaultPoint = QStringLiteral("payroll register");

// The texts of preparing a run.
QString NoEmployeesText();
QString NoSetupText();
QString NoTaxTableText();
QString NoFiscalYearText();
QString ChangedSinceShownText();

} // namespace PayrollRegister
