// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QSqlRecord>
#include <QString>
#include <array>

// The three sets of amounts of a chart row (current year, previous year, budget), each a beginning
// amount and thirteen periods, stored debit-positive.
namespace StatementAmounts {

enum Set { CY, PY, BUD };
inline constexpr int kSets = 3;

// "GL COA <set> Beginning Amt" for period 0, else "GL COA <set> Period <n> Amt".
QString column(Set set, int period);
// The bracketed list of all 42 amount columns, set by set, beginning amount first.
QString selectList();
// Amounts::balance() as an SQL expression over a chart row's columns (a missing amount counts as 0).
QString balanceSql(Set set, int through);

struct Amounts {
    std::array<std::array<Money, 14>, kSets> value{}; // [set][period]; a missing amount is 0

    // Beginning amount plus periods 1 to `through` (0 or less: the beginning amount alone).
    Money balance(Set set, int through) const;
    // Periods max(1, from) to `to`; never the beginning amount.
    Money movement(Set set, int from, int to) const;
};

// Reads the amounts from a record whose columns `first` onwards are selectList().
Amounts read(const QSqlRecord& record, int first);

// A period argument must name a column: 13 at most. Throws std::invalid_argument otherwise.
void requirePeriod(int period);

} // namespace StatementAmounts
