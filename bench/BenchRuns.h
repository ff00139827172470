#pragma once
// What the report benchmarks share: rows made by the database, a shipped template's expansion, and the fastest of a benchmark's runs.
// Header only: expandShipped leans on the reports area, which every benchmark that calls it links.
#include "BenchSides.h"
#include "platform/db/Database.h"
#include "platform/db/ResourceFiles.h"
#include "platform/db/Transaction.h"
#include "reports/clsReport.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>

// Rows made by the database itself (a counting CTE named n(i), 1..n), so that filling a large book takes
// seconds, not minutes: "counting(N) + INSERT ... SELECT ... FROM n".
inline QString counting(int n)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n);
}

// Expands Reports/<templateFile> on the connection; a template that does not expand ends the run.
inline void expandShipped(Database& db, const char* templateFile)
{
    clsReport report;
    report.setConnection(&db);
    report.setFilename(ResourceFiles::path(QStringLiteral("Reports/") + QString::fromLatin1(templateFile)));
    report.Parse();
    if (report.parseFailed())
        std::abort();
}

// Runs f once per iteration and keeps the fastest run's seconds under key: the first run also prepares
// the connection's statements.
template <typename F>
void timeFastest(benchmark::State& state, std::map<std::string, double>& seconds, const std::string& key, F&& f)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!seconds.contains(key) || s < seconds[key])
            seconds[key] = s;
    }
}

// The raw floor of the receivables and payables reports: every document of the side with what was
// applied to it, in party and date order, written as that many numbered work rows (the document's total,
// then each application) by one INSERT ... SELECT, the fastest plain way on either backend. Answers the
// rows.
inline int documentsRaw(Database& db, const BenchSide& side)
{
    Transaction t(db);
    db.createTempTable(QStringLiteral("bench raw lines"), QStringLiteral("[c] VARCHAR(20), [o] INTEGER, [a] BIGINT"));
    const int lines = db.exec(
        sideSql(side,
                QStringLiteral(
                    "INSERT INTO [bench raw lines] ([c], [o], [a]) "
                    "SELECT s.{docParty}, ROW_NUMBER() OVER (ORDER BY s.{docParty}, s.[{doc} Date], "
                    "s.{docKey}, x.[{side} CROSS ID], k.k) - 1, CASE k.k WHEN 0 THEN s.{docTotal} ELSE x.[{side} CROSS Applied Amount] END "
                    "FROM {documents} s LEFT JOIN [{side} Payment Invoice Cross Reference] x ON x.[{side} CROSS Payed ID] = s.{docKey} "
                    "CROSS JOIN (SELECT 0 AS k UNION ALL SELECT 1) k WHERE k.k = 0 OR x.[{side} CROSS Applied Amount] IS NOT NULL")));
    t.commit();
    return lines;
}

// A raw floor's transaction: the work rows are sorted and hashed in the server's memory, as the program's
// builds have it (its default is 4 MB an operation).
inline void floorMemory(Database& db)
{
    if (db.backend() == Backend::PostgreSQL)
        db.exec(QStringLiteral("SET LOCAL work_mem = '64MB'"));
}

// The customer statements' floor that writes exactly what the program writes: the same lines (every
// document, each applied amount, discount and write-off of a cent or more, each unapplied receipt) with
// all the columns of the statement work table, numbered in customer and date order with the running
// balance and the customer's aging by due date on `today`, into a table of the same columns and index,
// by one INSERT ... SELECT straight over the tables: no selection, no folding of letter case, no test of
// a document's state. Answers the lines.
inline int statementsFloor(Database& db, const QDate& today)
{
    Transaction t(db);
    floorMemory(db);
    db.createTempTable(QStringLiteral("bench floor statement lines"),
                       QStringLiteral("[Row ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Customer ID] VARCHAR(20), [Order] INTEGER, "
                                      "[Transaction Date] DATE, [Transaction Type] VARCHAR(50), [Transaction ID] VARCHAR(50), "
                                      "[Transaction Description] VARCHAR(255), [Amount] BIGINT DEFAULT 0, [Balance] BIGINT DEFAULT 0, "
                                      "[Current] BIGINT DEFAULT 0, [1-30 Days] BIGINT DEFAULT 0, [31-60 Days] BIGINT DEFAULT 0, "
                                      "[61-90 Days] BIGINT DEFAULT 0, [Over 90 Days] BIGINT DEFAULT 0, [Total] BIGINT DEFAULT 0"));
    db.exec(QStringLiteral("CREATE INDEX [bench floor statement customer] ON [bench floor statement lines] ([Customer ID])"));
    const int lines = db.exec(
        QStringLiteral(
            "INSERT INTO [bench floor statement lines] ([Customer ID], [Order], [Transaction Date], [Transaction Type], [Transaction ID], "
            "[Transaction Description], [Amount], [Balance], [Current], [1-30 Days], [31-60 Days], [61-90 Days], [Over 90 Days], [Total]) "
            "SELECT c, ROW_NUMBER() OVER w - 1, dt, kind, id, note, amount, SUM(amount) OVER (w ROWS UNBOUNDED PRECEDING), "
            "SUM(CASE WHEN due IS NULL OR due >= ? THEN amount ELSE 0 END) OVER (PARTITION BY c), "
            "SUM(CASE WHEN due < ? AND due >= ? THEN amount ELSE 0 END) OVER (PARTITION BY c), "
            "SUM(CASE WHEN due < ? AND due >= ? THEN amount ELSE 0 END) OVER (PARTITION BY c), "
            "SUM(CASE WHEN due < ? AND due >= ? THEN amount ELSE 0 END) OVER (PARTITION BY c), "
            "SUM(CASE WHEN due < ? THEN amount ELSE 0 END) OVER (PARTITION BY c), SUM(amount) OVER (PARTITION BY c) FROM ("
            "SELECT s.[AR SALE Customer ID] AS c, 0 AS part, s.[AR SALE Date] AS sdt, s.[AR SALE Document #] AS skey, 0 AS xid, 0 AS step, "
            "s.[AR SALE Date] AS dt, s.[AR SALE Document Type] AS kind, s.[AR SALE Ext Document #] AS id, s.[AR SALE Description] AS note, "
            "s.[AR SALE Total] AS amount, s.[AR SALE Due Date] AS due FROM [AR Sales] s "
            "UNION ALL SELECT s.[AR SALE Customer ID], 0, s.[AR SALE Date], s.[AR SALE Document #], x.[AR CROSS ID], k.k, "
            "p.[AR PAY Transaction Date], CASE k.k WHEN 1 THEN p.[AR PAY Type] WHEN 2 THEN 'Discount' ELSE 'Write Off' END, "
            "p.[AR PAY Check No], 'Applied to ' || s.[AR SALE Ext Document #], -(CASE k.k WHEN 1 THEN x.[AR CROSS Applied Amount] "
            "WHEN 2 THEN x.[AR CROSS Discount Taken] ELSE x.[AR CROSS Write Off Amount] END), s.[AR SALE Due Date] "
            "FROM [AR Sales] s JOIN [AR Payment Invoice Cross Reference] x ON x.[AR CROSS Payed ID] = s.[AR SALE Document #] "
            "JOIN [AR Payment Header] p ON p.[AR PAY ID] = x.[AR CROSS Payment ID] "
            "CROSS JOIN (SELECT 1 AS k UNION ALL SELECT 2 UNION ALL SELECT 3) k WHERE CASE k.k WHEN 1 THEN x.[AR CROSS Applied Amount] "
            "WHEN 2 THEN x.[AR CROSS Discount Taken] ELSE x.[AR CROSS Write Off Amount] END >= 100 "
            "UNION ALL SELECT p.[AR PAY Customer No], 1, p.[AR PAY Transaction Date], p.[AR PAY ID], 0, 0, p.[AR PAY Transaction Date], "
            "p.[AR PAY Type], p.[AR PAY Check No], 'Unapplied', -p.[AR PAY UnApplied Amount], NULL FROM [AR Payment Header] p "
            "WHERE p.[AR PAY UnApplied Amount] > 0) u WINDOW w AS (PARTITION BY c ORDER BY part, sdt, skey, xid, step)"),
        {today, today, today.addDays(-30), today.addDays(-30), today.addDays(-60), today.addDays(-60), today.addDays(-90),
         today.addDays(-90)});
    t.commit();
    return lines;
}

// The aged receivables' or payables' floor that writes exactly what the program writes: the same rows
// (every document, each applied amount, discount and write-off of a cent or more, each unapplied payment)
// with all the columns of the side's aging work table, numbered across parties in party and date order, each
// amount in the column of its age on `today` (by document date, limits 30, 60 and 90 days), by one
// INSERT ... SELECT straight over the tables: no party list, no folding of letter case, no test of a
// stored date. Answers the rows.
inline int agingFloor(Database& db, const BenchSide& side, const QDate& today)
{
    Transaction t(db);
    floorMemory(db);
    db.createTempTable(QStringLiteral("bench floor aged rows"),
                       QStringLiteral("[%1] TEXT, [Order] BIGINT, [Transaction Type] TEXT, [Transaction ID] TEXT, "
                                      "[Transaction Description] TEXT, [Applied To] TEXT, [Transaction Date] DATE, [Period 1] BIGINT, "
                                      "[Period 2] BIGINT, [Period 3] BIGINT, [Period 4] BIGINT, [Balance] BIGINT")
                           .arg(side.partyColumn));
    const QString age = db.dialect().daysBetween(QStringLiteral("aged"), QStringLiteral("?"));
    const int rows = db.exec(
        sideSql(side,
                QStringLiteral(
                    "INSERT INTO [bench floor aged rows] ([%2], [Order], [Transaction Type], [Transaction ID], [Transaction Description], "
                    "[Applied To], [Transaction Date], [Period 1], [Period 2], [Period 3], [Period 4], [Balance]) "
                    "SELECT c, ROW_NUMBER() OVER (ORDER BY c, part, sdt, skey, xid, step) - 1, kind, id, note, applied_to, dt, "
                    "CASE WHEN b = 1 THEN amount END, CASE WHEN b = 2 THEN amount END, CASE WHEN b = 3 THEN amount END, "
                    "CASE WHEN b = 4 THEN amount END, amount FROM (SELECT u.*, CASE WHEN %1 <= 30 THEN 1 WHEN %1 <= 60 THEN 2 "
                    "WHEN %1 <= 90 THEN 3 ELSE 4 END AS b FROM ("
                    "SELECT s.{docParty} AS c, 0 AS part, s.[{doc} Date] AS sdt, s.{docKey} AS skey, 0 AS xid, 0 AS step, "
                    "s.[{doc} Document Type] AS kind, s.{docExt} AS id, s.[{doc} Description] AS note, NULL AS applied_to, "
                    "s.[{doc} Date] AS dt, s.[{doc} Date] AS aged, s.{docTotal} AS amount FROM {documents} s "
                    "UNION ALL SELECT s.{docParty}, 0, s.[{doc} Date], s.{docKey}, x.[{side} CROSS ID], k.k, "
                    "CASE k.k WHEN 1 THEN p.[{side} PAY Type] WHEN 2 THEN 'Discount' ELSE 'Write Off' END, p.[{side} PAY Check No], "
                    "'Applied to ' || s.{docExt}, s.{docExt}, p.[{side} PAY Transaction Date], s.[{doc} Date], "
                    "-(CASE k.k WHEN 1 THEN x.[{side} CROSS Applied Amount] WHEN 2 THEN x.[{side} CROSS Discount Taken] ELSE x.[{side} "
                    "CROSS Write Off Amount] END) "
                    "FROM {documents} s JOIN [{side} Payment Invoice Cross Reference] x ON x.[{side} CROSS Payed ID] = s.{docKey} "
                    "JOIN [{side} Payment Header] p ON p.[{side} PAY ID] = x.[{side} CROSS Payment ID] "
                    "CROSS JOIN (SELECT 1 AS k UNION ALL SELECT 2 UNION ALL SELECT 3) k WHERE CASE k.k WHEN 1 THEN x.[{side} CROSS Applied "
                    "Amount] "
                    "WHEN 2 THEN x.[{side} CROSS Discount Taken] ELSE x.[{side} CROSS Write Off Amount] END >= 100 "
                    "UNION ALL SELECT p.{payParty}, 1, p.[{side} PAY Transaction Date], p.[{side} PAY ID], 0, 0, p.[{side} PAY Type], "
                    "p.[{side} PAY Check No], 'Unapplied', NULL, p.[{side} PAY Transaction Date], p.[{side} PAY Transaction Date], "
                    "-p.[{side} PAY UnApplied Amount] "
                    "FROM [{side} Payment Header] p WHERE p.[{side} PAY UnApplied Amount] > 0) u) a"))
            .arg(age, side.partyColumn),
        {today, today, today});
    t.commit();
    return rows;
}
