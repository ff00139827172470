// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Receiving and voucher posting against raw statements writing the same rows, on SQLite and (when
// TORVIK_TEST_PG names a server) PostgreSQL.
//   - Receivings: N receivings of 5 item lines with a payment at entry, each through
//     Purchasing_Module::PostReceiving (one transaction each: vendor figures, payment and its application,
//     stock and costs, ledger entry, balances, posted flag).
//   - Vouchers: N vouchers of 5 account lines, paid in part, through Purchasing_Module::PostVoucher.
//   - Raw: the same rows per document by prepared statements, one transaction per document.
// Prints documents/s of each, the ratio Post/Raw (the goal: at least a third of raw speed) and the requests
// each sent per document (every one a round trip on a server).
//
//   build/bin/bench_purchase_posting [--documents=N] [benchmark flags]
#include "BenchDatabase.h"
#include "companydata/CompanySettings.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "purchasing/engine/Purchasing_Module.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

// This is the size of each of the four document sets, so every backend is loaded with four times
// as many: 8000 at the default.
int gDocuments = 2000;
// Keyed by backend, kind and side, as in "/Receiving/Post" after the backend name. timed fills
// both maps and the summary in main reads them.
std::map<std::string, double> gSeconds;
std::map<std::string, quint64> gRequests; // requests sent by the timed run
// It counts both the lines of a document and the stock items, so each line of a receiving names a
// different item.
constexpr int kLines = 5;
// The raw statements name the ledger's period 3 column outright, so a date in another month would
// need a matching change there.
const QDate kDate(2024, 3, 15);

// The one place that forms item IDs, ITEM0 to ITEM4, so that the stock rows, the receiving lines
// and the raw updates agree.
QString itemId(int k)
{
    return QStringLiteral("ITEM%1").arg(k);
}

// Takes whole cents, so cents(2000) is 20.00, and returns a value ready to bind.
QVariant cents(qint64 c)
{
    return Money::fromCents(c).toVariant();
}

// Needs the schema, and must run before addDocuments, whose rows refer to this vendor, these items
// and these accounts.
void prepareCompany(Database& db)
{
    using C = CompanySettings::Col;
    for (const char* no : {"1010", "1400", "2000", "5000", "5100", "5200", "5300"})
        db.exec(QStringLiteral("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type]) "
                               "VALUES (?, ?, 'Other Asset')"),
                {QString::fromLatin1(no), QString::fromLatin1(no)});
    // These choices fix the accounts the raw side has to write by hand: 1400 for stock and 2000
    // for payables. Account 5000 serves as the cost of goods setting and also as the posting
    // account of the voucher lines.
    const std::pair<QString, QVariant> settings[] = {
        {C::PurchaseAPAcct, "2000"},   {C::PurchaseInventoryAcct, "1400"}, {C::PurchaseFreightAcct, "5100"},
        {C::PurchaseMiscAcct, "5200"}, {C::PurchaseDiscountAcct, "5300"},  {C::SalesCOGSAcct, "5000"},
        {C::GLPostByDate, 0}};
    for (const auto& [col, value] : settings)
        CompanySettings::write(db, col, value);
    // All documents belong to this one vendor, so every raw posting updates the same vendor row.
    db.exec(QStringLiteral("INSERT INTO [AP Vendor] ([AP VEN ID], [AP VEN Name]) VALUES ('V1', 'Vendor')"));
    // Average costs start at 2.50 to 2.54, below the 5.00 unit cost on the receivings, with 1000
    // on hand.
    for (int k = 0; k < kLines; ++k)
        db.exec(
            QStringLiteral(
                "INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Average Cost], [INV ITEM Qty On Hand], [INV ITEM Inventory Account]) "
                "VALUES (?, ?, 1000, '1400')"),
            {itemId(k), cents(250 + k)});
}

// N saved documents of one kind: 5 lines of 10.00, total 50.00, 20.00 paid at entry, each by a check of its own
// (a bank's check number is spent once).
QList<int> addDocuments(Database& db, const QString& type, const QString& prefix)
{
    // The type text decides the shape of the detail lines: item, quantity and cost for a
    // receiving, a posting account for anything else.
    const bool receiving = type == QLatin1String("Receiving");
    QList<int> docs;
    // One transaction covers the whole set, which keeps the untimed setup from committing once per
    // document.
    Transaction t(db);
    for (int i = 0; i < gDocuments; ++i) {
        // The check number joins the first letter of the type, the prefix and the index: RP0, RR0,
        // VP0 and VR0 for the first document of the four sets. Without the type letter, receivings
        // and vouchers with the same prefix would share check numbers.
        const int doc =
            db.insertReturning(
                  QStringLiteral(
                      "INSERT INTO [AP Purchase] ([AP PO Ext Document No], [AP PO Document Type], [AP PO Date], [AP PO Vendor ID], "
                      "[AP PO Vendor Name], [AP PO Check Acct ID], [AP PO Check Number], [AP PO Payment Method], [AP PO Amount Paid], "
                      "[AP PO Subtotal], [AP PO Total Amount]) "
                      "VALUES (?, ?, ?, 'V1', 'Vendor', '1010', ?, 'Cash', ?, ?, ?) RETURNING [AP PO Document No]"),
                  {prefix + QString::number(i), type, kDate, type.left(1) + prefix + QString::number(i), cents(2000), cents(5000),
                   cents(5000)})
                .toInt();
        // Each line must come to 10.00 so that five of them make the 50.00 in the header. A
        // receiving gets there with 2 units at 5.00; a voucher line carries the amount directly.
        for (int k = 0; k < kLines; ++k) {
            if (receiving)
                db.exec(QStringLiteral("INSERT INTO [AP Purchase Detail] ([AP POD Document No], [AP POD Item ID], [AP POD Qty], "
                                       "[AP POD Total Qty Received], [AP POD Unit Cost], [AP POD Item Total]) VALUES (?, ?, 2, 2, ?, ?)"),
                        {doc, itemId(k), cents(500), cents(1000)});
            else
                db.exec(QStringLiteral(
                            "INSERT INTO [AP Purchase Detail] ([AP POD Document No], [AP POD Posting Account], [AP POD Item Total]) "
                            "VALUES (?, '5000', ?)"),
                        {doc, cents(1000)});
        }
        // The assigned document numbers are kept in order of insertion; they are the only handle
        // the posting functions receive.
        docs << doc;
    }
    t.commit();
    return docs;
}

void postDocuments(Database& db, Purchasing_Module::Kind kind, const QList<int>& docs)
{
    // Documents are posted one by one, and the outcome is tested as a condition. A refused
    // document would leave less work done in the measured time, so the first refusal ends the
    // program.
    for (int doc : docs)
        if (const Purchasing_Module::Outcome out = Purchasing_Module::Post(db, kind, doc, true); !out) {
            // Said before the run stops, so that a refusal is seen for what it is.
            std::fprintf(stderr, "document %d not posted:", doc);
            for (const Notice& n : out.notices.list)
                std::fprintf(stderr, " %s", qPrintable(n.text));
            std::fprintf(stderr, "\n");
            std::abort();
        }
}

// The rows one posting writes, by plain statements.
void rawDocuments(Database& db, bool receiving, const QList<int>& docs)
{
    // The amounts belong together: 20.00 paid plus 30.00 open makes the 50.00 total. Change one
    // and the ledger lines below need changing too.
    const QVariant zero = cents(0), paid = cents(2000), open = cents(3000), total = cents(5000);
    const QString empty = QStringLiteral("");
    for (int doc : docs) {
        // A transaction for each document, matching the way the posting side works, so that
        // commits weigh equally on both.
        Transaction t(db, Transaction::Mode::Immediate);
        // Payments rise by 20.00 and purchases by 50.00, each count by one, and the period figure
        // only by the 30.00 still owed.
        db.exec(QStringLiteral(
                    "UPDATE [AP Vendor] SET [AP VEN Payments YTD] = [AP VEN Payments YTD] + ?, [AP VEN Payments Lifetime] = "
                    "[AP VEN Payments Lifetime] + ?, [AP VEN Purchase YTD] = [AP VEN Purchase YTD] + ?, [AP VEN Purchase Lifetime] = "
                    "[AP VEN Purchase Lifetime] + ?, [AP VEN Purchase Number YTD] = [AP VEN Purchase Number YTD] + 1, "
                    "[AP VEN Purchase Number Lifetime] = [AP VEN Purchase Number Lifetime] + 1, [AP VEN Payment Number YTD] = "
                    "[AP VEN Payment Number YTD] + 1, [AP VEN Payment Number Lifetime] = [AP VEN Payment Number Lifetime] + 1, "
                    "[AP VEN Financial Period 1] = [AP VEN Financial Period 1] + ? WHERE [AP VEN ID] = 'V1'"),
                {paid, paid, total, total, open});
        // The header goes in as posted straight away, with nothing unapplied, since the 20.00 goes
        // wholly to this document. Using the document number in the check number, such as RAW17,
        // keeps each one distinct.
        const int pay = db.insertReturning(
                              QStringLiteral(
                                  "INSERT INTO [AP Payment Header] ([AP PAY Type], [AP PAY Check No], [AP PAY Vendor No], "
                                  "[AP PAY Transaction Date], [AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Bank Account], "
                                  "[AP PAY Status], [AP PAY Posted YN]) VALUES ('Payment', ?, 'V1', ?, ?, ?, '1010', 'Posted', 1) "
                                  "RETURNING [AP PAY ID]"),
                              {QStringLiteral("RAW%1").arg(doc), kDate, paid, zero})
                            .toInt();
        db.exec(
            QStringLiteral(
                "INSERT INTO [AP Payment Invoice Cross Reference] ([AP CROSS Payment ID], [AP CROSS Payed ID], [AP CROSS Applied Amount]) "
                "VALUES (?, ?, ?)"),
            {pay, doc, paid});
        // Only receivings move stock. Each line takes 2 units from on order to on hand; the costs
        // are fixed values, so no average is worked out here.
        if (receiving)
            for (int k = 0; k < kLines; ++k)
                db.exec(QStringLiteral(
                            "UPDATE [INV Items] SET [INV ITEM Qty On Hand] = [INV ITEM Qty On Hand] + 2, [INV ITEM Qty On Order] = "
                            "[INV ITEM Qty On Order] - 2, [INV ITEM Last Cost] = ?, [INV ITEM Average Cost] = ? WHERE [INV ITEM Id] = ?"),
                        {cents(500), cents(300), itemId(k)});
        // The entry number is returned by the insert because the detail lines have to carry it.
        const int n = db.insertReturning(
                            QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], "
                                           "[GL TRANS Reference], [GL TRANS Description], [GL TRANS Amount], [GL TRANS Posted YN], "
                                           "[GL TRANS Source], [GL TRANS System Generated]) VALUES (?, 'Receiving', ?, '', ?, ?, 1, ?, 1) "
                                           "RETURNING [GL TRANS Number]"),
                            {QStringLiteral("RAW"), kDate, QStringLiteral("RAW"), total, QStringLiteral("RAW")})
                          .toInt();
        // Positive cents are debits and negative ones credits, and they must sum to zero: 5000 -
        // 2000 - 3000 = 0. The debit goes to stock for a receiving and to 5000 for a voucher.
        const std::pair<const char*, qint64> lines[] = {{receiving ? "1400" : "5000", 5000}, {"1010", -2000}, {"2000", -3000}};
        for (const auto& [account, c] : lines) {
            // The sign is split over two columns that both hold positive amounts: -2000 becomes a
            // debit of 0 and a credit of 20.00.
            db.exec(QStringLiteral(
                        "INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                        "[GL TRANSD Credit Amount], [GL TRANSD Project]) VALUES (?, ?, ?, ?, ?)"),
                    {n, QString::fromLatin1(account), c > 0 ? cents(c) : zero, c < 0 ? cents(-c) : zero, empty});
            // Here the signed amount is used as it is, so a credit lowers the balance.
            db.exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = [GL COA Account Balance] + ?, "
                                   "[GL COA CY Period 3 Amt] = [GL COA CY Period 3 Amt] + ? WHERE [GL COA Account No] = ?"),
                    {cents(c), cents(c), QString::fromLatin1(account)});
        }
        db.exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Posted YN] = 1 WHERE [AP PO Document No] = ?"), {doc});
        // A receiving has taken 16 statements by now and a voucher 11; the difference is the five
        // stock updates.
        t.commit();
    }
}

// Measures f for the summary as well as for the benchmark library. The results are assigned, not
// added up, so with several iterations only the last would remain.
template <typename F> void timed(benchmark::State& state, Database& db, const std::string& key, F&& f)
{
    for (auto _ : state) {
        // The counter is read before the clock starts and again after it stops, so reading it does
        // not count towards the time.
        const quint64 requests = db.requestsSent();
        const auto t0 = std::chrono::steady_clock::now();
        f();
        gSeconds[key] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gRequests[key] = db.requestsSent() - requests;
    }
    // The library divides a rate counter by the elapsed time: 2000 documents in 4 s show as 500
    // per second.
    state.counters["documents/s"] = benchmark::Counter(double(gDocuments) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// A document is posted once, so each of the four benchmarks needs a set of its own. main fills
// this by position, so the order of the fields matters.
struct Documents {
    QList<int> receivings, rawReceivings, vouchers, rawVouchers;
};

} // namespace

// All documents are created before any benchmark is registered, so the timed parts contain nothing
// but posting.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--documents="))
            gDocuments = a.mid(12).toInt();
    }
    benchmark::Initialize(&argc, argv);

    // Outlives dbs, which is declared after it and so destroyed first; the folder is removed only
    // then.
    QTemporaryDir folder;
    auto dbs = BenchDatabase::createAll(QStringLiteral("torvik_bench_purchases"), folder.path());
    std::map<std::string, Documents> docs;
    for (auto& b : dbs) {
        b->loadCompanySchema();
        b->addFiscalYear2024();
        prepareCompany(b->db());
        Database& db = b->db();
        // Prefix P marks the sets for the posting engine and R those for the raw statements. A
        // braced list is evaluated left to right, so the sets are created in the order of the
        // fields.
        docs[b->backendName()] = {addDocuments(db, QStringLiteral("Receiving"), QStringLiteral("P")),
                                  addDocuments(db, QStringLiteral("Receiving"), QStringLiteral("R")),
                                  addDocuments(db, QStringLiteral("Voucher"), QStringLiteral("P")),
                                  addDocuments(db, QStringLiteral("Voucher"), QStringLiteral("R"))};
    }

    using Kind = Purchasing_Module::Kind;
    for (auto& b : dbs) {
        const std::string be = b->backendName();
        Database* db = b->get();
        const Documents& d = docs[be];
        // One iteration only, because a second pass would meet documents that are already posted.
        // Real time counts the waits for the disk or server.
        auto reg = [](const std::string& key, auto fn) {
            benchmark::RegisterBenchmark(key.c_str(), fn)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
        };
        // The list is copied into the lambda, which runs after this loop has ended. The
        // benchmark's own name differs from the key handed to timed; the summary uses the key.
        reg(be + "/PostReceiving", [db, be, p = d.receivings](benchmark::State& s) {
            timed(s, *db, be + "/Receiving/Post", [&] { postDocuments(*db, Kind::Receiving, p); });
        });
        // The flag true makes rawDocuments include the stock updates and debit 1400.
        reg(be + "/RawReceiving", [db, be, r = d.rawReceivings](benchmark::State& s) {
            timed(s, *db, be + "/Receiving/Raw", [&] { rawDocuments(*db, true, r); });
        });
        reg(be + "/PostVoucher", [db, be, p = d.vouchers](benchmark::State& s) {
            timed(s, *db, be + "/Voucher/Post", [&] { postDocuments(*db, Kind::Voucher, p); });
        });
        // With false the stock updates are left out and 5000 is debited.
        reg(be + "/RawVoucher",
            [db, be, r = d.rawVouchers](benchmark::State& s) { timed(s, *db, be + "/Voucher/Raw", [&] { rawDocuments(*db, false, r); }); });
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-12s %-10s %16s %16s %8s %12s %12s\n", "backend", "kind", "post docs/s", "raw docs/s", "ratio", "post req/doc",
                "raw req/doc");
    for (auto& b : dbs) {
        const std::string be = b->backendName();
        // These words are parts of the map keys and must match the ones given to timed above.
        for (const char* kind : {"Receiving", "Voucher"}) {
            // Looking up a benchmark that was filtered out gives 0, and the row is then skipped,
            // so a line is printed only when both sides have run.
            const double post = gSeconds[be + "/" + kind + "/Post"], raw = gSeconds[be + "/" + kind + "/Raw"];
            // With equal document counts the ratio of speeds is raw time over posting time: 6 s
            // for posting and 3 s raw give 0.50.
            if (post > 0 && raw > 0)
                std::printf("%-12s %-10s %16.0f %16.0f %8.2f %12.1f %12.1f\n", be.c_str(), kind, gDocuments / post, gDocuments / raw,
                            raw / post, double(gRequests[be + "/" + kind + "/Post"]) / gDocuments,
                            double(gRequests[be + "/" + kind + "/Raw"]) / gDocuments);
        }
    }
    return 0;
}
