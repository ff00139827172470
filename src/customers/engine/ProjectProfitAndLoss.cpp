// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/engine/ProjectProfitAndLoss.h"

#include "customers/engine/Project_Module.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QSqlRecord>

namespace ProjectProfitAndLoss {

namespace {

using DbValue::dateOrNull;

} // namespace

void Build(Database& db)
{
    // The lines are read once and serve both the totals and the detail table, so the two parts of
    // the report rest on the same data.
    const QList<Project_Module::Booked> booked = Project_Module::BookedLines(db);
    QHash<QString, Project_Module::Actuals> actuals;
    for (const Project_Module::Booked& b : booked) {
        // Lower-casing the key joins lines that spell the ID differently, such as "Job-7" and
        // "JOB-7". The first access creates an entry with zero amounts.
        Project_Module::Actuals& a = actuals[b.projectId.toLower()];
        a.cost += b.cost;
        a.revenue += b.revenue;
    }
    const QList<QSqlRecord> projects = db.rows(QStringLiteral(
        "SELECT [PROJ ID], [PROJ Name], [PROJ Estimated Revenue], [PROJ Estimated Cost] FROM [PROJ Projects] ORDER BY [PROJ ID]"));

    Transaction tx(db);
    db.createTempTable(kLines, QStringLiteral("[Document #] TEXT, [Type] TEXT, [Date] DATE, [Revenue] BIGINT, [Expense] BIGINT, "
                                              "[Project ID] TEXT"));
    // Each line is kept with the project ID as it was written on it, even when no project row has
    // that ID. The INSERT spells the table name out, so it must agree with kLines.
    for (const Project_Module::Booked& b : booked)
        db.exec(QStringLiteral(
                    "INSERT INTO [rptProfitandLossComparison] ([Document #], [Type], [Date], [Revenue], [Expense], [Project ID]) "
                    "VALUES (?, ?, ?, ?, ?, ?)"),
                {b.document, b.type, dateOrNull(b.date), b.revenue.toVariant(), b.cost.toVariant(), b.projectId});

    db.createTempTable(kProjects, QStringLiteral("[PROJ ID] TEXT, [PROJ Name] TEXT, [PROJ Estimated Revenue] BIGINT, "
                                                 "[PROJ Estimated Cost] BIGINT, [ActRevenue] BIGINT, [Inc/Dec Rev] BIGINT, "
                                                 "[Actual Costs] BIGINT, [Inc/Dec Exp] BIGINT, [Act Margin] BIGINT, [Est Margin] BIGINT, "
                                                 "[Inc/Dec Margin] BIGINT"));
    // Gives one row per project, including those without any booked lines.
    for (const QSqlRecord& p : projects) {
        // The lookup uses the same lower-casing as the totals above. value() returns zero amounts
        // for a project that has no lines.
        const Project_Module::Actuals a = actuals.value(p.value(0).toString().toLower());
        const Money estRevenue = Money::fromStored(p.value(2));
        const Money estCost = Money::fromStored(p.value(3));
        const Money actMargin = a.revenue - a.cost;
        const Money estMargin = estRevenue - estCost;
        // Differences are actual minus estimate. With estimates of 1,000.00 revenue and 600.00
        // cost and actuals of 1,200.00 and 900.00, revenue is up 200.00 and cost up 300.00; the
        // margin falls from 400.00 to 300.00, stored as -100.00.
        db.exec(QStringLiteral("INSERT INTO [rptWorkProjProfitAndLoss] ([PROJ ID], [PROJ Name], [PROJ Estimated Revenue], "
                               "[PROJ Estimated Cost], [ActRevenue], [Inc/Dec Rev], [Actual Costs], [Inc/Dec Exp], [Act Margin], "
                               "[Est Margin], [Inc/Dec Margin]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {p.value(0), p.value(1), estRevenue.toVariant(), estCost.toVariant(), a.revenue.toVariant(),
                 (a.revenue - estRevenue).toVariant(), a.cost.toVariant(), (a.cost - estCost).toVariant(), actMargin.toVariant(),
                 estMargin.toVariant(), (actMargin - estMargin).toVariant()});
    }
    // Both tables are committed together, after the last project row is in.
    tx.commit();
}

// Run() calls this after a failed Build() as well, and ignores whatever it throws.
void Drop(Database& db)
{
    db.dropTempTable(kLines);
    db.dropTempTable(kProjects);
}

} // namespace ProjectProfitAndLoss
