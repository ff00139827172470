// The template engine expanding a detail section over many rows, on SQLite and (when TORVIK_TEST_PG
// names a server) PostgreSQL. Runs a tenth of the rows and then all of them: rows/s should stay about the
// same (the engine is linear in the output size). Prints rows/s, the page size (bytes of the file it is written to) and the peak memory.
//
//   build/bin/bench_report [--rows=N] [benchmark flags]
#include "BenchDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "reports/clsReport.h"

#include <QCoreApplication>
#include <QFile>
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
    const QString path = folder + QStringLiteral("/Bench_%1.htm").arg(rows);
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
        }
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-28s %14s %14s\n", "expansion", "rows/s", "page bytes");
    for (auto& b : dbs) {
        const std::string be = b->backendName();
        for (const int rows : sizes) {
            const auto& [s, chars] = gRuns[be + "/Detail/" + std::to_string(rows)];
            if (s > 0)
                std::printf("%-28s %14.0f %14lld\n", (be + " " + std::to_string(rows) + " rows").c_str(), rows / s,
                            static_cast<long long>(chars));
        }
    }
    dbs.clear();
    std::printf("peak memory: %ld MB (%ld MB after loading the rows)\n", peakKilobytes() / 1024, afterLoad / 1024);
    return 0;
}
