// The posting core against raw prepared inserts of the same rows, and the trial balance preparation over
// a large ledger, on SQLite and (when TORVIK_TEST_PG names a server) PostgreSQL.
//   - Post: N entries of 4 lines through GLPosting, one transaction per entry (header, lines, balances).
//   - Raw: the same header and 4 lines per entry by prepared inserts, one transaction per entry.
//   - PrepareTrialBalanceDetail over 1,000,000 ledger lines, in full and for one month; GetAccountBalance
//     of every account (answered from the period balances, never from the lines).
// Prints entries/s of each and the ratio Post/Raw (the goal: at least a third of raw speed).
//
//   build/bin/bench_ledger [--entries=N] [--lines=N] [benchmark flags]
#include "BenchDatabase.h"
#include "ledger/GLPosting.h"
#include "ledger/GL_Module.h"
#include "ledger/LedgerSources.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

int gEntries = 100000;
int gLedgerLines = 1000000;
std::map<std::string, double> gSeconds;
constexpr int kAccounts = 40;

QString accountNo(int i)
{
    return QString::number(100000 + i * 1000);
}

void prepareCompany(BenchDatabase& b)
{
    b.loadCompanySchema();
    b.addFiscalYear2024();
    for (int i = 0; i < kAccounts; ++i)
        b.db().exec(QStringLiteral("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type]) VALUES (?, ?, 'Expense')"),
                    {accountNo(i), QStringLiteral("Account %1").arg(i)});
}

QDate dateOf(int i)
{
    return QDate(2024, 1, 1).addDays(i % 366);
}

Money amountOf(int i)
{
    return Money::fromCents(100 + i % 9973);
}

void postEntries(Database& db)
{
    for (int i = 0; i < gEntries; ++i) {
        GLPosting p;
        const Money a = amountOf(i), b = amountOf(i + 17);
        p.debit(accountNo(i % kAccounts), a);
        p.debit(accountNo((i + 7) % kAccounts), b);
        p.credit(accountNo((i + 13) % kAccounts), a + b - Money::fromCents(5));
        p.credit(accountNo((i + 29) % kAccounts), Money::fromCents(5));
        if (!p.post(db, LedgerSources::Invoice.header(QString::number(i)), dateOf(i)))
            std::abort();
    }
}

void rawEntries(Database& db)
{
    static const QString header = QStringLiteral(
        "INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], [GL TRANS Reference], "
        "[GL TRANS Description], [GL TRANS Amount], [GL TRANS Posted YN], [GL TRANS Recurring YN], [GL TRANS Source], "
        "[GL TRANS System Generated]) VALUES (?, ?, ?, ?, ?, ?, 1, 0, ?, ?) RETURNING [GL TRANS Number]");
    static const QString line = QStringLiteral(
        "INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
        "[GL TRANSD Credit Amount], [GL TRANSD Project]) VALUES (?, ?, ?, ?, ?)");
    const QString empty = QStringLiteral("");
    for (int i = 0; i < gEntries; ++i) {
        Transaction t(db, Transaction::Mode::Immediate);
        const Money a = amountOf(i), b = amountOf(i + 17);
        const QString doc = QStringLiteral("RAW %1").arg(i);
        const int n = db.insertReturning(header, {doc, QStringLiteral("Invoice"), dateOf(i), QString(), QString(),
                                                  QVariant::fromValue(a + b), doc, true}).toInt();
        db.exec(line, {n, accountNo(i % kAccounts), QVariant::fromValue(a), QVariant::fromValue(Money()), empty});
        db.exec(line, {n, accountNo((i + 7) % kAccounts), QVariant::fromValue(b), QVariant::fromValue(Money()), empty});
        db.exec(line, {n, accountNo((i + 13) % kAccounts), QVariant::fromValue(Money()), QVariant::fromValue(a + b - Money::fromCents(5)), empty});
        db.exec(line, {n, accountNo((i + 29) % kAccounts), QVariant::fromValue(Money()), QVariant::fromValue(Money::fromCents(5)), empty});
        t.commit();
    }
}

// Tops the ledger up to the wanted number of lines, in one transaction (the timing is not of this).
void fillLedger(Database& db)
{
    const int have = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction Detail]")).toInt();
    Transaction t(db);
    for (int i = 0; have + 4 * i < gLedgerLines; ++i) {
        const int n = db.insertReturning(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Date], [GL TRANS Posted YN]) "
                                                        "VALUES (?, ?, 1) RETURNING [GL TRANS Number]"),
                                         {QStringLiteral("FILL %1").arg(i), dateOf(i)}).toInt();
        for (int k = 0; k < 4; ++k)
            db.exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                                   "[GL TRANSD Credit Amount]) VALUES (?, ?, ?, ?)"),
                    {n, accountNo((i + k) % kAccounts), QVariant::fromValue(k < 2 ? Money::fromCents(50) : Money()),
                     QVariant::fromValue(k < 2 ? Money() : Money::fromCents(50))});
    }
    t.commit();
}

template <typename F>
void timed(benchmark::State& state, const std::string& key, double items, F&& f)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        gSeconds[key] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["items/s"] = benchmark::Counter(items * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--entries="))
            gEntries = a.mid(10).toInt();
        else if (a.startsWith("--lines="))
            gLedgerLines = a.mid(8).toInt();
    }
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    auto dbs = BenchDatabase::createAll(QStringLiteral("torvik_bench_ledger"), folder.path());
    for (auto& b : dbs)
        prepareCompany(*b);

    for (auto& b : dbs) {
        const std::string be = b->backendName();
        Database* db = b->get();
        auto reg = [](const std::string& key, auto fn) {
            benchmark::RegisterBenchmark(key.c_str(), fn)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
        };
        reg(be + "/Post", [db, be](benchmark::State& s) { timed(s, be + "/Post", gEntries, [db] { postEntries(*db); }); });
        reg(be + "/Raw", [db, be](benchmark::State& s) { timed(s, be + "/Raw", gEntries, [db] { rawEntries(*db); }); });
        reg(be + "/PrepareTrialBalanceDetail", [db, be](benchmark::State& s) {
            fillLedger(*db); // before the measured loop
            timed(s, be + "/Prepare", gLedgerLines, [db] { GL_Module::PrepareTrialBalanceDetail(*db); });
        });
        reg(be + "/PrepareTrialBalanceDetail/OneMonth", [db, be](benchmark::State& s) {
            timed(s, be + "/PrepareMonth", 1, [db] { GL_Module::PrepareTrialBalanceDetail(*db, QDate(2024, 3, 1), QDate(2024, 3, 31)); });
        });
        reg(be + "/GetAccountBalance/AllAccounts", [db, be](benchmark::State& s) {
            timed(s, be + "/Balances", kAccounts, [db] {
                Money total;
                for (int i = 0; i < kAccounts; ++i)
                    total += GL_Module::GetAccountBalance(*db, accountNo(i));
                if (!total.isZero())
                    std::abort(); // every posting balanced
            });
        });
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-12s %16s %16s %8s %18s %18s\n", "backend", "post entries/s", "raw entries/s", "ratio", "prepare 1M lines", "prepare 1 month");
    for (auto& b : dbs) {
        const std::string be = b->backendName();
        const double post = gSeconds[be + "/Post"], raw = gSeconds[be + "/Raw"];
        if (post > 0 && raw > 0)
            std::printf("%-12s %16.0f %16.0f %8.2f %17.2fs %17.3fs\n", be.c_str(), gEntries / post, gEntries / raw, raw / post,
                        gSeconds[be + "/Prepare"], gSeconds[be + "/PrepareMonth"]);
    }
    return 0;
}
