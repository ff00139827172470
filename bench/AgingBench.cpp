// The aged receivables over a large book, on SQLite and (when TORVIK_TEST_PG names a server) PostgreSQL,
// at two sizes so that the growth shows: --customers customers (10,000) and a tenth of them, each with
// --documents posted invoices (20), every second invoice part paid with a discount by the customer's one
// receipt, whose rest stays unapplied. Times the work-table build alone and the build with the summary
// template's expansion against two floors in the same run, each one INSERT ... SELECT: raw, the
// documents and applied amounts as three columns (customer, number, amount) of 300,000 rows; and the
// floor proper, which writes exactly what the program writes: the 410,000 rows (the discounts and
// unapplied rests too) with all twelve columns, numbered, each amount in its aging column. Raw leaves out
// most of what the report must hold, so the goal (at most 2x) is the floor's. Each runs --runs times (3)
// and the fastest run is printed, with the process's resident size before and its peak during the builds.
//
// Where the time beyond the floor went (a profile of the 10,000 customers on SQLite: all of it in SQLite's
// statement engine; timed part by part in the sqlite3 shell on the kept book): beside the party list, the
// folding of letter case and the test that a stored date is a date, which the floor leaves out, every
// document and unapplied payment computed its age in days from two julianday() calls and was written to
// one more temporary table for it. The aging column is now tested on the date itself against four bound
// dates (the day, and the day less each limit): 2.26 s against 2.58 s in alternating runs in the shell.
//
// TORVIK_BENCH_KEEP=1 leaves the databases in place for study (their names are printed; drop them when done).
//
//   build/bin/bench_aging [--customers=N] [--documents=N] [--runs=N] [benchmark flags]
#include "BenchDatabase.h"
#include "BenchRuns.h"
#include "ResidentSize.h"
#include "platform/db/Money.h"
#include "platform/db/ResourceFiles.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "posting/AgedReceivables.h"
#include "reports/clsReport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

int gCustomers = 10000;
int gDocuments = 20; // per customer
int gRuns = 3;
const QDate kToday(2024, 6, 30);
std::map<std::string, double> gSeconds;
std::map<std::string, int> gRows;
std::map<std::string, long> gPeakMb, gStartMb;

void fillBook(Database& db, int customers)
{
    Transaction t(db);
    db.exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Sales Period 1] = 30, [SYS COM Sales Period 2] = 60, "
                           "[SYS COM Sales Period 3] = 90, [SYS COM Sales Age Invoices By] = 1"));
    db.exec(counting(customers) + QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) "
                                                 "SELECT 'C' || i, 'Customer ' || i FROM n"));
    db.exec(counting(customers * gDocuments)
            + QStringLiteral("INSERT INTO [AR Sales] ([AR SALE Document Type], [AR SALE Ext Document #], [AR SALE Customer ID], "
                             "[AR SALE Total], [AR SALE Posted YN]) SELECT 'Invoice', 'INV ' || i, 'C' || (1 + i % %1), "
                             "1000000 + (i % 997) * 100, 1 FROM n")
                  .arg(customers));
    // Dates over the last 120 days, so that every column gets its share.
    for (int k = 0; k < 12; ++k)
        db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Date] = ? WHERE [AR SALE Document #] % 12 = ?"),
                {QDate(2024, 6, 30).addDays(-10 * k), k});
    db.exec(QStringLiteral("INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], "
                           "[AR PAY Transaction Date], [AR PAY Amount], [AR PAY UnApplied Amount], [AR PAY Posted YN], [AR PAY NSF]) "
                           "SELECT 'Payment', 'CHK ' || [AR CUST Customer ID], [AR CUST Customer ID], ?, 0, 500000, 1, 0 FROM [AR Customer]"),
            {QDate(2024, 6, 15)});
    db.exec(QStringLiteral("INSERT INTO [AR Payment Invoice Cross Reference] ([AR CROSS Payment ID], [AR CROSS Payed ID], "
                           "[AR CROSS Applied Amount], [AR CROSS Discount Taken], [AR CROSS Write Off Amount]) "
                           "SELECT p.[AR PAY ID], s.[AR SALE Document #], 400000, 10000, 0 FROM [AR Sales] s "
                           "JOIN [AR Payment Header] p ON p.[AR PAY Customer No] = s.[AR SALE Customer ID] "
                           "WHERE s.[AR SALE Document #] % 2 = 0"));
    t.commit();
    // A book that grew by postings has been analysed by autovacuum on the way; this one was bulk-loaded.
    if (db.backend() == Backend::PostgreSQL)
        db.execRaw(QStringLiteral("ANALYZE"));
}

void build(Database& db, const std::string& key)
{
    const AgedBalances::Outcome out = Sales_Module::BuildAgedReceivables(db, kToday);
    if (!out.ok)
        std::abort();
    gRows[key] = out.rows;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--customers="))
            gCustomers = a.mid(12).toInt();
        else if (a.startsWith("--documents="))
            gDocuments = a.mid(12).toInt();
        else if (a.startsWith("--runs="))
            gRuns = std::max(1, a.mid(7).toInt());
    }
    benchmark::Initialize(&argc, argv);
    Messages::setHandler([](const Messages::Message& m) {
        std::fprintf(stderr, "%s\n", qPrintable(m.text));
        return Messages::Answer::Ok;
    });

    QTemporaryDir folder;
    BenchDatabase::keepFolder(folder);
    const int sizes[] = {std::max(1, gCustomers / 10), gCustomers};
    std::vector<std::unique_ptr<BenchDatabase>> keep;
    std::vector<std::string> keys;
    auto reg = [](const std::string& name, auto fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)->Iterations(gRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    for (const int customers : sizes) {
        for (auto& b : BenchDatabase::createAll(QStringLiteral("torvik_bench_aging%1").arg(customers), folder.path())) {
            b->loadCompanySchema();
            b->addFiscalYear2024();
            const std::string key = b->backendName() + "/" + std::to_string(customers);
            const auto t0 = std::chrono::steady_clock::now();
            fillBook(b->db(), customers);
            gSeconds[key + "/Fill"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            Database* db = b->get();
            reg(key + "/AgedReceivables", [db, key](benchmark::State& s) {
                restartPeak();
                gStartMb[key] = peakMegabytes();
                timeFastest(s, gSeconds, key + "/Build", [db, key] { build(*db, key); });
                gPeakMb[key] = peakMegabytes();
            });
            reg(key + "/AgedReceivables/WithSummary", [db, key](benchmark::State& s) {
                timeFastest(s, gSeconds, key + "/Report", [db, key] {
                    build(*db, key);
                    expandShipped(*db, "Aged_Receivable_Summary.htm");
                });
            });
            reg(key + "/Raw", [db, key](benchmark::State& s) { timeFastest(s, gSeconds, key + "/Raw", [db] { receivablesRaw(*db); }); });
            reg(key + "/Floor", [db, key](benchmark::State& s) {
                timeFastest(s, gSeconds, key + "/Floor", [db, key] { gRows[key + "/Floor"] = agingFloor(*db, kToday); });
            });
            keep.push_back(std::move(b));
            keys.push_back(key);
        }
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-12s %9s %6s %8s %8s %8s %6s %8s %6s %8s %12s %16s\n", "backend", "customers", "fill", "rows", "build", "raw", "ratio",
                "floor", "ratio", "MB", "us/document", "build + summary");
    for (const std::string& key : keys) {
        const auto slash = key.find('/');
        const int customers = std::stoi(key.substr(slash + 1));
        const double t = gSeconds[key + "/Build"];
        std::printf("%-12s %9d %5.1fs %8d %6.0fms %6.0fms %6.2f %6.0fms %6.2f %4ld-%3ld %12.1f %14.0fms\n", key.substr(0, slash).c_str(), customers,
                    gSeconds[key + "/Fill"], gRows[key], t * 1000, gSeconds[key + "/Raw"] * 1000, t / std::max(1e-9, gSeconds[key + "/Raw"]),
                    gSeconds[key + "/Floor"] * 1000, t / std::max(1e-9, gSeconds[key + "/Floor"]), gStartMb[key], gPeakMb[key],
                    t * 1e6 / (double(customers) * gDocuments), gSeconds[key + "/Report"] * 1000);
    }
    std::printf("(%d documents per customer; raw: the documents and applied amounts, 3 columns; floor: the same rows and columns as the "
                "program, %d rows at the larger size; MB: the process's resident size before and its peak during the builds; goal: at most 2x the floor, "
                "linear in documents)\n",
                gDocuments, gRows[keys.back() + "/Floor"]);
    return 0;
}
