// A long report from its rows to the viewer: Aged Receivables Detail over a book of many customers of
// many documents each (its work table and customers written straight into the schema), expanded into
// its pages as a report run writes them, then the viewer opened offscreen on them (to its first page
// loaded) and the whole report saved as one PDF file. Prints the times, the pages, the PDF's pages and
// the peak memory of the program and of the browser's processes. Runs on SQLite and, when TORVIK_TEST_PG
// names a server, on PostgreSQL.
//
//   build/bin/bench_report_pages [--customers=N] [--documents=N] [--no-pdf] [--workers=N]
//
// --workers lays the PDF out with that many browser pages at once in place of the viewer's own choice.
#include "BenchDatabase.h"
#include "ResidentSize.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "reports/ReportFiles.h"
#include "reports/ReportPdf.h"
#include "reports/ReportPdfWriter.h"
#include "reports/clsReport.h"
#include "reports/frmReportViewer.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>

namespace {

int gCustomers = 20000;
int gDocuments = 20;
bool gPdf = true;
int gWorkers = 0; // 0: as the viewer saves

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
        if (text.mid(0, close).contains("QtWebEngine"))
            browser << pid.toLongLong();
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
    }
    m.resident /= 1024;
    m.proportional /= 1024;
    return m;
}

struct Figures {
    double written = 0, firstPage = 0, pdf = 0;
    int pages = 0, pdfPages = 0;
    qint64 bytes = 0;
    long browserPeak = 0, browserPssPeak = 0;
};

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

    QTimer sampler;
    auto sample = [&f] {
        const BrowserMemory m = browserMemory();
        f.browserPeak = std::max(f.browserPeak, m.resident);
        f.browserPssPeak = std::max(f.browserPssPeak, m.proportional);
    };
    QObject::connect(&sampler, &QTimer::timeout, sample);
    sampler.start(100);

    frmReportViewer* viewer = frmReportViewer::create();
    QSignalSpy loaded(viewer->WebBrowser1, &QWebEngineView::loadFinished);
    clock.restart();
    viewer->navigate(QUrl::fromLocalFile(ReportFiles::framesetPath()));
    if (!loaded.wait(600000))
        qFatal("the viewer did not load");
    f.firstPage = clock.elapsed() / 1000.0;
    if (gPdf) {
        clock.restart();
        if (gWorkers > 0) {
            QList<QUrl> urls;
            for (int p = 1; p <= viewer->pageCount(); ++p)
                urls << viewer->pageUrl(p);
            ReportPdfWriter writer;
            QSignalSpy saved(&writer, &ReportPdfWriter::finished);
            writer.start(urls, pdfPath, viewer->pdfLayout(), gWorkers);
            if (!saved.wait(3600000) || !saved.value(0).value(0).toBool())
                qFatal("the PDF was not saved");
        } else {
            QSignalSpy saved(viewer, &frmReportViewer::pdfSaved);
            viewer->savePdf(pdfPath);
            if (!saved.wait(3600000) || !saved.value(0).value(1).toBool())
                qFatal("the PDF was not saved");
        }
        f.pdf = clock.elapsed() / 1000.0;
        f.pdfPages = ReportPdf::pageCount(pdfPath);
    }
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
    std::printf("%-12s %10s %8s %10s %11s %9s %9s %12s %12s %12s\n", "backend", "written s", "pages", "MB", "1st page s", "PDF s",
                "PDF pages", "program MB", "browser MB", "browser PSS");
    auto dbs = BenchDatabase::createAll(QStringLiteral("torvik_bench_pages"), folder.path());
    for (auto& b : dbs) {
        fillBook(b->db());
        const Figures f = runOn(b->db(), shipped + QStringLiteral("Aged_Receivable_Detail.htm"),
                                folder.filePath(QStringLiteral("report.pdf")));
        std::printf("%-12s %10.2f %8d %10.1f %11.2f %9.1f %9d %12ld %12ld %12ld\n", b->backendName().c_str(), f.written, f.pages,
                    double(f.bytes) / 1e6, f.firstPage, f.pdf, f.pdfPages, peakMegabytes(), f.browserPeak, f.browserPssPeak);
        std::fflush(stdout);
    }
    return 0;
}
