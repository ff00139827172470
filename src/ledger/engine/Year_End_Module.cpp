// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/engine/Year_End_Module.h"

#include "ledger/engine/StatementAmounts.h"
#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace Year_End_Module {

// Picks one of the three totals that GetCurrentEarningsAll computes, after mapping `kind` to the
// index of its array.
Money GetCurrentEarnings(Database& db, const QString& kind, int throughPeriod)
{
    using namespace StatementAmounts;
    // Tested before `kind`, so a period out of range throws even when the kind is unknown and
    // would give 0 without a query.
    requirePeriod(throughPeriod);
    Set set;
    if (kind == QLatin1String("CY"))
        set = CY;
    else if (kind == QLatin1String("PY"))
        set = PY;
    else if (kind == QLatin1String("Budget"))
        set = BUD;
    else
        return {};
    return GetCurrentEarningsAll(db, throughPeriod)[set];
}

std::array<Money, 3> GetCurrentEarningsAll(Database& db, int throughPeriod)
{
    using namespace StatementAmounts;
    requirePeriod(throughPeriod);
    std::array<Money, 3> total{};
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM [projYearEnd]").arg(selectList()));
    while (q.next()) {
        const Amounts a = read(q.record(), 0);
        for (Set s : {CY, PY, BUD})
            total[s] += a.balance(s, throughPeriod);
    }
    // The rows add up debit-positive: income of -500 and expenses of 300 sum to -200, which turns
    // into earnings of 200.
    for (Money& m : total)
        m = -m;
    return total;
}

} // namespace Year_End_Module
