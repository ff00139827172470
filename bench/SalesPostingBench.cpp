// Invoice posting against raw statements writing the same rows, on SQLite and (when TORVIK_TEST_PG names a
// server) PostgreSQL.
//   - Post: N invoices of 5 item lines with a payment at entry, each through Sales_Module::PostInvoice
//     (one transaction per invoice: customer, payment and its application, line costs, stock, ledger entry,
//     balances, posted flag).
//   - Raw: the same rows per invoice by prepared statements, one transaction per invoice.
// Prints invoices/s of each and the ratio Post/Raw (the goal: at least a third of raw speed).
//
//   build/bin/bench_sales_posting [--invoices=N] [benchmark flags]
#include "BenchDatabase.h"
#include "common/CompanySettings.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "posting/Sales_Module.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

int gInvoices = 2000;
std::map<std::string, double> gSeconds;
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
        db.exec(QStringLiteral("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type]) VALUES (?, ?, 'Other Asset')"),
                {QString::fromLatin1(no), QString::fromLatin1(no)});
    const std::pair<QString, QVariant> settings[] = {{C::SalesARAcct, "1200"}, {C::SalesSalesAcct, "4000"}, {C::SalesInventoryAcct, "1400"},
                                                     {C::SalesCOGSAcct, "5000"}, {C::SalesMiscAcct, "4000"}, {C::SalesAcctDefault, 0},
                                                     {C::GLPostByDate, 0}};
    for (const auto& [col, value] : settings)
        CompanySettings::write(db, col, value);
    db.exec(QStringLiteral("INSERT INTO [SYS Tax] ([SYS TAX ID], [SYS TAX Percent], [SYS TAX Account]) VALUES ('T5', 5, '2310')"));
    db.exec(QStringLiteral("INSERT INTO [SYS Tax Group] ([SYS TAXGRP ID], [SYS TAXGRP Name]) VALUES ('G', 'Group')"));
    db.exec(QStringLiteral("INSERT INTO [SYS Tax Group Detail] ([SYS TAXGRPD Group ID], [SYS TAXGRPD Tax ID]) VALUES ('G', 'T5')"));
    db.exec(QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name]) VALUES ('C1', 'Customer')"));
    for (int k = 0; k < kLines; ++k)
        db.exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Average Cost], [INV ITEM Qty On Hand]) VALUES (?, ?, 1000000)"),
                {itemId(k), QVariant::fromValue(Money::fromCents(250 + k))});
}

// N saved invoices: 5 lines of 10.00, tax 2.50, total 52.50, 20.00 paid at entry.
QList<int> addInvoices(Database& db, const QString& prefix)
{
    QList<int> docs;
    Transaction t(db);
    for (int i = 0; i < gInvoices; ++i) {
        const int doc = db.insertReturning(
            QStringLiteral("INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Document Type], [AR SALE Date], [AR SALE Customer ID], "
                           "[AR SALE Tax Group], [AR SALE Check Acct ID], [AR SALE Check Number], [AR SALE Amount Paid], [AR SALE Subtotal], "
                           "[AR SALE Taxable Subtotal], [AR SALE Sales Tax], [AR SALE Total]) "
                           "VALUES (?, 'Invoice', ?, 'C1', 'G', '1010', '100', ?, ?, ?, ?, ?) RETURNING [AR SALE Document #]"),
            {prefix + QString::number(i), kDate, QVariant::fromValue(Money::fromWhole(20)), QVariant::fromValue(Money::fromWhole(50)),
             QVariant::fromValue(Money::fromWhole(50)), QVariant::fromValue(Money::fromCents(250)), QVariant::fromValue(Money::fromCents(5250))})
                            .toInt();
        for (int k = 0; k < kLines; ++k)
            db.exec(QStringLiteral("INSERT INTO [AR Sales Detail] ([AR SALED Document #], [AR SALED Item Id], [AR SALED Qty], [AR SALED Units], "
                                   "[AR SALED Item Total], [AR SALED Tax]) VALUES (?, ?, 2, 'EACH', ?, 1)"),
                    {doc, itemId(k), QVariant::fromValue(Money::fromWhole(10))});
        docs << doc;
    }
    t.commit();
    return docs;
}

void postInvoices(Database& db, const QList<int>& docs)
{
    for (int doc : docs)
        if (!Sales_Module::PostInvoice(db, doc, true))
            std::abort();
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
        db.exec(QStringLiteral("UPDATE [AR Customer] SET [AR CUST Payments YTD] = [AR CUST Payments YTD] + ?, [AR CUST Payments Lifetime] = "
                               "[AR CUST Payments Lifetime] + ?, [AR CUST Sales YTD] = [AR CUST Sales YTD] + ?, [AR CUST Sales Lifetime] = "
                               "[AR CUST Sales Lifetime] + ?, [AR CUST Invoices YTD] = [AR CUST Invoices YTD] + 1, [AR CUST Invoices Lifetime] = "
                               "[AR CUST Invoices Lifetime] + 1, [AR CUST Financial Period 1] = [AR CUST Financial Period 1] + ? "
                               "WHERE [AR CUST Customer ID] = 'C1'"),
                {paid, paid, total, total, open});
        const int pay = db.insertReturning(QStringLiteral("INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], "
                                                          "[AR PAY Transaction Date], [AR PAY Amount], [AR PAY UnApplied Amount], [AR PAY Bank Account], "
                                                          "[AR PAY Status], [AR PAY Posted YN]) VALUES ('Payment', '100', 'C1', ?, ?, ?, '1010', 'Posted', 1) "
                                                          "RETURNING [AR PAY ID]"),
                                           {kDate, paid, zero}).toInt();
        db.exec(QStringLiteral("INSERT INTO [AR Payment Invoice Cross Reference] ([AR CROSS Payment ID], [AR CROSS Payed ID], [AR CROSS Applied Amount]) "
                               "VALUES (?, ?, ?)"),
                {pay, doc, paid});
        for (int k = 0; k < kLines; ++k) {
            db.exec(QStringLiteral("UPDATE [AR Sales Detail] SET [AR SALED Item Cost] = ? WHERE [AR SALED Document #] = ? AND [AR SALED Item Id] = ?"),
                    {QVariant::fromValue(Money::fromCents(250 + k)), doc, itemId(k)});
            db.exec(QStringLiteral("UPDATE [INV Items] SET [INV ITEM Qty On Hand] = [INV ITEM Qty On Hand] - 2 WHERE [INV ITEM Id] = ?"), {itemId(k)});
        }
        const int n = db.insertReturning(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], "
                                                        "[GL TRANS Reference], [GL TRANS Description], [GL TRANS Amount], [GL TRANS Posted YN], "
                                                        "[GL TRANS Source], [GL TRANS System Generated]) VALUES (?, 'Invoice', ?, '', ?, ?, 1, ?, 1) "
                                                        "RETURNING [GL TRANS Number]"),
                                         {QStringLiteral("RAW"), kDate, QStringLiteral("RAW"), total, QStringLiteral("RAW")}).toInt();
        const std::pair<const char*, qint64> lines[] = {{"1200", 3250}, {"1010", 2000}, {"4000", -5000}, {"2310", -250}, {"1400", -2520}, {"5000", 2520}};
        for (const auto& [account, cents] : lines) {
            const Money a = Money::fromCents(cents < 0 ? -cents : cents);
            db.exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                                   "[GL TRANSD Credit Amount], [GL TRANSD Project]) VALUES (?, ?, ?, ?, ?)"),
                    {n, QString::fromLatin1(account), cents > 0 ? QVariant::fromValue(a) : zero, cents < 0 ? QVariant::fromValue(a) : zero, empty});
            db.exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = [GL COA Account Balance] + ?, "
                                   "[GL COA CY Period 3 Amt] = [GL COA CY Period 3 Amt] + ? WHERE [GL COA Account No] = ?"),
                    {QVariant::fromValue(Money::fromCents(cents)), QVariant::fromValue(Money::fromCents(cents)), QString::fromLatin1(account)});
        }
        db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Posted YN] = 1 WHERE [AR SALE Document #] = ?"), {doc});
        t.commit();
    }
}

template <typename F>
void timed(benchmark::State& state, const std::string& key, F&& f)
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
    }
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    auto dbs = BenchDatabase::createAll(QStringLiteral("torvik_bench_sales"), folder.path());
    std::map<std::string, std::pair<QList<int>, QList<int>>> docs;
    for (auto& b : dbs) {
        b->loadCompanySchema();
        b->addFiscalYear2024();
        prepareCompany(b->db());
        docs[b->backendName()] = {addInvoices(b->db(), QStringLiteral("P")), addInvoices(b->db(), QStringLiteral("R"))};
    }

    for (auto& b : dbs) {
        const std::string be = b->backendName();
        Database* db = b->get();
        const auto& [posted, raw] = docs[be];
        auto reg = [](const std::string& key, auto fn) {
            benchmark::RegisterBenchmark(key.c_str(), fn)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
        };
        reg(be + "/PostInvoice", [db, be, p = posted](benchmark::State& s) { timed(s, be + "/Post", [&] { postInvoices(*db, p); }); });
        reg(be + "/Raw", [db, be, r = raw](benchmark::State& s) { timed(s, be + "/Raw", [&] { rawInvoices(*db, r); }); });
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-12s %18s %18s %8s\n", "backend", "post invoices/s", "raw invoices/s", "ratio");
    for (auto& b : dbs) {
        const std::string be = b->backendName();
        const double post = gSeconds[be + "/Post"], raw = gSeconds[be + "/Raw"];
        if (post > 0 && raw > 0)
            std::printf("%-12s %18.0f %18.0f %8.2f\n", be.c_str(), gInvoices / post, gInvoices / raw, raw / post);
    }
    return 0;
}
