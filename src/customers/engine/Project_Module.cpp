// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/engine/Project_Module.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

namespace Project_Module {

namespace {

// Where booked lines come from. Each statement answers document, type, date, project, amount (and a
// second amount for history rows: cost, then revenue); `project` is the column a project filter applies to.
struct Source {
    QStringList tables; // every table the statement reads
    QString sql;
    QString project;
};

const QList<Source>& sources()
{
    static const QList<Source> s{
        {{QStringLiteral("AP Purchase"), QStringLiteral("AP Purchase Detail")},
         QStringLiteral("SELECT h.[AP PO Ext Document No], h.[AP PO Document Type], h.[AP PO Date], d.[AP POD Project ID], "
                        "d.[AP POD Item Total] FROM [AP Purchase] h INNER JOIN [AP Purchase Detail] d "
                        "ON h.[AP PO Document No] = d.[AP POD Document No] WHERE h.[AP PO Posted YN] = 1 "
                        "AND h.[AP PO Document Type] IN ('Receiving', 'Voucher', 'Credit Memo', 'RMA')"),
         QStringLiteral("d.[AP POD Project ID]")},
        {{QStringLiteral("AR Sales"), QStringLiteral("AR Sales Detail")},
         QStringLiteral("SELECT h.[AR SALE Ext Document #], h.[AR SALE Document Type], h.[AR SALE Date], d.[AR SALED Project], "
                        "d.[AR SALED Item Total] FROM [AR Sales] h INNER JOIN [AR Sales Detail] d "
                        "ON h.[AR SALE Document #] = d.[AR SALED Document #] WHERE h.[AR SALE Posted YN] = 1 "
                        "AND h.[AR SALE Document Type] IN ('Invoice', 'Sales Memo', 'Return', 'Credit Memo')"),
         QStringLiteral("d.[AR SALED Project]")},
        // Cost times quantity is in ten-thousandths of a currency unit, rounded to that scale per line.
        {{QStringLiteral("INV Adjustment"), QStringLiteral("INV Adjustment Detail")},
         QStringLiteral("SELECT h.[INV ADJ Ext Document No], h.[INV ADJ Type], h.[INV ADJ Date], d.[INV ADJD Project], "
                        "d.[INV ADJD Cost] * d.[INV ADJD Adjusted Qty] FROM [INV Adjustment] h INNER JOIN [INV Adjustment Detail] d "
                        "ON h.[INV ADJ Document No] = d.[INV ADJD Document No] WHERE h.[INV ADJ Posted YN] = 1 "
                        "AND h.[INV ADJ Type] IN ('Increase', 'Decrease')"),
         QStringLiteral("d.[INV ADJD Project]")},
        {{QStringLiteral("PROJ History")},
         QStringLiteral("SELECT [PROJ HIST Document No], [PROJ HIST Type], [PROJ HIST Date], [PROJ HIST Project ID], "
                        "[PROJ HIST Cost], [PROJ HIST Revenue] FROM [PROJ History] WHERE 1 = 1"),
         QStringLiteral("[PROJ HIST Project ID]")},
    };
    return s;
}

// The types that take an amount off instead of adding it; exact, in letter case too.
bool lowersCost(const QString& type)
{
    return type == QLatin1String("Credit Memo");
}

bool lowersRevenue(const QString& type)
{
    return type == QLatin1String("Return") || type == QLatin1String("Credit Memo");
}

// How a line of a source counts. Goods sent back to the vendor (an RMA) lower the cost as the ledger
// credits them: by the line amount as stored.
void count(int source, const QString& type, const QSqlQuery& q, Booked& b)
{
    const Money amount = Money::fromStored(q.value(4));
    switch (source) {
    case 0: b.cost = lowersCost(type) || type == QLatin1String("RMA") ? -amount : amount; break;
    case 1: b.revenue = lowersRevenue(type) ? -amount : amount; break;
    case 2: (type == QLatin1String("Increase") ? b.revenue : b.cost) = amount; break;
    default: {
        const Money revenue = Money::fromStored(q.value(5));
        b.cost = lowersCost(type) ? -amount : amount;
        b.revenue = lowersRevenue(type) ? -revenue : revenue;
    }
    }
}

} // namespace

QList<Booked> BookedLines(Database& db, const QString& projectId)
{
    QList<Booked> out;
    const QList<Source>& s = sources();
    for (int i = 0; i < s.size(); ++i) {
        bool present = true;
        for (const QString& t : s[i].tables)
            present = present && db.relationExists(t);
        if (!present)
            continue;
        const bool one = !projectId.isEmpty();
        QSqlQuery q = db.queryForwardOnly(one ? s[i].sql + QStringLiteral(" AND LOWER(%1) = LOWER(?)").arg(s[i].project) : s[i].sql,
                                          one ? QVariantList{projectId} : QVariantList{});
        while (q.next()) {
            Booked b;
            b.document = q.value(0).toString();
            b.type = q.value(1).toString();
            b.date = DbValue::toDate(q.value(2));
            b.projectId = q.value(3).toString();
            count(i, b.type, q, b);
            out << b;
        }
    }
    return out;
}

Actuals ActualCostAndRevenue(Database& db, const QString& projectId)
{
    Actuals a;
    if (projectId.isEmpty())
        return a;
    for (const Booked& b : BookedLines(db, projectId)) {
        a.cost += b.cost;
        a.revenue += b.revenue;
    }
    return a;
}

bool Recalculate(Database& db, const QString& projectId)
{
    Transaction t(db);
    const Actuals a = ActualCostAndRevenue(db, projectId);
    const int n = db.exec(QStringLiteral("UPDATE [PROJ Projects] SET [PROJ Actual Cost] = ?, [PROJ Actual Revenue] = ? "
                                         "WHERE LOWER([PROJ ID]) = LOWER(?)"),
                          {a.cost.toVariant(), a.revenue.toVariant(), projectId});
    t.commit();
    return n > 0;
}

} // namespace Project_Module
