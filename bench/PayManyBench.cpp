// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A Pay Many Vendors check run against raw statements writing the same rows, on SQLite and (when
// TORVIK_TEST_PG names a server) PostgreSQL.
//   - Run: N vendors with 10 posted vouchers each; the selection is built, every vendor is paid in full
//     by PayManyRun::Run (numbering, the payments and their applications in one transaction, the check
//     stubs and report table, then one posting transaction per check: applications, documents, vendor
//     figures, ledger entry, balances, the bank's next number).
//   - Raw: the same payment, application, document, vendor and ledger rows by prepared statements, one
//     transaction per check.
// Prints checks/s of each, the ratio Run/Raw (the goal: at least a third of raw speed) and the requests each
// sent per check (every one a round trip on a server).
//
//   build/bin/bench_pay_many [--vendors=N] [benchmark flags]
#include "BenchDatabase.h"
#include "BenchRuns.h"
#include "companydata/CompanySettings.h"
#include "payments/engine/PayManyRun.h"
#include "payments/engine/PayManySelection.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

// Both sides of the comparison pay this many vendors, so it sets the number of checks as well as
// the divisor for the per-check figures in main.
int gVendors = 1000;
// Shared by addVendors, which deals the vouchers out, and raw, which finds them again by
// arithmetic. With 10 vouchers of 10.00 each check comes to 100.00.
constexpr int kDocuments = 10;
// Keyed by backend name plus "/Run" or "/Raw". The summary in main looks up the same keys, so both
// places have to change together.
std::map<std::string, double> gSeconds;
std::map<std::string, quint64> gRequests; // requests sent by the timed run

// Amounts are held as whole cents and turned into a bindable money value only here: cents(1000) is
// 10.00.
QVariant cents(qint64 c)
{
    return Money::fromCents(c).toVariant();
}

// Needs the company schema in place, and has to come before any payment, since both sides post to
// these accounts.
void prepareCompany(Database& db)
{
    using C = CompanySettings::Col;
    // The first digit picks the type: 1010 becomes a Cash account, while 2000 and 5300 become
    // Other Liability.
    for (const char* no : {"1010", "2000", "5300"})
        db.exec(
            QStringLiteral(
                "INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type]) VALUES (?, ?, ?)"),
            {QString::fromLatin1(no), QString::fromLatin1(no), QString::fromLatin1(no[0] == '1' ? "Cash" : "Other Liability")});
    // The first pair spells out its type so that the braced list has an element type and the
    // shorter entries convert to it. Account 2000 is also the one raw debits by hand.
    for (const auto& [col, value] :
         {std::pair<QString, QVariant>{C::PurchaseAPAcct, "2000"}, {C::PurchaseDiscountAcct, "5300"}, {C::GLPostByDate, 0}})
        CompanySettings::write(db, col, value);
    // The bank account shares its number with ledger account 1010, and its next check number 1
    // agrees with the first check that run asks for.
    db.exec(QStringLiteral(
        "INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name], [BANK ACCT Next Check No]) VALUES ('1010', 'Bank', 1)"));
}

// Vendors <prefix>1..N, each owing 10 posted vouchers of 10.00.
void addVendors(Database& db, const QString& prefix)
{
    // Both inserts are committed together, so vendors do not appear without their vouchers.
    Transaction t(db);
    // The numbers come from the rows of n, so one statement creates all the vendors: prefix P
    // gives P1, P2 and so on. The prefix is bound twice, once for the ID and once for the name.
    db.exec(
        counting(gVendors)
            + QStringLiteral(
                "INSERT INTO [AP Vendor] ([AP VEN ID], [AP VEN Name], [AP VEN Postal]) "
                "SELECT CAST(? AS VARCHAR(20)) || CAST(i AS VARCHAR(20)), 'Vendor ' || CAST(? AS VARCHAR(20)) || CAST(i AS VARCHAR(20)), "
                "'10000' FROM n"),
        {prefix, prefix});
    // Integer division deals the vouchers out in blocks: i = 1 to 10 gives vendor 1 and i = 11
    // gives 1 + 10 / 10 = vendor 2. The arg call applies to the literal alone, not to the text
    // from counting. raw depends on this numbering.
    db.exec(counting(gVendors * kDocuments)
                + QStringLiteral(
                      "INSERT INTO [AP Purchase] ([AP PO Document Type], [AP PO Ext Document No], [AP PO Vendor ID], [AP PO Date], "
                      "[AP PO Due Date], [AP PO Total Amount], [AP PO Amount Paid], [AP PO Balance Due], [AP PO Posted YN]) "
                      "SELECT 'Voucher', CAST(? AS VARCHAR(20)) || 'D' || CAST(i AS VARCHAR(20)), "
                      "CAST(? AS VARCHAR(20)) || CAST(1 + (i - 1) / %1 AS VARCHAR(20)), ?, ?, ?, 0, ?, 1 FROM n")
                      .arg(kDocuments),
            {prefix, prefix, QDate(2024, 3, 1), QDate(2024, 3, 31), cents(1000), cents(1000)});
    t.commit();
}

// The check date is the same day run passes when it builds the selection; keep the two equal.
PayManyRun::Inputs inputs(const QString& firstCheck)
{
    PayManyRun::Inputs in;
    in.bankAccount = QStringLiteral("1010");
    in.checkDate = QDate(2024, 3, 20);
    in.firstCheckNo = firstCheck;
    return in;
}

// Building the selection is part of the measured work, because the benchmark times this whole
// function. The tables must be built before PayManyRun::Run is called.
void run(Database& db)
{
    PayMany::BuildPayManyTables(db, {}, QDate(2024, 3, 20));
    PayManyRun::Hooks hooks;
    // Both hooks answer yes at once, so the benchmark needs neither a printer nor a person to
    // confirm the checks.
    hooks.printerReady = [] { return true; };
    hooks.printedCorrectly = [] { return true; };
    const PayManyRun::Outcome out = PayManyRun::Run(db, inputs(QStringLiteral("1")), hooks);
    // Figures from a partial run would not be comparable, so anything but one posted check per
    // vendor ends the program. The count also requires that no other vendors with open vouchers
    // are in the selection.
    if (out.result != PayManyRun::Result::Posted || out.checks.size() != gVendors)
        std::abort();
}

// The rows the run writes for each check, by plain statements.
void raw(Database& db, const QString& prefix)
{
    // 1000 * 10 cents is 100.00, the full debt of one vendor. zero fills the unused side of each
    // ledger line.
    const QVariant amount = cents(1000 * kDocuments), zero = cents(0);
    for (int v = 1; v <= gVendors; ++v) {
        const QString vendor = prefix + QString::number(v);
        // The letter keeps these check numbers apart from those of the run, which start at 1.
        const QString check = QStringLiteral("R%1").arg(v);
        // Opened inside the loop, so that the raw side also bears the cost of a commit for each
        // check.
        Transaction t(db, Transaction::Mode::Immediate);
        // The new payment ID comes back with the insert, which saves a second request; the
        // application rows below need it. The unapplied amount is 0 because the ten vouchers use
        // up the whole payment.
        const int pay =
            db.insertReturning(
                  QStringLiteral(
                      "INSERT INTO [AP Payment Header] ([AP PAY Type], [AP PAY Check No], [AP PAY Vendor No], "
                      "[AP PAY Transaction Date], [AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Bank Account], "
                      "[AP PAY Status], [AP PAY Posted YN], [AP PAY Void]) VALUES ('Payment', ?, ?, ?, ?, 0, '1010', 'Open', 0, 0) "
                      "RETURNING [AP PAY ID]"),
                  {check, vendor, QDate(2024, 3, 20), amount})
                .toInt();
        // This inverts the numbering in addVendors: vendor 2 with d = 1 gives (2 - 1) * 10 + 1 =
        // 11, so RD11, the first voucher of R2.
        for (int d = 1; d <= kDocuments; ++d) {
            const QString ext = prefix + QStringLiteral("D%1").arg((v - 1) * kDocuments + d);
            // The database assigns the document number, so it has to be looked up by the external
            // number before the voucher can be applied and updated.
            const int doc = db.scalar(QStringLiteral(
                                          "SELECT [AP PO Document No] FROM [AP Purchase] WHERE [AP PO Document Type] = 'Voucher' "
                                          "AND [AP PO Ext Document No] = ?"),
                                      {ext})
                                .toInt();
            db.exec(QStringLiteral("INSERT INTO [AP Payment Invoice Cross Reference] ([AP CROSS Payment ID], [AP CROSS Payed ID], "
                                   "[AP CROSS Applied Amount], [AP CROSS Discount Taken]) VALUES (?, ?, ?, 0)"),
                    {pay, doc, cents(1000)});
            // The change is relative, taking a voucher from 0 paid and 10.00 due to 10.00 paid and
            // nothing due.
            db.exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Amount Paid] = [AP PO Amount Paid] + ?, [AP PO Balance Due] = "
                                   "[AP PO Balance Due] - ? WHERE [AP PO Document No] = ?"),
                    {cents(1000), cents(1000), doc});
        }
        // The placeholders are positional: the first two amounts are added to the payment totals,
        // the third is taken off the period figure.
        db.exec(QStringLiteral("UPDATE [AP Vendor] SET [AP VEN Payments YTD] = [AP VEN Payments YTD] + ?, [AP VEN Payments Lifetime] = "
                               "[AP VEN Payments Lifetime] + ?, [AP VEN Payment Number YTD] = [AP VEN Payment Number YTD] + 1, "
                               "[AP VEN Payment Number Lifetime] = [AP VEN Payment Number Lifetime] + 1, "
                               "[AP VEN Financial Period 1] = [AP VEN Financial Period 1] - ? WHERE [AP VEN ID] = ?"),
                {amount, amount, amount, vendor});
        const int n = db.insertReturning(
                            QStringLiteral(
                                "INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], "
                                "[GL TRANS Reference], [GL TRANS Description], [GL TRANS Amount], [GL TRANS Posted YN], "
                                "[GL TRANS Source], [GL TRANS System Generated]) VALUES (?, 'Cash Payment', ?, '', ?, ?, 1, ?, 1) "
                                "RETURNING [GL TRANS Number]"),
                            {check, QDate(2024, 3, 20), vendor, amount, check})
                          .toInt();
        // The flag marks the debit side: 2000 is debited and 1010 credited with the same 100.00,
        // so the entry balances.
        for (const auto& [account, debit] : {std::pair{"2000", true}, std::pair{"1010", false}}) {
            db.exec(QStringLiteral(
                        "INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                        "[GL TRANSD Credit Amount], [GL TRANSD Project]) VALUES (?, ?, ?, ?, '')"),
                    {n, QString::fromLatin1(account), debit ? amount : zero, debit ? zero : amount});
            // Balances are kept with debits positive, so 2000 moves by +100.00 and 1010 by
            // -100.00.
            db.exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = [GL COA Account Balance] + ?, "
                                   "[GL COA CY Period 3 Amt] = [GL COA CY Period 3 Amt] + ? WHERE [GL COA Account No] = ?"),
                    {debit ? amount : cents(-1000 * kDocuments), debit ? amount : cents(-1000 * kDocuments), QString::fromLatin1(account)});
        }
        db.exec(QStringLiteral("UPDATE [AP Payment Header] SET [AP PAY Posted YN] = 1 WHERE [AP PAY ID] = ?"), {pay});
        // By here a check has taken 38 statements: the header, 3 for each of 10 vouchers, the
        // vendor, the ledger entry, 2 for each of 2 accounts, and the posted flag.
        t.commit();
    }
}

} // namespace

// Setup for every backend comes first, then the benchmarks are registered, then they run, and last
// the summary is printed from the two global maps.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--vendors="))
            gVendors = a.mid(10).toInt();
    }
    benchmark::Initialize(&argc, argv);

    // Declared before dbs, so it is destroyed after them and the folder is still there while the
    // databases close.
    QTemporaryDir folder;
    auto dbs = BenchDatabase::createAll(QStringLiteral("torvik_bench_pay_many"), folder.path());
    for (auto& b : dbs) {
        b->loadCompanySchema();
        b->addFiscalYear2024();
        prepareCompany(b->db());
        // Only the P vendors are created here. The R vendors wait until the raw benchmark, so the
        // selection built by the run does not pick them up.
        addVendors(b->db(), QStringLiteral("P"));
    }
    for (auto& b : dbs) {
        const std::string be = b->backendName();
        // The lambdas below outlive this loop pass, so they copy the pointer and the name; dbs
        // keeps the database alive until main ends.
        Database* db = b->get();
        // Real time is used because waiting for a disk or a server does not show up in this
        // process's CPU time.
        auto reg = [](const std::string& key, auto fn) {
            benchmark::RegisterBenchmark(key.c_str(), fn)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
        };
        // Each runs once over its own vendors: a paid document is not paid again.
        reg(be + "/Run", [db, be](benchmark::State& s) {
            const quint64 before = db->requestsSent();
            timeFastest(s, gSeconds, be + "/Run", [&] { run(*db); });
            gRequests[be + "/Run"] = db->requestsSent() - before;
        });
        reg(be + "/Raw", [db, be](benchmark::State& s) {
            // Done before the request count and the timing start, so creating the vendors is not
            // charged to the raw side.
            addVendors(*db, QStringLiteral("R"));
            const quint64 before = db->requestsSent();
            timeFastest(s, gSeconds, be + "/Raw", [&] { raw(*db, QStringLiteral("R")); });
            gRequests[be + "/Raw"] = db->requestsSent() - before;
        });
    }
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-12s %16s %16s %8s %14s %14s\n", "backend", "run checks/s", "raw checks/s", "ratio", "run req/check", "raw req/check");
    for (auto& b : dbs) {
        const std::string be = b->backendName();
        // A benchmark left out by a filter has no entry, and the lookup then yields 0; the test
        // below drops the row instead of dividing by it.
        const double ran = gSeconds[be + "/Run"], rawS = gSeconds[be + "/Raw"];
        // Both sides write the same number of checks, so the speed ratio is the raw time over the
        // run time: 4 s against 2 s raw gives 0.50.
        if (ran > 0 && rawS > 0)
            std::printf("%-12s %16.0f %16.0f %8.2f %14.1f %14.1f\n", be.c_str(), gVendors / ran, gVendors / rawS, rawS / ran,
                        double(gRequests[be + "/Run"]) / gVendors, double(gRequests[be + "/Raw"]) / gVendors);
    }
    return 0;
}
