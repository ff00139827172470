// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The aged receivables and the aged payables over a large book each, on SQLite and (when TORVIK_TEST_PG
// names a server) PostgreSQL, at two sizes so that the growth shows: --customers customers or vendors
// (10,000) and a tenth of them, each with --documents posted invoices or vouchers (20), every second one
// part paid with a discount by the party's one payment, whose rest stays unapplied. Both sides share one
// build (AgedBalances) and one book's shape, so they are filled and measured alike (--side=receivables or
// --side=payables runs one alone; both by default). Times the work-table build alone and the build with
// the summary template's expansion against two floors in the same run, each one INSERT ... SELECT: raw,
// the documents and applied amounts as three columns (party, number, amount) of 300,000 rows; and the
// floor proper (agingFloor), the fastest plain statement that writes the program's 410,000 rows with all
// twelve columns, in the program's own cheaper forms without its tests; the rows of the two that differ
// are counted (0: the same). Raw leaves out most of what the report must hold, so the goal (at most 2x)
// is the floor's. Each runs --runs times (3) and the fastest run is printed, with the process's resident
// size before and its peak during the builds. bench/README.md has the figures and their history.
//
// TORVIK_BENCH_KEEP=1 leaves the databases in place for study (their names are printed; drop them when done).
//
//   build/bin/bench_aging [--customers=N] [--documents=N] [--runs=N] [--side=receivables|payables] [benchmark flags]
#include "BenchDatabase.h"
#include "BenchRuns.h"
#include "BenchSides.h"
#include "ResidentSize.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "purchasing/engine/AgedPayables.h"
#include "receivables/engine/AgedReceivables.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

int gParties = 10000;
int gDocuments = 20; // per party
int gRuns = 3;
const QDate kToday(2024, 6, 30);
std::map<std::string, double> gSeconds;
std::map<std::string, int> gRows;
std::map<std::string, long> gPeakMb, gStartMb;
std::map<std::string, int> gDiffering;

// A side as this benchmark runs it: its tables, its build, its summary template and its books' name.
struct AgingSide {
    const BenchSide& tables;
    AgedBalances::Outcome (*build)(Database&, const QDate&);
    const char* summary;
    const char* book;
    const QString& workTable;
};

const AgingSide& receivables()
{
    static const AgingSide side{receivablesSide(), Sales_Module::BuildAgedReceivables, "Aged_Receivable_Summary.htm", "torvik_bench_aging",
                                Sales_Module::kAgedReceivablesWork};
    return side;
}

const AgingSide& payables()
{
    static const AgingSide side{payablesSide(), Purchasing_Module::BuildAgedPayables, "Aged_Payable_Summary.htm", "torvik_bench_payables",
                                Purchasing_Module::kAgedPayablesWork};
    return side;
}

// The parties (C1, C2, ... or V1, ...), their documents (INV 1 or VOU 1, ...) dated over the last 120
// days, and one payment a party (CHK C1, ...) applied in part to every second document, a discount
// beside, with a rest unapplied.
void fillBook(Database& db, const BenchSide& side, int parties)
{
    Transaction t(db);
    db.exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM %1 Period 1] = 30, [SYS COM %1 Period 2] = 60, "
                           "[SYS COM %1 Period 3] = 90, [SYS COM %1 Age Invoices By] = 1")
                .arg(side.settings));
    db.exec(counting(parties)
            + sideSql(side, QStringLiteral("INSERT INTO {parties} ({partyId}, {partyName}) SELECT '%1' || i, '%2 ' || i FROM n"))
                  .arg(side.partyPrefix, side.partyColumn.section(QLatin1Char(' '), 0, 0)));
    db.exec(counting(parties * gDocuments)
            + sideSql(side, QStringLiteral("INSERT INTO {documents} ([{doc} Document Type], {docExt}, {docParty}, {docTotal}, {docPosted}) "
                                           "SELECT '%1', '%2 ' || i, '%3' || (1 + i % %4), 1000000 + (i % 997) * 100, 1 FROM n"))
                  .arg(side.documentType, side.documentType.left(3).toUpper(), side.partyPrefix)
                  .arg(parties));
    // Dates over the last 120 days, so that every column gets its share.
    for (int k = 0; k < 12; ++k)
        db.exec(sideSql(side, QStringLiteral("UPDATE {documents} SET [{doc} Date] = ? WHERE {docKey} % 12 = ?")),
                {kToday.addDays(-10 * k), k});
    db.exec(sideSql(side, QStringLiteral("INSERT INTO [{side} Payment Header] ([{side} PAY Type], [{side} PAY Check No], {payParty}, "
                                         "[{side} PAY Transaction Date], [{side} PAY Amount], [{side} PAY UnApplied Amount], "
                                         "[{side} PAY Posted YN], {payCancelled}) "
                                         "SELECT 'Payment', 'CHK ' || {partyId}, {partyId}, ?, 0, 500000, 1, 0 FROM {parties}")),
            {QDate(2024, 6, 15)});
    db.exec(sideSql(side, QStringLiteral("INSERT INTO [{side} Payment Invoice Cross Reference] ([{side} CROSS Payment ID], "
                                         "[{side} CROSS Payed ID], [{side} CROSS Applied Amount], [{side} CROSS Discount Taken], "
                                         "[{side} CROSS Write Off Amount]) SELECT p.[{side} PAY ID], s.{docKey}, 400000, 10000, 0 "
                                         "FROM {documents} s JOIN [{side} Payment Header] p ON p.{payParty} = s.{docParty} "
                                         "WHERE s.{docKey} % 2 = 0")));
    t.commit();
    // A book that grew by postings has been analysed by autovacuum on the way; this one was bulk-loaded.
    if (db.backend() == Backend::PostgreSQL)
        db.execRaw(QStringLiteral("ANALYZE"));
}

void build(Database& db, const AgingSide& side, const std::string& key)
{
    const AgedBalances::Outcome out = side.build(db, kToday);
    if (!out.ok)
        std::abort();
    gRows[key] = out.rows;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<const AgingSide*> sides{&receivables(), &payables()};
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--customers="))
            gParties = a.mid(12).toInt();
        else if (a.startsWith("--documents="))
            gDocuments = a.mid(12).toInt();
        else if (a.startsWith("--runs="))
            gRuns = std::max(1, a.mid(7).toInt());
        else if (a == "--side=receivables")
            sides = {&receivables()};
        else if (a == "--side=payables")
            sides = {&payables()};
    }
    benchmark::Initialize(&argc, argv);
    Messages::setHandler([](const Messages::Message& m) {
        std::fprintf(stderr, "%s\n", qPrintable(m.text));
        return Messages::Answer::Ok;
    });

    QTemporaryDir folder;
    BenchDatabase::keepFolder(folder);
    const int sizes[] = {std::max(1, gParties / 10), gParties};
    std::vector<std::unique_ptr<BenchDatabase>> keep;
    std::vector<std::string> keys;
    auto reg = [](const std::string& name, auto fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)->Iterations(gRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    for (const AgingSide* side : sides) {
        for (const int parties : sizes) {
            for (auto& b : BenchDatabase::createAll(QStringLiteral("%1%2").arg(QLatin1String(side->book)).arg(parties), folder.path())) {
                b->loadCompanySchema();
                b->addFiscalYear2024();
                const std::string key = std::string(side->tables.name) + "/" + b->backendName() + "/" + std::to_string(parties);
                const auto t0 = std::chrono::steady_clock::now();
                fillBook(b->db(), side->tables, parties);
                gSeconds[key + "/Fill"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                Database* db = b->get();
                reg(key + "/Build", [db, side, key](benchmark::State& s) {
                    restartPeak();
                    gStartMb[key] = peakMegabytes();
                    timeFastest(s, gSeconds, key + "/Build", [db, side, key] { build(*db, *side, key); });
                    gPeakMb[key] = peakMegabytes();
                });
                reg(key + "/Build/WithSummary", [db, side, key](benchmark::State& s) {
                    timeFastest(s, gSeconds, key + "/Report", [db, side, key] {
                        build(*db, *side, key);
                        expandShipped(*db, side->summary);
                    });
                });
                reg(key + "/Raw", [db, side, key](benchmark::State& s) {
                    timeFastest(s, gSeconds, key + "/Raw", [db, side] { documentsRaw(*db, side->tables); });
                });
                reg(key + "/Floor", [db, side, key](benchmark::State& s) {
                    timeFastest(s, gSeconds, key + "/Floor",
                                [db, side, key] { gRows[key + "/Floor"] = agingFloor(*db, side->tables, kToday); });
                    // The program's rows are the last build's.
                    gDiffering[key] = rowsDiffering(*db, side->workTable, QStringLiteral("bench floor aged rows"),
                                                    QStringLiteral(
                                                        "[%1], [Order], [Transaction Type], [Transaction ID], [Transaction "
                                                        "Description], [Applied To], [Transaction Date], [Period 1], [Period 2], "
                                                        "[Period 3], [Period 4], [Balance]")
                                                        .arg(side->tables.partyColumn));
                });
                keep.push_back(std::move(b));
                keys.push_back(key);
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-12s %-12s %8s %6s %8s %8s %8s %6s %8s %6s %8s %12s %16s %7s\n", "side", "backend", "parties", "fill", "rows", "build",
                "raw", "ratio", "floor", "ratio", "MB", "us/document", "build + summary", "differ");
    for (const std::string& key : keys) {
        const auto first = key.find('/'), second = key.find('/', first + 1);
        const int parties = std::stoi(key.substr(second + 1));
        const double t = gSeconds[key + "/Build"];
        std::printf("%-12s %-12s %8d %5.1fs %8d %6.0fms %6.0fms %6.2f %6.0fms %6.2f %4ld-%3ld %12.1f %14.0fms %7d\n",
                    key.substr(0, first).c_str(), key.substr(first + 1, second - first - 1).c_str(), parties, gSeconds[key + "/Fill"],
                    gRows[key], t * 1000, gSeconds[key + "/Raw"] * 1000, t / std::max(1e-9, gSeconds[key + "/Raw"]),
                    gSeconds[key + "/Floor"] * 1000, t / std::max(1e-9, gSeconds[key + "/Floor"]), gStartMb[key], gPeakMb[key],
                    t * 1e6 / (double(parties) * gDocuments), gSeconds[key + "/Report"] * 1000, gDiffering[key]);
    }
    std::printf(
        "(%d documents per customer or vendor; raw: the documents and applied amounts, 3 columns; floor: the same rows and columns as "
        "the program, %d rows at the larger size; differ: the rows of the program's table or the floor's that the other lacks, 0 when "
        "they are the same; MB: the process's resident size before and its peak during the builds; goal: at most "
        "2x the floor, linear in documents)\n",
        gDocuments, gRows[keys.back() + "/Floor"]);
    return 0;
}
