#pragma once
// What the report benchmarks share: rows made by the database, a shipped template's expansion, and the fastest of a benchmark's runs.
// Header only: expandShipped leans on the reports area, which every benchmark that calls it links.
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

// The raw floor of the receivables reports: every document with what was applied to it, in customer and
// date order, written as that many numbered work rows (the document's total, then each application) by
// one INSERT ... SELECT, the fastest plain way on either backend. Answers the rows.
inline int receivablesRaw(Database& db)
{
    Transaction t(db);
    db.createTempTable(QStringLiteral("bench raw lines"), QStringLiteral("[c] VARCHAR(20), [o] INTEGER, [a] BIGINT"));
    const int lines = db.exec(QStringLiteral(
        "INSERT INTO [bench raw lines] ([c], [o], [a]) "
        "SELECT s.[AR SALE Customer ID], ROW_NUMBER() OVER (ORDER BY s.[AR SALE Customer ID], s.[AR SALE Date], "
        "s.[AR SALE Document #], x.[AR CROSS ID], k.k) - 1, CASE k.k WHEN 0 THEN s.[AR SALE Total] ELSE x.[AR CROSS Applied Amount] END "
        "FROM [AR Sales] s LEFT JOIN [AR Payment Invoice Cross Reference] x ON x.[AR CROSS Payed ID] = s.[AR SALE Document #] "
        "CROSS JOIN (SELECT 0 AS k UNION ALL SELECT 1) k WHERE k.k = 0 OR x.[AR CROSS Applied Amount] IS NOT NULL"));
    t.commit();
    return lines;
}
