// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payroll/engine/FutaSutaReport.h"

#include "payroll/engine/PayrollNotice.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace FutaSutaReport {

namespace {

// Drops and rebuilds one work table; a failure leaves it missing and answers its text (never an empty one).
std::optional<QString> rebuild(Database& db, const QString& table, const QString& columns, const QString& select)
{
    // Clears what an earlier run may have left. An error here is passed over, as the rebuild below
    // reports its own.
    try {
        db.dropTempTable(table);
    } catch (const DbError&) {
    }
    try {
        db.createTempTable(table, columns);
        db.exec(QStringLiteral("INSERT INTO [%1] %2").arg(table, select));
    } catch (const DbError& e) {
        // A second error while cleaning up is swallowed so that the first one, which explains the
        // failure, is answered.
        try {
            db.dropTempTable(table);
        } catch (const DbError&) {
        }
        return PayrollNotices::FailureText(e.text());
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> BuildFutaSutaByCheck(Database& db)
{
    // Checks of one employee with the same name and date merge into one row. The inner join leaves
    // out register rows whose employee has no pay data.
    return rebuild(db, kByCheck,
                   QStringLiteral("[EMP ID] VARCHAR(20), [NAME] VARCHAR(50), [CHECKDATE] DATE, [SumOfGROSS] BIGINT, [SumOfFICA] BIGINT, "
                                  "[SumOfFUTA] BIGINT, [SumOfSUI] BIGINT, [VOIDED] SMALLINT"),
                   QStringLiteral(
                       "SELECT r.[EMP ID], r.[NAME], r.[CHECKDATE], SUM(r.[GROSS]), SUM(r.[FICA]), SUM(r.[FUTA]), SUM(r.[SUI]), 0 "
                       "FROM [Pyrl - Register] r JOIN [Pyrl - Employee Data] e ON LOWER(e.[EMP ID]) = LOWER(r.[EMP ID]) "
                       "WHERE r.[VOIDED] = 0 GROUP BY r.[EMP ID], r.[NAME], r.[CHECKDATE]"));
}

std::optional<QString> BuildFutaSutaTotals(Database& db)
{
    // Reads [rpt - Futa_Suta2], so that table must be built first. [YTDGROSS] repeats on each
    // joined row, hence MAX: with three check dates, a sum would turn 9000 into 27000. Rates are
    // stored as percents, so 0.6 becomes 0.006. Without a setup row the cross join yields no rows.
    return rebuild(
        db, kTotals,
        QStringLiteral("[EMP ID] VARCHAR(20), [NAME] VARCHAR(50), [SS#] VARCHAR(20), [TotGross] BIGINT, [MaxOfYTDGROSS] BIGINT, "
                       "[TotFuta] BIGINT, [TotSui] BIGINT, [futar] DOUBLE PRECISION, [suir] DOUBLE PRECISION"),
        QStringLiteral(
            "SELECT e.[EMP ID], f.[NAME], e.[SS#], SUM(f.[SumOfGROSS]), MAX(e.[YTDGROSS]), SUM(f.[SumOfFUTA]), SUM(f.[SumOfSUI]), "
            "MAX(s.[FUTARATE]) / 100.0, MAX(s.[SUIRATE]) / 100.0 "
            "FROM [Pyrl - Setup] s CROSS JOIN [Pyrl - Employee Data] e "
            "JOIN [rpt - Futa_Suta2] f ON LOWER(f.[EMP ID]) = LOWER(e.[EMP ID]) "
            "GROUP BY e.[EMP ID], f.[NAME], e.[SS#]"));
}

void DropWorkTables(Database& db)
{
    // Each drop has its own try, so a failure on one table does not keep the other.
    for (const QString& t : {kTotals, kByCheck}) {
        try {
            db.dropTempTable(t);
        } catch (const DbError&) {
        }
    }
}

void Run(Database& db, const std::function<void(const QString&)>& runReport, const std::function<void(const QString&)>& tell)
{
    // The order matters, as the second builder reads the first one's table. A failure does not end
    // the loop, so both can be told.
    for (const auto& build : {BuildFutaSutaByCheck, BuildFutaSutaTotals})
        if (const std::optional<QString> failure = build(db); failure && tell)
            tell(*failure);
    runReport(QStringLiteral("Futa_Suta.htm"));
    // The tables go as soon as runReport returns, so the callback must have finished reading them
    // by then.
    DropWorkTables(db);
}

} // namespace FutaSutaReport
