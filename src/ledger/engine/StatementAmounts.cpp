// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/engine/StatementAmounts.h"

#include <QStringList>
#include <stdexcept>

namespace StatementAmounts {

namespace {
// Indexed by Set, so the order must follow the enum (CY, PY, BUD); each code becomes part of a
// column name.
const char* const kSetCodes[kSets] = {"CY", "PY", "BUD"};
}

QString column(Set set, int period)
{
    const QString code = QString::fromLatin1(kSetCodes[set]);
    return period == 0 ? QStringLiteral("GL COA %1 Beginning Amt").arg(code)
                       : QStringLiteral("GL COA %1 Period %2 Amt").arg(code).arg(period);
}

QString selectList()
{
    // Built once, on the first call. read() takes the values by position, so this order and its
    // loops must change together.
    static const QString list = [] {
        QStringList cols;
        for (int s = 0; s < kSets; ++s)
            for (int p = 0; p <= 13; ++p)
                cols << QStringLiteral("[%1]").arg(column(Set(s), p));
        return cols.join(QStringLiteral(", "));
    }();
    return list;
}

QString balanceSql(Set set, int through)
{
    QStringList terms;
    // COALESCE keeps one NULL amount from making the whole sum NULL. A `through` above 13 adds the
    // same 14 columns as 13.
    for (int p = 0; p <= through && p <= 13; ++p)
        terms << QStringLiteral("COALESCE([%1], 0)").arg(column(set, p));
    return QLatin1Char('(') + terms.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

Money Amounts::balance(Set set, int through) const
{
    // Taken outside the loop, so a `through` of 0 or less still answers the beginning amount.
    Money total = value[set][0];
    for (int p = 1; p <= through && p <= 13; ++p)
        total += value[set][size_t(p)];
    return total;
}

Money Amounts::movement(Set set, int from, int to) const
{
    Money total;
    // Index 0 holds the beginning amount, so a lower `from` is raised to 1. With `from` after `to`
    // nothing is added.
    for (int p = from < 1 ? 1 : from; p <= to && p <= 13; ++p)
        total += value[set][size_t(p)];
    return total;
}

Amounts read(const QSqlRecord& record, int first)
{
    Amounts a;
    int i = first;
    // Walks the columns as selectList() wrote them, 14 to a set: the budget's period 2 is read at
    // first + 2 * 14 + 2 = first + 30.
    for (int s = 0; s < kSets; ++s)
        for (int p = 0; p <= 13; ++p)
            a.value[size_t(s)][size_t(p)] = Money::fromStored(record.value(i++));
    return a;
}

void requirePeriod(int period)
{
    // Only the upper end is tested; 0 and below pass. balance() and movement() stop at 13 without
    // an error.
    if (period > 13)
        throw std::invalid_argument(
            QStringLiteral("There is no period %1: a fiscal year has at most 13 periods.").arg(period).toStdString());
}

} // namespace StatementAmounts
