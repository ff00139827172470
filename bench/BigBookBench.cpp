// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A ten-year book, as a busy small business has it, and the windows and reports a bookkeeper opens in it,
// on SQLite and (when TORVIK_TEST_PG names a server) PostgreSQL. The book is made as New Company makes it
// (the schema, the seeds, a template chart) and filled by a seeded generator: at --scale=1 (the default)
// 20,000 customers, 5,000 items, 2,000 vendors, 1,000 accounts, 100 employees, 201,000 invoices of three
// lines, 150,000 receipts paying the oldest of them, 50,000 vouchers of two lines, 40,000 checks paying the
// oldest of those and the employees' monthly pay, over the ten years to today. The subledgers are written
// through the schema by the database itself (INSERT ... SELECT); the ledger goes through the posting core
// (GLPosting, 1,000 entries a transaction), one entry a document: about 1.1 million lines. Then the books are
// checked to balance (the lines' debits against their credits, the chart's balances, and receivables,
// payables and cash against the documents); a book that does not balance ends the run.
//
// In the same process, in that book and in a new one (the same company with nothing posted), it times each
// action from the menu command to the window's first paint (offscreen), with the resident size before, the
// peak during it and the size while the window is open: the document windows (Sales > Invoice, Cash
// Receipts, Purchasing > Voucher, Accounting > GL Entry), Setup > Customers and its move from the first
// customer to the last, the customer pick list over the invoice window, and the trial balance summary and balance sheet built and loaded in
// the viewer (the report page laid out) and saved whole as a PDF. --reports=all adds the large reports (trial balance detail, aged
// receivables summary and detail, every customer's statement), each given --timeout seconds (180) to show, with the aging's work table
// and the statements' lines built alone (what stands before the template's read), and the waits a report's statements would have
// shown as "Waiting for the server ..." (none when no lock is waited for). Beside the invoice window, the
// parts of its work: its header recordset read alone, whole and by pages, and the invoices' keys alone. Each action runs --runs times (2):
// the first time and the fastest are printed; --only=TEXT runs the actions whose names hold TEXT (TEXT|TEXT: either).
//
//   build/bin/bench_big_book [--scale=F] [--runs=N] [--timeout=S] [--reports=all] [--only=TEXT] [--pdf-workers]
//
// --pdf-workers saves each report's PDF again with 1, 2 and 4 slices drawn at once, and prints for each
// the time, the program's processor seconds a thousand sheets (all its threads: a figure that holds
// whatever else the machine runs) and its resident peak.
//
// --scale=0.01 makes a book of a hundredth of the size in seconds, for a quick look. TORVIK_BENCH_KEEP=1
// keeps the books (their names are printed). --reuse=NAME names the books torvik_bench_bigbook_NAME_new and
// _big and keeps them; a run that finds them on the server opens them as they are instead of making them
// (the PostgreSQL book takes minutes to make; SQLite's books, in a folder of the run's own, are always
// made unless --store=DIR names a folder of their own to keep them in), with the actions of the earlier
// runs in them. bench/README.md has the figures.
#include "BenchBatch.h"
#include "BenchDatabase.h"
#include "MenuTable.h"
#include "PostingCosts.h"
#include "ResidentSize.h"
#include "banking/frm_Bank_Reconciliation.h"
#include "common/CompanyCreator.h"
#include "companydata/CompanySettings.h"
#include "frame/Main_Menu.h"
#include "ledger/engine/TemplateCharts.h"
#include "lookups/frm_LookupCustomer.h"
#include "payments/engine/PayManyRun.h"
#include "payments/engine/PayManySelection.h"
#include "payments/frm_AP_Cash_Payments.h"
#include "platform/db/Clock.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetPages.h"
#include "platform/db/ResourceFiles.h"
#include "platform/db/Server.h"
#include "platform/db/StatementWatch.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "posting/AccountBalances.h"
#include "posting/CheckNumbers.h"
#include "posting/FiscalPeriods.h"
#include "posting/GLPosting.h"
#include "posting/LedgerSources.h"
#include "receivables/engine/AgedReceivables.h"
#include "receivables/engine/CustomerStatements.h"
#include "receivables/frm_AR_Batch_Posting.h"
#include "receivables/frm_AR_Cash_Receipts.h"
#include "reports/ReportSheets.h"
#include "reports/RunReport.h"
#include "reports/frmReportViewer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

double gScale = 1;
int gRuns = 2;
int gTimeoutSeconds = 180;
bool gAllReports = false;
QString gOnly;            // --only: the actions whose names hold this text (or one of its texts between '|')
int gCompanies = 20;      // --companies: the companies made beside the books, for the Open Company list
QString gStore;           // --store: the folder of the SQLite books, kept, so that --reuse finds them
QString gReuse;           // --reuse: the books' name stem; books of that name on the server are opened as they are, and kept
bool gPdfWorkers = false; // --pdf-workers: each PDF saved again with 1, 2 and 4 slices at once
int gBatch = 0;           // --batch: the invoices a batch run posts (0: a 200th of the book's, 10 to 1,000)

bool chosen(const QString& action)
{
    const QStringList texts = gOnly.split(QLatin1Char('|'));
    return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return action.contains(t, Qt::CaseInsensitive); });
}

// A PDF saved with a given number of slices drawn at once.
struct PdfRun {
    QString report;
    int sheets = 0;
    int workers = 0;
    double seconds = -1;
    double cpuSeconds = 0; // the program's, all its threads
    long peakMb = 0;
};
std::vector<PdfRun> gPdfRuns;

double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct BookSize {
    int customers, items, vendors, accounts, employees, invoices, receipts, vouchers, checks;
    // The newest invoices, all open, are one large customer's (the first); the newest receipts and checks
    // are not yet reconciled (the older ones were, month by month).
    int bigCustomerInvoices, unreconciledReceipts, unreconciledChecks;
};

BookSize sizeAt(double scale)
{
    auto n = [scale](int full) { return std::max(1, int(std::lround(full * scale))); };
    return {n(20000), n(5000), n(2000), n(1000), n(100), n(201000), n(150000), n(50000), n(40000), n(2000), n(16000), n(4000)};
}

void say(const char* format, auto... args)
{
    std::fprintf(stderr, format, args...);
    std::fflush(stderr);
}

double secondsSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// Rows made by the database itself (a counting CTE named n(i), 1..count).
QString counting(qint64 count)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(count);
}

// The accounts the generator posts to, chosen from the loaded template chart by their types.
struct Accounts {
    QString cash, receivable, payable, sales1, sales2, expense, wages;
};

QString firstOfType(Database& db, const QString& type)
{
    QString a = db.scalar(QStringLiteral("SELECT MIN([GL COA Account No]) FROM [GL Chart Of Accounts] WHERE [GL COA Asset Type] = ?"),
                          {type})
                    .toString();
    if (a.isEmpty())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("the template chart has no account of type ") + type);
    return a;
}

// A company as New Company makes it, with the first template chart and monthly periods of this year,
// opened as the program's company; dropped again when it goes (unless the books are kept).
class Book {
public:
    Book(Backend backend, const QString& name, const QString& storeFolder)
        : server_(BenchDatabase::serverFor(backend, storeFolder)), name_(name)
    {
        if (server_.exists(name_)) {
            if (!gReuse.isEmpty()) {
                // A book kept by an earlier run, opened as the program opens a company (its schema brought
                // up to date).
                CompanyDb::open(server_.connectionFor(name_));
                reused_ = true;
                setAgingPeriods(CompanyDb::db());
                accounts_ = accountsOf(CompanyDb::db());
                return;
            }
            server_.dropDatabase(name_);
        }
        CompanyCreator(ResourceFiles::path(QStringLiteral("new.sql"))).create(server_, name_);
        Database& db = CompanyDb::db();
        const QString type = TemplateCharts::BusinessTypes().value(0);
        TemplateCharts::Load(db, TemplateCharts::Industries(db, type).value(0), type);
        const int year = QDate::currentDate().year();
        QStringList sets{QStringLiteral("[SYS COM Fiscal Start Date] = ?"), QStringLiteral("[SYS COM Fiscal End Date] = ?")};
        QVariantList values{QDate(year, 1, 1), QDate(year, 12, 31)};
        for (int p = 1; p <= 13; ++p) {
            sets << QStringLiteral("[SYS COM P%1 Date] = ?").arg(p) << QStringLiteral("[SYS COM P%1 Closed] = 0").arg(p);
            values << (p <= 12 ? QVariant(QDate(year, p, 1)) : QVariant(QMetaType::fromType<QDate>()));
        }
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM [SYS Company]")).toInt() == 0)
            db.exec(QStringLiteral("INSERT INTO [SYS Company] ([SYS COM ID]) VALUES ('BIGBOOK')"));
        db.exec(QStringLiteral("UPDATE [SYS Company] SET ") + sets.join(QStringLiteral(", ")), values);
        setAgingPeriods(db);
        // The code lists a working book has filled, so that no window opens on a word that one is empty.
        for (const char* sql : {"INSERT INTO [LIST Shipping Methods] ([LIST SHIP Method]) VALUES ('UPS')",
                                "INSERT INTO [LIST Payment Methods] ([LIST PAY Method]) VALUES ('Check')",
                                "INSERT INTO [LIST Payment Terms] ([LIST PAY Description], [LIST PAY Net Days]) VALUES ('Net 30', 30)",
                                "INSERT INTO [LIST Customer Types] ([Customer Type]) VALUES ('Retail')",
                                "INSERT INTO [SYS Tax] ([SYS TAX ID], [SYS TAX Description], [SYS TAX Percent]) VALUES ('ST', 'State', 6)",
                                "INSERT INTO [SYS Tax Group] ([SYS TAXGRP ID], [SYS TAXGRP Name]) VALUES ('T1', 'State')",
                                "INSERT INTO [SYS Tax Group Detail] ([SYS TAXGRPD Group ID], [SYS TAXGRPD Tax ID]) VALUES ('T1', 'ST')"})
            db.exec(QString::fromLatin1(sql));
        accounts_ = accountsOf(db);
    }
    ~Book()
    {
        Forms::closeAll();
        CompanyDb::close();
        if (BenchDatabase::keepBooks() || !gReuse.isEmpty()) {
            say("kept database %s\n", qPrintable(name_));
            return;
        }
        try {
            server_.dropDatabase(name_);
        } catch (...) {
            // A leftover book is no reason to fail the run.
        }
    }
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    const Accounts& accounts() const { return accounts_; }
    // Opened as an earlier run (--reuse) left it: already filled.
    bool reused() const { return reused_; }

private:
    // The aging reports refuse a company whose Sales Setup has no aging periods: 30, 60 and 90 days by
    // the invoice date, as a working book has them (a kept book made before they were set gets them).
    static void setAgingPeriods(Database& db)
    {
        db.exec(
            QStringLiteral("UPDATE [SYS Company] SET [SYS COM Sales Period 1] = 30, [SYS COM Sales Period 2] = 60, "
                           "[SYS COM Sales Period 3] = 90, [SYS COM Sales Age Invoices By] = 1 WHERE [SYS COM Sales Period 1] IS NULL"));
    }
    static Accounts accountsOf(Database& db)
    {
        return {firstOfType(db, QStringLiteral("Cash")),
                firstOfType(db, QStringLiteral("Accounts Receivable")),
                firstOfType(db, QStringLiteral("Accounts Payable")),
                firstOfType(db, QStringLiteral("Sales")),
                db.scalar(QStringLiteral("SELECT MAX([GL COA Account No]) FROM [GL Chart Of Accounts] WHERE [GL COA Asset Type] = 'Sales'"))
                    .toString(),
                firstOfType(db, QStringLiteral("Expense")),
                db.scalar(
                      QStringLiteral("SELECT MAX([GL COA Account No]) FROM [GL Chart Of Accounts] WHERE [GL COA Asset Type] = 'Expense'"))
                    .toString()};
    }

    Server server_;
    QString name_;
    Accounts accounts_;
    bool reused_ = false;
};

// --companies companies beside the books, made as New Company makes them, dropped again when they go.
class Companies {
public:
    Companies(Backend backend, const QString& stem, const QString& storeFolder) : server_(BenchDatabase::serverFor(backend, storeFolder))
    {
        if (!chosen(QStringLiteral("Open Company list")))
            return;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < gCompanies; ++i) {
            const QString name = stem + QStringLiteral("_other%1").arg(i);
            if (server_.exists(name))
                server_.dropDatabase(name);
            CompanyCreator(ResourceFiles::path(QStringLiteral("new.sql"))).create(server_, name);
            names_ << name;
        }
        CompanyDb::close();
        say("  %d other companies made in %.1f s\n", gCompanies, secondsSince(clock));
    }
    ~Companies()
    {
        for (const QString& name : std::as_const(names_))
            try {
                server_.dropDatabase(name);
            } catch (...) {
                // A leftover company is no reason to fail the run.
            }
    }
    Companies(const Companies&) = delete;
    Companies& operator=(const Companies&) = delete;

private:
    Server server_;
    QStringList names_;
};

// ---- The generator ----

// The amount of line k of document `doc` in units, the same expression in every statement that needs it
// (a line's total, its header's sum), so that the headers agree with their lines without a second pass.
QString lineUnits(const QString& doc, int k)
{
    return QStringLiteral("((1000 + ((%1 * 37 + %2) % 9000)) * 100)").arg(doc).arg(k * 101);
}

QString sumOfLines(const QString& doc, int lines)
{
    QStringList terms;
    for (int k = 0; k < lines; ++k)
        terms << lineUnits(doc, k);
    return QLatin1Char('(') + terms.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

// The day of index k (0: ten years ago) in a work table of the book's days, so that a statement can date
// its rows by a join instead of date arithmetic, which the two backends spell differently.
int fillDays(Database& db)
{
    const QDate today = QDate::currentDate();
    const QDate first(today.year() - 9, 1, 1);
    const int days = int(first.daysTo(today)) + 1;
    db.execDdl(QStringLiteral("CREATE TABLE [Bench Days] ([k] INTEGER PRIMARY KEY, [d] DATE)"));
    Transaction t(db);
    for (int k0 = 0; k0 < days; k0 += 100) {
        QStringList rows;
        QVariantList values;
        for (int k = k0; k < std::min(days, k0 + 100); ++k) {
            rows << QStringLiteral("(?, ?)");
            values << k << first.addDays(k);
        }
        db.exec(QStringLiteral("INSERT INTO [Bench Days] ([k], [d]) VALUES ") + rows.join(QStringLiteral(", ")), values);
    }
    t.commit();
    return days;
}

// The day index of row i of n spread over the days, and the same plus `later` days, capped at today.
QString dayOf(const QString& i, qint64 n, int days)
{
    return QStringLiteral("(CAST(%1 - 1 AS BIGINT) * %2 / %3)").arg(i).arg(days).arg(n);
}
QString dayAfter(const QString& k, int later, int days)
{
    return QStringLiteral("(CASE WHEN %1 + %2 < %3 THEN %1 + %2 ELSE %3 - 1 END)").arg(k).arg(later).arg(days);
}

void fillParties(Database& db, const BookSize& s, const Accounts& a)
{
    db.exec(counting(s.accounts)
                + QStringLiteral("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], "
                                 "[GL COA Asset Type], [GL COA Balance Type]) SELECT 'X' || (100000 + i), 'Expense ' || i, "
                                 "'Expense', 'Debit' FROM n WHERE i <= ? - (SELECT COUNT(*) FROM [GL Chart Of Accounts])"),
            {s.accounts});
    db.exec(counting(s.customers)
            + QStringLiteral("INSERT INTO [AR Customer] ([AR CUST Customer ID], [AR CUST Name], [AR CUST Address 1], [AR CUST City], "
                             "[AR CUST State], [AR CUST Postal], [AR CUST Phone], [AR CUST Statements YN], [AR CUST Finance Charge YN], "
                             "[AR CUST Credit Limit]) SELECT 'C' || (100000 + i), 'Customer ' || ((i * 7919) % 100000) || ' Ltd', "
                             "i || ' Main Street', 'Springfield', 'IL', '62701', '555-' || (1000 + i % 9000), 1, 0, 0 FROM n"));
    db.exec(counting(s.items)
                + QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description], [INV ITEM Type], "
                                 "[INV ITEM Sales Account], [INV ITEM Unit], [INV ITEM Price]) "
                                 "SELECT 'ITEM' || (10000 + i), 'Item ' || i, 'Service', ?, 'Each', (100 + i % 900) * 100 FROM n"),
            {a.sales1});
    db.exec(counting(s.vendors)
                + QStringLiteral("INSERT INTO [AP Vendor] ([AP VEN ID], [AP VEN Name], [AP VEN Address 1], [AP VEN City], "
                                 "[AP VEN Default GL]) SELECT 'V' || (10000 + i), 'Vendor ' || i, i || ' Mill Road', 'Shelbyville', ? "
                                 "FROM n"),
            {a.expense});
    db.exec(counting(s.employees)
            + QStringLiteral("INSERT INTO [EMP Employees] ([EMP ID], [EMP Name], [EMP City]) SELECT 'E' || (1000 + i), 'Employee ' || i, "
                             "'Springfield' FROM n"));
    db.exec(counting(s.employees)
            + QStringLiteral("INSERT INTO [Pyrl - Employee Data] ([EMP ID], [PAYTYPE], [PAYFREQUENCY], [SALARY], [PAY]) "
                             "SELECT 'E' || (1000 + i), 'Salary', 'Monthly', 250000000, 0 FROM n"));
}

// Invoices of three lines, the oldest `receipts` of them paid in full by a receipt each.
void fillReceivables(Database& db, const BookSize& s, int days, const Accounts& a)
{
    const QString k = dayOf(QStringLiteral("i"), s.invoices, days);
    db.exec(counting(s.invoices)
            + QStringLiteral(
                  "INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Document Type], [AR SALE Saved YN], [AR SALE Posted YN], "
                  "[AR SALE Date], [AR SALE Due Date], [AR SALE Customer ID], [AR SALE Bill To], [AR SALE Billing Customer], "
                  "[AR SALE Billing Address 1], [AR SALE Billing City], [AR SALE Shipping ID], [AR SALE Ship To], "
                  "[AR SALE Payment Terms]) "
                  "SELECT 'INV ' || (100000 + i), 'Invoice', 1, 1, d.[d], due.[d], %1, 'Customer', "
                  "'Customer', 'Main Street', 'Springfield', %1, 'Customer', 'Net 30' "
                  "FROM n JOIN [Bench Days] d ON d.[k] = %2 JOIN [Bench Days] due ON due.[k] = %3 ORDER BY i")
                  .arg(QStringLiteral("CASE WHEN i > %1 THEN 'C100001' ELSE 'C' || (100000 + 1 + i % %2) END")
                           .arg(s.invoices - s.bigCustomerInvoices)
                           .arg(s.customers))
                  .arg(k, dayAfter(k, 30, days)));
    const QString doc = QStringLiteral("s.[AR SALE Document #]");
    db.exec(QStringLiteral(
                "INSERT INTO [AR Sales Detail] ([AR SALED Document #], [AR SALED Qty], [AR SALED Date], [AR SALED Item Id], "
                "[AR SALED Units], [AR SALED Description], [AR SALED Unit Price], [AR SALED Item Total], [AR SALED Posting Account]) "
                "SELECT %1, 1, s.[AR SALE Date], 'ITEM' || (10000 + 1 + (%1 * 3 + l.[k]) % %2), 'Each', 'Item', "
                "%3, %3, CASE WHEN l.[k] = 1 THEN ? ELSE ? END FROM [AR Sales] s CROSS JOIN (SELECT 0 AS [k] UNION ALL "
                "SELECT 1 UNION ALL SELECT 2) l")
                .arg(doc)
                .arg(s.items)
                .arg(QStringLiteral("((1000 + ((%1 * 37 + l.[k] * 101) % 9000)) * 100)").arg(doc)),
            {a.sales2, a.sales1});
    const QString total = sumOfLines(doc, 3);
    // The company pays no commissions, and the payroll run every month has selected every unpaid one but
    // those of the invoices since.
    db.exec(QStringLiteral("UPDATE [AR Sales] SET [AR SALE Subtotal] = %1, [AR SALE Total] = %1, [AR SALE Balance Due] = %1, "
                           "[AR SALE Select to Pay] = CASE WHEN [AR SALE Document #] <= ? THEN 1 ELSE 0 END")
                .arg(sumOfLines(QStringLiteral("[AR SALE Document #]"), 3)),
            {db.scalar(QStringLiteral("SELECT MAX([AR SALE Document #]) FROM [AR Sales]")).toInt() - s.bigCustomerInvoices});
    const int firstDoc = db.scalar(QStringLiteral("SELECT MIN([AR SALE Document #]) FROM [AR Sales]")).toInt();
    db.exec(QStringLiteral(
                "INSERT INTO [AR Payment Header] ([AR PAY Type], [AR PAY Check No], [AR PAY Customer No], [AR PAY Transaction Date], "
                "[AR PAY Amount], [AR PAY UnApplied Amount], [AR PAY Bank Account], [AR PAY Posted YN], [AR PAY NSF]) "
                "SELECT 'Payment', 'CHK ' || %1, s.[AR SALE Customer ID], paid.[d], %2, 0, ?, 1, 0 FROM [AR Sales] s "
                "JOIN [Bench Days] d ON d.[d] = s.[AR SALE Date] JOIN [Bench Days] paid ON paid.[k] = %3 "
                "WHERE %1 < ? ORDER BY %1")
                .arg(doc, total, dayAfter(QStringLiteral("d.[k]"), 20, days)),
            {a.cash, firstDoc + s.receipts});
    db.exec(QStringLiteral(
                "INSERT INTO [AR Payment Invoice Cross Reference] ([AR CROSS Payment ID], [AR CROSS Payed ID], [AR CROSS Applied Amount], "
                "[AR CROSS Discount Taken], [AR CROSS Write Off Amount]) SELECT p.[AR PAY ID], %1, p.[AR PAY Amount], 0, 0 "
                "FROM [AR Payment Header] p JOIN [AR Sales] s ON %1 = CAST(SUBSTR(p.[AR PAY Check No], 5) AS INTEGER)")
                .arg(doc));
    db.exec(QStringLiteral(
                "UPDATE [AR Sales] SET [AR SALE Amount Paid] = [AR SALE Total], [AR SALE Balance Due] = 0 WHERE [AR SALE Document #] < ?"),
            {firstDoc + s.receipts});
    db.exec(QStringLiteral("UPDATE [AR Payment Header] SET [AR PAY Reconciled] = 1 WHERE [AR PAY ID] <= "
                           "(SELECT MAX([AR PAY ID]) FROM [AR Payment Header]) - ?"),
            {s.unreconciledReceipts});
}

// Vouchers of two lines, the oldest `checks` of them paid in full by a check each.
void fillPayables(Database& db, const BookSize& s, int days, const Accounts& a)
{
    const QString k = dayOf(QStringLiteral("i"), s.vouchers, days);
    db.exec(
        counting(s.vouchers)
        + QStringLiteral("INSERT INTO [AP Purchase] ([AP PO Ext Document No], [AP PO Document Type], [AP PO Saved YN], [AP PO Posted YN], "
                         "[AP PO Date], [AP PO Due Date], [AP PO Vendor Invoice No], [AP PO Vendor ID], [AP PO Vendor Name], "
                         "[AP PO Payment Terms]) SELECT 'VOU ' || (100000 + i), 'Voucher', 1, 1, d.[d], due.[d], 'B' || i, "
                         "'V' || (10000 + 1 + i % %1), 'Vendor', 'Net 30' FROM n JOIN [Bench Days] d ON d.[k] = %2 "
                         "JOIN [Bench Days] due ON due.[k] = %3 ORDER BY i")
              .arg(s.vendors)
              .arg(k, dayAfter(k, 30, days)));
    const QString doc = QStringLiteral("p.[AP PO Document No]");
    db.exec(QStringLiteral(
                "INSERT INTO [AP Purchase Detail] ([AP POD Document No], [AP POD Qty], [AP POD Description], [AP POD Unit Cost], "
                "[AP POD Item Total], [AP POD Posting Account]) SELECT %1, 1, 'Supplies', %2, %2, CASE WHEN l.[k] = 1 THEN ? ELSE ? END "
                "FROM [AP Purchase] p CROSS JOIN (SELECT 0 AS [k] UNION ALL SELECT 1) l")
                .arg(doc, QStringLiteral("((1000 + ((%1 * 37 + l.[k] * 101) % 9000)) * 100)").arg(doc)),
            {a.wages, a.expense});
    db.exec(
        QStringLiteral(
            "UPDATE [AP Purchase] SET [AP PO Subtotal] = %1, [AP PO Total Amount] = %1, [AP PO Balance Due] = %1, [AP PO Amount Paid] = 0")
            .arg(sumOfLines(QStringLiteral("[AP PO Document No]"), 2)));
    const int firstDoc = db.scalar(QStringLiteral("SELECT MIN([AP PO Document No]) FROM [AP Purchase]")).toInt();
    db.exec(QStringLiteral(
                "INSERT INTO [AP Payment Header] ([AP PAY Vendor No], [AP PAY Check No], [AP PAY Bank Account], [AP PAY Transaction Date], "
                "[AP PAY Type], [AP PAY Amount], [AP PAY UnApplied Amount], [AP PAY Posted YN], [AP PAY Void]) "
                "SELECT p.[AP PO Vendor ID], CAST(%1 AS VARCHAR(20)), ?, paid.[d], 'Check', p.[AP PO Total Amount], 0, 1, 0 "
                "FROM [AP Purchase] p JOIN [Bench Days] d ON d.[d] = p.[AP PO Date] JOIN [Bench Days] paid ON paid.[k] = %2 "
                "WHERE %1 < ? ORDER BY %1")
                .arg(doc, dayAfter(QStringLiteral("d.[k]"), 25, days)),
            {a.cash, firstDoc + s.checks});
    db.exec(QStringLiteral(
                "INSERT INTO [AP Payment Invoice Cross Reference] ([AP CROSS Payment ID], [AP CROSS Payed ID], [AP CROSS Applied Amount], "
                "[AP CROSS Discount Taken], [AP CROSS Write Off Amount]) SELECT c.[AP PAY ID], %1, c.[AP PAY Amount], 0, 0 "
                "FROM [AP Payment Header] c JOIN [AP Purchase] p ON %1 = CAST(c.[AP PAY Check No] AS INTEGER)")
                .arg(doc));
    db.exec(
        QStringLiteral(
            "UPDATE [AP Purchase] SET [AP PO Amount Paid] = [AP PO Total Amount], [AP PO Balance Due] = 0 WHERE [AP PO Document No] < ?"),
        {firstDoc + s.checks});
    db.exec(QStringLiteral("UPDATE [AP Payment Header] SET [AP PAY Reconciled] = 1 WHERE [AP PAY ID] <= "
                           "(SELECT MAX([AP PAY ID]) FROM [AP Payment Header]) - ?"),
            {s.unreconciledChecks});
}

// Posts one ledger entry per row of `sql` (its key, its date, then what stage() reads) through GLPosting,
// 1,000 entries a transaction; the statement reads the rows of keys first..first+count-1 through its last
// two placeholders, after `params`. stage() stages a row's lines and answers its header.
qint64 postAll(Database& db, const QString& sql, const QVariantList& params, int first, int count,
               const std::function<GLPosting::Header(const QSqlRecord&, GLPosting&)>& stage, const char* what)
{
    QElapsedTimer clock;
    clock.start();
    qint64 entries = 0;
    for (int from = first; from < first + count; from += 1000) {
        const QList<QSqlRecord> rows = db.rows(sql, params + QVariantList{from, std::min(first + count, from + 1000) - 1});
        // As a batch posts: the periods read once a transaction, each entry in the batch's transaction (a
        // refusal ends the run, so nothing is kept of a failed one).
        Transaction t(db, Transaction::Mode::Immediate);
        const std::optional<FiscalPeriods> periods = FiscalPeriods::load(db);
        for (const QSqlRecord& r : rows) {
            GLPosting p;
            const GLPosting::Header h = stage(r, p);
            const GLPosting::Outcome o = p.postInCallersTransaction(db, h, *FiscalPeriods::readDate(r.value(1)), *periods);
            if (!o) {
                say("the posting of %s %s was refused: %s\n", what, qPrintable(h.documentNo), qPrintable(o.message));
                std::exit(1);
            }
            ++entries;
        }
        t.commit();
    }
    say("  %lld %s entries posted in %.1f s\n", entries, what, secondsSince(clock));
    return entries;
}

Money units(const QVariant& v)
{
    return Money::fromStored(v);
}

void postLedger(Database& db, const BookSize& s, int days, const Accounts& a)
{
    const int firstSale = db.scalar(QStringLiteral("SELECT MIN([AR SALE Document #]) FROM [AR Sales]")).toInt();
    postAll(
        db,
        QStringLiteral("SELECT s.[AR SALE Document #], s.[AR SALE Date], s.[AR SALE Total], "
                       "(SELECT SUM([AR SALED Item Total]) FROM [AR Sales Detail] WHERE [AR SALED Document #] = s.[AR SALE Document #] "
                       "AND [AR SALED Posting Account] = ?) FROM [AR Sales] s WHERE s.[AR SALE Document #] BETWEEN ? AND ? "
                       "ORDER BY s.[AR SALE Document #]"),
        {a.sales2}, firstSale, s.invoices,
        [&a](const QSqlRecord& r, GLPosting& p) {
            const Money total = units(r.value(2)), second = units(r.value(3));
            p.debit(a.receivable, total);
            p.credit(a.sales1, total - second);
            p.credit(a.sales2, second);
            return LedgerSources::Invoice.header(r.value(0).toString());
        },
        "invoice");
    const int firstReceipt = db.scalar(QStringLiteral("SELECT MIN([AR PAY ID]) FROM [AR Payment Header]")).toInt();
    postAll(
        db,
        QStringLiteral(
            "SELECT [AR PAY ID], [AR PAY Transaction Date], [AR PAY Amount] FROM [AR Payment Header] WHERE [AR PAY ID] BETWEEN ? AND ? "
            "ORDER BY [AR PAY ID]"),
        {}, firstReceipt, s.receipts,
        [&a](const QSqlRecord& r, GLPosting& p) {
            p.debit(a.cash, units(r.value(2)));
            p.credit(a.receivable, units(r.value(2)));
            return LedgerSources::CashReceipt.header(r.value(0).toString());
        },
        "receipt");
    const int firstVoucher = db.scalar(QStringLiteral("SELECT MIN([AP PO Document No]) FROM [AP Purchase]")).toInt();
    postAll(
        db,
        QStringLiteral("SELECT p.[AP PO Document No], p.[AP PO Date], p.[AP PO Total Amount], "
                       "(SELECT SUM([AP POD Item Total]) FROM [AP Purchase Detail] WHERE [AP POD Document No] = p.[AP PO Document No] "
                       "AND [AP POD Posting Account] = ?) FROM [AP Purchase] p WHERE p.[AP PO Document No] BETWEEN ? AND ? "
                       "ORDER BY p.[AP PO Document No]"),
        {a.wages}, firstVoucher, s.vouchers,
        [&a](const QSqlRecord& r, GLPosting& p) {
            const Money total = units(r.value(2)), second = units(r.value(3));
            p.debit(a.expense, total - second);
            p.debit(a.wages, second);
            p.credit(a.payable, total);
            return LedgerSources::Voucher.header(r.value(0).toString());
        },
        "voucher");
    const int firstCheck = db.scalar(QStringLiteral("SELECT MIN([AP PAY ID]) FROM [AP Payment Header]")).toInt();
    postAll(
        db,
        QStringLiteral(
            "SELECT [AP PAY ID], [AP PAY Transaction Date], [AP PAY Amount] FROM [AP Payment Header] WHERE [AP PAY ID] BETWEEN ? AND ? "
            "ORDER BY [AP PAY ID]"),
        {}, firstCheck, s.checks,
        [&a](const QSqlRecord& r, GLPosting& p) {
            p.debit(a.payable, units(r.value(2)));
            p.credit(a.cash, units(r.value(2)));
            return LedgerSources::CashPayment.header(r.value(0).toString());
        },
        "check");
    // The employees' monthly pay, as the payroll posts it: wages against cash, one entry an employee a
    // month of the ten years, dated on the month's day of the book's days.
    const int months = 120;
    postAll(
        db,
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT CAST(? AS INTEGER) UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) "
                       "SELECT n.i, d.[d] FROM n JOIN [Bench Days] d ON d.[k] = CAST(n.i / %1 AS BIGINT) * %2 / %3 ORDER BY n.i")
            .arg(s.employees)
            .arg(days)
            .arg(months),
        {}, 0, s.employees * months,
        [&a](const QSqlRecord& r, GLPosting& p) {
            const Money pay = Money::fromCents(250000 + (r.value(0).toInt() % 97) * 100);
            p.debit(a.wages, pay);
            p.credit(a.cash, pay);
            return LedgerSources::PayrollEntry.header(r.value(0).toString());
        },
        "pay");
}

// The books balance: every entry's debits equal its credits, the chart's balances sum to nothing, and the
// receivable, payable and cash accounts hold what the documents say. Ends the run when they do not.
void checkBalances(Database& db, const Accounts& a)
{
    auto money = [&db](const QString& sql, const QVariantList& params = {}) { return Money::fromStored(db.scalar(sql, params)); };
    const Money debits = money(QStringLiteral("SELECT COALESCE(SUM([GL TRANSD Debit Amount]), 0) FROM [GL Transaction Detail]"));
    const Money credits = money(QStringLiteral("SELECT COALESCE(SUM([GL TRANSD Credit Amount]), 0) FROM [GL Transaction Detail]"));
    const Money chart = money(QStringLiteral("SELECT COALESCE(SUM([GL COA Account Balance]), 0) FROM [GL Chart Of Accounts]"));
    auto balance = [&](const QString& account) {
        return money(QStringLiteral("SELECT [GL COA Account Balance] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?"),
                     {account});
    };
    const Money open = money(QStringLiteral("SELECT COALESCE(SUM([AR SALE Balance Due]), 0) FROM [AR Sales]"));
    const Money owed = money(QStringLiteral("SELECT COALESCE(SUM([AP PO Balance Due]), 0) FROM [AP Purchase]"));
    const Money received = money(QStringLiteral("SELECT COALESCE(SUM([AR PAY Amount]), 0) FROM [AR Payment Header]"));
    const Money paid = money(QStringLiteral("SELECT COALESCE(SUM([AP PAY Amount]), 0) FROM [AP Payment Header]"));
    const Money wages = money(
        QStringLiteral("SELECT COALESCE(SUM([GL TRANSD Credit Amount]), 0) FROM [GL Transaction Detail] d JOIN [GL Transaction] t "
                       "ON t.[GL TRANS Number] = d.[GL TRANSD Number] WHERE t.[GL TRANS Type] = ? AND d.[GL TRANSD Account] = ?"),
        {LedgerSources::PayrollEntry.type, a.cash});
    const qint64 lines = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction Detail]")).toLongLong();
    struct Check {
        const char* what;
        Money have, want;
    };
    const Check checks[] = {{"credits against debits", credits, debits},
                            {"the chart's balances", chart, Money()},
                            {"receivables against the open invoices", balance(a.receivable), open},
                            {"payables against the open vouchers", -balance(a.payable), owed},
                            {"cash against receipts, checks and pay", balance(a.cash), received - paid - wages}};
    bool balanced = true;
    for (const Check& c : checks)
        if (c.have != c.want) {
            say("the books do not balance: %s %s, should be %s\n", c.what, qPrintable(c.have.toNumberString()),
                qPrintable(c.want.toNumberString()));
            balanced = false;
        }
    if (!balanced)
        std::exit(1);
    say("  the books balance: %lld ledger lines, debits %s, open receivables %s, open payables %s\n", lines,
        qPrintable(debits.toNumberString()), qPrintable(open.toNumberString()), qPrintable(owed.toNumberString()));
}

void fillBook(Database& db, const BookSize& s, const Accounts& a)
{
    QElapsedTimer clock;
    clock.start();
    const int days = fillDays(db);
    {
        Transaction t(db);
        fillParties(db, s, a);
        fillReceivables(db, s, days, a);
        fillPayables(db, s, days, a);
        t.commit();
    }
    say("  subledgers written in %.1f s\n", secondsSince(clock));
    postLedger(db, s, days, a);
    db.execDdl(QStringLiteral("DROP TABLE [Bench Days]"));
    // A book that grew by postings has been analysed by autovacuum on the way; this one grew in minutes.
    if (db.backend() == Backend::PostgreSQL)
        db.execRaw(QStringLiteral("ANALYZE"));
    checkBalances(db, a);
    say("  book made in %.1f s\n", secondsSince(clock));
}

// ---- The actions ----

// Runs the event loop until done() or the timeout; false on the timeout.
bool waitFor(const std::function<bool()>& done, int seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > qint64(seconds) * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// The windows open now: the main window's child windows and the other top-level windows.
QList<QWidget*> openWindows(Main_Menu& main)
{
    QList<QWidget*> list;
    for (QMdiSubWindow* s : main.mdiArea()->subWindowList())
        list << s;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible())
            list << w;
    return list;
}

// The window a widget belongs to: its child window of the main window, or its own top-level window.
QWidget* windowOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(p))
            return p;
    return w->window();
}

// Watches for the first paint of a window that was not open when it started.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(Main_Menu& main) : before_(openWindows(main)) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    bool painted() const { return window_ != nullptr; }
    QWidget* window() const { return window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!window_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            QWidget* w = windowOf(static_cast<QWidget*>(watched));
            if (!before_.contains(w) && !w->inherits("QMenu") && !w->inherits("QTipLabel"))
                window_ = w;
        }
        return false;
    }

private:
    QList<QWidget*> before_;
    QPointer<QWidget> window_;
};

struct Figure {
    double seconds = -1; // -1: not within the timeout
    double pdfSeconds = -1;
    long pdfPeakMb = 0; // the resident peak while the PDF is written
    long startMb = 0, peakMb = 0, openMb = 0;
    // The requests the company's connection sent for the action (-1: not counted).
    qint64 requests = -1;
    // For a run of postings: the documents it posted, the transactions it committed on SQLite (-1: not
    // counted) and the main thread's processor seconds, which the machine's load moves far less than the time.
    qint64 documents = 0;
    qint64 commits = -1;
    double cpuSeconds = -1;
    QString note;
};

// The requests the company's connection has sent so far.
qint64 requestsSoFar()
{
    return CompanyDb::isOpen() ? qint64(CompanyDb::db().requestsSent()) : 0;
}

QString recordLabel(QWidget* window)
{
    if (window)
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->text().startsWith(QLatin1String("Record:")))
                return l->text();
    return {};
}

void closeEverything(Main_Menu& main)
{
    main.CloseAllForms();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible())
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // What the windows freed goes back to the system, so that the next action starts from the size the
    // process needs rather than what the allocator kept.
    malloc_trim(0);
}

// A menu item's window, from the command to its first paint.
Figure openWindow(Main_Menu& main, const QString& item)
{
    Figure f;
    f.startMb = residentMegabytes();
    restartPeak();
    FirstPaint paint(main);
    const qint64 requests = requestsSoFar();
    QElapsedTimer clock;
    clock.start();
    main.choose(item);
    if (waitFor([&] { return paint.painted(); }, gTimeoutSeconds))
        f.seconds = secondsSince(clock);
    f.requests = requestsSoFar() - requests;
    f.peakMb = peakMegabytes();
    f.openMb = residentMegabytes();
    f.note = recordLabel(paint.window());
    closeEverything(main);
    return f;
}

// The answer the bench gives a question it means to say yes to (a new receipt's), by its title.
QString gYesTo;

// A step in a window the menu item opens: `step` runs on it (its time and requests are the figure) after
// `before` has set it up, and `note` tells what it shows afterwards.
template <class W>
Figure stepInWindow(Main_Menu& main, const QString& item, const std::function<void(W&)>& before, const std::function<void(W&)>& step,
                    const std::function<QString(W&)>& note)
{
    Figure f;
    main.choose(item);
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    W* w = sub ? qobject_cast<W*>(sub->widget()) : nullptr;
    if (!w) {
        f.note = QStringLiteral("no window");
        closeEverything(main);
        return f;
    }
    QCoreApplication::processEvents();
    if (before)
        before(*w);
    QCoreApplication::processEvents();
    f.startMb = residentMegabytes();
    restartPeak();
    const qint64 requests = requestsSoFar();
    const PostingCosts costs(CompanyDb::db());
    QElapsedTimer clock;
    clock.start();
    step(*w);
    // What the step changed is painted before the clock stops.
    w->repaint();
    QCoreApplication::processEvents();
    f.seconds = secondsSince(clock);
    f.requests = requestsSoFar() - requests;
    f.commits = costs.commits();
    f.cpuSeconds = costs.cpuSeconds();
    f.peakMb = peakMegabytes();
    f.openMb = residentMegabytes();
    f.note = note(*w);
    closeEverything(main);
    return f;
}

QString rowsOf(QWidget& w, const QString& grid)
{
    auto* view = w.findChild<QAbstractItemView*>(grid);
    return view && view->model() ? QStringLiteral("%1 rows").arg(view->model()->rowCount()) : QString();
}

// The large customer's documents listed in Cash Receipts, and then a new receipt started for them.
Figure receiptsOfLargeCustomer(Main_Menu& main, bool newReceipt)
{
    const QString customer = QStringLiteral("C100001");
    const auto choose = [customer](frm_AR_Cash_Receipts& w) {
        w.findChild<QLineEdit*>(QStringLiteral("txtFields(%1)").arg(PaymentWindow::Party))->setText(customer);
        w.CustomerChosen(QString());
    };
    const auto grid = [](frm_AR_Cash_Receipts& w) { return rowsOf(w, QStringLiteral("grdDataGrid")); };
    if (!newReceipt)
        return stepInWindow<frm_AR_Cash_Receipts>(main, QStringLiteral("mnuSalesCashReceipts"), {}, choose, grid);
    return stepInWindow<frm_AR_Cash_Receipts>(
        main, QStringLiteral("mnuSalesCashReceipts"), choose,
        [](frm_AR_Cash_Receipts& w) {
            w.findChild<QLineEdit*>(QStringLiteral("txtFields(%1)").arg(PaymentWindow::CheckNo))
                ->setText(QStringLiteral("BENCH %1").arg(QDateTime::currentMSecsSinceEpoch()));
            gYesTo = QStringLiteral("Create Receipt");
            w.CheckNoLeft();
            gYesTo.clear();
        },
        grid);
}

// A vendor's open documents listed in Cash Payments, each with the discount it earns.
Figure paymentsOfVendor(Main_Menu& main)
{
    return stepInWindow<frm_AP_Cash_Payments>(
        main, QStringLiteral("mnuPurchasingCashPayments"), {},
        [](frm_AP_Cash_Payments& w) {
            w.findChild<QLineEdit*>(QStringLiteral("txtFields(%1)").arg(PaymentWindow::Party))->setText(QStringLiteral("V10001"));
            w.VendorChosen(QString());
        },
        [](frm_AP_Cash_Payments& w) { return rowsOf(w, QStringLiteral("grdDataGrid")); });
}

Figure bankReconciliationRecalc(Main_Menu& main)
{
    return stepInWindow<frm_Bank_Reconciliation>(
        main, QStringLiteral("mnuAccountingBankReconsiliation"), {}, [](frm_Bank_Reconciliation& w) { w.cmdRecalc_Click(); },
        [](frm_Bank_Reconciliation& w) { return rowsOf(w, QStringLiteral("grdDataGrid")); });
}

// The companies the Open Company dialog lists on the book's server, after --companies more were made
// there as New Company makes them (with the program's company opened again afterwards).
Figure companyList(Backend backend, const QString& storeFolder)
{
    Figure f;
    const Server server = BenchDatabase::serverFor(backend, storeFolder);
    f.startMb = residentMegabytes();
    restartPeak();
    QElapsedTimer clock;
    clock.start();
    const QStringList names = server.databases();
    f.seconds = secondsSince(clock);
    f.peakMb = peakMegabytes();
    f.openMb = residentMegabytes();
    f.note = QStringLiteral("%1 companies").arg(names.size());
    return f;
}

// The invoice window a pick list opens over, with the figure's start taken; null (and said in the figure)
// when it did not open.
QMdiSubWindow* invoiceWindowFor(Main_Menu& main, Figure& f)
{
    main.choose(QStringLiteral("mnuSalesSalesEntry"));
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    if (!sub) {
        f.note = QStringLiteral("no invoice window");
        return nullptr;
    }
    QCoreApplication::processEvents();
    f.startMb = residentMegabytes();
    restartPeak();
    return sub;
}

// The customer pick list over the invoice window, from the lookup to its first paint.
Figure openCustomerPick(Main_Menu& main)
{
    Figure f;
    QMdiSubWindow* sub = invoiceWindowFor(main, f);
    if (!sub)
        return f;
    FirstPaint paint(main);
    int rows = -1;
    QElapsedTimer clock;
    // The list is modal: the lookup returns once it is closed, when it has painted.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!paint.painted())
            return;
        if (f.seconds < 0) {
            f.seconds = secondsSince(clock);
            f.peakMb = peakMegabytes();
            f.openMb = residentMegabytes();
            if (auto* list = qobject_cast<PickList*>(QApplication::activeModalWidget()))
                rows = list->findChildren<QAbstractItemView*>().isEmpty()
                           ? -1
                           : list->findChildren<QAbstractItemView*>().first()->model()->rowCount();
        }
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    watch.start(1);
    clock.start();
    frm_LookupCustomer::lookup(sub->widget());
    watch.stop();
    if (rows >= 0)
        f.note = QStringLiteral("%1 rows").arg(rows);
    closeEverything(main);
    return f;
}

// Find-as-you-type in the customer pick list: "C1000" typed a key at a time by the customer ID, the first
// key matching every customer; the slowest key from its typing to the grid repainted, and how many rows it
// highlighted.
Figure typeInCustomerPick(Main_Menu& main)
{
    Figure f;
    QMdiSubWindow* sub = invoiceWindowFor(main, f);
    if (!sub)
        return f;
    bool typed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* list = qobject_cast<PickList*>(QApplication::activeModalWidget());
        if (!list)
            return;
        if (!typed) {
            typed = true;
            auto* box = list->findChild<QLineEdit*>(QStringLiteral("txtFieldFind"));
            const QString text = QStringLiteral("C1000");
            double slowest = 0;
            int firstMatches = 0;
            for (int n = 1; box && n <= text.size(); ++n) {
                QElapsedTimer key;
                key.start();
                box->setText(text.left(n));
                QCoreApplication::processEvents();
                slowest = std::max(slowest, secondsSince(key));
                if (n == 1)
                    firstMatches = int(list->highlightedRows().size());
            }
            f.seconds = slowest;
            f.note = QStringLiteral("first key %1 rows highlighted").arg(firstMatches);
            f.peakMb = peakMegabytes();
            f.openMb = residentMegabytes();
        }
        list->reject();
    });
    watch.start(1);
    frm_LookupCustomer::lookup(sub->widget());
    watch.stop();
    closeEverything(main);
    return f;
}

// From the first customer to the last by the window's Last button: the move, and the record shown.
Figure customersToLast(Main_Menu& main)
{
    main.choose(QStringLiteral("mnuDataAR_Customer"));
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    auto* last = sub ? sub->widget()->findChild<QPushButton*>(QStringLiteral("cmdLast")) : nullptr;
    Figure f;
    if (!last) {
        f.note = QStringLiteral("no Last button");
        closeEverything(main);
        return f;
    }
    QCoreApplication::processEvents();
    f.startMb = residentMegabytes();
    restartPeak();
    QElapsedTimer clock;
    clock.start();
    last->click();
    QCoreApplication::processEvents();
    f.seconds = secondsSince(clock);
    f.peakMb = peakMegabytes();
    f.openMb = residentMegabytes();
    f.note = recordLabel(sub->widget());
    closeEverything(main);
    return f;
}

// A report from its menu item (or `start`) to its first page loaded in the viewer (a long report's while
// the rest is written; the time until all is written goes in the note), then the whole saved as a PDF.
Figure openReport(Main_Menu& main, const QString& item, const QString& pdfFolder, const std::function<void()>& start = {})
{
    Figure f;
    f.startMb = residentMegabytes();
    restartPeak();
    QPointer<frmReportViewer> viewer;
    bool loaded = false, ok = false;
    double firstPage = -1;
    QElapsedTimer clock;
    auto c = QObject::connect(&ReportViewers::instance(), &ReportViewers::viewerOpened, [&](frmReportViewer* v) {
        viewer = v;
        QObject::connect(v->WebBrowser1, &QWebEngineView::loadFinished, v, [&](bool success) {
            if (loaded)
                return;
            loaded = true;
            ok = success;
            firstPage = secondsSince(clock);
        });
    });
    // A long report's viewer shows its first page while the rest is written: when it was whole.
    double firstWritten = -1;
    auto shown = QObject::connect(&ReportViewers::instance(), &ReportViewers::writingShown, [&] { firstWritten = secondsSince(clock); });
    // A report's questions (its dates) are answered as they are proposed.
    QTimer prompts;
    QObject::connect(&prompts, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && !qobject_cast<PickList*>(d))
            d->accept();
    });
    prompts.start(20);
    // A report that waits for no lock never says it waits: the waits the program would show, as its
    // notice is told them (after the same moment), counted while the report is built and shown.
    std::atomic<int> waitsTold{0};
    StatementWatch::observe({[&waitsTold](const QString&) { ++waitsTold; }, {}}, std::chrono::milliseconds(1500));
    clock.start();
    if (start)
        start();
    else
        main.choose(item);
    const double allWritten = secondsSince(clock);
    if (waitFor([&] { return loaded; }, gTimeoutSeconds) && ok)
        f.seconds = firstPage;
    StatementWatch::observe({}, std::chrono::milliseconds(1500));
    prompts.stop();
    QObject::disconnect(c);
    QObject::disconnect(shown);
    f.peakMb = peakMegabytes();
    f.openMb = residentMegabytes();
    if (viewer && f.seconds >= 0) {
        bool saved = false, written = false;
        QObject::connect(viewer, &frmReportViewer::pdfSaved, viewer, [&](const QString&, bool success) {
            saved = true;
            written = success;
        });
        const QString pdf = pdfFolder + QStringLiteral("/report.pdf");
        QFile::remove(pdf);
        restartPeak();
        QElapsedTimer pdfClock;
        pdfClock.start();
        viewer->savePdf(pdf);
        if (waitFor([&] { return saved; }, gTimeoutSeconds) && written)
            f.pdfSeconds = secondsSince(pdfClock);
        f.pdfPeakMb = peakMegabytes();
        f.peakMb = std::max(f.peakMb, f.pdfPeakMb);
        f.note = QStringLiteral("all written %1 s").arg(allWritten, 0, 'f', 2);
        if (firstWritten >= 0)
            f.note += QStringLiteral(" (page 1 at %1 s)").arg(firstWritten, 0, 'f', 2);
        f.note += QStringLiteral(", %1 waits shown").arg(waitsTold.load());
        if (written)
            f.note += QStringLiteral(", PDF %1 sheets, %2 KB").arg(viewer->lastSheets()).arg(QFileInfo(pdf).size() / 1024);
        if (written && gPdfWorkers) {
            QStringList pages;
            for (int p = 1; p <= viewer->pageCount(); ++p)
                pages << viewer->pageUrl(p).toLocalFile();
            for (const int workers : {1, 2, 4}) {
                PdfRun run{viewer->reportName(), 0, workers};
                restartPeak();
                const double cpu0 = processCpuSeconds();
                QElapsedTimer runClock;
                runClock.start();
                ReportSheets::Progress progress;
                const ReportSheets::Outcome o = ReportSheets::savePdf(pages, pdf, frmReportViewer::pdfLayout(), viewer->reportName(),
                                                                      progress, workers);
                if (!o.failure)
                    run.seconds = secondsSince(runClock);
                run.cpuSeconds = processCpuSeconds() - cpu0;
                run.peakMb = peakMegabytes();
                run.sheets = o.sheets;
                gPdfRuns.push_back(run);
            }
        }
    } else if (!viewer) {
        f.note = QStringLiteral("no viewer");
    }
    closeEverything(main);
    return f;
}

// What a long report builds before its template runs (the aging's work table, the statements' lines),
// timed alone: what of its first page comes before the report's own query.
Figure workTable(const std::function<QString(Database&)>& build)
{
    Figure f;
    f.startMb = residentMegabytes();
    restartPeak();
    QElapsedTimer clock;
    clock.start();
    f.note = build(CompanyDb::db());
    f.seconds = secondsSince(clock);
    f.peakMb = peakMegabytes();
    f.openMb = residentMegabytes();
    return f;
}

// Where the invoice window's time and memory go: its header recordset alone, read whole (every invoice
// with every column) and by pages as the window reads it, and the invoices' keys alone, read as the
// window reads them, by the same connection.
enum class InvoiceRead { Whole, Paged, KeysOnly };

Figure readInvoices(InvoiceRead how)
{
    Figure f;
    f.startMb = residentMegabytes();
    restartPeak();
    QElapsedTimer clock;
    clock.start();
    Database& db = CompanyDb::db();
    const QString where = QStringLiteral(" FROM [AR Sales] WHERE [AR SALE Document Type] = ? ORDER BY [AR SALE Document #]");
    const QString keySource = QStringLiteral("SELECT [AR SALE Document #]") + where;
    qsizetype count = 0;
    Recordset rs(db);
    if (how == InvoiceRead::KeysOnly) {
        count = qsizetype(
            RecordsetPages::readKeys(db, keySource, {QStringLiteral("Invoice")}, {QStringLiteral("AR SALE Document #")}, true).size());
    } else {
        Recordset::Options o;
        o.source = QStringLiteral("SELECT *") + where;
        o.keySource = keySource;
        o.params = {QStringLiteral("Invoice")};
        o.lock = Recordset::Lock::BatchOptimistic;
        o.updateTable = QStringLiteral("AR Sales");
        o.keyFields = {QStringLiteral("AR SALE Document #")};
        if (how == InvoiceRead::Paged)
            o.pageSize = Recordset::kWindowPageSize;
        rs.open(o);
        count = rs.recordCount();
    }
    f.seconds = secondsSince(clock);
    f.peakMb = peakMegabytes();
    f.openMb = residentMegabytes();
    f.note = QStringLiteral("%1 rows").arg(count);
    return f;
}

// Beside Pay Many Vendors: the first cash account's next check number as the window finds it, and the
// bank's spent numbers read whole (as it found the number before).
Figure checkNumber(bool whole)
{
    Figure f;
    f.startMb = residentMegabytes();
    restartPeak();
    Database& db = CompanyDb::db();
    const QString bank = db.scalar(QStringLiteral("SELECT MIN([GL COA Account No]) FROM [projGLCOACash]")).toString();
    const qint64 requests = requestsSoFar();
    QElapsedTimer clock;
    clock.start();
    if (whole)
        f.note = CheckNumbers::Spent::Of(db, bank).contains(QStringLiteral("1")) ? QStringLiteral("1 spent") : QStringLiteral("1 free");
    else
        f.note = QStringLiteral("next ") + CheckNumbers::Next(db, bank);
    f.seconds = secondsSince(clock);
    f.requests = requestsSoFar() - requests;
    f.peakMb = peakMegabytes();
    f.openMb = residentMegabytes();
    return f;
}

// For Batch Posting in the big book: 1,000 of its newest invoices written again unposted (their lines
// too, under numbers of their own), with Sales Setup's accounts set; a 200th of the invoices in a smaller
// book (10 at --scale=0.01), whatever --scale says of a book made earlier, or --batch of them. Each run
// posts as many more. Answers how many were written.
int addUnpostedInvoices(Database& db)
{
    int written = 0;
    const QString prefix = QStringLiteral("BATCH %1 ").arg(QDateTime::currentMSecsSinceEpoch());
    {
        Transaction t(db);
        // Sales Setup's accounts, as a bookkeeper sets them before the first posting of the program's own.
        using C = CompanySettings::Col;
        const CompanySettings settings = CompanySettings::readOrEmpty(db);
        const QString sales = firstOfType(db, QStringLiteral("Sales"));
        const std::pair<QString, QString> wanted[] = {{C::SalesARAcct, firstOfType(db, QStringLiteral("Accounts Receivable"))},
                                                      {C::SalesSalesAcct, sales},
                                                      {C::SalesInventoryAcct, firstOfType(db, QStringLiteral("Cash"))},
                                                      {C::SalesCOGSAcct, firstOfType(db, QStringLiteral("Expense"))},
                                                      {C::SalesMiscAcct, sales}};
        for (const auto& [col, account] : wanted)
            if (settings.text(col).isEmpty())
                CompanySettings::write(db, col, account);
        const QString columns = QStringLiteral(
            "[AR SALE Document Type], [AR SALE Saved YN], [AR SALE Date], [AR SALE Due Date], [AR SALE Customer ID], [AR SALE Bill To], "
            "[AR SALE Billing Customer], [AR SALE Billing Address 1], [AR SALE Billing City], [AR SALE Shipping ID], [AR SALE Ship To], "
            "[AR SALE Payment Terms], [AR SALE Subtotal], [AR SALE Total], [AR SALE Balance Due]");
        const int count = gBatch > 0 ? gBatch
                                     : std::clamp(db.scalar(QStringLiteral("SELECT COUNT(*) FROM [AR Sales]")).toInt() / 200, 10, 1000);
        written = db.exec(QStringLiteral("INSERT INTO [AR Sales] ([AR SALE Ext Document #], [AR SALE Posted YN], %1) "
                                         "SELECT ? || CAST([AR SALE Document #] AS VARCHAR(20)), 0, %1 FROM [AR Sales] "
                                         "WHERE [AR SALE Document Type] = 'Invoice' AND [AR SALE Posted YN] = 1 "
                                         "ORDER BY [AR SALE Document #] DESC LIMIT ?")
                              .arg(columns),
                          {prefix, count});
        const QString lines = QStringLiteral(
            "[AR SALED Qty], [AR SALED Date], [AR SALED Item Id], [AR SALED Units], [AR SALED Description], "
            "[AR SALED Unit Price], [AR SALED Item Total], [AR SALED Posting Account]");
        db.exec(QStringLiteral(
                    "INSERT INTO [AR Sales Detail] ([AR SALED Document #], %1) SELECT n.[AR SALE Document #], %2 "
                    "FROM [AR Sales] n JOIN [AR Sales Detail] d ON n.[AR SALE Ext Document #] = ? || CAST(d.[AR SALED Document #] "
                    "AS VARCHAR(20)) ORDER BY d.[AR SALED ID]")
                    .arg(lines, QStringLiteral("d.[AR SALED Qty], d.[AR SALED Date], d.[AR SALED Item Id], d.[AR SALED Units], "
                                               "d.[AR SALED Description], d.[AR SALED Unit Price], d.[AR SALED Item Total], "
                                               "d.[AR SALED Posting Account]")),
                {prefix});
        t.commit();
    }
    return written;
}

// The batch run of the engine over them, as its window runs it, its progress told at each step.
Figure batchPosting(Main_Menu&)
{
    Database& db = CompanyDb::db();
    addUnpostedInvoices(db);
    Figure f;
    f.startMb = residentMegabytes();
    restartPeak();
    const qint64 requests = requestsSoFar();
    const PostingCosts costs(db);
    QElapsedTimer clock;
    clock.start();
    const BenchBatch b = RunBenchBatch(db);
    f.seconds = secondsSince(clock);
    f.requests = requestsSoFar() - requests;
    f.commits = costs.commits();
    f.cpuSeconds = costs.cpuSeconds();
    const int posted = b.posted;
    f.documents = posted;
    const BatchPosting::RunResult& r = b.result;
    f.note = QStringLiteral("%1 of %2 posted").arg(posted).arg(r.items.size());
    if (posted == 0 && !r.notices.list.isEmpty())
        f.note += QStringLiteral(": ") + r.notices.list.first().text;
    f.peakMb = peakMegabytes();
    f.openMb = residentMegabytes();
    return f;
}

// The same through the Batch Posting window: the list loaded, then Post clicked (the progress window
// showing after its moment, the summary answered).
Figure batchPostingWindow(Main_Menu& main)
{
    int listed = 0;
    Figure f = stepInWindow<frm_AR_Batch_Posting>(
        main, QStringLiteral("mnuSalesBatchPosting"),
        [&listed](frm_AR_Batch_Posting& w) {
            listed = addUnpostedInvoices(CompanyDb::db());
            w.LoadList();
        },
        [](frm_AR_Batch_Posting& w) { w.cmdPost_Click(); },
        [](frm_AR_Batch_Posting& w) { return rowsOf(w, QStringLiteral("grdDataGrid")) + QStringLiteral(" left"); });
    f.documents = listed;
    return f;
}

// Pay Many Vendors' check run in the big book, as its window runs it once the list is built: every
// vendor with documents due paid in full (2,000 checks in the big book), each check's payment written,
// made ready to print and posted, its progress told at each step of the three. Each run adds one open
// voucher a vendor first, so that a second run has as many checks as the first (the first also pays
// what the book left open).
Figure payManyCheckRun(Main_Menu&)
{
    Database& db = CompanyDb::db();
    const QDate checkDate = Clock::today();
    {
        Transaction t(db);
        using C = CompanySettings::Col;
        const CompanySettings settings = CompanySettings::readOrEmpty(db);
        if (settings.text(C::PurchaseAPAcct).isEmpty())
            CompanySettings::write(db, C::PurchaseAPAcct, firstOfType(db, QStringLiteral("Accounts Payable")));
        if (settings.text(C::PurchaseDiscountAcct).isEmpty())
            CompanySettings::write(db, C::PurchaseDiscountAcct, firstOfType(db, QStringLiteral("Expense")));
        const QVariant amount = Money::fromWhole(100).toVariant();
        db.exec(QStringLiteral("INSERT INTO [AP Purchase] ([AP PO Ext Document No], [AP PO Document Type], [AP PO Saved YN], "
                               "[AP PO Posted YN], [AP PO Date], [AP PO Due Date], [AP PO Vendor ID], [AP PO Vendor Name], "
                               "[AP PO Subtotal], [AP PO Total Amount], [AP PO Amount Paid], [AP PO Balance Due]) "
                               "SELECT ? || [AP VEN ID], 'Voucher', 1, 1, ?, ?, [AP VEN ID], 'Vendor', ?, ?, 0, ? FROM [AP Vendor]"),
                {QStringLiteral("PM %1 ").arg(QDateTime::currentMSecsSinceEpoch()), checkDate.addDays(-30), checkDate, amount, amount,
                 amount});
        t.commit();
    }
    PayMany::BuildPayManyTables(db, {}, checkDate);
    Figure f;
    f.startMb = residentMegabytes();
    restartPeak();
    PayManyRun::Inputs in;
    in.bankAccount = db.scalar(QStringLiteral("SELECT MIN([GL COA Account No]) FROM [projGLCOACash]")).toString();
    in.checkDate = checkDate;
    in.firstCheckNo = CheckNumbers::Next(db, in.bankAccount);
    PayManyRun::Hooks hooks;
    hooks.printerReady = [] { return true; };
    hooks.printedCorrectly = [] { return true; };
    int steps = 0;
    QString on;
    const ProgressFn step = [&steps](int, int) {
        ++steps;
        return true;
    };
    hooks.writing = step;
    hooks.making = step;
    hooks.posting = step;
    hooks.on = [&on](const QString& what) { on = what; };
    const qint64 requests = requestsSoFar();
    const PostingCosts costs(db);
    QElapsedTimer clock;
    clock.start();
    const PayManyRun::Outcome out = PayManyRun::Run(db, in, hooks);
    f.seconds = secondsSince(clock);
    f.requests = requestsSoFar() - requests;
    f.commits = costs.commits();
    f.cpuSeconds = costs.cpuSeconds();
    int firstPayment = 0;
    for (const PayManyRun::Check& c : out.checks) {
        f.documents += c.posted ? 1 : 0;
        firstPayment = firstPayment == 0 ? c.paymentId : std::min(firstPayment, c.paymentId);
    }
    // Reconciled once timed, so that a kept book's reconciliation lists as many checks in later runs.
    if (firstPayment > 0)
        db.exec(QStringLiteral("UPDATE [AP Payment Header] SET [AP PAY Reconciled] = 1 WHERE [AP PAY ID] >= ?"), {firstPayment});
    f.note = QStringLiteral("%1 of %2 checks posted").arg(f.documents).arg(out.checks.size());
    if (out.result != PayManyRun::Result::Posted && !out.notices.list.isEmpty())
        f.note += QStringLiteral(": ") + out.notices.list.first().text;
    f.peakMb = peakMegabytes();
    f.openMb = residentMegabytes();
    return f;
}

struct Action {
    const char* name;
    std::function<Figure(Main_Menu&)> run;
};

Backend gBackend = Backend::SQLite;
QString gStoreFolder;

std::vector<Action> actions(const QString& pdfFolder)
{
    auto window = [](const char* item) { return [item](Main_Menu& m) { return openWindow(m, QString::fromLatin1(item)); }; };
    auto report = [pdfFolder](const char* item) {
        return [item, pdfFolder](Main_Menu& m) { return openReport(m, QString::fromLatin1(item), pdfFolder); };
    };
    std::vector<Action> list{
        {"Sales > Invoice", window("mnuSalesSalesEntry")},
        {"invoice headers, Recordset", [](Main_Menu&) { return readInvoices(InvoiceRead::Whole); }},
        {"invoice headers, by pages", [](Main_Menu&) { return readInvoices(InvoiceRead::Paged); }},
        {"invoice keys alone", [](Main_Menu&) { return readInvoices(InvoiceRead::KeysOnly); }},
        {"Sales > Cash Receipts", window("mnuSalesCashReceipts")},
        {"Purchasing > Voucher", window("mnuPurchasingVoucher")},
        {"Accounting > GL Entry", window("mnuAccountingGLEntry")},
        {"Setup > Customers", window("mnuDataAR_Customer")},
        {"Customers, to the last", customersToLast},
        {"customer pick list", openCustomerPick},
        {"pick list, slowest key", typeInCustomerPick},
        {"Cash Receipts, 2,000 docs", [](Main_Menu& m) { return receiptsOfLargeCustomer(m, false); }},
        {"Cash Receipts, new receipt", [](Main_Menu& m) { return receiptsOfLargeCustomer(m, true); }},
        {"Payroll > Pay Employees", window("mnuPayrollPayEmployees")},
        {"Pay Many Vendors", window("mnuPurchasingPayManyVendors")},
        {"Pay Many, next check no", [](Main_Menu&) { return checkNumber(false); }},
        {"Pay Many, spent numbers", [](Main_Menu&) { return checkNumber(true); }},
        {"Cash Payments, a vendor", paymentsOfVendor},
        {"Payroll > Employees Setup", window("mnuPayrollEmploeesSetup")},
        {"Bank Reconciliation", window("mnuAccountingBankReconsiliation")},
        {"Bank Reconciliation Recalc", bankReconciliationRecalc},
        {"Batch Posting, engine run", batchPosting},
        {"Batch Posting window", batchPostingWindow},
        {"Pay Many, check run", payManyCheckRun},
        {"Open Company list", [](Main_Menu&) { return companyList(gBackend, gStoreFolder); }},
        {"Trial Balance Summary", report("mnuTrialBalanceSummary")},
        {"Balance Sheet", report("mnuBalanceSheet")},
    };
    if (gAllReports) {
        list.push_back({"Trial Balance Detail", report("mnuTrialBalanceDetail")});
        // The other reports over many rows: registers, journals and lists.
        for (const auto& [name, item] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"Invoice Register", "mnuInvoiceRegister"},
                 {"Cash Receipts Journal", "mnuCashReceiptsJournal"},
                 {"Cash Disbursement Journal", "mnuCashDisbursementJournal"},
                 {"General Journal by Date and Account", "mnuGeneralJournalbyDateAcct"},
                 {"General Journal by Date and Reference", "mnuGeneralJournalbyDateReference"},
                 {"GL Posting by Check No", "mnuGLPostingbyCheckNo"},
                 {"Customer List Detail", "mnuCustomerListDetail"},
                 {"Bank Register", "mnuBankRegister"},
                 {"Check Register", "mnuCheckRegister"},
                 {"Sales Tax Report", "mnuSalesTaxReport"},
             })
            list.push_back({name, report(item)});
        list.push_back({"Aged Receivables work table", [](Main_Menu&) {
                            return workTable([](Database& db) {
                                const AgedBalances::Outcome built = Sales_Module::BuildAgedReceivables(db);
                                return built ? QStringLiteral("%1 rows").arg(built.rows) : QStringLiteral("not built");
                            });
                        }});
        list.push_back({"Statements' lines", [](Main_Menu&) {
                            return workTable([](Database& db) {
                                const int customers = CustomerStatements::BuildSelection(db);
                                CustomerStatements::BuildSelected(db, CustomerStatements::today());
                                return QStringLiteral("%1 customers").arg(customers);
                            });
                        }});
        list.push_back({"Aged Receivables Summary", report("mnuAgedReceivablesSummary")});
        list.push_back({"Aged Receivables Detail", report("mnuAgedReceivablesDetail")});
        // Every customer's statement, as the statements window prints them.
        list.push_back({"Customer Statements", [pdfFolder](Main_Menu& m) {
                            return openReport(m, QString(), pdfFolder, [] {
                                Database& db = CompanyDb::db();
                                CustomerStatements::BuildSelection(db);
                                CustomerStatements::Batches batches(db, CustomerStatements::today());
                                batches.start();
                                const WorkTableBatches reading = batches.reading();
                                Reports::RunReport(QStringLiteral("customer_statements.htm"), false, &reading);
                            });
                        }});
    }
    std::erase_if(list, [](const Action& a) { return !chosen(QString::fromLatin1(a.name)); });
    return list;
}

// Each action --runs times: the first figure, and the fastest time of the runs.
std::vector<std::pair<Figure, double>> timeActions(Main_Menu& main, const std::vector<Action>& list)
{
    main.EnableCompanyMenus(true);
    QCoreApplication::processEvents();
    std::vector<std::pair<Figure, double>> out;
    for (const Action& a : list) {
        Figure first;
        double best = -1;
        for (int run = 0; run < gRuns; ++run) {
            const Figure f = a.run(main);
            if (run == 0)
                first = f;
            if (f.seconds >= 0 && (best < 0 || f.seconds < best))
                best = f.seconds;
        }
        say("  %-26s %s%s\n", a.name,
            first.seconds < 0 ? "not shown in time" : qPrintable(QString::number(first.seconds, 'f', 3) + QStringLiteral(" s")),
            first.requests < 0 ? "" : qPrintable(QStringLiteral(", %1 requests").arg(first.requests)));
        out.emplace_back(first, best);
    }
    return out;
}

QString seconds(double s)
{
    return s < 0 ? QStringLiteral("-") : QString::number(s, 'f', s < 10 ? 3 : 1);
}

Messages::Answer quietAnswer(const Messages::Message& m)
{
    say("    message: %s: %s\n", qPrintable(m.title), qPrintable(QString(m.text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    if (!gYesTo.isEmpty() && m.title == gYesTo && m.buttons == Messages::Buttons::YesNo)
        return Messages::Answer::Yes;
    switch (m.buttons) {
    case Messages::Buttons::Ok: return Messages::Answer::Ok;
    case Messages::Buttons::YesNo: return Messages::Answer::No;
    case Messages::Buttons::AbortRetryIgnore: return Messages::Answer::Abort;
    default: return Messages::Answer::Cancel;
    }
}

} // namespace

int main(int argc, char** argv)
{
    AccountBalances::giveTotalsFillToUpgrade();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--scale="))
            gScale = std::max(1e-4, a.mid(8).toDouble());
        else if (a.startsWith("--runs="))
            gRuns = std::max(1, a.mid(7).toInt());
        else if (a.startsWith("--timeout="))
            gTimeoutSeconds = std::max(1, a.mid(10).toInt());
        else if (a == "--reports=all")
            gAllReports = true;
        else if (a.startsWith("--only="))
            gOnly = QString::fromUtf8(a.mid(7));
        else if (a.startsWith("--companies="))
            gCompanies = std::max(0, a.mid(12).toInt());
        else if (a.startsWith("--reuse="))
            gReuse = QString::fromUtf8(a.mid(8));
        else if (a.startsWith("--store="))
            gStore = QString::fromUtf8(a.mid(8));
        else if (a == "--pdf-workers")
            gPdfWorkers = true;
        else if (a.startsWith("--batch="))
            gBatch = std::max(1, a.mid(8).toInt());
        else {
            std::fprintf(stderr,
                         "usage: %s [--scale=F] [--runs=N] [--timeout=S] [--reports=all] [--only=TEXT] [--companies=N] [--reuse=NAME] "
                         "[--pdf-workers] [--store=DIR] [--batch=N]\n",
                         argv[0]);
            return 2;
        }
    }
    QApplication::setOrganizationName(QStringLiteral("Torvik"));
    QApplication::setApplicationName(QStringLiteral("TorvikBigBook"));
    QTemporaryDir scratch;
    BenchDatabase::keepFolder(scratch);
    // Settings, reports and the SQLite books of its own, gone afterwards.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.filePath(QStringLiteral("settings")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.filePath(QStringLiteral("settings")));
    qputenv("TORVIK_REPORT_DIR", scratch.filePath(QStringLiteral("reports")).toUtf8());
    Messages::setHandler(quietAnswer);
    MenuTable::Install();
    Main_Menu main;
    main.resize(1280, 800);
    main.show();
    QCoreApplication::processEvents();

    const BookSize size = sizeAt(gScale);
    const std::vector<Action> list = actions(scratch.path());
    struct Row {
        std::string backend;
        std::vector<std::pair<Figure, double>> small, big;
    };
    std::vector<Row> rows;
    try {
        for (const Backend backend : BenchDatabase::backends()) {
            Row row{backend == Backend::SQLite ? "SQLite" : "PostgreSQL", {}, {}};
            gBackend = backend;
            gStoreFolder = gStore.isEmpty() ? scratch.filePath(QStringLiteral("companies")) : gStore;
            const QString stem = gReuse.isEmpty() ? QStringLiteral("torvik_bench_bigbook_%1").arg(QCoreApplication::applicationPid())
                                                  : QStringLiteral("torvik_bench_bigbook_") + gReuse;
            // Other companies on the same server (or in the same folder), as New Company makes them.
            Companies others(backend, stem, gStoreFolder);
            say("%s: a new book\n", row.backend.c_str());
            {
                Book book(backend, stem + QStringLiteral("_new"), gStoreFolder);
                row.small = timeActions(main, list);
            }
            say("%s: a book of %d customers, %d invoices, %d receipts, %d vouchers, %d checks (scale %g)\n", row.backend.c_str(),
                size.customers, size.invoices, size.receipts, size.vouchers, size.checks, gScale);
            {
                Book book(backend, stem + QStringLiteral("_big"), gStoreFolder);
                if (!book.reused())
                    fillBook(CompanyDb::db(), size, book.accounts());
                row.big = timeActions(main, list);
            }
            rows.push_back(std::move(row));
        }
    } catch (const DbError& e) {
        say("the run ended on a database error: %s\n", qPrintable(e.text()));
        return 1;
    }

    std::printf("\n%-11s %-26s %9s %9s %9s %11s %8s %8s %8s %8s %8s %9s  %s\n", "backend", "action", "new s", "big s", "big best", "PDF s",
                "start MB", "peak MB", "open MB", "added MB", "PDF MB", "requests", "big book");
    for (const Row& r : rows)
        for (size_t i = 0; i < list.size(); ++i) {
            const Figure& s = r.small[i].first;
            const Figure& b = r.big[i].first;
            std::printf("%-11s %-26s %9s %9s %9s %11s %8ld %8ld %8ld %8ld %8ld %9s  %s\n", r.backend.c_str(), list[i].name,
                        qPrintable(seconds(s.seconds)), qPrintable(seconds(b.seconds)), qPrintable(seconds(r.big[i].second)),
                        qPrintable(seconds(b.pdfSeconds) + QLatin1Char('/') + seconds(s.pdfSeconds)), b.startMb, b.peakMb, b.openMb,
                        b.peakMb - b.startMb, b.pdfPeakMb, qPrintable(b.requests < 0 ? QStringLiteral("-") : QString::number(b.requests)),
                        qPrintable(b.note));
        }
    std::printf(
        "(\"new s\": the action in a new book; \"big s\": the first time in the big book, \"big best\" the fastest of %d; "
        "\"PDF s\": big/new; memory in the big book, \"added\" its peak over its start, \"PDF MB\" the peak while the PDF is written)\n",
        gRuns);
    // The runs of postings by document, in figures that follow the code rather than the machine's load.
    bool postings = false;
    for (const Row& r : rows)
        for (size_t i = 0; i < list.size(); ++i) {
            const Figure& b = r.big[i].first;
            if (b.documents <= 0)
                continue;
            if (!postings)
                std::printf("\n%-11s %-26s %10s %14s %14s %14s %12s\n", "backend", "postings (big book)", "documents", "requests/doc",
                            "commits/doc", "CPU ms/doc", "ms/doc");
            postings = true;
            const double n = double(b.documents);
            std::printf("%-11s %-26s %10lld %14.1f %14s %14.2f %12.2f\n", r.backend.c_str(), list[i].name, qlonglong(b.documents),
                        double(b.requests) / n,
                        qPrintable(b.commits < 0 ? QStringLiteral("-") : QString::number(double(b.commits) / n, 'f', 2)),
                        b.cpuSeconds * 1000 / n, b.seconds * 1000 / n);
        }
    if (!gPdfRuns.empty()) {
        // "slices": how many the save drew at once of the workers given (one where a join would hold too much).
        std::printf("\n%-40s %8s %8s %7s %9s %14s %8s\n", "report (PDF by slices at once)", "sheets", "workers", "slices", "PDF s",
                    "CPU s/1000", "peak MB");
        for (const PdfRun& r : gPdfRuns)
            std::printf("%-40s %8d %8d %7d %9s %14.2f %8ld\n", qPrintable(r.report.left(40)), r.sheets, r.workers,
                        ReportSheets::slicesFor(r.sheets, r.workers, 40), qPrintable(seconds(r.seconds)),
                        r.sheets > 0 ? r.cpuSeconds * 1000 / r.sheets : 0.0, r.peakMb);
    }
    return 0;
}
