// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Customer statements over a large book, on SQLite and (when TORVIK_TEST_PG names a server) PostgreSQL, at
// three sizes so that the growth shows: --customers customers (10,000), a tenth of them and one, each with
// --documents posted invoices (10), every second one part paid with a discount by the customer's receipt,
// whose rest stays unapplied. Times the statements of every customer (BuildSelection + BuildSelected)
// against two floors in the same run, each one INSERT ... SELECT: raw, the documents and applied amounts
// as three columns (customer, number, amount) of 150,000 rows; and the floor proper (statementsFloor), the
// fastest plain statement that writes the program's 210,000 lines with all fourteen columns, in the
// program's own cheaper forms without its tests; the lines of the two that differ are counted (0: the
// same). Raw leaves out most of what the statement must hold, so the goal (at most 2x) is the floor's.
// Each runs --runs times (3) and the fastest is printed. The monthly finance charges' assessment of the
// same customers (FinanceCharges::BuildTable) is timed beside them, the process's resident peak during the
// statements is printed, and one customer's statement after the print run (emptied and built, as the
// window builds the customer shown) in every book: it should cost the same in a large book as in a book
// of one. bench/README.md has the figures and their history.
//
//   build/bin/bench_customer_statements [--customers=N] [--documents=N] [--runs=N] [benchmark flags]
#include "BenchDatabase.h"
#include "BenchRuns.h"
#include "ResidentSize.h"
#include "companydata/CompanySettings.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "receivables/engine/CustomerStatements.h"
#include "receivables/engine/FinanceCharges.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

int gCustomers = 10000;
int gDocuments = 10;
int gRuns = 3;
std::map<std::string, double> gSeconds;
std::map<std::string, int> gLines;
std::map<std::string, quint64> gRequests;
std::map<std::string, long> gPeakMb, gStartMb;
std::map<std::string, double> gOneMicros;
std::map<std::string, int> gDiffering;
const QDate kToday(2024, 6, 30);

void fillBook(Database& db, int customers)
{
    Transaction t(db);
    db.exec(counting(customers)
            + QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name], [AR CUST Statements YN], "
                             "[AR CUST Finance Charge YN]) SELECT 'C' || i, 'Customer ' || i, 1, 1 FROM n"));
    using C = CompanySettings::Col;
    db.exec(QStringLiteral("UPDATE [SYS Company] SET [%1] = 1, [%2] = 1.5, [%3] = 0, [%4] = 0, [%5] = 30, [%6] = 60, [%7] = 90")
                .arg(C::FinanceChargesYN, C::MonthlyCharge, C::MinimumBalance, C::MinimumFinanceCharge, C::SalesPeriod1, C::SalesPeriod2,
                     C::SalesPeriod3));
    db.exec(
        counting(customers * gDocuments)
        + QStringLiteral("INSERT INTO [AR Sales] ([AR SALE Document Type], [AR SALE Ext Document #], [AR SALE Customer ID], "
                         "[AR SALE Total], [AR SALE Balance Due], [AR SALE Posted YN], [AR SALE Cleared]) SELECT 'Invoice', 'INV ' || i, "
                         "'C' || (1 + i % %1), 1000000 + (i % 997) * 100, 1000000 + (i % 997) * 100, 1, 0 FROM n")
              .arg(customers));
    for (int k = 0; k < 12; ++k)
        db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Date] = ?, [AR SALE Due Date] = ? WHERE [AR SALE Document #] % 12 = ?"),
                {kToday.addDays(-10 * k - 30), kToday.addDays(-10 * k), k});
    db.exec(QStringLiteral(
                "INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], "
                "[AR PAY Transaction Date], [AR PAY Amount], [AR PAY UnApplied Amount], [AR PAY Posted YN], [AR PAY NSF]) "
                "SELECT 'Payment', 'CHK ' || [AR CUST Customer ID], [AR CUST Customer ID], ?, 0, 500000, 1, 0 FROM [AR Customer]"),
            {kToday.addDays(-15)});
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

int statements(Database& db)
{
    CustomerStatements::BuildSelection(db);
    CustomerStatements::BuildSelected(db, kToday);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Print Statement Work]")).toInt();
}

// One customer's statement, as the window builds it for the customer shown: the lines emptied, then
// that customer's built, after the print run of every customer. 200 statements spread over the book's
// customers, after one that prepares the connection's statements; answers the microseconds a
// statement, the mean of the fastest of three rounds.
double oneStatement(Database& db, int customers)
{
    const int count = 200;
    auto build = [&db, customers](int i) {
        CustomerStatements::ClearStatements(db);
        CustomerStatements::BuildStatement(db, QStringLiteral("C%1").arg(1 + qint64(i) * customers / count), kToday);
    };
    build(count - 1);
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i)
            build(i);
        const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / count;
        best = round == 0 ? micros : std::min(best, micros);
    }
    return best;
}

// Runs f once per iteration (--runs) and keeps the fastest run's seconds and its lines under key.
template <typename F> void timeRuns(benchmark::State& state, const std::string& key, F&& f)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        gLines[key] = f();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!gSeconds.contains(key) || s < gSeconds[key])
            gSeconds[key] = s;
    }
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
    // A book of one customer too, beside which one customer's statement in the larger books is measured.
    std::vector<int> sizes{1, std::max(1, gCustomers / 10), gCustomers};
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    std::vector<std::unique_ptr<BenchDatabase>> keep;
    std::vector<std::string> keys;
    for (const int customers : sizes) {
        auto dbs = BenchDatabase::createAll(QStringLiteral("torvik_bench_stmt%1").arg(customers), folder.path());
        for (auto& b : dbs) {
            b->loadCompanySchema();
            b->addFiscalYear2024();
            fillBook(b->db(), customers);
            const std::string key = b->backendName() + "/" + std::to_string(customers);
            Database* db = b->get();
            // The requests are the last run's, made once the work tables are.
            benchmark::RegisterBenchmark((key + "/Statements").c_str(),
                                         [db, key](benchmark::State& s) {
                                             restartPeak();
                                             gStartMb[key] = peakMegabytes();
                                             timeRuns(s, key, [db, key] {
                                                 const quint64 before = db->requestsSent();
                                                 const int lines = statements(*db);
                                                 gRequests[key] = db->requestsSent() - before;
                                                 return lines;
                                             });
                                             gPeakMb[key] = peakMegabytes();
                                         })
                ->Iterations(gRuns)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark((key + "/FinanceCharges").c_str(),
                                         [db, key](benchmark::State& s) {
                                             timeRuns(s, key + "/fc", [db] { return FinanceCharges::BuildTable(*db, kToday); });
                                         })
                ->Iterations(gRuns)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark((key + "/Raw").c_str(),
                                         [db, key](benchmark::State& s) {
                                             timeRuns(s, key + "/raw", [db] { return documentsRaw(*db, receivablesSide()); });
                                         })
                ->Iterations(gRuns)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark((key + "/Floor").c_str(),
                                         [db, key](benchmark::State& s) {
                                             timeRuns(s, key + "/floor", [db] { return statementsFloor(*db, kToday); });
                                             // The program's lines are the last statements run's.
                                             gDiffering[key] = rowsDiffering(
                                                 *db, QStringLiteral("Print Statement Work"), QStringLiteral("bench floor statement lines"),
                                                 QStringLiteral(
                                                     "[Customer ID], [Order], [Transaction Date], [Transaction Type], [Transaction ID], "
                                                     "[Transaction Description], [Amount], [Balance], [Current], [1-30 Days], "
                                                     "[31-60 Days], [61-90 Days], [Over 90 Days], [Total]"));
                                         })
                ->Iterations(gRuns)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            keep.push_back(std::move(b));
            keys.push_back(key);
        }
    }
    // One customer's statement in every book after everything else, so that no book is measured first;
    // the floors' tables go first, as the program has none of them.
    for (size_t i = 0; i < keep.size(); ++i) {
        Database* db = keep[i]->get();
        db->dropTempTable(QStringLiteral("bench raw lines"));
        db->dropTempTable(QStringLiteral("bench floor statement lines"));
        const std::string key = keys[i];
        const int customers = std::stoi(key.substr(key.find('/') + 1));
        benchmark::RegisterBenchmark((key + "/OneCustomer").c_str(),
                                     [db, key, customers](benchmark::State& s) {
                                         for (auto _ : s)
                                             gOneMicros[key] = oneStatement(*db, customers);
                                     })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-12s %9s %8s %11s %9s %8s %6s %8s %6s %8s %12s %9s %8s %7s\n", "backend", "customers", "lines", "statements",
                "requests", "raw", "ratio", "floor", "ratio", "MB", "us/document", "charges", "one", "differ");
    for (const std::string& key : keys) {
        const auto slash = key.find('/');
        const int customers = std::stoi(key.substr(slash + 1));
        const double t = gSeconds[key];
        std::printf("%-12s %9d %8d %10.2fs %9llu %7.2fs %6.2f %7.2fs %6.2f %4ld-%3ld %12.1f %8.2fs %6.0fus %7d\n",
                    key.substr(0, slash).c_str(), customers, gLines[key], t, static_cast<unsigned long long>(gRequests[key]),
                    gSeconds[key + "/raw"], t / std::max(1e-9, gSeconds[key + "/raw"]), gSeconds[key + "/floor"],
                    t / std::max(1e-9, gSeconds[key + "/floor"]), gStartMb[key], gPeakMb[key], t * 1e6 / (double(customers) * gDocuments),
                    gSeconds[key + "/fc"], gOneMicros[key], gDiffering[key]);
    }
    std::printf(
        "(%d documents per customer; raw: the documents and applied amounts, 3 columns; floor: the same lines and columns as the "
        "program, %d lines at the larger size; differ: the lines of the program's table or the floor's that the other lacks, 0 when "
        "they are the same; MB: the process's resident size before and its peak during the statements; charges: the "
        "finance charges' assessment; one: one customer's statement after the print run, emptied and built, the mean of 200 over the "
        "book's customers (the fastest of 3 rounds); goal: at most 2x the floor, flat time per document, one customer's statement as "
        "fast in a large book as in a book of one)\n",
        gDocuments, gLines[keys.back() + "/floor"]);
    return 0;
}
