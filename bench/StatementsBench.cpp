// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The trial balance summary and the balance sheet over a large ledger, on SQLite and (when TORVIK_TEST_PG
// names a server) PostgreSQL. The ledger (1,000,000 posted lines by default) is filled by bulk inserts
// with the period balances and posted totals it adds up to; both reports answer from those, so their time
// should not grow with the ledger (goal: 40 ms each). Times the work-table build alone and the
// build with the template's expansion.
//
// Each build runs --runs times (5); the fastest run is printed beside the goal of 40 ms.
//
//   build/bin/bench_statements [--lines=N] [--runs=N] [benchmark flags]
#include "BenchDatabase.h"
#include "BenchRuns.h"
#include "ledger/engine/FinancialStatements.h"
#include "ledger/engine/StatementAmounts.h"
#include "ledger/engine/TrialBalanceReports.h"
#include "platform/db/Money.h"
#include "platform/db/ResourceFiles.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "reports/clsReport.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Halved into entries of two lines, so an odd count writes one line fewer. An argument that is not
// a number reads as 0 and leaves the ledger without entries, though the chart and its zero
// balances are still written.
int gLines = 1000000;
int gRuns = 5;
// Seconds by "<backend>/<step>", such as "<backend>/TB". main stores the fill times, the
// benchmarks pass the map to timeFastest, and the closing table looks up the same keys, so a key
// changed in one place must change in the other.
std::map<std::string, double> gSeconds;

// The pointers are borrowed: they point at string literals or, for the generated accounts, into
// the static list in accountAt(), so an Account can be copied freely.
struct Account {
    const char *no, *name, *type, *balanceType;
};
// A chart on the statements' ranges: assets, liabilities, equity, income and expenses.
const Account kChart[] = {
    {"111000", "Cash", "Cash", "Debit"},
    {"112000", "Bank", "Cash", "Debit"},
    {"131000", "Accounts Receivable", "Accounts Receivable", "Debit"},
    {"141000", "Inventory", "Inventory", "Debit"},
    {"151000", "Prepaid Expenses", "Other Current Assets", "Debit"},
    {"162000", "Buildings", "Fixed Assets", "Debit"},
    {"163000", "Equipment", "Fixed Assets", "Debit"},
    {"169000", "Accumulated Depreciation", "Accum Depreciation", "Credit"},
    {"211000", "Accounts Payable", "Accounts Payable", "Credit"},
    {"221000", "Loans Payable", "Other Current Liabilities", "Credit"},
    {"231000", "Income Taxes Payable", "Taxes Payable", "Credit"},
    {"261000", "Long-term Debt", "Long Term Liabilities", "Credit"},
    {"311000", "Owner's Equity", "Equity", "Credit"},
    {"321000", "Capital Stock", "Equity", "Credit"},
    {"401000", "Sales", "Sales", "Credit"},
    {"407000", "Sales Returns", "Sales", "Debit"},
    {"452000", "Rent Revenue", "Sales", "Credit"},
    {"511000", "Cost of Goods Sold", "Cost of Goods Sold", "Debit"},
    {"521000", "Distribution Expense", "Expense", "Debit"},
    {"531000", "Depreciation Expense", "Expense", "Debit"},
    {"533000", "General and Administrative", "Expense", "Debit"},
    {"552000", "Interest Expense", "Expense", "Debit"},
};
// 22 rows at present; accountAt() starts its generated accounts at this index.
constexpr int kStatementAccounts = int(sizeof(kChart) / sizeof(kChart[0]));
// Also the modulus that spreads the entries over the chart, so a change here alters which accounts
// each entry touches as well as the chart's size.
constexpr int kAccounts = 500;

// The statement accounts, then expense accounts up to a chart of 500.
Account accountAt(int i)
{
    // i must lie in 0..kAccounts-1; nothing below checks the range.
    if (i < kStatementAccounts)
        return kChart[i];
    // Built whole on the first call that needs it and not changed afterwards, so the constData()
    // pointers handed out stay valid until the program ends. Index 22 gives 602200 and index 499
    // gives 649900, clear of the numbers in kChart.
    static std::vector<QByteArray> numbers;
    if (numbers.empty())
        for (int k = kStatementAccounts; k < kAccounts; ++k)
            numbers.push_back(QByteArray::number(600000 + k * 100));
    return {numbers[size_t(i - kStatementAccounts)].constData(), "Other Expense", "Expense", "Debit"};
}

// Fills the chart, then the ledger: entries of two lines (a debit and a credit of the same amount) in
// multi-row inserts, one transaction; then writes the period balances the lines add up to.
void fillLedger(Database& db)
{
    // The accounts go in first because the balances are later written by UPDATE, which would
    // change nothing for an account without a row.
    for (int i = 0; i < kAccounts; ++i) {
        const Account a = accountAt(i);
        db.exec(QStringLiteral("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type], "
                               "[GL COA Balance Type], [GL COA Reporting Level]) VALUES (?, ?, ?, ?, 1)"),
                {QString::fromLatin1(a.no), QString::fromLatin1(a.name), QString::fromLatin1(a.type), QString::fromLatin1(a.balanceType)});
    }
    // Indexed by account, then by month 1 to 12; slots 0 and 13 stay zero. Balances are debits
    // minus credits whatever the account's balance type, so an account with more credits than
    // debits ends negative.
    std::vector<std::array<qint64, 14>> balance(size_t(kAccounts), std::array<qint64, 14>{});
    std::vector<std::array<qint64, 14>> debits(size_t(kAccounts), std::array<qint64, 14>{}), credits = debits;
    const int entries = gLines / 2;
    // A full batch binds 600 values for the headers (three per entry) and 1,200 for the lines (six
    // per entry). Databases limit the parameters of one statement, so a larger batch has to stay
    // within that limit.
    constexpr int kBatch = 200;
    Transaction t(db);
    for (int first = 0; first < entries; first += kBatch) {
        // The last batch may be shorter: 500 entries go in as 200, 200 and 100.
        const int n = std::min(kBatch, entries - first);
        QString headers = QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Number], [GL TRANS Document #], [GL TRANS Type], "
                                         "[GL TRANS Date], [GL TRANS Posted YN]) VALUES ");
        QString lines = QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], "
                                       "[GL TRANSD Debit Amount], [GL TRANSD Credit Amount]) VALUES ");
        QVariantList hv, lv;
        for (int k = 0; k < n; ++k) {
            // Numbered from 1 without gaps across batches. Writing the number explicitly lets the
            // detail lines refer to their entry without reading back a generated key.
            const int e = first + k + 1;
            // 2024 has 366 days, so the date stays within the year: entry 1 falls on 2 January,
            // entry 365 on 31 December and entry 366 on 1 January. The month then serves as the
            // period number.
            const QDate date = QDate(2024, 1, 1).addDays(e % 366);
            // Entry 1 debits account 1 and credits account 10; entry 100 debits 100 and credits
            // 203. If both came out equal, the credit would move to the next account, wrapping at
            // the end, so that no entry has one account on both sides.
            const int debit = e % kAccounts, credit = (e * 7 + 3) % kAccounts == debit ? (debit + 1) % kAccounts : (e * 7 + 3) % kAccounts;
            // From 1.00 to 100.72, never zero. Like the date and accounts it depends on the entry
            // number alone, so every backend gets the same ledger for the same line count.
            const Money amount = Money::fromCents(100 + e % 9973);
            headers += (k ? QStringLiteral(", ") : QString()) + QStringLiteral("(?, ?, 'General Journal', ?, 1)");
            hv << e << QStringLiteral("JE %1").arg(e) << date;
            // Two rows per entry, the debit first; the values appended to lv must keep this order.
            lines += (k ? QStringLiteral(", ") : QString()) + QStringLiteral("(?, ?, ?, 0), (?, ?, 0, ?)");
            lv << e << QString::fromLatin1(accountAt(debit).no) << QVariant::fromValue(amount) << e
               << QString::fromLatin1(accountAt(credit).no) << QVariant::fromValue(amount);
            // Summed while the lines are generated, so the stored balances agree with the ledger
            // without a query over it.
            balance[size_t(debit)][size_t(date.month())] += amount.units();
            balance[size_t(credit)][size_t(date.month())] -= amount.units();
            debits[size_t(debit)][size_t(date.month())] += amount.units();
            credits[size_t(credit)][size_t(date.month())] += amount.units();
        }
        // Headers before lines, so that each line's entry already exists when the line is written.
        db.exec(headers, hv);
        db.exec(lines, lv);
    }
    for (int a = 0; a < kAccounts; ++a) {
        QStringList sets;
        QVariantList v;
        qint64 total = 0;
        for (int p = 1; p <= 12; ++p) {
            // A column name cannot be a bound parameter, so it goes into the statement's text. The
            // amounts are bound in the same order, followed by the total and, last, the account
            // number for the WHERE clause.
            sets << QStringLiteral("[%1] = ?").arg(StatementAmounts::column(StatementAmounts::CY, p));
            v << QVariant::fromValue(Money::fromUnits(balance[size_t(a)][size_t(p)]));
            total += balance[size_t(a)][size_t(p)];
        }
        v << QVariant::fromValue(Money::fromUnits(total)) << QString::fromLatin1(accountAt(a).no);
        db.exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET %1, [GL COA Account Balance] = ? WHERE [GL COA Account No] = ?")
                    .arg(sets.join(QStringLiteral(", "))),
                v);
        // The posted totals the postings keep beside the period amounts.
        for (int p = 1; p <= 12; ++p)
            db.exec(QStringLiteral("INSERT INTO [GL Account Totals] ([GL ACT Account], [GL ACT Period], [GL ACT Debit Amount], "
                                   "[GL ACT Credit Amount]) VALUES (?, ?, ?, ?)"),
                    {QString::fromLatin1(accountAt(a).no), p, QVariant::fromValue(Money::fromUnits(debits[size_t(a)][size_t(p)])),
                     QVariant::fromValue(Money::fromUnits(credits[size_t(a)][size_t(p)]))});
    }
    // Lines, balances and totals are committed together, so the reports do not meet a ledger whose
    // balances are still missing.
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        // The program's own flags are read before benchmark::Initialize, which takes the library's
        // flags out of argv. A run count below 1 or not a number becomes 1.
        if (QByteArray(argv[i]).startsWith("--lines="))
            gLines = QByteArray(argv[i]).mid(8).toInt();
        else if (QByteArray(argv[i]).startsWith("--runs="))
            gRuns = std::max(1, QByteArray(argv[i]).mid(7).toInt());
    }
    benchmark::Initialize(&argc, argv);
    // Messages go to stderr and are answered Ok at once, so a run never waits for a user.
    Messages::setHandler([](const Messages::Message& m) {
        std::fprintf(stderr, "%s\n", qPrintable(m.text));
        return Messages::Answer::Ok;
    });

    // Declared before dbs and so destroyed after them: the folder is removed only once the
    // database objects are gone.
    QTemporaryDir folder;
    auto dbs = BenchDatabase::createAll(QStringLiteral("torvik_bench_statements"), folder.path());
    for (auto& b : dbs) {
        b->loadCompanySchema();
        b->addFiscalYear2024();
        // Starts after the schema and fiscal year are in place; the fill time covers the chart,
        // lines, balances and totals.
        const auto t0 = std::chrono::steady_clock::now();
        fillLedger(b->db());
        gSeconds[b->backendName() + "/Fill"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }

    for (auto& b : dbs) {
        // The benchmarks run after this loop has ended, so the lambdas copy the name and the
        // database pointer; dbs must outlive the run.
        const std::string be = b->backendName();
        Database* db = b->get();
        auto reg = [](const std::string& key, auto fn) {
            // A fixed iteration count replaces the library's own choice. Real time is used because
            // CPU time would leave out the waiting on a database server.
            benchmark::RegisterBenchmark(key.c_str(), fn)->Iterations(gRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
        };
        reg(be + "/TrialBalanceSummary", [db, be](benchmark::State& s) {
            timeFastest(s, gSeconds, be + "/TB", [db] { TrialBalanceReports::BuildTrialBalanceSummary(*db); });
        });
        // Builds the work table again before expanding the template, so its time includes the
        // build; the difference from the benchmark above is roughly the template's share.
        reg(be + "/TrialBalanceSummary/WithTemplate", [db, be](benchmark::State& s) {
            timeFastest(s, gSeconds, be + "/TBReport", [db] {
                TrialBalanceReports::BuildTrialBalanceSummary(*db);
                expandShipped(*db, "Trial_Balance_Summary.htm");
            });
        });
        reg(be + "/BalanceSheet", [db, be](benchmark::State& s) {
            timeFastest(s, gSeconds, be + "/BS", [db] { FinancialStatements::BuildBalanceSheet(*db, StatementVariant::Plain); });
        });
        reg(be + "/BalanceSheet/WithTemplate", [db, be](benchmark::State& s) {
            timeFastest(s, gSeconds, be + "/BSReport", [db] {
                FinancialStatements::BuildBalanceSheet(*db, StatementVariant::Plain);
                expandShipped(*db, "Balance_Sheet.htm");
            });
        });
    }
    benchmark::RunSpecifiedBenchmarks();

    // Each work-table build beside its goal (a ratio above 1 misses it).
    constexpr double kGoalSeconds = 0.040;
    std::printf("\n%-12s %12s %12s %7s %15s %13s %7s %15s\n", "backend", "fill lines", "TB summary", "/goal", "TB + template",
                "balance sht", "/goal", "BS + template");
    for (auto& b : dbs) {
        const std::string be = b->backendName();
        // A benchmark left out by a filter flag has no entry in gSeconds; operator[] then yields
        // 0, and its column prints as 0.0 ms. A build of 50 ms shows 1.25 under "/goal".
        std::printf("%-12s %11.1fs %11.1fms %7.2f %13.1fms %11.1fms %7.2f %13.1fms\n", be.c_str(), gSeconds[be + "/Fill"],
                    gSeconds[be + "/TB"] * 1000, gSeconds[be + "/TB"] / kGoalSeconds, gSeconds[be + "/TBReport"] * 1000,
                    gSeconds[be + "/BS"] * 1000, gSeconds[be + "/BS"] / kGoalSeconds, gSeconds[be + "/BSReport"] * 1000);
    }
    std::printf("(%d ledger lines, %d accounts; goal %.0f ms for each build)\n", gLines, kAccounts, kGoalSeconds * 1000);
    return 0;
}
