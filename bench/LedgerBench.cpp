// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The posting core against raw prepared inserts of the same rows, and the trial balance detail over a
// large ledger, on SQLite and (when TORVIK_TEST_PG names a server) PostgreSQL. A chart of 500 accounts.
//   - Post: --single entries of 4 lines through GLPosting, each in the posting's own transaction (header, lines,
//     balances); on PostgreSQL 3 round trips an entry (the transaction's start with the periods' hold and
//     read, one statement, commit), as the second floor's (begin, its statement, commit).
//   - Raw: the floor, one transaction per entry. On SQLite the rows a posting writes (header, 4 lines, the
//     accounts' balances and period totals) by statements prepared once with SQLite's C API; on PostgreSQL
//     the header and 4 lines by prepared inserts through the program's database layer.
//   - PostBatched / RawBatched: --entries entries, 1000 per transaction (a batch posting run); every posted
//     entry in a savepoint of its own, so that a failure undoes that entry alone.
//   - PrepareTrialBalanceDetail over 1,000,000 ledger lines, in full and for one month; GetAccountBalance
//     of every account (answered from the period balances, never from the lines).
//   - TrialBalanceDetail: the work table as the report builds it (straight from the ledger), and its floor (the
//     same rows by one CREATE TABLE AS over the plain join); the page's rows
//     read raw from the template's data source (the baseline of the rendering); then the work table and
//     the page through its template to HTML, with the resident size before and its peak during it.
//   - SameRows / SameRowsBatched (PostgreSQL): a second floor, the rows a posting writes (header, lines,
//     balances, period totals) in one statement an entry, one round trip, without tests, locks or savepoints;
//     SameRowsGuardedBatched: that floor with what a posting must keep besides its tests (the chart rows
//     locked in account order, a savepoint an entry sent with its statement).
// Prints entries/s of each and the ratios Post/Raw (the goal: at least 0.8 of the floor batched), and each
// detail time beside its goal scaled to the run's lines.
//
// Where a batched posting's time went beyond the floor (perf, 20,000 entries on SQLite): SQLite's own
// statement engine took 47% of it, about the floor's whole work. The rest: Qt's driver naming every bound
// value anew as text and hashing it (13%, 16% with the conversions), the fiscal periods read again for
// every entry (13%), the totals' statement of several rows read back through the driver (18%), the
// statements' texts built (8%). What took it away: keyed writes and values read back run through
// SQLite's own interface (SqliteStatements); the periods are read once a transaction
// (Database::transactionMemo); the totals are one keyed statement an account. 0.59 of the floor became
// 0.83-0.86. On PostgreSQL the periods read once a transaction save 2 of an entry's 5 round trips, and an
// entry's savepoint (with the release of the entry before) goes with its one statement of header, lines,
// balances and totals in one round trip (libpq's pipeline, ServerPipeline): one round trip an entry, as
// the second floor's.
// Beyond the second floor on PostgreSQL (the server's CPU time and perf of its process, 30,000 entries
// batched): the server spent 0.40 ms an entry against the floor's 0.25, the statement's execution 0.26 ms
// against 0.18. Multixacts took 7% of it: a row locked and then updated in one savepoint keeps that
// savepoint's lock on its new version, so the next entry's savepoint makes a multixact to lock it again
// (the chart rows' lock, the totals' upsert); the chart rows' lock in account order 0.035 ms;
// the savepoint 0.03 ms; the rest the plan's size (its range tests and answers), the 68 values bound and the
// 9 rows answered. What took part of it away: each row's room is worked out on the server from its amounts
// (36 values), only a refused posting answers its accounts, and the
// statement's text is built once per shape (the client's CPU 0.09 ms an entry to 0.065). The lock in
// account order and the savepoint stay: without the one two workstations can wait on each other in a
// circle, without the other a failed entry could not be taken back alone.
//
//   build/bin/bench_ledger [--entries=N] [--single=N] [--lines=N] [--batch=N] [--page=FILE] [benchmark flags]
// --page keeps the rendered page in FILE (to compare two builds' pages).
#include "BenchDatabase.h"
#include "ResidentSize.h"
#include "ledger/engine/GL_Module.h"
#include "ledger/engine/TrialBalanceReports.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/ResourceFiles.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "posting/FiscalPeriods.h"
#include "posting/GLPosting.h"
#include "posting/LedgerSources.h"
#include "reports/clsReport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace {

int gEntries = 100000;
int gSingle = 5000; // entries posted one per transaction: each commit waits for the disk
int gLedgerLines = 1000000;
int gBatch = 1000;
QString gPageFile;
std::map<std::string, double> gSeconds;
std::map<std::string, qint64> gSizes;
constexpr int kAccounts = 500;

QString accountNo(int i)
{
    return QString::number(100000 + i * 1000);
}

void prepareCompany(BenchDatabase& b)
{
    b.loadCompanySchema();
    b.addFiscalYear2024();
    for (int i = 0; i < kAccounts; ++i)
        b.db().exec(QStringLiteral("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type]) "
                                   "VALUES (?, ?, 'Expense')"),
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

void postEntry(Database& db, int i)
{
    GLPosting p;
    const Money a = amountOf(i), b = amountOf(i + 17);
    p.debit(accountNo(i % kAccounts), a);
    p.debit(accountNo((i + 7) % kAccounts), b);
    p.credit(accountNo((i + 13) % kAccounts), a + b - Money::fromCents(5));
    p.credit(accountNo((i + 29) % kAccounts), Money::fromCents(5));
    if (!p.post(db, LedgerSources::Invoice.header(QString::number(i)), dateOf(i)))
        std::abort();
}

void rawEntry(Database& db, int i, const QString& prefix)
{
    static const QString header = QStringLiteral(
        "INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], [GL TRANS Reference], "
        "[GL TRANS Description], [GL TRANS Amount], [GL TRANS Posted YN], [GL TRANS Recurring YN], [GL TRANS Source], "
        "[GL TRANS System Generated]) VALUES (?, ?, ?, ?, ?, ?, 1, 0, ?, ?) RETURNING [GL TRANS Number]");
    static const QString line = QStringLiteral(
        "INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
        "[GL TRANSD Credit Amount], [GL TRANSD Project]) VALUES (?, ?, ?, ?, ?)");
    static const QString empty = QStringLiteral("");
    const Money a = amountOf(i), b = amountOf(i + 17);
    const QString doc = prefix + QString::number(i);
    const int n = db.insertReturning(header, {doc, QStringLiteral("Invoice"), dateOf(i), QString(), QString(), QVariant::fromValue(a + b),
                                              doc, true})
                      .toInt();
    db.exec(line, {n, accountNo(i % kAccounts), QVariant::fromValue(a), QVariant::fromValue(Money()), empty});
    db.exec(line, {n, accountNo((i + 7) % kAccounts), QVariant::fromValue(b), QVariant::fromValue(Money()), empty});
    db.exec(line,
            {n, accountNo((i + 13) % kAccounts), QVariant::fromValue(Money()), QVariant::fromValue(a + b - Money::fromCents(5)), empty});
    db.exec(line, {n, accountNo((i + 29) % kAccounts), QVariant::fromValue(Money()), QVariant::fromValue(Money::fromCents(5)), empty});
}

// The floor of the same rows on a server: what a posting writes (the header, 4 lines, the 4 accounts'
// balance and period amount, their period totals) in one statement per entry, one round trip, without
// the posting's tests, locks or savepoints.
// With `guarded`, as the posting must write them: the chart rows locked in account order first, and the
// entry in a savepoint of its own (sent with the statement, as the posting's is).
void sameRowsEntry(Database& db, const FiscalPeriods& periods, int i, const QString& prefix, bool guarded = false)
{
    const int period = periods.place(dateOf(i)).period;
    const QString col = FiscalPeriods::amountColumn(period);
    const QString sql =
        QStringLiteral(
            "WITH h AS (INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], [GL TRANS Reference], "
            "[GL TRANS Description], [GL TRANS Amount], [GL TRANS Posted YN], [GL TRANS Recurring YN], [GL TRANS Source], "
            "[GL TRANS System Generated]) VALUES (?, 'Invoice', ?, NULL, NULL, ?, 1, 0, ?, 1) RETURNING [GL TRANS Number]), "
            "v (ord, account, debit, credit) AS (VALUES (1, CAST(? AS VARCHAR), CAST(? AS BIGINT), CAST(? AS BIGINT)), (2, ?, ?, ?), (3, "
            "?, ?, ?), (4, ?, ?, ?)), "
            "l AS (INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
            "[GL TRANSD Credit Amount], [GL TRANSD Project]) SELECT h.[GL TRANS Number], v.account, v.debit, v.credit, '' FROM h CROSS "
            "JOIN v ORDER BY v.ord), "
            "%3"
            "b AS (UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = COALESCE([GL COA Account Balance], 0) + v.debit - "
            "v.credit, "
            "[%1] = COALESCE([%1], 0) + v.debit - v.credit FROM v WHERE [GL COA Account No] = v.account%4), "
            "t AS (INSERT INTO [GL Account Totals] ([GL ACT Account], [GL ACT Period], [GL ACT Debit Amount], [GL ACT Credit Amount]) "
            "SELECT v.account, %2, v.debit, v.credit FROM v ON CONFLICT ([GL ACT Account], [GL ACT Period]) DO UPDATE SET "
            "[GL ACT Debit Amount] = COALESCE([GL Account Totals].[GL ACT Debit Amount], 0) + excluded.[GL ACT Debit Amount], "
            "[GL ACT Credit Amount] = COALESCE([GL Account Totals].[GL ACT Credit Amount], 0) + excluded.[GL ACT Credit Amount]) "
            "SELECT [GL TRANS Number] FROM h")
            .arg(col)
            .arg(period)
            .arg(guarded ? QStringLiteral("locked AS (SELECT c.[GL COA Account No] FROM v JOIN [GL Chart Of Accounts] AS c "
                                          "ON c.[GL COA Account No] = v.account ORDER BY c.[GL COA Account No] "
                                          "FOR NO KEY UPDATE OF c), ")
                         : QString(),
                 guarded ? QStringLiteral(" AND (SELECT COUNT(*) FROM locked) >= 0") : QString());
    const Money a = amountOf(i), b = amountOf(i + 17);
    const QString doc = prefix + QString::number(i);
    const auto m = [](Money x) { return QVariant::fromValue(x); };
    const QVariantList values{doc,
                              dateOf(i),
                              m(a + b),
                              doc,
                              accountNo(i % kAccounts),
                              m(a),
                              m(Money()),
                              accountNo((i + 7) % kAccounts),
                              m(b),
                              m(Money()),
                              accountNo((i + 13) % kAccounts),
                              m(Money()),
                              m(a + b - Money::fromCents(5)),
                              accountNo((i + 29) % kAccounts),
                              m(Money()),
                              m(Money::fromCents(5))};
    if (!guarded) {
        db.execCached(sql, values).finish();
        return;
    }
    // The accounts in account order, as the posting sends them.
    Transaction entry(db);
    db.rowsOfWrite(sql, values);
    entry.commit();
}

// The floor on SQLite: the rows a posting writes (the header, 4 lines, the 4 accounts' balance and period
// amount, their period totals) by statements prepared once with SQLite's own C API on the connection's
// handle (its file, pragmas and cache), without the program's database layer, savepoints or checks.
class CFloor {
public:
    explicit CFloor(Database& db) : periods_(*FiscalPeriods::load(db))
    {
        const QVariant h = db.handle().driver()->handle();
        if (qstrcmp(h.typeName(), "sqlite3*") != 0)
            std::abort();
        db_ = *static_cast<sqlite3* const*>(h.constData());
        header_ = prepare("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], [GL TRANS Reference], "
                          "[GL TRANS Description], [GL TRANS Amount], [GL TRANS Posted YN], [GL TRANS Recurring YN], [GL TRANS Source], "
                          "[GL TRANS System Generated]) VALUES (?, 'Invoice', ?, NULL, NULL, ?, 1, 0, ?, 1)");
        line_ = prepare("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                        "[GL TRANSD Credit Amount], [GL TRANSD Project]) VALUES (?, ?, ?, ?, '')");
        for (int p = 0; p <= 13; ++p)
            balance_[size_t(p)] = prepare(
                QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = COALESCE([GL COA Account Balance], 0) + ?1, "
                               "[%1] = COALESCE([%1], 0) + ?1 WHERE [GL COA Account No] = ?2")
                    .arg(FiscalPeriods::amountColumn(p))
                    .toUtf8()
                    .constData());
        total_ = prepare(
            "INSERT INTO [GL Account Totals] ([GL ACT Account], [GL ACT Period], [GL ACT Debit Amount], [GL ACT Credit Amount]) "
            "VALUES (?, ?, ?, ?) ON CONFLICT ([GL ACT Account], [GL ACT Period]) DO UPDATE SET "
            "[GL ACT Debit Amount] = COALESCE([GL ACT Debit Amount], 0) + excluded.[GL ACT Debit Amount], "
            "[GL ACT Credit Amount] = COALESCE([GL ACT Credit Amount], 0) + excluded.[GL ACT Credit Amount]");
        begin_ = prepare("BEGIN IMMEDIATE");
        commit_ = prepare("COMMIT");
    }
    ~CFloor()
    {
        for (sqlite3_stmt* s : owned_)
            sqlite3_finalize(s);
    }
    CFloor(const CFloor&) = delete;
    CFloor& operator=(const CFloor&) = delete;

    void begin() { step(begin_); }
    void commit() { step(commit_); }

    void entry(int i, const char* prefix)
    {
        const Money a = amountOf(i), b = amountOf(i + 17);
        const QByteArray doc = QByteArray(prefix) + QByteArray::number(i);
        const QByteArray date = dateOf(i).toString(Qt::ISODate).toLatin1();
        text(header_, 1, doc);
        text(header_, 2, date);
        sqlite3_bind_int64(header_, 3, (a + b).units());
        text(header_, 4, doc);
        step(header_);
        const sqlite3_int64 n = sqlite3_last_insert_rowid(db_);
        const int period = periods_.place(dateOf(i)).period;
        const struct {
            int account;
            Money debit, credit;
        } lines[] = {{i, a, Money()},
                     {i + 7, b, Money()},
                     {i + 13, Money(), a + b - Money::fromCents(5)},
                     {i + 29, Money(), Money::fromCents(5)}};
        for (const auto& l : lines) {
            const QByteArray account = accountNo(l.account % kAccounts).toLatin1();
            sqlite3_bind_int64(line_, 1, n);
            text(line_, 2, account);
            sqlite3_bind_int64(line_, 3, l.debit.units());
            sqlite3_bind_int64(line_, 4, l.credit.units());
            step(line_);
            sqlite3_stmt* balance = balance_[size_t(period)];
            sqlite3_bind_int64(balance, 1, (l.debit - l.credit).units());
            text(balance, 2, account);
            step(balance);
            text(total_, 1, account);
            sqlite3_bind_int(total_, 2, period);
            sqlite3_bind_int64(total_, 3, l.debit.units());
            sqlite3_bind_int64(total_, 4, l.credit.units());
            step(total_);
        }
    }

private:
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db_));
            std::abort();
        }
        owned_.push_back(s);
        return s;
    }
    static void text(sqlite3_stmt* s, int i, const QByteArray& v)
    {
        sqlite3_bind_text(s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    void step(sqlite3_stmt* s)
    {
        if (sqlite3_step(s) != SQLITE_DONE) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db_));
            std::abort();
        }
        sqlite3_reset(s);
    }

    FiscalPeriods periods_;
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> owned_;
    sqlite3_stmt *header_ = nullptr, *line_ = nullptr, *total_ = nullptr, *begin_ = nullptr, *commit_ = nullptr;
    std::array<sqlite3_stmt*, 14> balance_{};
};

// The floor's entries in transactions of `perTransaction` entries each.
void cFloorEntries(Database& db, int entries, int perTransaction, const char* prefix)
{
    CFloor floor(db);
    for (int first = 0; first < entries; first += perTransaction) {
        floor.begin();
        for (int i = first; i < std::min(entries, first + perTransaction); ++i)
            floor.entry(i, prefix);
        floor.commit();
    }
}

// Entries in transactions of `perTransaction` entries each.
template <typename F> void inTransactions(Database& db, int entries, int perTransaction, F&& entry)
{
    for (int first = 0; first < entries; first += perTransaction) {
        Transaction t(db, Transaction::Mode::Immediate);
        for (int i = first; i < std::min(entries, first + perTransaction); ++i)
            entry(i);
        t.commit();
    }
}

// Tops the ledger up to the wanted number of lines, in one transaction and multi-row inserts, and adds
// the lines to their accounts' period amounts as a posting would (the timing is not of this).
void fillLedger(Database& db)
{
    const int have = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction Detail]")).toInt();
    const int firstNo = db.scalar(QStringLiteral("SELECT COALESCE(MAX([GL TRANS Number]), 0) FROM [GL Transaction]")).toInt() + 1;
    const int entries = std::max(0, (gLedgerLines - have + 3) / 4);
    const auto periods = FiscalPeriods::load(db);
    std::map<std::pair<QString, int>, Money> periodAmounts;
    constexpr int kPerStatement = 200;
    Transaction t(db);
    for (int first = 0; first < entries; first += kPerStatement) {
        const int n = std::min(kPerStatement, entries - first);
        QString headers = QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Number], [GL TRANS Document #], [GL TRANS Date], "
                                         "[GL TRANS Posted YN]) VALUES ");
        QString lines = QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], "
                                       "[GL TRANSD Debit Amount], [GL TRANSD Credit Amount]) VALUES ");
        QVariantList hv, lv;
        for (int k = 0; k < n; ++k) {
            const int i = first + k;
            headers += (k ? QStringLiteral(", ") : QString()) + QStringLiteral("(?, ?, ?, 1)");
            hv << firstNo + i << QStringLiteral("FILL %1").arg(i) << dateOf(i);
            const int period = periods->place(dateOf(i)).period;
            for (int j = 0; j < 4; ++j) {
                const QString account = accountNo((i + j * 97) % kAccounts);
                lines += (k || j ? QStringLiteral(", ") : QString()) + QStringLiteral("(?, ?, ?, ?)");
                lv << firstNo + i << account << QVariant::fromValue(j < 2 ? Money::fromCents(50) : Money())
                   << QVariant::fromValue(j < 2 ? Money() : Money::fromCents(50));
                periodAmounts[{account, period}] += Money::fromCents(j < 2 ? 50 : -50);
            }
        }
        db.exec(headers, hv);
        db.exec(lines, lv);
    }
    for (const auto& [key, amount] : periodAmounts)
        db.exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [%1] = COALESCE([%1], 0) + ? WHERE [GL COA Account No] = ?")
                    .arg(FiscalPeriods::amountColumn(key.second)),
                {QVariant::fromValue(amount), key.first});
    t.commit();
    if (db.backend() == Backend::PostgreSQL)
        db.execRaw(QStringLiteral("ANALYZE")); // the planner knows the tables' sizes
}

void buildDetail(Database& db)
{
    TrialBalanceReports::BuildTrialBalanceDetail(db);
}

// The floor of the detail's work tables: the same rows and columns written the plainest way, one
// CREATE TABLE AS over the join of lines, entries and accounts, without the report's tests (posted
// entries, the fiscal year, heading rows), its arithmetic or the rows of accounts without lines.
void detailFloor(Database& db)
{
    Transaction tx(db);
    db.exec(QStringLiteral(
        "CREATE TEMP TABLE [benchDetailFloor] AS SELECT c.[GL COA Account No], c.[GL COA Balance Type], c.[GL COA Account Name], "
        "0 AS [Start Period], 0 AS [End Period], t.[GL TRANS Number], t.[GL TRANS Document #], t.[GL TRANS Type], "
        "t.[GL TRANS Description], t.[GL TRANS Reference], t.[GL TRANS Amount], t.[GL TRANS Undistributed], t.[GL TRANS Balance], "
        "t.[GL TRANS Posted YN], t.[GL TRANS Source], t.[GL TRANS System Generated], t.[GL TRANS Unposted], t.[GL TRANS Recurring YN], "
        "d.[GL TRANSD Account], d.[GL TRANSD Department], d.[GL TRANSD Debit Amount], d.[GL TRANSD Credit Amount], "
        "d.[GL TRANSD Project], t.[GL TRANS Date] AS [Set1], c.[GL COA CY Beginning Amt] AS [Beg Balance], "
        "d.[GL TRANSD Debit Amount] AS [End Balance] "
        "FROM [GL Transaction Detail] d INNER JOIN [GL Transaction] t ON t.[GL TRANS Number] = d.[GL TRANSD Number] "
        "INNER JOIN [GL Chart Of Accounts] c ON c.[GL COA Account No] = d.[GL TRANSD Account]"));
    tx.commit();
}

// Expands the template into a file, as a report run writes main.htm; answers the page's size in bytes.
qint64 expandDetail(Database& db)
{
    QTemporaryDir folder;
    QFile page(gPageFile.isEmpty() ? folder.filePath(QStringLiteral("main.htm")) : gPageFile);
    if (!page.open(QIODevice::ReadWrite | QIODevice::Truncate))
        std::abort();
    clsReport report;
    report.setConnection(&db);
    report.setFilename(ResourceFiles::path(QStringLiteral("Reports/Trial_Balance_Detail.htm")));
    report.setOutput(&page);
    report.Parse();
    if (report.parseFailed() || !report.outputOk())
        std::abort();
    return page.size();
}

// The template's own data source, to read its rows without rendering them.
QString detailDataSource()
{
    QFile f(ResourceFiles::path(QStringLiteral("Reports/Trial_Balance_Detail.htm")));
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype marker = text.indexOf(QStringLiteral("<!report datasource=\""));
    const qsizetype from = text.indexOf(QLatin1Char('"'), marker) + 1;
    return text.mid(from, text.indexOf(QLatin1Char('"'), from) - from);
}

// Steps through the page's rows and reads every value, as the template engine reads them: the
// baseline the rendering is compared with. Answers the rows read.
qint64 readDetailRows(Database& db)
{
    QSqlQuery q = db.queryForwardOnly(detailDataSource());
    const int columns = q.record().count();
    qint64 rows = 0;
    std::vector<QVariant> row(static_cast<size_t>(columns));
    while (q.next()) {
        for (int i = 0; i < columns; ++i)
            row[size_t(i)] = q.value(i);
        ++rows;
    }
    return rows;
}

template <typename F> void timed(benchmark::State& state, const std::string& key, double items, F&& f)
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
        else if (a.startsWith("--single="))
            gSingle = a.mid(9).toInt();
        else if (a.startsWith("--page="))
            gPageFile = QString::fromLocal8Bit(a.mid(7));
        else if (a.startsWith("--batch="))
            gBatch = std::max(1, a.mid(8).toInt());
    }
    benchmark::Initialize(&argc, argv);
    Messages::setHandler([](const Messages::Message& m) {
        std::fprintf(stderr, "%s\n", qPrintable(m.text));
        return Messages::Answer::Ok;
    });

    QTemporaryDir folder;
    BenchDatabase::keepFolder(folder);
    auto dbs = BenchDatabase::createAll(QStringLiteral("torvik_bench_ledger"), folder.path());
    for (auto& b : dbs)
        prepareCompany(*b);

    for (auto& b : dbs) {
        const std::string be = b->backendName();
        Database* db = b->get();
        auto reg = [](const std::string& key, auto fn) {
            benchmark::RegisterBenchmark(key.c_str(), fn)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
        };
        reg(be + "/Post", [db, be](benchmark::State& s) {
            // Each posting in its own transaction, as a document window posts: no caller's transaction around it.
            timed(s, be + "/Post", gSingle, [db] {
                for (int i = 0; i < gSingle; ++i)
                    postEntry(*db, i);
            });
        });
        reg(be + "/Raw", [db, be](benchmark::State& s) {
            timed(s, be + "/Raw", gSingle, [db] {
                if (db->backend() == Backend::SQLite)
                    cFloorEntries(*db, gSingle, 1, "RAW ");
                else
                    inTransactions(*db, gSingle, 1, [db](int i) { rawEntry(*db, i, QStringLiteral("RAW ")); });
            });
        });
        reg(be + "/PostBatched", [db, be](benchmark::State& s) {
            restartPeak();
            gSizes[be + "/PostStartMB"] = peakMegabytes();
            timed(s, be + "/PostBatched", gEntries, [db] { inTransactions(*db, gEntries, gBatch, [db](int i) { postEntry(*db, i); }); });
            gSizes[be + "/PostPeakMB"] = peakMegabytes();
        });
        reg(be + "/RawBatched", [db, be](benchmark::State& s) {
            timed(s, be + "/RawBatched", gEntries, [db] {
                if (db->backend() == Backend::SQLite)
                    cFloorEntries(*db, gEntries, gBatch, "RAWB ");
                else
                    inTransactions(*db, gEntries, gBatch, [db](int i) { rawEntry(*db, i, QStringLiteral("RAWB ")); });
            });
        });
        if (db->backend() == Backend::PostgreSQL) {
            reg(be + "/SameRows", [db, be](benchmark::State& s) {
                const FiscalPeriods periods = *FiscalPeriods::load(*db);
                timed(s, be + "/SameRows", gSingle, [db, &periods] {
                    inTransactions(*db, gSingle, 1, [db, &periods](int i) { sameRowsEntry(*db, periods, i, QStringLiteral("SAME ")); });
                });
            });
            reg(be + "/SameRowsBatched", [db, be](benchmark::State& s) {
                const FiscalPeriods periods = *FiscalPeriods::load(*db);
                timed(s, be + "/SameRowsBatched", gEntries, [db, &periods] {
                    inTransactions(*db, gEntries, gBatch,
                                   [db, &periods](int i) { sameRowsEntry(*db, periods, i, QStringLiteral("SAMEB ")); });
                });
            });
            reg(be + "/SameRowsGuardedBatched", [db, be](benchmark::State& s) {
                const FiscalPeriods periods = *FiscalPeriods::load(*db);
                timed(s, be + "/SameRowsGuardedBatched", gEntries, [db, &periods] {
                    inTransactions(*db, gEntries, gBatch,
                                   [db, &periods](int i) { sameRowsEntry(*db, periods, i, QStringLiteral("SAMEG "), true); });
                });
            });
        }
        reg(be + "/PrepareTrialBalanceDetail", [db, be](benchmark::State& s) {
            fillLedger(*db); // before the measured loop
            timed(s, be + "/Prepare", gLedgerLines, [db] { GL_Module::PrepareTrialBalanceDetail(*db); });
        });
        reg(be + "/PrepareTrialBalanceDetail/OneMonth", [db, be](benchmark::State& s) {
            timed(s, be + "/PrepareMonth", 1, [db] { GL_Module::PrepareTrialBalanceDetail(*db, QDate(2024, 3, 1), QDate(2024, 3, 31)); });
        });
        reg(be + "/TrialBalanceDetail/WorkTables", [db, be](benchmark::State& s) {
            // The report builds no [111]: the copy left by the benchmarks above would only crowd the
            // connection's cache of work tables.
            db->dropTempTable(GL_Module::kTrialBalanceLines);
            timed(s, be + "/Detail", gLedgerLines, [db] { buildDetail(*db); });
        });
        reg(be + "/TrialBalanceDetail/WorkTablesFloor", [db, be](benchmark::State& s) {
            timed(s, be + "/DetailFloor", gLedgerLines, [db] { detailFloor(*db); });
            db->dropTempTable(QStringLiteral("benchDetailFloor"));
        });
        reg(be + "/TrialBalanceDetail/PageRowsRaw", [db, be](benchmark::State& s) {
            timed(s, be + "/PageRows", gLedgerLines, [db, be] { gSizes[be + "/PageRowCount"] = readDetailRows(*db); });
        });
        reg(be + "/TrialBalanceDetail/WithTemplate", [db, be](benchmark::State& s) {
            restartPeak();
            gSizes[be + "/StartMB"] = peakMegabytes();
            timed(s, be + "/DetailReport", gLedgerLines, [db, be] {
                buildDetail(*db);
                gSizes[be + "/DetailHtml"] = expandDetail(*db);
            });
            gSizes[be + "/PeakMB"] = peakMegabytes();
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

    std::printf("\n%-12s %14s %14s %7s %16s %16s %7s %10s\n", "backend", "post entry/s", "raw entry/s", "ratio", "batched post/s",
                "batched raw/s", "ratio", "batch MB");
    for (auto& b : dbs) {
        const std::string be = b->backendName();
        const double post = gSeconds[be + "/Post"], raw = gSeconds[be + "/Raw"];
        const double bpost = gSeconds[be + "/PostBatched"], braw = gSeconds[be + "/RawBatched"];
        if (post > 0 && raw > 0 && bpost > 0 && braw > 0)
            std::printf("%-12s %14.0f %14.0f %7.2f %16.0f %16.0f %7.2f %4lld>%-4lld\n", be.c_str(), gSingle / post, gSingle / raw,
                        raw / post, gEntries / bpost, gEntries / braw, braw / bpost, (long long)gSizes[be + "/PostStartMB"],
                        (long long)gSizes[be + "/PostPeakMB"]);
        const double same = gSeconds[be + "/SameRows"], bsame = gSeconds[be + "/SameRowsBatched"];
        if (post > 0 && same > 0 && bpost > 0 && bsame > 0)
            std::printf("%-12s %14s %14.0f %7.2f %16s %16.0f %7.2f   (floor of the same rows, one statement an entry)\n", "", "",
                        gSingle / same, same / post, "", gEntries / bsame, bsame / bpost);
        if (const double guarded = gSeconds[be + "/SameRowsGuardedBatched"]; bpost > 0 && guarded > 0)
            std::printf("%-12s %14s %14s %7s %16s %16.0f %7.2f   (the same, its rows locked in order and in a savepoint an entry)\n", "",
                        "", "", "", "", gEntries / guarded, guarded / bpost);
    }
    // The detail's goals at a million lines, scaled to the lines of this run (a ratio above 1 misses it).
    const double scale = double(gLedgerLines) / 1e6;
    const double tablesGoal = 1.3 * scale, reportGoal = 10.0 * scale;
    std::printf("\n%-12s %14s %14s %14s %7s %12s %7s %12s %16s %7s %7s %12s %9s\n", "backend", "prepare [111]", "prepare month",
                "detail tables", "/goal", "tables floor", "/floor", "page rows", "detail + HTML", "/goal", "/rows", "HTML bytes",
                "page MB");
    for (auto& b : dbs) {
        const std::string be = b->backendName();
        const double page = gSeconds[be + "/DetailReport"] - gSeconds[be + "/Detail"];
        const double floor = gSeconds[be + "/DetailFloor"];
        std::printf("%-12s %13.2fs %13.3fs %13.2fs %7.2f %11.2fs %7.2f %11.2fs %15.2fs %7.2f %7.2f %12lld %4lld>%-4lld\n", be.c_str(),
                    gSeconds[be + "/Prepare"], gSeconds[be + "/PrepareMonth"], gSeconds[be + "/Detail"],
                    gSeconds[be + "/Detail"] / tablesGoal, floor, floor > 0 ? gSeconds[be + "/Detail"] / floor : 0.0,
                    gSeconds[be + "/PageRows"], gSeconds[be + "/DetailReport"], gSeconds[be + "/DetailReport"] / reportGoal,
                    gSeconds[be + "/PageRows"] > 0 ? page / gSeconds[be + "/PageRows"] : 0.0, (long long)gSizes[be + "/DetailHtml"],
                    (long long)gSizes[be + "/StartMB"], (long long)gSizes[be + "/PeakMB"]);
    }
    std::printf("(goals at a million lines: detail tables 1.3 s, through the template 10 s; posting at least 1/3 of raw;\n"
                " tables floor: the same rows by one CREATE TABLE AS over the plain join, /floor: the detail tables against it;\n"
                " page rows: the page's rows read raw, /rows: the rendering (detail + HTML less the tables) against them;\n"
                " page MB: resident size before the detail and its peak while built and rendered)\n");
    std::printf("(%d entries one per transaction, %d batched %d per transaction; %d ledger lines; %d accounts;\n"
                " batch MB: resident size before the batched posting and its peak during it)\n",
                gSingle, gEntries, gBatch, gLedgerLines, kAccounts);
    return 0;
}
