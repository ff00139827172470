// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Invoice posting against raw statements writing the same rows, on SQLite and (when TORVIK_TEST_PG names a
// server) PostgreSQL.
//   - Post: N invoices of 5 item lines with a payment at entry, each through Sales_Module::PostInvoice
//     (one transaction per invoice: customer, payment and its application, line costs, stock, ledger entry,
//     balances, posted flag).
//   - Raw: the same rows per invoice by prepared statements, one transaction per invoice.
//   - Batch: as many invoices again listed and posted by the batch posting run (BatchPosting::Run, as its
//     window runs it, with its progress told at each step): the check pass and the posting pass, each
//     document in a transaction of its own; its time against Post's is the run's own cost.
// Prints invoices/s of each and the ratio Post/Raw (the goal: at least a third of raw speed), the requests
// one posting sends (on a server each a round trip), and the time an invoice takes in the first and in the
// last chunk of the run, so that growth as the book fills (dead row versions of the accounts, items and
// customer that every posting updates) shows. --book=N first fills the book with N posted invoices (their
// documents, lines, payments and ledger entries, written by the database itself).
//
//   build/bin/bench_sales_posting [--invoices=N] [--book=N] [--chunk=N] [benchmark flags]
#include "BenchBatch.h"
#include "BenchDatabase.h"
#include "BenchRuns.h"
#include "companydata/CompanySettings.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "sales/engine/Sales_Module.h"

#include <QCoreApplication>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

int gInvoices = 2000;
int gBook = 0;
int gChunk = 500;
std::map<std::string, double> gSeconds;
// Per backend: the requests of the posting run, and the seconds of each chunk of it.
std::map<std::string, quint64> gRequests;
std::map<std::string, std::vector<double>> gChunks;
constexpr int kLines = 5;
const QDate kDate(2024, 3, 15);

QString itemId(int k)
{
    return QStringLiteral("ITEM%1").arg(k);
}

void prepareCompany(Database& db)
{
    using C = CompanySettings::Col;
    for (const char* no : {"1010", "1200", "1400", "2310", "4000", "5000"})
        db.exec(QStringLiteral("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type]) "
                               "VALUES (?, ?, 'Other Asset')"),
                {QString::fromLatin1(no), QString::fromLatin1(no)});
    const std::pair<QString, QVariant> settings[] = {
        {C::SalesARAcct, "1200"},   {C::SalesSalesAcct, "4000"}, {C::SalesInventoryAcct, "1400"},
        {C::SalesCOGSAcct, "5000"}, {C::SalesMiscAcct, "4000"},  {C::SalesAcctDefault, 0},
        {C::GLPostByDate, 0}};
    for (const auto& [col, value] : settings)
        CompanySettings::write(db, col, value);
    // The payments at sale are kept in the bank's own account, as a receipt must be.
    db.exec(QStringLiteral("INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name]) VALUES ('1010', 'Bank')"));
    db.exec(QStringLiteral("INSERT INTO [SYS Tax] ([SYS TAX ID], [SYS TAX Percent], [SYS TAX Account]) VALUES ('T5', 5, '2310')"));
    db.exec(QStringLiteral("INSERT INTO [SYS Tax Group] ([SYS TAXGRP ID], [SYS TAXGRP Name]) VALUES ('G', 'Group')"));
    db.exec(QStringLiteral("INSERT INTO [SYS Tax Group Detail] ([SYS TAXGRPD Group ID], [SYS TAXGRPD Tax ID]) VALUES ('G', 'T5')"));
    db.exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) VALUES ('C1', 'Customer')"));
    for (int k = 0; k < kLines; ++k)
        db.exec(QStringLiteral(
                    "INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Average Cost], [INV ITEM Qty On Hand]) VALUES (?, ?, 1000000)"),
                {itemId(k), QVariant::fromValue(Money::fromCents(250 + k))});
}

// N saved invoices: 5 lines of 10.00, tax 2.50, total 52.50, 20.00 paid at entry.
QList<int> addInvoices(Database& db, const QString& prefix)
{
    QList<int> docs;
    Transaction t(db);
    for (int i = 0; i < gInvoices; ++i) {
        const int doc =
            db.insertReturning(
                  QStringLiteral(
                      "INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Document Type], [AR SALE Date], [AR SALE Customer ID], "
                      "[AR SALE Tax Group], [AR SALE Check Acct ID], [AR SALE Check Number], [AR SALE Amount Paid], [AR SALE Subtotal], "
                      "[AR SALE Taxable Subtotal], [AR SALE Sales Tax], [AR SALE Total]) "
                      "VALUES (?, 'Invoice', ?, 'C1', 'G', '1010', '100', ?, ?, ?, ?, ?) RETURNING [AR SALE Document #]"),
                  {prefix + QString::number(i), kDate, QVariant::fromValue(Money::fromWhole(20)), QVariant::fromValue(Money::fromWhole(50)),
                   QVariant::fromValue(Money::fromWhole(50)), QVariant::fromValue(Money::fromCents(250)),
                   QVariant::fromValue(Money::fromCents(5250))})
                .toInt();
        for (int k = 0; k < kLines; ++k)
            db.exec(QStringLiteral(
                        "INSERT INTO [AR Sales Detail] ([AR SALED Document #], [AR SALED Item Id], [AR SALED Qty], [AR SALED Units], "
                        "[AR SALED Item Total], [AR SALED Tax]) VALUES (?, ?, 2, 'EACH', ?, 1)"),
                    {doc, itemId(k), QVariant::fromValue(Money::fromWhole(10))});
        docs << doc;
    }
    t.commit();
    return docs;
}

// N invoices as posting them leaves them, written by the database: documents and their lines, payments and
// their applications, ledger entries and their lines.
void fillBook(Database& db, int invoices)
{
    if (invoices <= 0)
        return;
    Transaction t(db);
    db.exec(counting(invoices)
                + QStringLiteral(
                    "INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Document Type], [AR SALE Date], [AR SALE Customer ID], "
                    "[AR SALE Tax Group], [AR SALE Check Acct ID], [AR SALE Check Number], [AR SALE Amount Paid], [AR SALE Subtotal], "
                    "[AR SALE Taxable Subtotal], [AR SALE Sales Tax], [AR SALE Total], [AR SALE Posted YN]) "
                    "SELECT 'B' || i, 'Invoice', ?, 'C1', 'G', '1010', '100', 200000, 500000, 500000, 25000, 525000, 1 FROM n"),
            {kDate});
    db.exec(QStringLiteral("INSERT INTO [AR Sales Detail] ([AR SALED Document #], [AR SALED Item Id], [AR SALED Qty], [AR SALED Units], "
                           "[AR SALED Item Total], [AR SALED Tax], [AR SALED Item Cost]) "
                           "SELECT s.[AR SALE Document #], 'ITEM' || k.k, 2, 'EACH', 100000, 1, 25000 FROM [AR Sales] s CROSS JOIN "
                           "(SELECT 0 AS k UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) k "
                           "WHERE s.[AR SALE Ext Document #] LIKE 'B%' ORDER BY s.[AR SALE Document #], k.k"));
    db.exec(counting(invoices)
                + QStringLiteral(
                    "INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], [AR PAY Transaction Date], "
                    "[AR PAY Amount], [AR PAY UnApplied Amount], [AR PAY Bank Account], [AR PAY Status], [AR PAY Posted YN], "
                    "[AR PAY NSF], [AR PAY Cleared]) SELECT 'Payment', 'B' || i, 'C1', ?, 200000, 0, '1010', 'Posted', 1, 0, 0 FROM n"),
            {kDate});
    db.exec(QStringLiteral(
        "INSERT INTO [AR Payment Invoice Cross Reference] ([AR CROSS Payment ID], [AR CROSS Payed ID], [AR CROSS Discount Taken], "
        "[AR CROSS Write Off Amount], [AR CROSS Applied Amount], [AR CROSS Cleared]) "
        "SELECT p.[AR PAY ID], s.[AR SALE Document #], 0, 0, 200000, 0 FROM [AR Payment Header] p "
        "JOIN [AR Sales] s ON s.[AR SALE Ext Document #] = p.[AR PAY Check No] WHERE p.[AR PAY Check No] LIKE 'B%'"));
    db.exec(counting(invoices)
                + QStringLiteral(
                    "INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], [GL TRANS Reference], "
                    "[GL TRANS Description], [GL TRANS Amount], [GL TRANS Posted YN], [GL TRANS Recurring YN], [GL TRANS Source], "
                    "[GL TRANS System Generated]) SELECT 'B' || i, 'Invoice', ?, '', 'B', 577000, 1, 0, 'B' || i, 1 FROM n"),
            {kDate});
    db.exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                           "[GL TRANSD Credit Amount], [GL TRANSD Project]) "
                           "SELECT t.[GL TRANS Number], a.account, a.debit, a.credit, '' FROM [GL Transaction] t CROSS JOIN "
                           "(SELECT '1200' AS account, 325000 AS debit, 0 AS credit UNION ALL SELECT '1010', 200000, 0 "
                           "UNION ALL SELECT '4000', 0, 500000 UNION ALL SELECT '2310', 0, 25000 UNION ALL SELECT '1400', 0, 252000 "
                           "UNION ALL SELECT '5000', 252000, 0) a WHERE t.[GL TRANS Document #] LIKE 'B%' ORDER BY t.[GL TRANS Number]"));
    t.commit();
    // As the server's own statistics would have it after a book grew this large.
    db.exec(QStringLiteral("ANALYZE"));
}

// Every unposted invoice listed and posted by the batch run; its requests kept under "<backend>/Batch".
void batchInvoices(Database& db, const std::string& be)
{
    const quint64 before = db.requestsSent();
    const BenchBatch b = RunBenchBatch(db);
    const int posted = b.posted;
    const BatchPosting::RunResult& r = b.result;
    if (posted != gInvoices) {
        std::fprintf(stderr, "batch posted %d of %d invoices\n", posted, gInvoices);
        for (const Notice& n : r.notices.list)
            std::fprintf(stderr, " %s\n", qPrintable(n.text));
        std::abort();
    }
    gRequests[be + "/Batch"] = db.requestsSent() - before;
}

void postInvoices(Database& db, const QList<int>& docs, const std::string& be)
{
    const quint64 before = db.requestsSent();
    std::vector<double>& chunks = gChunks[be];
    chunks.clear();
    auto t0 = std::chrono::steady_clock::now();
    for (qsizetype i = 0; i < docs.size(); ++i) {
        if (const Sales_Module::Outcome out = Sales_Module::PostInvoice(db, docs[i], true); !out) {
            // Said before the run stops, so that a refusal is seen for what it is.
            std::fprintf(stderr, "invoice %d not posted:", docs[i]);
            for (const Notice& n : out.notices.list)
                std::fprintf(stderr, " %s", qPrintable(n.text));
            std::fprintf(stderr, "\n");
            std::abort();
        }
        if ((i + 1) % gChunk == 0 || i + 1 == docs.size()) {
            const auto t1 = std::chrono::steady_clock::now();
            chunks.push_back(std::chrono::duration<double>(t1 - t0).count());
            t0 = t1;
        }
    }
    gRequests[be] = db.requestsSent() - before;
}

// The rows one posting writes, by plain statements.
void rawInvoices(Database& db, const QList<int>& docs)
{
    const QVariant zero = QVariant::fromValue(Money());
    const QVariant paid = QVariant::fromValue(Money::fromWhole(20)), open = QVariant::fromValue(Money::fromCents(3250)),
                   total = QVariant::fromValue(Money::fromCents(5250));
    const QString empty = QStringLiteral("");
    for (int doc : docs) {
        Transaction t(db, Transaction::Mode::Immediate);
        db.exec(QStringLiteral(
                    "UPDATE [AR Customer] SET [AR CUST Payments YTD] = [AR CUST Payments YTD] + ?, [AR CUST Payments Lifetime] = "
                    "[AR CUST Payments Lifetime] + ?, [AR CUST Sales YTD] = [AR CUST Sales YTD] + ?, [AR CUST Sales Lifetime] = "
                    "[AR CUST Sales Lifetime] + ?, [AR CUST Invoices YTD] = [AR CUST Invoices YTD] + 1, [AR CUST Invoices Lifetime] = "
                    "[AR CUST Invoices Lifetime] + 1, [AR CUST Financial Period 1] = [AR CUST Financial Period 1] + ? "
                    "WHERE [AR CUST Customer ID] = 'C1'"),
                {paid, paid, total, total, open});
        const int pay = db.insertReturning(
                              QStringLiteral(
                                  "INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], "
                                  "[AR PAY Transaction Date], [AR PAY Amount], [AR PAY UnApplied Amount], [AR PAY Bank Account], "
                                  "[AR PAY Status], [AR PAY Posted YN]) VALUES ('Payment', '100', 'C1', ?, ?, ?, '1010', 'Posted', 1) "
                                  "RETURNING [AR PAY ID]"),
                              {kDate, paid, zero})
                            .toInt();
        db.exec(
            QStringLiteral(
                "INSERT INTO [AR Payment Invoice Cross Reference] ([AR CROSS Payment ID], [AR CROSS Payed ID], [AR CROSS Applied Amount]) "
                "VALUES (?, ?, ?)"),
            {pay, doc, paid});
        for (int k = 0; k < kLines; ++k) {
            db.exec(QStringLiteral(
                        "UPDATE [AR Sales Detail] SET [AR SALED Item Cost] = ? WHERE [AR SALED Document #] = ? AND [AR SALED Item Id] = ?"),
                    {QVariant::fromValue(Money::fromCents(250 + k)), doc, itemId(k)});
            db.exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = [INV ITEM Qty On Hand] - 2 WHERE [INV ITEM Id] = ?"),
                    {itemId(k)});
        }
        const int n = db.insertReturning(QStringLiteral(
                                             "INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], "
                                             "[GL TRANS Reference], [GL TRANS Description], [GL TRANS Amount], [GL TRANS Posted YN], "
                                             "[GL TRANS Source], [GL TRANS System Generated]) VALUES (?, 'Invoice', ?, '', ?, ?, 1, ?, 1) "
                                             "RETURNING [GL TRANS Number]"),
                                         {QStringLiteral("RAW"), kDate, QStringLiteral("RAW"), total, QStringLiteral("RAW")})
                          .toInt();
        const std::pair<const char*, qint64> lines[] = {{"1200", 3250}, {"1010", 2000},  {"4000", -5000},
                                                        {"2310", -250}, {"1400", -2520}, {"5000", 2520}};
        for (const auto& [account, cents] : lines) {
            const Money a = Money::fromCents(cents < 0 ? -cents : cents);
            db.exec(QStringLiteral(
                        "INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                        "[GL TRANSD Credit Amount], [GL TRANSD Project]) VALUES (?, ?, ?, ?, ?)"),
                    {n, QString::fromLatin1(account), cents > 0 ? QVariant::fromValue(a) : zero, cents < 0 ? QVariant::fromValue(a) : zero,
                     empty});
            db.exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = [GL COA Account Balance] + ?, "
                                   "[GL COA CY Period 3 Amt] = [GL COA CY Period 3 Amt] + ? WHERE [GL COA Account No] = ?"),
                    {QVariant::fromValue(Money::fromCents(cents)), QVariant::fromValue(Money::fromCents(cents)),
                     QString::fromLatin1(account)});
        }
        db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Posted YN] = 1 WHERE [AR SALE Document #] = ?"), {doc});
        t.commit();
    }
}

template <typename F> void timed(benchmark::State& state, const std::string& key, F&& f)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        gSeconds[key] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["invoices/s"] = benchmark::Counter(double(gInvoices) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--invoices="))
            gInvoices = a.mid(11).toInt();
        else if (a.startsWith("--book="))
            gBook = a.mid(7).toInt();
        else if (a.startsWith("--chunk="))
            gChunk = std::max(1, a.mid(8).toInt());
    }
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    auto dbs = BenchDatabase::createAll(QStringLiteral("torvik_bench_sales"), folder.path());
    std::map<std::string, std::pair<QList<int>, QList<int>>> docs;
    for (auto& b : dbs) {
        b->loadCompanySchema();
        b->addFiscalYear2024();
        prepareCompany(b->db());
        fillBook(b->db(), gBook);
        docs[b->backendName()] = {addInvoices(b->db(), QStringLiteral("P")), addInvoices(b->db(), QStringLiteral("R"))};
    }

    for (auto& b : dbs) {
        const std::string be = b->backendName();
        Database* db = b->get();
        const auto& [posted, raw] = docs[be];
        auto reg = [](const std::string& key, auto fn) {
            benchmark::RegisterBenchmark(key.c_str(), fn)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
        };
        reg(be + "/PostInvoice", [db, be, p = posted](benchmark::State& s) { timed(s, be + "/Post", [&] { postInvoices(*db, p, be); }); });
        reg(be + "/Raw", [db, be, r = raw](benchmark::State& s) { timed(s, be + "/Raw", [&] { rawInvoices(*db, r); }); });
        // Written once the others are posted, so that the batch lists these alone.
        reg(be + "/BatchPosting", [db, be](benchmark::State& s) {
            addInvoices(*db, QStringLiteral("Q"));
            timed(s, be + "/Batch", [&] { batchInvoices(*db, be); });
        });
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-12s %18s %18s %8s %18s %12s %16s\n", "backend", "post invoices/s", "raw invoices/s", "ratio", "batch invoices/s",
                "batch/post", "batch requests");
    for (auto& b : dbs) {
        const std::string be = b->backendName();
        const double post = gSeconds[be + "/Post"], raw = gSeconds[be + "/Raw"], batch = gSeconds[be + "/Batch"];
        if (post > 0 && raw > 0 && batch > 0)
            std::printf("%-12s %18.0f %18.0f %8.2f %18.0f %12.2f %16.1f\n", be.c_str(), gInvoices / post, gInvoices / raw, raw / post,
                        gInvoices / batch, batch / post, double(gRequests[be + "/Batch"]) / gInvoices);
    }
    std::printf("\nbook of %d invoices, chunks of %d\n%-12s %18s %16s %16s %8s\n", gBook, gChunk, "backend", "requests/invoice",
                "first ms/invoice", "last ms/invoice", "growth");
    for (auto& b : dbs) {
        const std::string be = b->backendName();
        const std::vector<double>& c = gChunks[be];
        if (c.empty())
            continue;
        const int lastSize = gInvoices % gChunk == 0 ? gChunk : gInvoices % gChunk;
        const double first = 1000.0 * c.front() / std::min(gChunk, gInvoices),
                     last = 1000.0 * c.back() / (c.size() == 1 ? std::min(gChunk, gInvoices) : lastSize);
        std::printf("%-12s %18.1f %16.2f %16.2f %8.2f\n", be.c_str(), double(gRequests[be]) / gInvoices, first, last, last / first);
        // Every chunk, so that a rise and fall (another session holding back the server's cleanup) shows
        // apart from steady growth.
        std::printf("%-12s ms/invoice by chunk:", be.c_str());
        for (size_t i = 0; i < c.size(); ++i)
            std::printf(" %.2f", 1000.0 * c[i] / (i + 1 == c.size() ? lastSize : std::min(gChunk, gInvoices)));
        std::printf("\n");
    }
    // On the server: how many updates of the rows every posting changes wrote their new version beside the
    // old one (HOT, no index touched), and the dead versions left.
    for (auto& b : dbs) {
        if (b->backend() != Backend::PostgreSQL)
            continue;
        Database& db = b->db();
        db.execRaw(QStringLiteral("SELECT pg_stat_force_next_flush()"));
        std::printf("\n%-24s %10s %10s %10s %8s\n", "PostgreSQL table", "updates", "HOT", "dead", "pages");
        for (const char* table : {"gl chart of accounts", "gl account totals", "ar customer", "inv items"}) {
            const QSqlRecord r = db.recordOf(
                QStringLiteral(
                    "SELECT s.n_tup_upd, s.n_tup_hot_upd, s.n_dead_tup, pg_relation_size(s.relid) / 8192 FROM pg_stat_user_tables s "
                    "WHERE s.relname = ?"),
                {QString::fromLatin1(table)});
            std::printf("%-24s %10lld %10lld %10lld %8lld\n", table, r.value(0).toLongLong(), r.value(1).toLongLong(),
                        r.value(2).toLongLong(), r.value(3).toLongLong());
        }
    }
    return 0;
}
