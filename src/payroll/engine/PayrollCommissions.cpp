// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/PayrollCommissions.h"

#include "platform/db/Database.h"

namespace PayrollCommissions {

Money LineCommission(bool isReturn, double qty, Money unitPrice, Money unitCost, int method, double percent)
{
    const double sign = isReturn ? -1.0 : 1.0;
    const Money price = unitPrice.times(sign * qty);
    const Money cost = unitCost.times(sign * qty);
    // Out of range stays out of range, for the pay calculation to refuse.
    const Money base = method == 1 ? price.minus(cost).value_or(Money::fromUnits(INT64_MIN)) : price;
    return base.timesPercent(percent);
}

QString UnpaidLinesSql()
{
    return QStringLiteral("FROM [EMP Employees] e "
                          "JOIN [AR Sales] s ON LOWER(s.[AR SALE Salesperson]) = LOWER(e.[EMP ID]) "
                          "JOIN [Pyrl - Employee Data] p ON LOWER(p.[EMP ID]) = LOWER(e.[EMP ID]) "
                          "JOIN [AR Sales Detail] d ON d.[AR SALED Document #] = s.[AR SALE Document #] "
                          "JOIN [INV Items] i ON LOWER(i.[INV ITEM Id]) = LOWER(d.[AR SALED Item Id]) "
                          "WHERE e.[EMP Salesperson YN] = 1 "
                          "AND s.[AR SALE Document Type] IN ('Invoice', 'Return') AND s.[AR SALE Posted YN] = 1 "
                          "AND i.[INV ITEM Commissionable YN] = 1 AND s.[AR SALE Commission Paid] = 0");
}

std::vector<Line> DueLines(Database& db, const QString& employeeId)
{
    std::vector<Line> out;
    const QList<QSqlRecord> rows = db.rows(
        QStringLiteral("SELECT s.[AR SALE Ext Document #], s.[AR SALE Document Type], d.[AR SALED Qty], d.[AR SALED Unit Price], "
                       "d.[AR SALED Item Cost], e.[EMP Method], p.[COMMPERCENT] ")
            + UnpaidLinesSql()
            + QStringLiteral(" AND LOWER(e.[EMP ID]) = LOWER(?) AND s.[AR SALE Select To Pay] = 1 "
                             "AND NOT EXISTS (SELECT 1 FROM [Pyrl - Register Detail Commissions] c "
                             "WHERE c.[ExtDocNo] = s.[AR SALE Ext Document #]) "
                             "ORDER BY s.[AR SALE Document #], d.[AR SALED ID]"),
        {employeeId});
    for (const QSqlRecord& r : rows) {
        Line l;
        l.extDocNo = r.value(0).toString();
        l.docType = r.value(1).toString();
        l.commission = LineCommission(l.docType == QLatin1String("Return"), r.value(2).toDouble(), Money::fromStored(r.value(3)),
                                      Money::fromStored(r.value(4)), r.value(5).toInt(), r.value(6).toDouble());
        out.push_back(l);
    }
    return out;
}

Money Total(const std::vector<Line>& lines)
{
    Money sum;
    for (const Line& l : lines) {
        const std::optional<Money> next = sum.plus(l.commission);
        if (!next)
            return Money::fromUnits(INT64_MIN);
        sum = *next;
    }
    return sum;
}

} // namespace PayrollCommissions
