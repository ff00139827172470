// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payroll/engine/PayrollNotice.h"

#include <QDate>
#include <QString>

class Database;

// The void of one printed payroll check: its payment is marked void, its share of the print run's ledger
// entry is reversed in an entry "Payroll Void <no>", its register row is marked voided, its amounts leave
// the employee's year-to-date totals and its sales commissions become unpaid again. Everything is tested
// before anything is written, and the void is written in one transaction or not at all. What it has to
// say (why it refused, a posting date past the fiscal end) comes back for the window to show.
namespace PayrollVoid {

struct Check {
    QString bankAccountId;
    QString employeeId;
    QString checkNo; // as the payment row holds it
    QDate checkDate;
};

struct Outcome {
    bool voided = false;
    Notices notices; // in order
    explicit operator bool() const { return voided; }
};

Outcome VoidPayrollCheck(Database& db, const Check& check);

inline const QString kAlreadyVoided = QStringLiteral("This check has already been voided.");

} // namespace PayrollVoid
