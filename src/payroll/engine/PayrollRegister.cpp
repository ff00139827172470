// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/PayrollRegister.h"

#include "payroll/engine/PayRunInputs.h"
#include "payroll/engine/PayrollCommissions.h"
#include "payroll/engine/PayrollLedgerEntry.h"
#include "payroll/engine/Payroll_Module.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"
#include "posting/LedgerMessages.h"

#include <cmath>

namespace PayrollRegister {

using namespace PayCalculation;

namespace {

// Wraps an amount in a QVariant that still holds a Money, so it can stand in a statement's
// parameter list beside plain values.
QVariant money(Money m)
{
    return QVariant::fromValue(m);
}

// One employee's calculation with what it was made from. The row is not simply what the table
// holds: calculate may replace its YTDGROSS. The commission lines are kept because WriteCheck must
// store the very lines whose total went into the figures, not a second reading of them.
struct EmployeeCheck {
    QSqlRecord row;
    std::vector<PayrollCommissions::Line> commissions;
    Outcome outcome;
};

// Gathers one employee's input, calculates and stores nothing. An invalid checkDate means no check
// is being written: the row then keeps the YTDGROSS it was read with. With a valid date that field
// is replaced by the gross the calculation itself used, and WriteCheck later adds the new gross to
// it, so both work from the same base.
EmployeeCheck calculate(Database& db, const QString& employeeId, const Setup& setup, const std::vector<WithholdingRow>& withholding,
                        const std::optional<PayRunInputs::FiscalYear>& year, const QDate& checkDate)
{
    EmployeeCheck c;
    c.row = PayRunInputs::EmployeeRow(db, employeeId);
    Input in;
    in.mode = Mode::PayRun;
    in.employee = PayRunInputs::EmployeeOf(db, c.row, Mode::PayRun, checkDate);
    // The check stores the year's gross as it stands at its date.
    if (checkDate.isValid())
        c.row.setValue(QStringLiteral("YTDGROSS"), QVariant::fromValue(in.employee.ytdGross));
    in.setup = setup;
    in.withholding = withholding;
    in.items = PayRunInputs::EmployeeItems(db, employeeId, year, checkDate);
    // Read once and kept: the total goes into the calculation, the single lines go to the check.
    c.commissions = PayrollCommissions::DueLines(db, employeeId);
    in.commission = PayrollCommissions::Total(c.commissions);
    c.outcome = Calculate(in);
    return c;
}

// Prepares a run and walks its employees; `each` stores one calculated employee.
// Holds the shown employees' rows and tells whether any of them changed since they were shown.
bool changedSinceShown(Database& db, const QList<Shown>& shown)
{
    // Each row is held first and read afterwards. The other way round, another workstation could
    // change the mark or the hours between the reading and the hold.
    for (const Shown& e : shown) {
        RowHold::hold(db, QStringLiteral("Pyrl - Employee Data"), QStringLiteral("[PAY]"), QStringLiteral("LOWER([EMP ID]) = LOWER(?)"),
                      {e.employeeId});
        const QSqlRecord now = db.recordOf(QStringLiteral(
                                               "SELECT [PAY], [LASTHOURS] FROM [Pyrl - Employee Data] WHERE LOWER([EMP ID]) = LOWER(?)"),
                                           {e.employeeId});
        // An employee who is gone counts as changed, and an empty mark reads as not marked. Hours
        // are compared with a tolerance because they are floating point: 40 shown and 40 stored
        // pass, 40 shown and 40.25 stored refuse the run.
        if (now.isEmpty() || (now.value(0).toInt() == 1) != e.pay || std::abs(now.value(1).toDouble() - e.hours) > 1e-9)
            return true;
    }
    return false;
}

// The frame that CalcPayroll and PostToRegister share; they differ in what `each` stores, in the
// check date and in the test of `shown`. `ok` is set only after the commit, so every early return
// leaves it false. Refused or skipped employees do not make the run fail: of 5 employees with 1
// refused and 1 paid elsewhere meanwhile, the run ends with ok true and calculated 3.
template <typename Store>
RunResult walk(Database& db, const QStringList& employees, int checkYear, const QDate& checkDate, Store each,
               const std::optional<QList<Shown>>& shown, const ProgressFn& progress)
{
    RunResult result;
    if (std::optional<Message> why = Unprepared(db)) {
        result.messages << *why;
        return result;
    }
    // Can be dereferenced because Unprepared has just found a setup; keep that test in front of
    // this line.
    const Setup setup = *PayRunInputs::LoadSetup(db);
    const std::vector<WithholdingRow> withholding = RowsOfYear(PayRunInputs::LoadWithholding(db), checkYear);
    const std::optional<PayRunInputs::FiscalYear> year = PayRunInputs::LoadFiscalYear(db);
    // The callers read the list of employees before this transaction began, so the list may be out
    // of date by now. That is why the loop tests each employee's mark again.
    Transaction t(db, Transaction::Mode::Immediate);
    // Tested inside the transaction, so the rows held by the test stay held while the checks are
    // written. On a change the return leaves the transaction uncommitted.
    if (shown && changedSinceShown(db, *shown)) {
        result.messages << Message{ChangedSinceShownText(), Message::Icon::Exclamation};
        return result;
    }
    // Must come before the loop, where calculate reads the due commission lines. Being inside the
    // transaction, the selection of sales is undone too when the run is stopped.
    SelectCommissionsIfAllArePaid(db);
    int done = 0;
    // Progress is told before the work, with the count of employees already passed: the first of 3
    // is reported as 0 of 3. Employees skipped below are counted as well.
    for (const QString& id : employees) {
        // Stopped: the transaction is left uncommitted, so the run writes nothing at all.
        if (!ReportProgress(progress, done++, int(employees.size()))) {
            result.messages << Message{StoppedText(), Message::Icon::Information};
            return result;
        }
        // Holds the employee's row while it is still selected: a run on another workstation that paid
        // the employee meanwhile has cleared the mark, and this run leaves the employee alone.
        if (db.exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = [PAY] WHERE LOWER([EMP ID]) = LOWER(?) AND [PAY] = 1"), {id})
            == 0)
            continue;
        const EmployeeCheck c = calculate(db, id, setup, withholding, year, checkDate);
        // Warnings are taken over before the refusal is tested, so a refused employee's warnings
        // are shown too, ahead of the reason for the refusal.
        for (const QString& w : c.outcome.warnings)
            result.messages << Message{w, Message::Icon::Warning};
        // A refusal concerns this employee alone. The cleared NETCHECK is committed with the rest
        // of the run, and PAY is not touched, so the employee stays selected for the next run.
        if (c.outcome.refused()) {
            // No amount of an earlier calculation stays shown beside a check that cannot be made.
            db.exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [NETCHECK] = NULL WHERE LOWER([EMP ID]) = LOWER(?)"), {id});
            result.refused << id;
            result.messages << Message{*c.outcome.refusal, Message::Icon::Exclamation};
            continue;
        }
        // Must come before `each`: WriteCheck copies the check's item rows out of this table, and
        // would otherwise copy the amounts of an earlier calculation.
        SaveItemAmounts(db, QStringLiteral("Pyrl - Empl Payroll Items"), id, c.outcome.items);
        each(c);
        ++result.calculated;
    }
    t.commit();
    result.ok = true;
    return result;
}

} // namespace

QString NoEmployeesText()
{
    return QStringLiteral("There are no Employees Selected For Payment");
}
QString NoSetupText()
{
    return QStringLiteral("Please enter Payroll Setup before calculating payroll checks.");
}
QString NoTaxTableText()
{
    return QStringLiteral("Please enter Tax Table Maintenance before calculating payroll checks");
}
QString NoFiscalYearText()
{
    return QStringLiteral("There is an empty data in Setup Accounting Periods (First Day Of Fiscal Year,Last Day Of Fiscal Year).");
}

QString ChangedSinceShownText()
{
    return QStringLiteral("Another workstation has changed the pay marks or hours since this window showed them, so no checks were "
                          "written. The window now shows them as they are: check them and press Create Payroll again.");
}

// The selection is asked first, so with nobody selected that is the answer even when settings are
// missing too. walk relies on an empty answer here before it dereferences the setup.
std::optional<Message> Unprepared(Database& db)
{
    if (PayRunInputs::SelectedEmployees(db).isEmpty())
        return Message{NoEmployeesText(), Message::Icon::Information};
    return UnpreparedSettings(db, Message::Icon::Information);
}

// Tells only the first thing missing, in the order setup, tax table, fiscal year; the next one
// shows when the first has been put right.
std::optional<Message> UnpreparedSettings(Database& db, Message::Icon noSetupIcon)
{
    if (!PayRunInputs::LoadSetup(db))
        return Message{NoSetupText(), noSetupIcon};
    // One row of whatever year is enough here. A table without rows of the check's year is a
    // matter for OtherYearsTable and does not stop the run at this point.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM [Pyrl - Withholding] LIMIT 1")).isValid())
        return Message{NoTaxTableText(), Message::Icon::Exclamation};
    if (!PayRunInputs::LoadFiscalYear(db))
        return Message{NoFiscalYearText(), Message::Icon::Warning};
    return std::nullopt;
}

// Reads the setup row with the lowest id. Without a row the answer is NoSettings, on which
// SelectCommissionsIfAllArePaid selects nothing.
CommissionChoice CommissionsChosen(Database& db)
{
    const QList<QSqlRecord> setup = db.rows(
        QStringLiteral("SELECT [PAYALLCOMMISSIONS] FROM [Pyrl - Setup] ORDER BY [PYRL Setup ID] LIMIT 1"));
    if (setup.isEmpty())
        return CommissionChoice::NoSettings;
    const QVariant payAll = setup.first().value(0);
    // The null test has to stand beside the number, since an empty value also converts to 0:
    // stored 0 gives ByHand, stored 1 or null gives AllPaid.
    return !payAll.isNull() && payAll.toInt() == 0 ? CommissionChoice::ByHand : CommissionChoice::AllPaid;
}

void SelectCommissionsIfAllArePaid(Database& db)
{
    // Under the pay-all setting every unpaid sale is due before the commissions are read.
    if (CommissionsChosen(db) == CommissionChoice::AllPaid)
        Payroll_Module::SelectUnpaidCommissions(db);
}

// Rows are found by item id, and in the employee item table by the employee as well, because the
// same item id can stand there for several employees. Rows are only updated, never added: an item
// without a row in the table is passed over silently.
void SaveItemAmounts(Database& db, const QString& itemTable, const QString& employeeId, const std::vector<Item>& items)
{
    const bool byEmployee = itemTable.compare(QLatin1String("Pyrl - Empl Payroll Items"), Qt::CaseInsensitive) == 0;
    // A table name cannot be a bound parameter, so it is quoted into the text. The employee
    // condition comes last in the statement, and its value must therefore be appended last to the
    // parameters.
    const QString sql = QStringLiteral("UPDATE %1 SET [TotalAmount] = ?, [PercentAmount] = ?, [EmployerTotalAmount] = ?, "
                                       "[EmployerPercentAmount] = ?, [ApplyItem] = ? WHERE [PyrlItemID] = ?%2")
                            .arg(db.dialect().quoteIdentifier(itemTable),
                                 byEmployee ? QStringLiteral(" AND LOWER([EMP ID]) = LOWER(?)") : QString());
    for (const Item& it : items) {
        QVariantList params{money(it.totalAmount),           money(it.percentAmount), money(it.employerTotalAmount),
                            money(it.employerPercentAmount), it.applyItem ? 1 : 0,    it.id};
        if (byEmployee)
            params << employeeId;
        db.exec(sql, params);
    }
}

// Writes in up to three steps (register row, item rows, commission rows) and opens no transaction
// of its own. The caller must hold one, or a failure halfway leaves a check without its details.
// The item table must already hold this calculation's amounts, as SaveItemAmounts stores them.
qlonglong WriteCheck(Database& db, const QSqlRecord& employeeRow, const Figures& f, const CheckPay& pay,
                     const std::vector<PayrollCommissions::Line>& commissions, const QDate& periodStart, const QDate& periodEnd,
                     const QString& itemTable)
{
    const QString id = employeeRow.value(QStringLiteral("EMP ID")).toString();
    const bool byEmployee = itemTable.compare(QLatin1String("Pyrl - Empl Payroll Items"), Qt::CaseInsensitive) == 0;
    // The calculation refuses a gross that takes the total past the books; never wrapped here either.
    const std::optional<Money> ytdGross = PayRunInputs::MoneyOf(employeeRow, QStringLiteral("YTDGROSS")).plus(f.gross);
    // The register stores the year's gross including this check: 10,000.00 in the row and a gross
    // of 1,500.00 give 11,500.00. A sum that does not fit comes back empty and throws before
    // anything is inserted.
    if (!ytdGross)
        throw DbError(DbError::Kind::Other, LedgerMessages::kAmountOutOfRange);
    // The period's end is stored as the check's DATE and its start as STARTDATE. The check begins
    // unprinted and not void. The returned id ties the item and commission rows below to it.
    const qlonglong registerId =
        db.insertReturning(QStringLiteral(
                               "INSERT INTO [Pyrl - Register] ([EMP ID], [NAME], [DATE], [STARTDATE], [GROSS], [PRETAXDED], "
                               "[AGI], [FIT], [FICA], [FICAER], [FUTA], [SUI], [STATETAX], [LOCAL], [NETPAY], [ADDITIONS], "
                               "[DEDUCTIONS], [Commission], [OTHOURS], [REGHOURS], [YTDGROSS], [Amount], [OTRATE], [HOURLYRATE], "
                               "[PRINTED], [VOIDED]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0) "
                               "RETURNING [ID]"),
                           {id,
                            employeeRow.value(QStringLiteral("EMP Name")),
                            periodEnd,
                            periodStart,
                            money(f.gross),
                            money(f.preTaxDeductions),
                            money(f.agi),
                            money(f.fit),
                            money(f.fica),
                            money(f.ficaEmployer),
                            money(f.futa),
                            money(f.sui),
                            money(f.stateTax),
                            money(f.localTax),
                            money(f.netPay),
                            money(f.additions),
                            money(f.deductions),
                            money(f.commission),
                            f.otHours,
                            f.regHours,
                            money(*ytdGross),
                            money(pay.amount),
                            money(pay.otRate),
                            money(pay.hourlyRate)})
            .toLongLong();
    // The check's items are those it carries an amount of, under the check's employee.
    QVariantList params{registerId, id};
    // The third value belongs to the employee condition, which is in the statement only for the
    // employee item table; the two must be added or left out together.
    if (byEmployee)
        params << id;
    // Copies the item definitions along with the amounts, so later changes to the employee's items
    // do not alter what this check shows. An applied item calculated to 0.00 gets no row. The
    // casts give the two selected parameters a definite type.
    db.exec(QStringLiteral("INSERT INTO [Pyrl - Register Detail] ([ID], [EMP ID], [PyrlItemID], [Description], [Basis], [Type], "
                           "[YTDMax], [Minimum], [WageHigh], [WageLow], [ItemAmount], [ItemPercent], [TotalAmount], "
                           "[EmployerTotalAmount], [PercentAmount], [EmployerPercentAmount], [ApplyItem], [Account], [Account2], "
                           "[Account3], [EmployerItemPercent], [EmployerItemAmount], [EmployerYN]) "
                           "SELECT CAST(? AS INTEGER), CAST(? AS VARCHAR(20)), [PyrlItemID], [Description], [Basis], [Type], [YTDMax], "
                           "[Minimum], [WageHigh], [WageLow], [ItemAmount], [ItemPercent], [TotalAmount], [EmployerTotalAmount], "
                           "[PercentAmount], [EmployerPercentAmount], [ApplyItem], [Account], [Account2], [Account3], "
                           "[EmployerItemPercent], [EmployerItemAmount], [EmployerYN] FROM %1 "
                           "WHERE [ApplyItem] = 1 AND [TotalAmount] > 0%2 ORDER BY [Type], [PyrlItemID]")
                .arg(db.dialect().quoteIdentifier(itemTable), byEmployee ? QStringLiteral(" AND LOWER([EMP ID]) = LOWER(?)") : QString()),
            params);
    // Voiding a check finds the sales to mark unpaid through these rows.
    for (const PayrollCommissions::Line& l : commissions)
        db.exec(QStringLiteral("INSERT INTO [Pyrl - Register Detail Commissions] ([ID], [DocType], [ExtDocNo], [Commission]) "
                               "VALUES (?, ?, ?, ?)"),
                {registerId, l.docType, l.extDocNo, money(l.commission)});
    return registerId;
}

std::optional<QString> OtherYearsTable(Database& db, int checkYear)
{
    return OtherYearsTableText(PayRunInputs::LoadWithholding(db), checkYear);
}

// Stores no result and opens no transaction. Unlike a run, it does not stop when the payroll setup
// is missing: it calculates with a default Setup instead. No check date is passed on.
Outcome CalculateEmployee(Database& db, const QString& employeeId, int checkYear)
{
    const std::optional<Setup> setup = PayRunInputs::LoadSetup(db);
    return calculate(db, employeeId, setup.value_or(Setup()), RowsOfYear(PayRunInputs::LoadWithholding(db), checkYear),
                     PayRunInputs::LoadFiscalYear(db), {})
        .outcome;
}

RunResult CalcPayroll(Database& db, const std::optional<QString>& onlyEmployee, int checkYear, const ProgressFn& progress)
{
    QStringList employees = PayRunInputs::SelectedEmployees(db);
    // An empty selection is left to walk, which answers with the message that no employee is
    // selected.
    if (onlyEmployee && !employees.isEmpty()) {
        const QString wanted = onlyEmployee->toLower();
        // Ids are compared without regard to case, as the statements do. With A1 and B2 selected,
        // "b2" leaves B2; "c3" leaves nobody and ends below with ok true and calculated 0,
        // provided the run could have been prepared.
        employees.removeIf([&](const QString& id) { return id.toLower() != wanted; });
        if (employees.isEmpty()) {
            // The employee is not selected: nothing to calculate, which is no failure.
            RunResult r;
            if (std::optional<Message> why = Unprepared(db))
                r.messages << *why;
            else
                r.ok = true;
            return r;
        }
    }
    // The empty date says that no check is made. The mark PAY is not changed here, so the
    // employees stay selected for PostToRegister.
    return walk(
        db, employees, checkYear, {},
        [&](const EmployeeCheck& c) {
            const Figures& f = c.outcome.figures;
            db.exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [NETCHECK] = ?, [LASTGROSS] = ?, [LASTAGI] = ?, [LASTFIT] = ?, "
                                   "[LASTSTATETAX] = ?, [LASTLOCAL] = ?, [LASTFICA] = ?, [ADDITIONS] = ?, [DEDUCTIONS] = ?, "
                                   "[PRETAXDED] = ?, [LASTCOMMISSION] = ? WHERE LOWER([EMP ID]) = LOWER(?)"),
                    {money(f.netPay), money(f.gross), money(f.agi), money(f.fit), money(f.stateTax), money(f.localTax), money(f.fica),
                     money(f.additions), money(f.deductions), money(f.preTaxDeductions), money(f.commission),
                     c.row.value(QStringLiteral("EMP ID"))});
        },
        std::nullopt, progress);
}

// Looks at `ok` alone, so a stopped run unmarks the employee as well. An employee refused by the
// calculation keeps the mark, because that run still ends with ok true.
void UnmarkWhenNotCalculated(Database& db, const QString& employeeId, const RunResult& calculated)
{
    if (!calculated.ok && !employeeId.isEmpty())
        db.exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [PAY] = 0 WHERE [EMP ID] = ?"), {employeeId});
}

RunResult PostToRegister(Database& db, const QDate& periodStart, const QDate& periodEnd, int checkYear,
                         const std::optional<QList<Shown>>& shown, const ProgressFn& progress)
{
    // What the print run will need of each employee is asked now, before a check of the run is made.
    const QStringList employees = PayRunInputs::SelectedEmployees(db);
    // One missing wage account refuses the whole run, before its transaction begins. When the run
    // cannot be prepared the list is empty here, and walk then tells the reason.
    for (const QString& id : Unprepared(db) ? QStringList() : employees)
        if (const QString missing = PayrollLedgerEntry::MissingWageAccount(db, id); !missing.isEmpty()) {
            RunResult refused;
            refused.messages << Message{missing + QStringLiteral("\n\nNo check was created."), Message::Icon::Exclamation};
            return refused;
        }
    // Counts the checks actually reached, not the places in the list: a refused or skipped
    // employee takes no number, so the fault point's numbers follow the checks.
    int checks = 0;
    // The period's end is also the date the calculation is made for, the same date WriteCheck
    // stores as the check's.
    return walk(
        db, employees, checkYear, periodEnd,
        [&](const EmployeeCheck& c) {
            const Figures& f = c.outcome.figures;
            const QString id = c.row.value(QStringLiteral("EMP ID")).toString();
            // Clearing the mark is what keeps the employee from being paid twice: another run's
            // test for PAY = 1 then finds no row. It shares the transaction with the check, so if
            // WriteCheck throws, the mark comes back.
            db.exec(QStringLiteral("UPDATE [Pyrl - Employee Data] SET [NETCHECK] = ?, [PAY] = 0 WHERE LOWER([EMP ID]) = LOWER(?)"),
                    {money(f.netPay), id});
            FaultSeam::reach(db, kRegisterFaultPoint, ++checks);
            WriteCheck(db, c.row, f,
                       CheckPay{PayRunInputs::MoneyOf(c.row, QStringLiteral("AMOUNT")),
                                PayRunInputs::MoneyOf(c.row, QStringLiteral("OTRATE")),
                                PayRunInputs::MoneyOf(c.row, QStringLiteral("HOURLYRATE"))},
                       c.commissions, periodStart, periodEnd, QStringLiteral("Pyrl - Empl Payroll Items"));
        },
        shown, progress);
}

QString StoppedText()
{
    return QStringLiteral("The payroll was stopped before it finished. Nothing of it was saved.");
}

} // namespace PayrollRegister
