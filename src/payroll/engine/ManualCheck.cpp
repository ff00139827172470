// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/ManualCheck.h"

#include "payroll/engine/PayRunInputs.h"
#include "platform/db/Database.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"

namespace ManualCheck {

using namespace PayCalculation;
using PayrollRegister::Message;

namespace {

struct Check {
    QSqlRecord row;
    std::vector<PayrollCommissions::Line> commissions;
    Outcome outcome;
};

Check calculate(Database& db, const QString& employeeId, const Typed& typed, const QString& itemTable, const QDate& checkDate)
{
    Check c;
    c.row = PayRunInputs::EmployeeRow(db, employeeId);
    Input in;
    in.mode = Mode::ManualCheck;
    in.employee = PayRunInputs::EmployeeOf(db, c.row, Mode::ManualCheck, checkDate);
    // The check stores the year's gross as it stands at its date.
    if (checkDate.isValid())
        c.row.setValue(QStringLiteral("YTDGROSS"), QVariant::fromValue(in.employee.ytdGross));
    in.employee.hours = typed.hours;
    in.employee.hourlyRate = typed.hourlyRate;
    in.employee.otRate = typed.otRate;
    in.employee.fixedPay = typed.amount;
    in.employee.typedFit = typed.fit;
    in.employee.typedFica = typed.fica;
    in.setup = *PayRunInputs::LoadSetup(db);
    // Every applied row of the list counts, whoever it was copied for.
    in.items = PayRunInputs::ItemsOf(
        db,
        QStringLiteral("SELECT * FROM %1 WHERE [ApplyItem] = 1 ORDER BY [Type], [PyrlItemID]").arg(db.dialect().quoteIdentifier(itemTable)),
        {}, employeeId, PayRunInputs::LoadFiscalYear(db), checkDate);
    c.commissions = PayrollCommissions::DueLines(db, employeeId);
    in.commission = PayrollCommissions::Total(c.commissions);
    c.outcome = PayCalculation::Calculate(in);
    return c;
}

// Prepares and calculates; `store` writes what the check leaves, inside the one transaction.
template <typename Store>
Result run(Database& db, const QString& employeeId, const Typed& typed, const QString& itemTable, const QDate& checkDate, Store store)
{
    Result result;
    if (std::optional<Message> why = Unprepared(db, employeeId)) {
        result.messages << *why;
        return result;
    }
    Transaction t(db, Transaction::Mode::Immediate);
    // Held before the figures are read: a pay run or another check for the employee on another
    // workstation finishes first, so its unprinted check counts towards this one's wage bases.
    RowHold::hold(db, QStringLiteral("Pyrl - Employee Data"), QStringLiteral("[PAY]"), QStringLiteral("LOWER([EMP ID]) = LOWER(?)"),
                  {employeeId});
    PayrollRegister::SelectCommissionsIfAllArePaid(db);
    const Check c = calculate(db, employeeId, typed, itemTable, checkDate);
    result.outcome = c.outcome;
    for (const QString& w : c.outcome.warnings)
        result.messages << Message{w, Message::Icon::Warning};
    if (c.outcome.refused()) {
        result.messages << Message{*c.outcome.refusal, Message::Icon::Exclamation};
        return result;
    }
    PayrollRegister::SaveItemAmounts(db, itemTable, employeeId, c.outcome.items);
    store(c);
    t.commit();
    result.ok = true;
    return result;
}

} // namespace

std::optional<Message> Unprepared(Database& db, const QString& employeeId)
{
    if (employeeId.trimmed().isEmpty() || PayRunInputs::EmployeeRow(db, employeeId).isEmpty())
        return Message{PayrollRegister::NoEmployeesText(), Message::Icon::Information};
    return PayrollRegister::UnpreparedSettings(db, Message::Icon::Exclamation);
}

Result Calculate(Database& db, const QString& employeeId, const Typed& typed, const QString& itemTable, const QDate& checkDate)
{
    return run(db, employeeId, typed, itemTable, checkDate, [](const Check&) {});
}

Result PostToRegister(Database& db, const QString& employeeId, const Typed& typed, const QString& itemTable, const QDate& periodStart,
                      const QDate& periodEnd)
{
    // The check is dated its period's end, and figured on that date's year.
    return run(db, employeeId, typed, itemTable, periodEnd, [&](const Check& c) {
        PayrollRegister::WriteCheck(db, c.row, c.outcome.figures, PayrollRegister::CheckPay{typed.amount, typed.otRate, typed.hourlyRate},
                                    c.commissions, periodStart, periodEnd, itemTable);
    });
}

} // namespace ManualCheck
