// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The template engine expanding a detail section over many rows, on SQLite and (when TORVIK_TEST_PG
// names a server) PostgreSQL. Runs a tenth of the rows and then all of them: rows/s should stay about the
// same (the engine is linear in the output size). Beside each run its floor: the same rows read by a
// plain forward query and written as the same page, each value formatted by the same routine, with no
// template, no sections and no placeholders; the engine's time over the floor's holds on a loaded
// machine where rows/s do not. Prints rows/s, the ratio, the page size (bytes of the file it is written
// to) and the peak memory.
//
//   build/bin/bench_report [--rows=N] [benchmark flags]
#include "BenchDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "reports/ReportFormat.h"
#include "reports/clsReport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <sys/resource.h>

namespace {

int gRows = 100000;
std::map<std::string, std::pair<double, qsizetype>> gRuns; // seconds, page length

void fillRows(Database& db)
{
    db.execDdl(QStringLiteral("CREATE TABLE [Bench Report] ([Row ID] INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "[Name] VARCHAR(40), [Amount] BIGINT, [Day] DATE, [Qty] DOUBLE PRECISION)"));
    Transaction t(db);
    for (int i = 0; i < gRows; ++i)
        db.exec(QStringLiteral("INSERT INTO [Bench Report] ([Name], [Amount], [Day], [Qty]) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("Customer <%1>").arg(i), QVariant::fromValue(Money::fromCents(i * 7 - 5000)),
                 QDate(2026, 1, 1).addDays(i % 365), double(i % 13) / 4});
    t.commit();
}

QString writeTemplate(const QString& folder, int rows)
{
    QString path = folder + QStringLiteral("/Bench_%1.htm").arg(rows);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("<html><body><h1>Bench</h1>"
                           "<!report datasource=\"SELECT * FROM [Bench Report] WHERE [Row ID] <= %1 ORDER BY [Row ID]\"!><table>"
                           "<!section type=\"detail\"!><tr><td><field type=\"field\" datasource=\"Name\" format=\"\" computetype=\"\"></td>"
                           "<td><field type=\"field\" datasource=\"Amount\" format=\"currency\" computetype=\"\"></td>"
                           "<td><field type=\"field\" datasource=\"Day\" format=\"shortdate\" computetype=\"\"></td>"
                           "<td><field type=\"field\" datasource=\"Qty\" format=\"real\" computetype=\"\"></td></tr>\n"
                           "<!/section:detail!></table>"
                           "<p><field type=\"compute\" datasource=\"Amount\" format=\"currency\" computetype=\"sum\"></p></body></html>")
                .arg(rows)
                .toUtf8());
    return path;
}

void run(benchmark::State& state, BenchDatabase* b, const std::string& key, const QString& path, int rows)
{
    for (auto _ : state) {
        // To a file, as a report run writes its page.
        QTemporaryDir folder;
        QFile page(folder.filePath(QStringLiteral("main.htm")));
        page.open(QIODevice::ReadWrite);
        clsReport report;
        report.setConnection(b->get());
        report.setFilename(path);
        report.setOutput(&page);
        const auto t0 = std::chrono::steady_clock::now();
        report.Parse();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (report.parseFailed() || !report.outputOk())
            state.SkipWithError("the parse failed");
        gRuns[key] = {s, page.size()};
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The floor: the page the template writes, row by row, straight from a forward query.
void floorRun(benchmark::State& state, BenchDatabase* b, const std::string& key, int rows)
{
    for (auto _ : state) {
        QTemporaryDir folder;
        QFile page(folder.filePath(QStringLiteral("main.htm")));
        page.open(QIODevice::ReadWrite);
        const auto t0 = std::chrono::steady_clock::now();
        QSqlQuery q = b->db().queryForwardOnly(
            QStringLiteral("SELECT [Name], [Amount], [Day], [Qty] FROM [Bench Report] WHERE [Row ID] <= ? ORDER BY [Row ID]"), {rows});
        QString out = QStringLiteral("<html><body><h1>Bench</h1><table>");
        out.reserve(qsizetype{80} * 1024);
        Money sum;
        auto flush = [&] {
            page.write(out.toUtf8());
            out.resize(0);
        };
        // A field is written as the engine writes it: the value, and an anchor of it.
        auto escaped = [&out](const QString& value) {
            for (const QChar c : value) {
                switch (c.unicode()) {
                case u'<': out.append(QLatin1String("&lt;")); break;
                case u'>': out.append(QLatin1String("&gt;")); break;
                case u'&': out.append(QLatin1String("&amp;")); break;
                case u'"': out.append(QLatin1String("&quot;")); break;
                default: out.append(c);
                }
            }
        };
        auto field = [&](const QString& value) {
            out.append(QLatin1String("<td><a name=\""));
            escaped(value);
            out.append(QLatin1String("\">"));
            escaped(value);
            out.append(QLatin1String("</a></td>"));
        };
        while (q.next()) {
            const Money amount = *ReportFormat::moneyOf(q.value(1));
            sum = sum.plus(amount).value_or(sum);
            out.append(QLatin1String("<tr>"));
            field(q.value(0).toString());
            field(ReportFormat::currency(amount));
            field(ReportFormat::shortDate(*ReportFormat::dateOf(q.value(2))));
            field(ReportFormat::real(*ReportFormat::numberOf(q.value(3))));
            out.append(QLatin1String("</tr>\n"));
            if (out.size() >= qsizetype{64} * 1024)
                flush();
        }
        out += QLatin1String("</table><p>") + ReportFormat::currency(sum) + QLatin1String("</p></body></html>");
        flush();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gRuns[key] = {s, page.size()};
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

long peakKilobytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--rows="))
            gRows = QByteArray(argv[i]).mid(7).toInt();
    benchmark::Initialize(&argc, argv);
    // A failure would show a message box; here it is printed.
    Messages::setHandler([](const Messages::Message& m) {
        std::fprintf(stderr, "%s\n", qPrintable(m.text));
        return Messages::Answer::Ok;
    });

    QTemporaryDir folder;
    auto dbs = BenchDatabase::createAll(QStringLiteral("torvik_bench_report"), folder.path());
    for (auto& b : dbs)
        fillRows(b->db());
    const long afterLoad = peakKilobytes();

    const int sizes[] = {qMax(1, gRows / 10), gRows};
    for (auto& b : dbs) {
        const std::string be = b->backendName();
        for (const int rows : sizes) {
            const std::string key = be + "/Detail/" + std::to_string(rows);
            const QString path = writeTemplate(folder.path(), rows);
            benchmark::RegisterBenchmark(key.c_str(), [b = b.get(), key, path, rows](benchmark::State& s) { run(s, b, key, path, rows); })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            const std::string floorKey = be + "/Floor/" + std::to_string(rows);
            benchmark::RegisterBenchmark(floorKey.c_str(),
                                         [b = b.get(), floorKey, rows](benchmark::State& s) { floorRun(s, b, floorKey, rows); })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-28s %14s %14s %8s %14s %14s\n", "expansion", "rows/s", "floor rows/s", "x floor", "page bytes", "floor bytes");
    for (auto& b : dbs) {
        const std::string be = b->backendName();
        for (const int rows : sizes) {
            const auto& [s, chars] = gRuns[be + "/Detail/" + std::to_string(rows)];
            const auto& [fs, floorChars] = gRuns[be + "/Floor/" + std::to_string(rows)];
            if (s > 0 && fs > 0)
                std::printf("%-28s %14.0f %14.0f %7.2fx %14lld %14lld\n", (be + " " + std::to_string(rows) + " rows").c_str(), rows / s,
                            rows / fs, s / fs, static_cast<long long>(chars), static_cast<long long>(floorChars));
        }
    }
    dbs.clear();
    std::printf("peak memory: %ld MB (%ld MB after loading the rows)\n", peakKilobytes() / 1024, afterLoad / 1024);
    return 0;
}
