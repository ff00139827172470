// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Inserting and reading back 100,000 ten-column rows through Recordset and through a raw prepared
// statement, on SQLite and (when TORVIK_TEST_PG names a server) PostgreSQL. Prints rows/s of each and
// the ratio Recordset/raw; the data layer should stay within 3x of raw.
//
//   build/bin/bench_recordset [--rows=N] [benchmark flags]
#include "BenchDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

// Registers four timed cases per backend: raw insert, raw read, Recordset insert, Recordset read,
// run in that order. Every case goes through run(), which picks the matching worker and stores its
// seconds; main() then turns those seconds into the closing table. The two workers of a pair
// handle the same values and conversions, so the ratio reflects the access path and not the data.
int gRows = 100000;
// Seconds by "backend/operation/path", such as a backend name followed by "/Insert/Raw". main()
// builds the key once to register and again to print, so both spellings must agree.
std::map<std::string, double> gSeconds;

const QString kTable = QStringLiteral("Bench Row");

void resetTable(Database& db)
{
    db.execDdl(QStringLiteral("DROP TABLE IF EXISTS [Bench Row]"));
    db.execDdl(
        QStringLiteral("CREATE TABLE [Bench Row] ([Row ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Name] VARCHAR(40), [Code] VARCHAR(10),"
                       " [Amount] BIGINT, [Tax] BIGINT, [Qty] DOUBLE PRECISION, [Rate] DOUBLE PRECISION, [Day] DATE,"
                       " [Posted YN] SMALLINT, [Note] VARCHAR(100))"));
}

// Gives the nine values of row i without Row ID, which the database numbers. The values depend on
// i alone, so both insert paths store the same data: i = 1000 gives code C0, 7000 cents, tax of 30
// cents, quantity 12 and 28 September 2026.
QVariantList rowValues(int i)
{
    return {QStringLiteral("Customer %1").arg(i),
            QStringLiteral("C%1").arg(i % 1000),
            QVariant::fromValue(Money::fromCents(i * 7)),
            QVariant::fromValue(Money::fromCents(i % 97)),
            double(i % 13),
            0.0825,
            QDate(2026, 1, 1).addDays(i % 365),
            (i % 2) == 0,
            QStringLiteral("note")};
}

// Same order as rowValues() and the raw INSERT's column list, since insertRecordset() pairs names
// and values by index.
const QStringList kFields = {QStringLiteral("Name"), QStringLiteral("Code"),      QStringLiteral("Amount"),
                             QStringLiteral("Tax"),  QStringLiteral("Qty"),       QStringLiteral("Rate"),
                             QStringLiteral("Day"),  QStringLiteral("Posted YN"), QStringLiteral("Note")};

void insertRaw(Database& db)
{
    // One transaction spans all rows, as in insertRecordset(), so neither path pays for a commit
    // per row.
    Transaction t(db);
    for (int i = 0; i < gRows; ++i)
        db.exec(QStringLiteral("INSERT INTO [Bench Row] ([Name],[Code],[Amount],[Tax],[Qty],[Rate],[Day],[Posted YN],[Note]) "
                               "VALUES (?,?,?,?,?,?,?,?,?)"),
                rowValues(i));
    t.commit();
}

void insertRecordset(Database& db)
{
    Transaction t(db);
    Recordset rs(db);
    // The condition matches no row, so the recordset opens empty whatever the table holds.
    rs.open(QStringLiteral("SELECT * FROM [Bench Row] WHERE 1 = 0"), Recordset::Lock::Optimistic);
    Recordset::Options o = rs.options();
    o.updateTable = kTable;
    rs.open(o);
    for (int i = 0; i < gRows; ++i) {
        rs.addNew();
        const QVariantList v = rowValues(i);
        for (int f = 0; f < kFields.size(); ++f)
            rs.setValue(kFields[f], v[f]);
        rs.update();
    }
    t.commit();
}

qint64 readRaw(Database& db)
{
    qint64 sum = 0;
    // Every column is read and converted, as a program reading the rows must.
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM [Bench Row]"));
    while (q.next()) {
        // Column 0 is Row ID, so positions here are one higher than in rowValues(). The sum exists
        // only to make use of every converted value.
        sum += q.value(0).toLongLong() + q.value(1).toString().size() + q.value(2).toString().size();
        sum += Money::fromVariant(q.value(3)).units() + Money::fromVariant(q.value(4)).units();
        sum += qint64(q.value(5).toDouble() + q.value(6).toDouble());
        sum += DbValue::toDate(q.value(7)).day() + DbValue::toFlag(q.value(8)) + q.value(9).toString().size();
    }
    return sum;
}

qint64 readRecordset(Database& db)
{
    qint64 sum = 0;
    Recordset rs(db);
    rs.open(kTable, Recordset::Lock::ReadOnly);
    // The loop tests before it moves, unlike q.next() in readRaw(), so moveNext() must end each
    // pass or the same row would be read forever.
    while (!rs.eof()) {
        sum += rs.value(0).toLongLong() + rs.value(1).toString().size() + rs.value(2).toString().size();
        sum += Money::fromVariant(rs.value(3)).units() + Money::fromVariant(rs.value(4)).units();
        sum += qint64(rs.value(5).toDouble() + rs.value(6).toDouble());
        sum += DbValue::toDate(rs.value(7)).day() + DbValue::toFlag(rs.value(8)) + rs.value(9).toString().size();
        rs.moveNext();
    }
    return sum;
}

void run(benchmark::State& state, BenchDatabase* b, const std::string& key, bool recordset, bool insert)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The table is rebuilt while the benchmark's timer is paused and before t0 is taken, so
        // neither clock counts it.
        if (insert)
            resetTable(b->db());
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (insert)
            recordset ? insertRecordset(b->db()) : insertRaw(b->db());
        else
            benchmark::DoNotOptimize(recordset ? readRecordset(b->db()) : readRaw(b->db()));
        gSeconds[key] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["rows/s"] = benchmark::Counter(double(gRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--rows="))
            gRows = QByteArray(argv[i]).mid(7).toInt();
    benchmark::Initialize(&argc, argv);

    // Declared before dbs and so destroyed after it: the folder outlasts the databases created
    // with its path.
    QTemporaryDir folder;
    auto dbs = BenchDatabase::createAll(QStringLiteral("torvik_bench"), folder.path());

    for (auto& b : dbs) {
        const std::string be = b->backendName();
        // Order matters: each read reads what the insert before it left.
        for (const bool recordset : {false, true}) {
            const std::string how = recordset ? "Recordset" : "Raw";
            for (const bool insert : {true, false}) {
                const std::string key = be + "/" + (insert ? "Insert" : "Read") + "/" + how;
                // The lambda runs only later, so it copies the loop's values; the plain pointer
                // stays good because dbs lives until main() returns.
                benchmark::RegisterBenchmark(key.c_str(), [b = b.get(), key, recordset,
                                                           insert](benchmark::State& s) { run(s, b, key, recordset, insert); })
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-24s %14s %14s %8s\n", "rows", "raw rows/s", "recordset rows/s", "ratio");
    for (auto& b : dbs) {
        const std::string be = b->backendName();
        for (const char* op : {"Insert", "Read"}) {
            // A case left out by a benchmark filter has no entry, so the lookup yields 0 and the
            // test below skips the line.
            const double raw = gSeconds[be + "/" + op + "/Raw"];
            const double rs = gSeconds[be + "/" + op + "/Recordset"];
            // The ratio divides seconds: with 100,000 rows, 2 s raw and 5 s through Recordset
            // print 50000, 20000 and 2.50x.
            if (raw > 0 && rs > 0)
                std::printf("%-24s %14.0f %14.0f %8.2fx\n", (be + " " + op).c_str(), gRows / raw, gRows / rs, rs / raw);
        }
    }
    return 0;
}
