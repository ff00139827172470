// The aged receivables over a large book, on SQLite and (when TORVIK_TEST_PG names a server) PostgreSQL:
// 10,000 customers with 20 posted invoices each by default, every second invoice part paid by the
// customer's one receipt, whose rest stays unapplied. Times the work-table build alone and the build with
// the summary template's expansion; each runs --runs times (3) and the fastest run is printed.
//
//   build/bin/bench_aging [--customers=N] [--documents=N] [--runs=N] [benchmark flags]
#include "BenchDatabase.h"
#include "BenchRuns.h"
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

namespace {

int gCustomers = 10000;
int gDocuments = 20; // per customer
int gRuns = 3;
std::map<std::string, double> gSeconds;
std::map<std::string, int> gRows;

void fillBook(Database& db)
{
    Transaction t(db);
    db.exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Sales Period 1] = 30, [SYS COM Sales Period 2] = 60, "
                           "[SYS COM Sales Period 3] = 90, [SYS COM Sales Age Invoices By] = 1"));
    db.exec(counting(gCustomers) + QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) "
                                                 "SELECT 'C' || i, 'Customer ' || i FROM n"));
    db.exec(counting(gCustomers * gDocuments)
            + QStringLiteral("INSERT INTO [AR Sales] ([AR SALE Document Type], [AR SALE Ext Document #], [AR SALE Customer ID], "
                             "[AR SALE Total], [AR SALE Posted YN]) SELECT 'Invoice', 'INV ' || i, 'C' || (1 + i % %1), "
                             "1000000 + (i % 997) * 100, 1 FROM n")
                  .arg(gCustomers));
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
}

void build(Database& db, const std::string& key)
{
    const AgedBalances::Outcome out = Sales_Module::BuildAgedReceivables(db, QDate(2024, 6, 30));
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
    auto dbs = BenchDatabase::createAll(QStringLiteral("torvik_bench_aging"), folder.path());
    for (auto& b : dbs) {
        b->loadCompanySchema();
        b->addFiscalYear2024();
        const auto t0 = std::chrono::steady_clock::now();
        fillBook(b->db());
        gSeconds[b->backendName() + "/Fill"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }

    for (auto& b : dbs) {
        const std::string be = b->backendName();
        Database* db = b->get();
        auto reg = [](const std::string& key, auto fn) {
            benchmark::RegisterBenchmark(key.c_str(), fn)->Iterations(gRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
        };
        reg(be + "/AgedReceivables", [db, be](benchmark::State& s) { timeFastest(s, gSeconds, be + "/Build", [db, be] { build(*db, be); }); });
        reg(be + "/AgedReceivables/WithSummary", [db, be](benchmark::State& s) {
            timeFastest(s, gSeconds, be + "/Report", [db, be] {
                build(*db, be);
                expandShipped(*db, "Aged_Receivable_Summary.htm");
            });
        });
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-12s %10s %10s %12s %16s\n", "backend", "fill", "rows", "build", "build + summary");
    for (auto& b : dbs) {
        const std::string be = b->backendName();
        std::printf("%-12s %9.1fs %10d %10.0fms %14.0fms\n", be.c_str(), gSeconds[be + "/Fill"], gRows[be], gSeconds[be + "/Build"] * 1000,
                    gSeconds[be + "/Report"] * 1000);
    }
    std::printf("(%d customers, %d documents each)\n", gCustomers, gDocuments);
    return 0;
}
