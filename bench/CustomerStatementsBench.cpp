// Customer statements over a large book, on SQLite and (when TORVIK_TEST_PG names a server) PostgreSQL, at
// two sizes so that the growth shows: --customers customers (10,000) and a tenth of them, each with
// --documents posted invoices (10), every second one part paid by the customer's receipt, whose rest stays
// unapplied. Times the statements of every customer (BuildSelection + BuildSelected) against a raw baseline
// in the same run: one ordered read of the same documents and applications, written as the same number of
// work rows. The goal: linear in documents, 10,000 x 10 within 10 s on each backend. The monthly finance
// charges' assessment of the same customers (FinanceCharges::BuildTable) is timed beside them.
//
//   build/bin/bench_customer_statements [--customers=N] [--documents=N] [benchmark flags]
#include "BenchDatabase.h"
#include "BenchRuns.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "companydata/CompanySettings.h"
#include "receivables/CustomerStatements.h"
#include "receivables/engine/FinanceCharges.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

int gCustomers = 10000;
int gDocuments = 10;
std::map<std::string, double> gSeconds;
std::map<std::string, int> gLines;
std::map<std::string, quint64> gRequests;
const QDate kToday(2024, 6, 30);

void fillBook(Database& db, int customers)
{
    Transaction t(db);
    db.exec(counting(customers) + QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name], [AR CUST Statements YN], "
                                                "[AR CUST Finance Charge YN]) SELECT 'C' || i, 'Customer ' || i, 1, 1 FROM n"));
    using C = CompanySettings::Col;
    db.exec(QStringLiteral("UPDATE [SYS Company] SET [%1] = 1, [%2] = 1.5, [%3] = 0, [%4] = 0, [%5] = 30, [%6] = 60, [%7] = 90")
                .arg(C::FinanceChargesYN, C::MonthlyCharge, C::MinimumBalance, C::MinimumFinanceCharge, C::SalesPeriod1, C::SalesPeriod2,
                     C::SalesPeriod3));
    db.exec(counting(customers * gDocuments)
            + QStringLiteral("INSERT INTO [AR Sales] ([AR SALE Document Type], [AR SALE Ext Document #], [AR SALE Customer ID], "
                             "[AR SALE Total], [AR SALE Balance Due], [AR SALE Posted YN], [AR SALE Cleared]) SELECT 'Invoice', 'INV ' || i, "
                             "'C' || (1 + i % %1), 1000000 + (i % 997) * 100, 1000000 + (i % 997) * 100, 1, 0 FROM n")
                  .arg(customers));
    for (int k = 0; k < 12; ++k)
        db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Date] = ?, [AR SALE Due Date] = ? WHERE [AR SALE Document #] % 12 = ?"),
                {kToday.addDays(-10 * k - 30), kToday.addDays(-10 * k), k});
    db.exec(QStringLiteral("INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], "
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

template <typename F>
void timeOnce(benchmark::State& state, const std::string& key, F&& f)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        gLines[key] = f();
        gSeconds[key] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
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
    for (const int customers : sizes) {
        auto dbs = BenchDatabase::createAll(QStringLiteral("torvik_bench_stmt%1").arg(customers), folder.path());
        for (auto& b : dbs) {
            b->loadCompanySchema();
            b->addFiscalYear2024();
            fillBook(b->db(), customers);
            const std::string key = b->backendName() + "/" + std::to_string(customers);
            Database* db = b->get();
            benchmark::RegisterBenchmark((key + "/Statements").c_str(), [db, key](benchmark::State& s) {
                const quint64 before = db->requestsSent();
                timeOnce(s, key, [db] { return statements(*db); });
                gRequests[key] = db->requestsSent() - before;
            })
                ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
            benchmark::RegisterBenchmark((key + "/FinanceCharges").c_str(), [db, key](benchmark::State& s) {
                timeOnce(s, key + "/fc", [db] { return FinanceCharges::BuildTable(*db, kToday); });
            })->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
            benchmark::RegisterBenchmark((key + "/Raw").c_str(), [db, key](benchmark::State& s) { timeOnce(s, key + "/raw", [db] { return receivablesRaw(*db); }); })
                ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
            keep.push_back(std::move(b));
            keys.push_back(key);
        }
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-12s %10s %10s %12s %9s %12s %8s %14s %16s\n", "backend", "customers", "lines", "statements", "requests", "raw", "ratio",
                "us/document", "finance charges");
    for (const std::string& key : keys) {
        const auto slash = key.find('/');
        const int customers = std::stoi(key.substr(slash + 1));
        std::printf("%-12s %10d %10d %11.2fs %9llu %11.2fs %8.2f %14.1f %15.2fs\n", key.substr(0, slash).c_str(), customers, gLines[key], gSeconds[key],
                    static_cast<unsigned long long>(gRequests[key]),
                    gSeconds[key + "/raw"], gSeconds[key] / std::max(1e-9, gSeconds[key + "/raw"]),
                    gSeconds[key] * 1e6 / (double(customers) * gDocuments), gSeconds[key + "/fc"]);
    }
    std::printf("(%d documents per customer; goal: 10,000 customers within 10 s, flat time per document)\n", gDocuments);
    return 0;
}
