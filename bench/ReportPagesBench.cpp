// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A long report from its rows to the viewer: Aged Receivables Detail over a book of many customers of
// many documents each (its work table and customers written straight into the schema), expanded into
// its pages as a report run writes them, then the viewer opened offscreen on them (to its first page
// loaded) and the whole report saved as one PDF file. Prints the times, the pages, the PDF's pages and
// the peak memory of the program and of the browser's processes. Runs on SQLite and, when TORVIK_TEST_PG
// names a server, on PostgreSQL.
//
//   build/bin/bench_report_pages [--customers=N] [--documents=N] [--no-pdf] [--workers=N] [--runs=N] [--compare]
//
// --workers draws the PDF in that many slices at once in place of the viewer's own choice.
// --runs saves the PDF that many times over the same pages and keeps the fastest; each run is printed
// with the processor time the browser's processes spent on it. --compare takes turns with the pages
// printed as they were written (each from the page itself, laid out for the screen first), as the
// writer printed them before it made a copy for print, and prints the figures of both.
#include "BenchDatabase.h"
#include "ResidentSize.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "reports/ReportFiles.h"
#include "reports/ReportPdf.h"
#include "reports/ReportSheets.h"
#include "reports/clsReport.h"
#include "reports/frmReportViewer.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

int gCustomers = 20000;
int gDocuments = 20;
bool gPdf = true;
int gWorkers = 0; // 0: as the viewer saves
int gRuns = 1;
bool gCompare = false;

void fillBook(Database& db)
{
    db.execDdl(QStringLiteral("CREATE TABLE [SYS Company] ([SYS COM Company Name] VARCHAR(50), [SYS COM Sales Period 1] INTEGER, "
                              "[SYS COM Sales Period 2] INTEGER, [SYS COM Sales Period 3] INTEGER)"));
    db.exec(QStringLiteral("INSERT INTO [SYS Company] VALUES ('Bench Books', 30, 60, 90)"));
    db.execDdl(QStringLiteral("CREATE TABLE [AR Customer] ([AR CUST Customer ID] VARCHAR(10) PRIMARY KEY, [AR CUST Name] VARCHAR(50))"));
    db.execDdl(
        QStringLiteral("CREATE TABLE [Print Aged Receivables Work] ([Customer ID] VARCHAR(10), [Order] INTEGER, [Transaction Date] DATE, "
                       "[Transaction Type] VARCHAR(20), [Transaction ID] VARCHAR(20), [Transaction Description] VARCHAR(50), "
                       "[Period 1] BIGINT, [Period 2] BIGINT, [Period 3] BIGINT, [Period 4] BIGINT, [Balance] BIGINT)"));
    Transaction t(db);
    int order = 0;
    for (int c = 0; c < gCustomers; ++c) {
        const QString id = QStringLiteral("C%1").arg(c, 6, 10, QLatin1Char('0'));
        db.exec(QStringLiteral("INSERT INTO [AR Customer] VALUES (?, ?)"), {id, QStringLiteral("Customer %1 & Sons").arg(c)});
        for (int d = 0; d < gDocuments; ++d) {
            const Money amount = Money::fromCents(qint64(c % 97) * 1000 + d * 137 + 99);
            QVariantList periods = {QVariant(), QVariant(), QVariant(), QVariant()};
            periods[d % 4] = QVariant::fromValue(amount);
            db.exec(QStringLiteral("INSERT INTO [Print Aged Receivables Work] VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, ++order, QDate(2026, 1, 1).addDays((c + d * 11) % 365), QStringLiteral("Invoice"),
                     QStringLiteral("%1").arg(100000 + order), QStringLiteral("Sale of goods"), periods[0], periods[1], periods[2],
                     periods[3], QVariant::fromValue(amount)});
        }
    }
    t.commit();
}

// The memory of the browser's processes (the program's children and theirs, none of another
// program's), in MB: resident, shared pages counted in each process, and proportional, shared pages
// divided among the processes that share them (what they hold together).
struct BrowserMemory {
    long resident = 0, proportional = 0;
    // The processor time of the browser's processes so far, in seconds: their own and that of the
    // processes they have reaped (a renderer ended is counted in the process that started it).
    double cpu = 0;
};

long kilobytesOf(const QString& file, const QByteArray& key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

BrowserMemory browserMemory()
{
    QHash<qint64, qint64> parents;
    QHash<qint64, qint64> ticks;
    QList<qint64> browser;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The name is in brackets and may hold spaces: the fields after it are counted from its end.
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        const QList<QByteArray> after = text.mid(close + 2).split(' ');
        if (close < 0 || after.size() < 2)
            continue;
        parents.insert(pid.toLongLong(), after[1].toLongLong());
        if (text.mid(0, close).contains("QtWebEngine")) {
            browser << pid.toLongLong();
            // utime, stime, cutime and cstime: the 14th to 17th fields of the line, the 12th to 15th after the name.
            if (after.size() > 14)
                ticks.insert(pid.toLongLong(),
                             after[11].toLongLong() + after[12].toLongLong() + after[13].toLongLong() + after[14].toLongLong());
        }
    }
    const qint64 self = QCoreApplication::applicationPid();
    BrowserMemory m;
    for (const qint64 pid : browser) {
        qint64 up = parents.value(pid);
        while (up > 1 && up != self)
            up = parents.value(up);
        if (up != self)
            continue;
        const QString proc = QStringLiteral("/proc/%1/").arg(pid);
        m.resident += kilobytesOf(proc + QStringLiteral("status"), "VmRSS:");
        m.proportional += kilobytesOf(proc + QStringLiteral("smaps_rollup"), "Pss:");
        m.cpu += double(ticks.value(pid)) / double(sysconf(_SC_CLK_TCK));
    }
    m.resident /= 1024;
    m.proportional /= 1024;
    return m;
}

// How the PDF is saved: as the viewer saves it, or (--compare) with every page printed as it was
// written, from the page itself instead of a copy made for print (a base of the page's own keeps the
// writer from copying it).
enum Way { AsSaved, AsWritten };

struct Figures {
    double written = 0, firstPage = 0;
    int pages = 0, pdfPages = 0;
    qint64 bytes = 0;
    // By way of saving.
    double pdf[2] = {0, 0}, pdfCpu[2] = {0, 0};
    long browserPeak[2] = {0, 0}, browserPssPeak[2] = {0, 0};
};

// Gives each page a base of its own (its own address, so nothing else changes), or takes it away.
void markPagesAsWritten(const QList<QUrl>& pages, bool mark)
{
    for (const QUrl& page : pages) {
        QFile f(page.toLocalFile());
        if (!f.open(QIODevice::ReadOnly))
            qFatal("a page cannot be read");
        QByteArray html = f.readAll();
        f.close();
        const QByteArray base = "<base href=\"" + page.toString(QUrl::FullyEncoded).toHtmlEscaped().toUtf8() + "\">";
        if (mark && !html.contains(base))
            html.replace("<head>", "<head>" + base);
        else if (!mark)
            html.replace(base, "");
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(html) != html.size())
            qFatal("a page cannot be written");
    }
}

Figures runOn(Database& db, const QString& templatePath, const QString& pdfPath)
{
    Figures f;
    QElapsedTimer clock;
    clock.start();
    {
        clsReport report;
        report.setConnection(&db);
        report.setFilename(templatePath);
        ReportFiles::PageFiles pages;
        if (!pages.begin())
            qFatal("no report folder");
        report.setPages(&pages);
        report.Parse();
        if (report.parseFailed())
            qFatal("the parse failed");
        if (auto e = pages.commit(report.outputOk()))
            qFatal("%s", qPrintable(*e));
        if (auto e = ReportFiles::writeNavigation(report.leftHtml()))
            qFatal("%s", qPrintable(*e));
        f.pages = report.pageCount();
    }
    f.written = clock.elapsed() / 1000.0;
    for (int p = 1; p <= f.pages; ++p)
        f.bytes += QFileInfo(ReportFiles::outputFolder() + QLatin1Char('/') + ReportOutput::pageFile(p)).size();

    // The browser's memory is sampled on a thread of its own, four times a second: reading every page
    // table of the browser's processes takes the processor a while, and on the program's main thread,
    // which is also the browser's, it held back the browser's own work.
    std::atomic<bool> sampling = true;
    std::atomic<int> way = AsSaved;
    std::mutex peaks;
    auto sample = [&f, &peaks, &way] {
        const BrowserMemory m = browserMemory();
        const std::lock_guard lock(peaks);
        f.browserPeak[way] = std::max(f.browserPeak[way], m.resident);
        f.browserPssPeak[way] = std::max(f.browserPssPeak[way], m.proportional);
    };
    std::thread sampler([&sampling, &sample] {
        while (sampling) {
            sample();
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    });

    frmReportViewer* viewer = frmReportViewer::create();
    QSignalSpy loaded(viewer->WebBrowser1, &QWebEngineView::loadFinished);
    clock.restart();
    viewer->navigate(QUrl::fromLocalFile(ReportFiles::framesetPath()));
    if (!loaded.wait(600000))
        qFatal("the viewer did not load");
    f.firstPage = clock.elapsed() / 1000.0;
    QList<QUrl> urls;
    for (int p = 1; p <= viewer->pageCount(); ++p)
        urls << viewer->pageUrl(p);
    const int runs = gCompare ? 2 * gRuns : gRuns;
    for (int run = 0; gPdf && run < runs; ++run) {
        // Each run is timed and its browser processor time counted alone; the figure kept is the
        // fastest. Compared, the two ways take turns, the pages as written first.
        const Way w = gCompare && run % 2 == 0 ? AsWritten : AsSaved;
        if (gCompare)
            markPagesAsWritten(urls, w == AsWritten);
        QCoreApplication::processEvents();
        way = w;
        const double cpuBefore = browserMemory().cpu;
        clock.restart();
        if (gWorkers > 0) {
            QStringList files;
            for (const QUrl& u : urls)
                files << u.toLocalFile();
            ReportSheets::Progress progress;
            if (ReportSheets::savePdf(files, pdfPath, viewer->pdfLayout(), QString(), progress, gWorkers).failure)
                qFatal("the PDF was not saved");
        } else {
            QSignalSpy saved(viewer, &frmReportViewer::pdfSaved);
            viewer->savePdf(pdfPath);
            if (!saved.wait(3600000) || !saved.value(0).value(1).toBool())
                qFatal("the PDF was not saved");
        }
        const double seconds = clock.elapsed() / 1000.0;
        // The renderers let go end a moment later: their time is counted once they are reaped.
        QTest::qWait(500);
        const double cpu = browserMemory().cpu - cpuBefore;
        std::fprintf(stderr, "PDF run %d%s: %.2f s, browser CPU %.1f s\n", run + 1, w == AsWritten ? " (pages as written)" : "", seconds,
                     cpu);
        if (f.pdf[w] == 0 || seconds < f.pdf[w]) {
            f.pdf[w] = seconds;
            f.pdfCpu[w] = cpu;
        }
        const int sheets = ReportPdf::pageCount(pdfPath);
        if (f.pdfPages != 0 && sheets != f.pdfPages)
            qFatal("the two ways saved %d and %d sheets", f.pdfPages, sheets);
        f.pdfPages = sheets;
    }
    sampling = false;
    sampler.join();
    sample();
    viewer->close();
    delete viewer;
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--customers="))
            gCustomers = a.mid(12).toInt();
        else if (a.startsWith("--documents="))
            gDocuments = a.mid(12).toInt();
        else if (a.startsWith("--workers="))
            gWorkers = a.mid(10).toInt();
        else if (a.startsWith("--runs="))
            gRuns = std::max(1, a.mid(7).toInt());
        else if (a == "--compare")
            gCompare = true;
        else if (a == "--no-pdf")
            gPdf = false;
    }
    Messages::setHandler([](const Messages::Message& m) {
        std::fprintf(stderr, "%s\n", qPrintable(m.text));
        return Messages::Answer::Ok;
    });
    QTemporaryDir folder;
    qputenv("TORVIK_REPORT_DIR", (folder.path() + QStringLiteral("/reports")).toUtf8());
    const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/");
    qputenv("TORVIK_RESOURCE_DIR", QCoreApplication::applicationDirPath().toUtf8());

    std::printf("Aged Receivables Detail, %d customers of %d documents\n", gCustomers, gDocuments);
    std::printf("%-12s %10s %8s %10s %11s %9s %9s %9s %12s %12s %12s\n", "backend", "written s", "pages", "MB", "1st page s", "PDF s",
                "PDF CPU s", "PDF pages", "program MB", "browser MB", "browser PSS");
    auto dbs = BenchDatabase::createAll(QStringLiteral("torvik_bench_pages"), folder.path());
    for (auto& b : dbs) {
        fillBook(b->db());
        const Figures f = runOn(b->db(), shipped + QStringLiteral("Aged_Receivable_Detail.htm"),
                                folder.filePath(QStringLiteral("report.pdf")));
        for (const Way w : {AsSaved, AsWritten}) {
            if (w == AsWritten && !gCompare)
                continue;
            std::printf("%-12s %10.2f %8d %10.1f %11.2f %9.1f %9.1f %9d %12ld %12ld %12ld%s\n", b->backendName().c_str(), f.written,
                        f.pages, double(f.bytes) / 1e6, f.firstPage, f.pdf[w], f.pdfCpu[w], f.pdfPages, peakMegabytes(), f.browserPeak[w],
                        f.browserPssPeak[w], w == AsWritten ? "  (pages as written)" : "");
        }
        std::fflush(stdout);
    }
    return 0;
}
