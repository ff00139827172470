// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QString>
#include <vector>

class Database;

// The sales commissions due to a salesperson: every line of the posted, commissionable invoices and
// returns that name the employee as salesperson, whose commission is selected for payment, not yet paid
// and on no check yet. Each document line counts, also two identical ones.
namespace PayrollCommissions {

struct Line {
    QString extDocNo;
    QString docType;
    Money commission; // negative for a return; not rounded
};

// The FROM and WHERE of every unpaid commission line of posted, commissionable invoices and returns of
// salespeople with pay data, due or not: employee e, sale s, pay data p, line d, item i.
QString UnpaidLinesSql();

std::vector<Line> DueLines(Database& db, const QString& employeeId);
// The lines' sum; out of range (Money::inRange) when it does not fit an amount.
Money Total(const std::vector<Line>& lines);

// The commission of one line: on the sale, or on its profit (method 1).
Money LineCommission(bool isReturn, double qty, Money unitPrice, Money unitCost, int method, double percent);

} // namespace PayrollCommissions
