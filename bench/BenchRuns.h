// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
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
template <typename F> void timeFastest(benchmark::State& state, std::map<std::string, double>& seconds, const std::string& key, F&& f)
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

// The rows of one table that the other lacks, both ways, compared on the columns given (every column a
// program writes, its order numbers too): 0 when a floor wrote exactly the program's rows.
inline int rowsDiffering(Database& db, const QString& table, const QString& other, const QString& columns)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 FROM [%2] EXCEPT SELECT %1 FROM [%3]) q");
    return db.scalar(sql.arg(columns, table, other)).toInt() + db.scalar(sql.arg(columns, other, table)).toInt();
}

// The customer statements' floor: the fastest plain statement that writes the program's lines (every
// document, each applied amount, discount and write-off of a cent or more, each unapplied receipt) with
// all the columns of the statement work table into a table of the same columns and index. It takes the
// program's own cheaper forms, without its tests: the customers numbered once, so that one sort of whole
// numbers orders every line; the aging summed a customer at a time and joined to its lines; the aging
// columns tested on the due date against bound dates. Left out: the selection, the folding of letter
// case, the tests of a document's or receipt's state and of what a customer has open. Answers the lines.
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
            "WITH w AS (SELECT ROW_NUMBER() OVER (ORDER BY [AR CUST Customer ID]) AS k, [AR CUST Customer ID] AS c FROM [AR Customer]), "
            "docs AS (SELECT w.k, w.c, s.[AR SALE Document #] AS doc, CASE WHEN s.[AR SALE Date] IS NULL THEN 0 ELSE 1 END AS dated, "
            "s.[AR SALE Date] AS dt, s.[AR SALE Due Date] AS due, s.[AR SALE Document Type] AS kind, s.[AR SALE Ext Document #] AS ref, "
            "s.[AR SALE Description] AS note, s.[AR SALE Total] AS amount FROM [AR Sales] s JOIN w ON s.[AR SALE Customer ID] = w.c), "
            "taken AS (SELECT d.k, d.c, d.dated, d.dt AS ddt, d.doc, x.[AR CROSS ID] AS xid, p.[AR PAY Transaction Date] AS dt, "
            "p.[AR PAY Type] AS kind, p.[AR PAY Check No] AS chk, 'Applied to ' || d.ref AS note, d.due, "
            "x.[AR CROSS Applied Amount] AS applied, x.[AR CROSS Discount Taken] AS discount, x.[AR CROSS Write Off Amount] AS written_off "
            "FROM docs d JOIN [AR Payment Invoice Cross Reference] x ON x.[AR CROSS Payed ID] = d.doc "
            "JOIN [AR Payment Header] p ON p.[AR PAY ID] = x.[AR CROSS Payment ID]), "
            "unapplied AS (SELECT w.k, w.c, CASE WHEN p.[AR PAY Transaction Date] IS NULL THEN 0 ELSE 1 END AS dated, "
            "p.[AR PAY Transaction Date] AS dt, p.[AR PAY ID] AS pid, p.[AR PAY Type] AS kind, p.[AR PAY Check No] AS chk, "
            "p.[AR PAY UnApplied Amount] AS amount FROM [AR Payment Header] p JOIN w ON p.[AR PAY Customer No] = w.c "
            "WHERE p.[AR PAY UnApplied Amount] > 0), "
            "lines AS (SELECT k, c, 0 AS part, dated, dt AS sdt, doc AS skey, 0 AS xid, 0 AS step, dt, kind, ref AS id, note, amount "
            "FROM docs "
            "UNION ALL SELECT k, c, 0, dated, ddt, doc, xid, 1, dt, kind, chk, note, -applied FROM taken WHERE applied >= 100 "
            "UNION ALL SELECT k, c, 0, dated, ddt, doc, xid, 2, dt, 'Discount', chk, note, -discount FROM taken WHERE discount >= 100 "
            "UNION ALL SELECT k, c, 0, dated, ddt, doc, xid, 3, dt, 'Write Off', chk, note, -written_off FROM taken "
            "WHERE written_off >= 100 "
            "UNION ALL SELECT k, c, 1, dated, dt, pid, 0, 0, dt, kind, chk, 'Unapplied', -amount FROM unapplied), "
            "owed AS (SELECT k, 0 AS part, due, amount FROM docs "
            "UNION ALL SELECT k, 0, due, -(CASE WHEN applied >= 100 THEN applied ELSE 0 END "
            "+ CASE WHEN discount >= 100 THEN discount ELSE 0 END + CASE WHEN written_off >= 100 THEN written_off ELSE 0 END) FROM taken "
            "UNION ALL SELECT k, 1, NULL, -amount FROM unapplied), "
            "aging AS (SELECT k, SUM(CASE WHEN part = 1 OR due >= ? THEN amount ELSE 0 END) AS a0, "
            "SUM(CASE WHEN part = 0 AND due < ? AND due >= ? THEN amount ELSE 0 END) AS a30, "
            "SUM(CASE WHEN part = 0 AND due < ? AND due >= ? THEN amount ELSE 0 END) AS a60, "
            "SUM(CASE WHEN part = 0 AND due < ? AND due >= ? THEN amount ELSE 0 END) AS a90, "
            "SUM(CASE WHEN part = 0 AND due < ? THEN amount ELSE 0 END) AS over90, SUM(amount) AS total FROM owed GROUP BY k) "
            "INSERT INTO [bench floor statement lines] ([Customer ID], [Order], [Transaction Date], [Transaction Type], [Transaction ID], "
            "[Transaction Description], [Amount], [Balance], [Current], [1-30 Days], [31-60 Days], [61-90 Days], [Over 90 Days], [Total]) "
            "SELECT l.c, ROW_NUMBER() OVER v - 1, l.dt, l.kind, l.id, l.note, l.amount, SUM(l.amount) OVER (v ROWS UNBOUNDED PRECEDING), "
            "a.a0, a.a30, a.a60, a.a90, a.over90, a.total FROM lines l LEFT JOIN aging a ON a.k = l.k "
            "WINDOW v AS (PARTITION BY l.k ORDER BY l.part, l.dated, l.sdt, l.skey, l.xid, l.step) "
            "ORDER BY l.k, l.part, l.dated, l.sdt, l.skey, l.xid, l.step"),
        {today, today, today.addDays(-30), today.addDays(-30), today.addDays(-60), today.addDays(-60), today.addDays(-90),
         today.addDays(-90)});
    t.commit();
    return lines;
}

// The aged receivables' or payables' floor: the fastest plain statement that writes the program's rows
// (every document, each applied amount, discount and write-off of a cent or more, each unapplied payment)
// with all the columns of the side's aging work table, numbered across parties in party and date order,
// each amount in the column of its age on `today` (by document date, limits 30, 60 and 90 days). It
// takes the program's own cheaper forms, without its tests: the parties numbered once, so that one sort
// of whole numbers orders every row; the aging column tested on the date against bound dates. Left out:
// the folding of letter case, the test that a stored date is a date, the tests of a document's or
// payment's state. Answers the rows.
inline int agingFloor(Database& db, const BenchSide& side, const QDate& today)
{
    Transaction t(db);
    floorMemory(db);
    db.createTempTable(QStringLiteral("bench floor aged rows"),
                       QStringLiteral("[%1] TEXT, [Order] BIGINT, [Transaction Type] TEXT, [Transaction ID] TEXT, "
                                      "[Transaction Description] TEXT, [Applied To] TEXT, [Transaction Date] DATE, [Period 1] BIGINT, "
                                      "[Period 2] BIGINT, [Period 3] BIGINT, [Period 4] BIGINT, [Balance] BIGINT")
                           .arg(side.partyColumn));
    const QString bucket = QStringLiteral("CASE WHEN %1 >= ? THEN 1 WHEN %1 >= ? THEN 2 WHEN %1 >= ? THEN 3 ELSE 4 END");
    const int rows = db.exec(
        sideSql(
            side,
            QStringLiteral(
                "WITH p AS (SELECT {partyId} AS party, ROW_NUMBER() OVER (ORDER BY {partyId}) AS pn FROM {parties}), "
                "d AS (SELECT p.party, p.pn, s.{docKey} AS docKey, s.[{doc} Document Type] AS docType, s.{docExt} AS docExt, "
                "s.[{doc} Description] AS docDescription, s.{docTotal} AS docTotal, s.[{doc} Date] AS docDate, "
                "CASE WHEN s.[{doc} Date] IS NULL THEN 0 ELSE 1 END AS dated, %1 AS bucket FROM {documents} s "
                "JOIN p ON s.{docParty} = p.party), "
                "k AS (SELECT 1 AS k UNION ALL SELECT 2 UNION ALL SELECT 3), "
                "r AS (SELECT party, pn, 0 AS sec, dated, docDate AS sDate, docKey AS sKey, 0 AS sub, 0 AS an, 0 AS kn, docType AS tType, "
                "docExt AS tId, docDescription AS tDescription, NULL AS appliedTo, docDate AS tDate, bucket, docTotal AS balance FROM d "
                "UNION ALL SELECT d.party, d.pn, 0, d.dated, d.docDate, d.docKey, 1, x.[{side} CROSS ID], k.k, "
                "CASE k.k WHEN 1 THEN y.[{side} PAY Type] WHEN 2 THEN 'Discount' ELSE 'Write Off' END, y.[{side} PAY Check No], "
                "'Applied to ' || d.docExt, d.docExt, y.[{side} PAY Transaction Date], d.bucket, -(CASE k.k WHEN 1 THEN "
                "x.[{side} CROSS Applied Amount] WHEN 2 THEN x.[{side} CROSS Discount Taken] ELSE x.[{side} CROSS Write Off Amount] END) "
                "FROM d JOIN [{side} Payment Invoice Cross Reference] x ON x.[{side} CROSS Payed ID] = d.docKey "
                "JOIN [{side} Payment Header] y ON y.[{side} PAY ID] = x.[{side} CROSS Payment ID] CROSS JOIN k "
                "WHERE CASE k.k WHEN 1 THEN x.[{side} CROSS Applied Amount] WHEN 2 THEN x.[{side} CROSS Discount Taken] "
                "ELSE x.[{side} CROSS Write Off Amount] END >= 100 "
                "UNION ALL SELECT p.party, p.pn, 1, CASE WHEN y.[{side} PAY Transaction Date] IS NULL THEN 0 ELSE 1 END, "
                "y.[{side} PAY Transaction Date], y.[{side} PAY ID], 0, 0, 0, y.[{side} PAY Type], y.[{side} PAY Check No], 'Unapplied', "
                "NULL, y.[{side} PAY Transaction Date], %2, -y.[{side} PAY UnApplied Amount] FROM [{side} Payment Header] y "
                "JOIN p ON y.{payParty} = p.party WHERE y.[{side} PAY UnApplied Amount] > 0) "
                "INSERT INTO [bench floor aged rows] ([%3], [Order], [Transaction Type], [Transaction ID], [Transaction Description], "
                "[Applied To], [Transaction Date], [Period 1], [Period 2], [Period 3], [Period 4], [Balance]) "
                "SELECT party, ROW_NUMBER() OVER (ORDER BY pn, sec, dated, sDate, sKey, sub, an, kn) - 1, tType, tId, tDescription, "
                "appliedTo, tDate, CASE WHEN bucket = 1 THEN balance END, CASE WHEN bucket = 2 THEN balance END, "
                "CASE WHEN bucket = 3 THEN balance END, CASE WHEN bucket = 4 THEN balance END, balance FROM r"))
            .arg(bucket.arg(sideSql(side, QStringLiteral("s.[{doc} Date]"))),
                 bucket.arg(sideSql(side, QStringLiteral("y.[{side} PAY Transaction Date]"))), side.partyColumn),
        {today.addDays(-30), today.addDays(-60), today.addDays(-90), today.addDays(-30), today.addDays(-60), today.addDays(-90)});
    t.commit();
    return rows;
}
