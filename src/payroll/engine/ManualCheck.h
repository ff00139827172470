// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payroll/engine/PayrollRegister.h"

#include <QDate>
#include <QString>

class Database;

// One check made by hand for one employee, outside the pay run: the pay calculation in its manual-check
// mode, fed with what was typed for this check and with the applied rows of the window's item list. The
// employee's pay data is only read: a manual check never changes the pay run's selection, hours or
// last check.
namespace ManualCheck {

// What was typed for the check.
struct Typed {
    double hours = 0;
    Money hourlyRate, otRate, amount, fit, fica;
};

struct Result {
    bool ok = false; // calculated (and, posting, written)
    PayCalculation::Outcome outcome;
    QList<PayrollRegister::Message> messages; // for the caller to show, in order
};

// Why the check cannot be calculated: the employee has no pay data, or the payroll is not set up.
std::optional<PayrollRegister::Message> Unprepared(Database& db, const QString& employeeId);

// Calculates the check as PostToRegister would write it dated `checkDate` (its period's end): on that
// date's year to date, from the register. The item amounts go back into the item list's rows (an item
// the pay cannot cover is no longer applied).
Result Calculate(Database& db, const QString& employeeId, const Typed& typed, const QString& itemTable, const QDate& checkDate);

// Calculates the check afresh and writes it into the payroll register as one unprinted check, with its
// item rows and its commission lines, all or nothing. Throws DbError when the database refuses a write.
Result PostToRegister(Database& db, const QString& employeeId, const Typed& typed, const QString& itemTable, const QDate& periodStart,
                      const QDate& periodEnd);

} // namespace ManualCheck
