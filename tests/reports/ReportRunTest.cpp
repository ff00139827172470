// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher and the viewer: files written to the report folder, the viewer window on the frameset,
// the wait for a viewer to close, printing and PDF. The browser engine runs offscreen.
#include "ReportTestSupport.h"
#include "SheetTestSupport.h"
#include "frame/Main_Access.h"
#include "platform/db/Transaction.h"
#include "platform/ui/ProgressRun.h"
#include "reports/ReportFiles.h"
#include "reports/ReportPdf.h"
#include "reports/ReportSheets.h"
#include "reports/SheetDeflate.h"
#include "reports/UserParam.h"
#include "reports/frmReportViewer.h"
#include "support/EnvironmentValue.h"
#include "support/MessageScript.h"
#include "support/TestCompany.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <csignal>
#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <sys/time.h>
#include <thread>
#include <zlib.h>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file. Tests that need to
// tell the two apart ask QFile::exists as well, or compare with content that is not empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE leaves just this helper, so a caller goes on after a failed open, with the test
// already marked as failed. The file is replaced, not added to, and it is closed on return, so the
// next reader sees all the bytes.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs a script in the page's own world (page scripts stay off) and answers its result.
QVariant evaluate(QWebEngineView* view, const QString& script)
{
    // The callback writes to these locals by reference, so the function must not return before it
    // has run.
    QVariant result;
    bool done = false;
    QEventLoop loop;
    // ApplicationWorld is apart from the world of the page's scripts but shares the DOM with it.
    // That is why tests can read the shown report although the report's scripts are kept from
    // running.
    view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
        result = v;
        done = true;
        loop.quit();
    });
    // The callback may have run already by the time runJavaScript returns. Its quit() would then
    // have reached a loop not yet started, and exec() would wait with nothing left to end it, so
    // `done` is asked first.
    if (!done)
        loop.exec();
    return result;
}

// One heading per group with its names beneath. The query orders by Sample ID, and Zoë of group B
// is inserted first, yet group A is expected first: the group's order goes before the query's. The
// script at the end sets data-js on the body, so a test can tell whether scripts ran.
const char* const kTemplate =
    "<html><head><meta charset=\"utf-8\"><title>T</title></head><body>"
    "<!report datasource=\"SELECT * FROM [Report Sample] ORDER BY [Sample ID]\"!>"
    "<!section type=\"group\" datasource=\"Sample Group\"!><h2><field type=\"field\" datasource=\"Sample Group\" format=\"\" "
    "computetype=\"\"></h2>"
    "<!section type=\"detail\"!><p><field type=\"field\" datasource=\"Sample Name\" format=\"\" computetype=\"\"></p><!/section:detail!>"
    "<!/section:group!><script>document.body.setAttribute('data-js', 'ran');</script></body></html>";

// Prints the viewer's report through a printer that writes a PDF file; true when it printed.
bool printToPdfFile(frmReportViewer* viewer, const QString& file)
{
    // The printer is a local that printTo takes by pointer, which is why the function stays here
    // until the viewer says it has printed.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    QSignalSpy done(viewer, &frmReportViewer::printed);
    viewer->printTo(&printer);
    // QSignalSpy::wait looks for a signal that comes after it is called, so this relies on
    // `printed` coming from the event loop and not from inside printTo. The limit is five minutes;
    // on a timeout wait answers false and the signal's own result is not looked at.
    return done.wait(300000) && done.value(0).value(0).toBool();
}

} // namespace

// Fixture for the tests that need a company database. Each gets a sample table of two rows, a
// Reports folder of templates and an output folder, both temporary and named to the program
// through environment variables. Tests run a report with Main_Access::RunReport, mostly through
// runAndLoad, then look at the files written and at the viewer.
class ReportRunTest : public CompanyTest {
protected:
    // The tables are made by hand: SetUp adds the sample table, and the paper size test creates
    // [SYS Company] itself, which would fail if the schema had brought one.
    TestCompany::Schema schema() const override { return TestCompany::Schema::Empty; }
    void SetUp() override
    {
        // The browser engine reads these flags when it starts, so they are set before a test can
        // open a viewer. Chromium's sandbox does not start under root, as in many containers.
        // Flags the caller has set are kept as they are.
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
        CompanyTest::SetUp();
        createReportSample(db());
        // These two rows get the Sample IDs 1 and 2. The templates of the longer reports ask for
        // `[Sample ID] > 2` and so leave them out, which keeps row counts and first rows exact
        // there.
        insertSample(db(), {QStringLiteral("Zoë"), QStringLiteral("B"), units(10000), 1.0, 1, QDate(2024, 1, 5), 1});
        insertSample(db(), {QStringLiteral("Al"), QStringLiteral("A"), units(20000), 2.0, 2, QDate(2024, 1, 6), 0});

        // The templates come from a Reports folder of the test's own; the frameset and the stylesheet are
        // the shipped ones.
        QDir(resources_.path()).mkpath(QStringLiteral("Reports"));
        // The shipped files are expected in Reports beside the test program. A failed assertion in
        // SetUp keeps the test body from running, so a missing frameset shows here by name and not
        // as a viewer that fails to load.
        for (const QString& name : {QStringLiteral("ReportView.htm"), QStringLiteral("report.css")}) {
            const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/") + name;
            ASSERT_TRUE(QFile::exists(shipped)) << name.toStdString();
            ASSERT_TRUE(QFile::copy(shipped, resources_.filePath(QStringLiteral("Reports/") + name)));
        }
        writeFile(resources_.filePath(QStringLiteral("Reports/Viewer_Test.htm")), kTemplate);
        // The sample table has no column named Nope, so the template fails while it is expanded,
        // with its query already valid.
        writeFile(resources_.filePath(QStringLiteral("Reports/Broken.htm")),
                  "<!report datasource=\"SELECT * FROM [Report Sample]\"!><field type=\"field\" datasource=\"Nope\" format=\"\">");
        // The parameter has to be asked for, which puts a UserParam prompt in the middle of the
        // run. The answer takes the place of `?x`: with "typed" entered, the page ends in "typed".
        writeFile(resources_.filePath(QStringLiteral("Reports/Asks.htm")),
                  "<!userparam name=\"x\" default=\"\" title=\"Ask\" caption=\"Value\" Format=\"\"!>?x");
        resourceEnv_ = std::make_unique<EnvironmentValue>("TORVIK_RESOURCE_DIR", resources_.path().toUtf8());
        // The report folder is a subfolder that does not exist yet, so a test that puts earlier
        // files there makes it first. PDFs go to output_ itself, one level up, and stay out of the
        // listings of the report folder.
        outputEnv_ = std::make_unique<EnvironmentValue>("TORVIK_REPORT_DIR", output_.path().toUtf8() + "/reports");
        // Both are globals that outlive a test, so each test starts with no viewer known and none
        // marked open.
        gReportViewer = nullptr;
        gReportViewerOpen = false;
    }
    void TearDown() override
    {
        // A viewer left open by a test would still be there for the next one. topLevelWidgets
        // returns a list of its own, so closing windows does not disturb the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmReportViewer*>(w))
                w->close();
        // A closed viewer is deleted by a deferred event, and no event loop runs here to deliver
        // it. Sending it now ends the viewers while the folders and the environment they were
        // opened with are still in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The cancel test sets this delay to zero for the whole process; it is put back to a
        // second for the tests after it.
        ProgressRun::setShowAfter(std::chrono::milliseconds(1000));
        outputEnv_.reset();
        resourceEnv_.reset();
        CompanyTest::TearDown();
    }
    QString out(const QString& file) const { return ReportFiles::outputFolder() + QLatin1Char('/') + file; }
    // Runs a report without waiting for its viewer to close and returns the viewer once its first
    // load has ended, or null when the run opened none. A load that fails or does not end in time
    // marks the test as failed but still returns the viewer.
    frmReportViewer* runAndLoad(const QString& name)
    {
        // A long report's viewer opens, and loads its first page, before the run ends.
        std::optional<bool> loaded;
        // The listener is in place before the run, because the load may finish while RunReport is
        // still at work. Only the first result is kept, so a later navigation does not change the
        // answer.
        auto c = QObject::connect(&ReportViewers::instance(), &ReportViewers::viewerOpened, [&loaded](frmReportViewer* v) {
            QObject::connect(v->WebBrowser1, &QWebEngineView::loadFinished, v, [&loaded](bool ok) {
                if (!loaded)
                    loaded = ok;
            });
        });
        // False means that RunReport does not wait for the viewer to close. With true it would
        // stay here until a viewer is closed.
        Main_Access::RunReport(name, false);
        QObject::disconnect(c);
        frmReportViewer* v = gReportViewer;
        if (!v)
            return nullptr;
        EXPECT_TRUE(waitUntil([&] { return loaded.has_value(); }));
        EXPECT_TRUE(loaded.value_or(false));
        return v;
    }
    // Serves the event loop until `done` or a long while has passed; answers `done`.
    static bool waitUntil(const std::function<bool()>& done)
    {
        // Each pass handles the pending events for up to about 20 ms and then asks again, for
        // three minutes at the most. `done` is called many times, and once more at the end, so it
        // must be a plain question without side effects; that last call also counts a condition
        // met in the final pass.
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 180000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // Pages.htm: a report of `rows` rows in groups of 80, with a table header and a grand total, long
    // enough for several pages.
    void writeLongReport(int rows)
    {
        // Row 85 becomes "Row 00085 of a long report" in group G001, since 85 / 80 is 1. The zeros
        // in front make the text order of the groups the same as their number order; without them
        // G10 would come before G2 and the rows would leave the order the tests check. 8000 rows
        // give the groups G000 to G099.
        Transaction t(db());
        for (int i = 0; i < rows; ++i)
            insertSample(db(), {QStringLiteral("Row %1 of a long report").arg(i, 5, 10, QLatin1Char('0')),
                                QStringLiteral("G%1").arg(i / 80, 3, 10, QLatin1Char('0')), units(qlonglong{i} * 100), 1.0, i,
                                QDate(2024, 1, 1), 0});
        t.commit();
        // The table head is written once in the template, and the paged test expects it again on
        // every page. The grand total stands after the group section, so it is worked out when all
        // rows are out; the tests use it to make a run fail late.
        writeFile(resources_.filePath(QStringLiteral("Reports/Pages.htm")),
                  "<html><head><meta charset=\"utf-8\"><title>Long</title><link rel=\"stylesheet\" href=\"report.css\"></head><body>"
                  "<!report datasource=\"SELECT * FROM [Report Sample] WHERE [Sample ID] > 2 ORDER BY [Sample Group], [Sample ID]\"!>"
                  "<h1>Long</h1><table><thead><tr><th>Name</th><th>Amount</th></tr></thead><tbody>\n"
                  "<!section type=\"group\" datasource=\"Sample Group\"!><tr class=\"group\"><td colspan=\"2\"><field type=\"field\" "
                  "datasource=\"Sample Group\" format=\"\"></td></tr>\n"
                  "<!section type=\"detail\"!><tr><td><field type=\"field\" datasource=\"Sample Name\" format=\"\"></td><td><field "
                  "type=\"field\" datasource=\"Sample Amount\" format=\"currency\"></td></tr>\n"
                  "<!/section:detail!><!/section:group!><tr class=\"grand\"><td>Total</td><td><field type=\"compute\" datasource=\"Sample "
                  "Amount\" format=\"currency\" computetype=\"sum\"></td></tr>"
                  "</tbody></table></body></html>");
    }

    // A report of `pages` small pages of one to three sheets each, written as a run leaves them; each
    // sheet holds a link naming it. Answers the links, sheet by sheet.
    QStringList writeManyPages(int pages)
    {
        // The names are gathered in the order the sheets are written, and a reader of the finished
        // PDF must find the same list.
        QStringList sheets;
        {
            // The block ends the PageFiles object before the names are returned. Pages are opened
            // and closed one after the other; commit puts them in the report folder, and the
            // navigation is written after it.
            ReportFiles::PageFiles files;
            EXPECT_TRUE(files.begin());
            for (int p = 1; p <= pages; ++p) {
                // Without a device the list comes back empty. Both callers assert on its size or
                // that it is not empty, so they stop there and do not test a report that was half
                // written.
                QIODevice* device = files.openPage(p);
                if (!device)
                    return {};
                QByteArray html =
                    "<html><head><meta charset=\"utf-8\"><title>Many</title><link rel=\"stylesheet\" href=\"report.css\"></head><body>";
                // A longer page now and then, so that a later page can finish first.
                const int count = 1 + (p * 7) % 3;
                // The count goes 2, 3, 1 and round again: page 1 gives 1 + 7 % 3 = 2, page 2 gives
                // 1 + 14 % 3 = 3, page 3 gives 1 + 21 % 3 = 1.
                for (int s = 1; s <= count; ++s) {
                    sheets << QStringLiteral("Sheet %1-%2").arg(p).arg(s);
                    // Each sheet but the very first asks for a page break before it. Its name is
                    // its first paragraph, so the first line of a PDF sheet tells which one it is.
                    // Every fourth page has 20 filler rows per sheet where the others have one.
                    html += (p > 1 || s > 1 ? "<div style=\"break-before: page\">" : "<div>") + QByteArray("<p>") + sheets.back().toUtf8()
                            + "</p>" + QByteArray("<p>Row</p>").repeated(p % 4 == 0 ? 20 : 1) + "</div>";
                }
                device->write(html + "</body></html>");
                EXPECT_TRUE(files.closePage());
            }
            // nullopt means success for both calls; a value would be the reason of the failure.
            EXPECT_EQ(files.commit(true), std::nullopt);
            EXPECT_EQ(ReportFiles::writeNavigation(QStringLiteral("<html><body></body></html>")), std::nullopt);
        }
        return sheets;
    }

    // Members end in reverse order, so the environment values, declared after the folders, go
    // before the folders they name.
    QTemporaryDir resources_;
    QTemporaryDir output_;
    std::unique_ptr<EnvironmentValue> resourceEnv_;
    std::unique_ptr<EnvironmentValue> outputEnv_;
};

TEST_P(ReportRunTest, WritesBothPagesAndShowsThemInTheFrameset)
{
    MessageLog log;
    frmReportViewer* viewer = runAndLoad(QStringLiteral("Viewer_Test.htm"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(log.texts(), QStringList());
    EXPECT_TRUE(gReportViewerOpen);

    // The expected page is put together by hand: the section marks leave nothing, the report mark
    // leaves what blanks() gives, each field value stands in an anchor, and the page ends with CR
    // LF. Comparing the whole text catches a stray character anywhere.
    const QString marker = QStringLiteral("<!report datasource=\"SELECT * FROM [Report Sample] ORDER BY [Sample ID]\"!>");
    const QString main = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>T</title></head><body>") + blanks(marker) + "<h2>"
                         + anchor("A") + "</h2><p>" + anchor("Al") + "</p><h2>" + anchor("B") + "</h2><p>" + anchor("Zoë")
                         + "</p><script>document.body.setAttribute('data-js', 'ran');</script></body></html>\r\n";
    EXPECT_EQ(readAll(out("main.htm")), main.toUtf8());
    EXPECT_EQ(readAll(out("left.htm")), (navPage(navLink("A", "A") + navLink("B", "B")) + "\r\n").toUtf8());
    // The shared stylesheet is beside the pages that link it.
    EXPECT_EQ(readAll(out("report.css")), readAll(resources_.filePath(QStringLiteral("Reports/report.css"))));

    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("T")); // the report page's title
    // innerText puts line breaks between the blocks; simplified() turns them into single spaces,
    // so the check is about words and their order.
    EXPECT_EQ(evaluate(viewer->WebBrowser1, QStringLiteral("window.frames['main'].document.body.innerText")).toString().simplified(),
              QStringLiteral("A Al B Zoë"));
    EXPECT_EQ(evaluate(viewer->WebBrowser1, QStringLiteral("window.frames['left'].document.links.length")).toInt(), 2);
    // The report's own scripts do not run.
    EXPECT_TRUE(evaluate(viewer->WebBrowser1, QStringLiteral("window.frames['main'].document.body.getAttribute('data-js')")).isNull());
    // A navigation link must name the main frame as its target, or a click would open the report
    // inside the narrow navigation frame.
    EXPECT_EQ(evaluate(viewer->WebBrowser1, QStringLiteral("window.frames['left'].document.links[1].target")).toString(),
              QStringLiteral("main"));

    QSignalSpy closed(&ReportViewers::instance(), &ReportViewers::viewerClosed);
    // The signal is counted straight after close() without serving the event loop, so viewerClosed
    // has to be sent, and the open flag cleared, before close() returns.
    viewer->close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(gReportViewerOpen);
}

TEST_P(ReportRunTest, AFailedOrCancelledRunWritesNothingAndOpensNoViewer)
{
    // Two earlier pages are laid down first. Each block below then runs a report that must fail or
    // be cancelled, and the checks at the end read both files once for all four.
    QDir().mkpath(ReportFiles::outputFolder());
    writeFile(out("main.htm"), "previous main");
    writeFile(out("left.htm"), "previous left");
    {
        SCOPED_TRACE("a failed parse");
        MessageLog log;
        // Asked to wait for the viewer, the run must still return when no viewer opens. The
        // failure is told in two messages: the reason first, then the error that names the
        // template's full path.
        Main_Access::RunReport(QStringLiteral("Broken.htm"), true);
        EXPECT_EQ(log.texts(),
                  (QStringList{QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                               error1002(resources_.filePath(QStringLiteral("Reports/Broken.htm")))}));
    }
    {
        SCOPED_TRACE("a template that is not there: said once, by its name, in the menu's words");
        MessageLog log;
        Main_Access::RunReport(QStringLiteral("No_Such_Report.htm"), false);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("The report template No_Such_Report.htm is not installed")});
        ASSERT_EQ(log.seen.size(), 1u);
        EXPECT_EQ(log.seen[0].title, QStringLiteral("Report Error"));
    }
    {
        SCOPED_TRACE("a name with a folder");
        MessageLog log;
        // The path leads to a template that is there, back through the Reports folder, and is
        // refused all the same: a report is asked for by its plain file name.
        Main_Access::RunReport(QStringLiteral("../Reports/Viewer_Test.htm"), false);
        ASSERT_EQ(log.seen.size(), 2u);
        EXPECT_EQ(log.seen[0].text, QStringLiteral("Bad file name or number"));
        EXPECT_EQ(log.seen[0].title, QStringLiteral("Report Error"));
    }
    {
        SCOPED_TRACE("the prompt closed by its close box");
        MessageLog log;
        // The closer is set up before the run because the prompt holds RunReport until it is
        // answered. fired() proves that the prompt came up, without which an unchanged folder
        // would show nothing.
        WhenShown<UserParam> closer([](UserParam* prompt) { prompt->close(); });
        Main_Access::RunReport(QStringLiteral("Asks.htm"), true);
        EXPECT_TRUE(closer.fired());
        EXPECT_EQ(log.texts(), QStringList());
    }
    EXPECT_EQ(readAll(out("main.htm")), QByteArray("previous main"));
    EXPECT_EQ(readAll(out("left.htm")), QByteArray("previous left"));
    EXPECT_TRUE(gReportViewer.isNull());
    EXPECT_FALSE(gReportViewerOpen);
}

// A long report shows its progress with Cancel (at once here); Cancel ends the expansion where it is,
// and the pages of the report before stay as they were: no part of the cancelled one is written.
TEST_P(ReportRunTest, CancellingALongReportWritesNothingOfIt)
{
    // With no delay the progress window comes up at once, so the test does not depend on how long
    // the expansion takes on this machine.
    ProgressRun::setShowAfter(std::chrono::milliseconds(0));
    {
        Transaction tx(db());
        // 2000 rows in 20 groups of 100, which gives the expansion enough steps for the Cancel
        // button to be clicked while rows are still to come.
        for (int i = 0; i < 2000; ++i)
            insertSample(db(),
                         {QStringLiteral("Row %1").arg(i), QStringLiteral("G%1").arg(i / 100), units(100), 1.0, 1, QDate(2024, 2, 1), 1});
        tx.commit();
    }
    QDir().mkpath(ReportFiles::outputFolder());
    writeFile(out("main.htm"), "previous main");
    writeFile(out("left.htm"), "previous left");
    QString label;
    // Starts as true and turns false only when a frmWait window is found hidden. If the look at
    // the windows never took place, or that window were missing, the check further down fails.
    bool waitOpen = true;
    bool clickedOnce = false;
    bool ended = false;
    // At the expansion's first step: the progress window is up, the small wait window gone.
    std::function<void()> cancelWhenShown = [&] {
        if (ended)
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("frmProgress") && w->isVisible() && !clickedOnce) {
                label = UiDriver::textOf(w, QStringLiteral("lblProgress"));
                for (QWidget* other : QApplication::topLevelWidgets())
                    if (other->objectName() == QLatin1String("frmWait"))
                        waitOpen = other->isVisible();
                clickedOnce = UiDriver::click(w, QStringLiteral("cmdCancel"));
                return;
            }
        }
        QTimer::singleShot(0, cancelWhenShown);
    };
    QTimer::singleShot(0, cancelWhenShown);
    {
        MessageLog log;
        Main_Access::RunReport(QStringLiteral("Viewer_Test.htm"), true);
        // Stops the chain of timers if the progress window was not seen. A timer still pending
        // would otherwise go on through the second run and could cancel that one too.
        ended = true;
        EXPECT_EQ(log.texts(), QStringList());
    }
    EXPECT_TRUE(clickedOnce);
    EXPECT_EQ(label, QStringLiteral("Formatting the report. Please wait ..."));
    EXPECT_FALSE(waitOpen);
    EXPECT_EQ(readAll(out("main.htm")), QByteArray("previous main"));
    EXPECT_EQ(readAll(out("left.htm")), QByteArray("previous left"));
    EXPECT_TRUE(gReportViewer.isNull());
    EXPECT_FALSE(gReportViewerOpen);
    EXPECT_FALSE(ProgressRun::underWay());

    // Uncancelled, the same report is written whole.
    ASSERT_NE(runAndLoad(QStringLiteral("Viewer_Test.htm")), nullptr);
    // The last of the 2000 rows is on the page, so the cancelled run has left nothing behind that
    // would hold back or shorten the next one.
    EXPECT_TRUE(readAll(out("main.htm")).contains("Row 1999"));
}

TEST_P(ReportRunTest, WaitEndsWhenAnyViewerCloses)
{
    frmReportViewer* first = runAndLoad(QStringLiteral("Viewer_Test.htm"));
    ASSERT_NE(first, nullptr);
    // The viewer is deleted some time after it is closed, so it is followed by a QPointer, which
    // turns null at that moment; the plain pointer is used later only to compare addresses.
    QPointer<frmReportViewer> older = first;
    frmReportViewer* second = nullptr;
    auto c = QObject::connect(&ReportViewers::instance(), &ReportViewers::viewerOpened, [&](frmReportViewer* v) {
        second = v;
        // Once the launcher waits, close the older viewer.
        QTimer::singleShot(0, [&] {
            if (older)
                older->close();
        });
    });
    Main_Access::RunReport(QStringLiteral("Viewer_Test.htm"), true);
    QObject::disconnect(c);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // RunReport has returned though the second viewer is still up: it remains the current one,
    // while the open flag has been cleared by the close of the other.
    EXPECT_EQ(gReportViewer.data(), second);
    EXPECT_FALSE(gReportViewerOpen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(older.isNull());
}

TEST_P(ReportRunTest, PrintsTheReportPageAndSavesItAsPdf)
{
    frmReportViewer* viewer = runAndLoad(QStringLiteral("Viewer_Test.htm"));
    ASSERT_NE(viewer, nullptr);
    // This short report is shown straight from the report folder. The test of a report shown while
    // it is written expects a folder of the viewer's own instead.
    EXPECT_EQ(viewer->reportUrl(), QUrl::fromLocalFile(out("main.htm")));

    const QString pdf = output_.filePath(QStringLiteral("report.pdf"));
    QSignalSpy saved(viewer, &frmReportViewer::pdfSaved);
    viewer->savePdf(pdf);
    ASSERT_TRUE(saved.wait(180000));
    // The second argument of pdfSaved tells whether the save worked; the signal comes for a failed
    // save as well, so its arrival alone proves nothing.
    EXPECT_TRUE(saved.value(0).value(1).toBool());
    EXPECT_TRUE(readAll(pdf).startsWith("%PDF"));

    const QString printed = output_.filePath(QStringLiteral("printed.pdf"));
    EXPECT_TRUE(printToPdfFile(viewer, printed));
    EXPECT_TRUE(readAll(printed).startsWith("%PDF"));
}

TEST_P(ReportRunTest, ASecondReportCannotStartWhileOneExpands)
{
    MessageLog log;
    // The prompt comes up in the middle of the first run, which makes its handler the place to try
    // a second one. That call must return at once with no viewer and no message, though it was
    // asked to wait, and leave the first run able to finish with the typed answer.
    WhenShown<UserParam> answer([](UserParam* prompt) {
        Main_Access::RunReport(QStringLiteral("Viewer_Test.htm"), true);
        EXPECT_TRUE(gReportViewer.isNull());
        prompt->Text1->setText(QStringLiteral("typed"));
        prompt->Command1->click();
    });
    Main_Access::RunReport(QStringLiteral("Asks.htm"), false);
    EXPECT_TRUE(answer.fired());
    EXPECT_EQ(log.texts(), QStringList());
    ASSERT_FALSE(gReportViewer.isNull());
    EXPECT_TRUE(readAll(out("main.htm")).endsWith("typed\r\n"));
}

TEST_P(ReportRunTest, ALongPageIsWrittenAsItRendersAndOnlyAWholeOneReplacesTheLast)
{
    // Rows enough for the page to go out in several pieces before the parse ends, and few enough for one page.
    Transaction t(db());
    // Group G0 takes 800 rows and G1 the other 400. The é in each name takes two bytes in UTF-8,
    // so a page cut or counted wrongly by characters would not match the expected bytes.
    for (int i = 0; i < 1200; ++i)
        insertSample(db(), {QStringLiteral("Row %1 \u00e9").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("G%1").arg(i / 800), units(i),
                            1.0, i, QDate(2024, 1, 1), 0});
    t.commit();
    const QByteArray body =
        "<!report datasource=\"SELECT * FROM [Report Sample] WHERE [Sample ID] > 2 ORDER BY [Sample Group], [Sample ID]\"!>"
        "<!section type=\"group\" datasource=\"Sample Group\"!><h2><field type=\"field\" datasource=\"Sample Group\" format=\"\"></h2>"
        "<!section type=\"detail\"!><p><field type=\"field\" datasource=\"Sample Name\" format=\"\"></p><!/section:detail!>"
        "<!/section:group!>";
    writeFile(resources_.filePath(QStringLiteral("Reports/Long.htm")),
              body + "<field type=\"compute\" datasource=\"Sample Amount\" format=\"currency\" computetype=\"sum\">");
    // The same rows, but the sum at the end is over the name column. The failure therefore comes
    // when the rows have been rendered.
    writeFile(resources_.filePath(QStringLiteral("Reports/Long_Broken.htm")),
              body + "<field type=\"compute\" datasource=\"Sample Name\" format=\"\" computetype=\"sum\">");

    // The same page as the engine renders in memory, with its line end.
    TemplateRunner runner(&db());
    // Without streaming the whole page stays in memory, which makes it a reference for the page
    // that went to disk in pieces.
    runner.streaming = false;
    const Expansion expected = runner.runFile(resources_.filePath(QStringLiteral("Reports/Long.htm")));
    ASSERT_FALSE(expected.failed);
    // Both bounds guard the test's purpose: above 32768 characters the page needs more than one
    // piece, and below kFirstPageChars it is not split into several pages. If either limit
    // changes, the row count has to be chosen anew.
    ASSERT_GT(expected.main.size(), 2 * 16 * 1024);
    ASSERT_LT(expected.main.size(), ReportOutput::kFirstPageChars);
    {
        MessageLog log;
        Main_Access::RunReport(QStringLiteral("Long.htm"), false);
        EXPECT_EQ(log.texts(), QStringList());
        EXPECT_EQ(readAll(out("main.htm")), (expected.main + QStringLiteral("\r\n")).toUtf8());
        EXPECT_EQ(readAll(out("left.htm")), (expected.left + QStringLiteral("\r\n")).toUtf8());
    }
    {
        SCOPED_TRACE("the sum of a text column fails after the rows are written");
        MessageLog log;
        Main_Access::RunReport(QStringLiteral("Long_Broken.htm"), false);
        EXPECT_EQ(log.texts(), (QStringList{QStringLiteral("Type mismatch"),
                                            error1002(resources_.filePath(QStringLiteral("Reports/Long_Broken.htm")))}));
        EXPECT_EQ(readAll(out("main.htm")), (expected.main + QStringLiteral("\r\n")).toUtf8());
        // The pattern also matches names that merely begin with main.htm, so a temporary file left
        // beside the page would show up here.
        EXPECT_EQ(QDir(ReportFiles::outputFolder()).entryList({QStringLiteral("main.htm*")}, QDir::Files),
                  QStringList{QStringLiteral("main.htm")});
    }
}

TEST_P(ReportRunTest, ALongReportIsShownInBoundedPagesWithTheNavigationAsTheirIndex)
{
    const int rows = 8000;
    writeLongReport(rows);
    MessageLog log;
    frmReportViewer* viewer = runAndLoad(QStringLiteral("Pages.htm"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(log.texts(), QStringList());
    const int pages = viewer->pageCount();
    ASSERT_GT(pages, 2);
    // The count the viewer gives and the files on disk must agree: the page after the last one
    // does not exist.
    EXPECT_FALSE(QFile::exists(out(ReportOutput::pageFile(pages + 1))));

    // Every page is a whole page of bounded size under the report's head, the later ones with the table's
    // header again, and the rows run on from page to page, each once, in order.
    QStringList names;
    QMap<QString, int> groupPage;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString html = QString::fromUtf8(readAll(out(ReportOutput::pageFile(page))));
        EXPECT_LE(html.size(), 2 * ReportOutput::kPageChars + 4096);
        EXPECT_TRUE(html.startsWith(QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Long</title>")));
        EXPECT_EQ(html.count(QStringLiteral("<thead><tr><th>Name</th><th>Amount</th></tr></thead>")), 1);
        // The links between pages are checked at both ends: no next link on the last page, no
        // previous link on the first. The grand total stands on the last page alone.
        EXPECT_EQ(html.contains(QStringLiteral("Next page")), page < pages);
        EXPECT_EQ(html.contains(QStringLiteral("Previous page")), page > 1);
        EXPECT_EQ(html.contains(QStringLiteral("<tr class=\"grand\">")), page == pages);
        // The signs around the name tie the match to a whole anchor text, and only the part "Row
        // 00085" is kept. Names gathered over all pages show a row that was lost, doubled or moved
        // at a page border.
        static const QRegularExpression name(QStringLiteral(">(Row \\d+) of a long report<"));
        for (auto m = name.globalMatch(html); m.hasNext();)
            names << m.next().captured(1);
        static const QRegularExpression group(QStringLiteral("<a name=\"(G\\d+)\">"));
        for (auto m = group.globalMatch(html); m.hasNext();)
            groupPage.insert(m.next().captured(1), page);
    }
    ASSERT_EQ(names.size(), rows);
    // ASSERT stops at the first wrong row; EXPECT would report thousands once a single row is
    // missing.
    for (int i = 0; i < names.size(); ++i)
        ASSERT_EQ(names[i], QStringLiteral("Row %1").arg(i, 5, 10, QLatin1Char('0')));

    // The navigation links each group to the page it stands on.
    const QString left = QString::fromUtf8(readAll(out("left.htm")));
    // 8000 rows in groups of 80 make 100 groups, with one link for each.
    EXPECT_EQ(left.count(QStringLiteral("<a href=")), 100);
    for (auto it = groupPage.begin(); it != groupPage.end(); ++it)
        EXPECT_TRUE(left.contains(QStringLiteral("href=\"%1#%2\"").arg(ReportOutput::pageFile(it.value()), it.key())))
            << it.key().toStdString();
    EXPECT_EQ(evaluate(viewer->WebBrowser1, QStringLiteral("window.frames['main'].document.querySelectorAll('tbody tr').length")).toInt()
                  > 100,
              true);

    {
        SCOPED_TRACE("a shorter report after it leaves none of its pages behind");
        writeFile(resources_.filePath(QStringLiteral("Reports/Short.htm")), "<html><body>Short</body></html>");
        // The long report's viewer is still open here. The short one must clear main_2.htm and the
        // pages after it from the report folder, or the page count would still be that of the
        // report before.
        Main_Access::RunReport(QStringLiteral("Short.htm"), false);
        EXPECT_EQ(log.texts(), QStringList());
        EXPECT_FALSE(QFile::exists(out(ReportOutput::pageFile(2))));
        EXPECT_EQ(ReportFiles::pageCount(out("main.htm")), 1);
    }
}

// A long report shows its first page while the rest is written: the run is held where the viewer says
// so, after the first page, until the checks below are made. A page asked for before it is written is
// waited for, said in the status line, and shown once written.
TEST_P(ReportRunTest, ALongReportShowsItsFirstPageWhileTheRestIsWritten)
{
    writeLongReport(8000);
    QDir().mkpath(ReportFiles::outputFolder());
    writeFile(out("main.htm"), "previous main");
    // The handler only gathers what it sees, and the checks follow once the run is over. A failed
    // ASSERT inside the handler would leave the handler and not the test.
    struct {
        bool held = false;
        bool loaded = false;
        QString firstPage;
        QByteArray reportFolder;
        bool writing = false;
        QString status;
        QString waiting;
        bool printRefused = false;
    } seen;
    // The signal calls this function directly, so the run stands still until it returns. Nothing
    // more is written meanwhile, which keeps the states read here steady.
    auto c = QObject::connect(&ReportViewers::instance(), &ReportViewers::writingShown, [&](frmReportViewer* v) {
        QSignalSpy loaded(v->WebBrowser1, &QWebEngineView::loadFinished);
        seen.loaded = loaded.wait(180000) && loaded.value(0).value(0).toBool();
        seen.firstPage = evaluate(v->WebBrowser1, QStringLiteral("window.frames['main'].document.body.innerText")).toString();
        // Read while the run is held: the report folder must still have the page placed there
        // before the run.
        seen.reportFolder = readAll(out("main.htm"));
        seen.writing = v->writing();
        seen.status = v->statusText();
        seen.printRefused = !v->cmdPrint->isEnabled() && !v->cmdSavePdf->isEnabled();
        // The third page is not begun yet: asked for, it is waited for.
        evaluate(v->WebBrowser1, QStringLiteral("window.frames['main'].location.href = 'main_3.htm'; true"));
        // The request goes through the browser, so the event loop is served until the viewer has
        // taken it up. As the run is held, page 3 cannot be written in the meantime and the
        // waiting text stays.
        waitUntil([v] { return v->statusText().startsWith(QStringLiteral("Waiting")); });
        seen.waiting = v->statusText();
        seen.held = true;
    });
    MessageLog log;
    frmReportViewer* viewer = runAndLoad(QStringLiteral("Pages.htm"));
    QObject::disconnect(c);
    // Comes before the other checks on `seen`: if the signal did not come, the fields would have
    // their starting values and the messages would mislead.
    ASSERT_TRUE(seen.held);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(log.texts(), QStringList());
    EXPECT_TRUE(seen.loaded);
    EXPECT_TRUE(seen.firstPage.contains(QStringLiteral("Row 00000 of a long report")));
    EXPECT_FALSE(seen.firstPage.contains(QStringLiteral("Row 07999 of a long report")));
    EXPECT_EQ(seen.reportFolder, QByteArray("previous main")); // nothing replaced before the run ends
    EXPECT_TRUE(seen.writing);
    // The dots stand where the number of pages goes once the run has ended.
    EXPECT_EQ(seen.status, QStringLiteral("Page 1 of ..."));
    EXPECT_TRUE(seen.printRefused);
    EXPECT_EQ(seen.waiting, QStringLiteral("Waiting for page 3 to be written ..."));

    // Written, the page waited for shows, and the count is known.
    const int pages = viewer->pageCount();
    ASSERT_GE(pages, 3);
    EXPECT_FALSE(viewer->writing());
    // Both conditions are needed: the frame's address can already be the new one while its
    // document is still loading, and the text would then be read too early.
    EXPECT_TRUE(waitUntil([&] {
        return evaluate(viewer->WebBrowser1, QStringLiteral("window.frames['main'].location.href"))
                   .toString()
                   .endsWith(QStringLiteral("/main_3.htm"))
               && evaluate(viewer->WebBrowser1, QStringLiteral("window.frames['main'].document.readyState")).toString()
                      == QLatin1String("complete");
    }));
    const QString third = QString::fromUtf8(readAll(out(ReportOutput::pageFile(3))));
    // Takes the first row from the file of page 3 and looks for it in the frame. The row is not
    // fixed in the test because it depends on where the pages are split.
    static const QRegularExpression firstRow(QStringLiteral(">(Row \\d+ of a long report)<"));
    const QString row = firstRow.match(third).captured(1);
    ASSERT_FALSE(row.isEmpty());
    EXPECT_TRUE(evaluate(viewer->WebBrowser1, QStringLiteral("window.frames['main'].document.body.innerText")).toString().contains(row));
    EXPECT_EQ(viewer->statusText(), QStringLiteral("Page 3 of %1").arg(pages));
    // The navigation is read again once it is whole; the report folder has the whole report.
    EXPECT_TRUE(waitUntil(
        [&] { return evaluate(viewer->WebBrowser1, QStringLiteral("window.frames['left'].document.links.length")).toInt() == 100; }));
    EXPECT_TRUE(readAll(out(ReportOutput::pageFile(pages))).contains("Row 07999 of a long report"));
    EXPECT_TRUE(viewer->cmdPrint->isEnabled());

    // The viewer's pages go with it; the report folder keeps the report.
    const QString shown = QFileInfo(viewer->reportUrl().toLocalFile()).absolutePath();
    // The viewer reads the pages from a folder of its own, not from the report folder, so a later
    // run can replace the report there while this one stays on the screen.
    EXPECT_NE(shown, QFileInfo(out("main.htm")).absolutePath());
    viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFileInfo::exists(shown));
    EXPECT_EQ(ReportFiles::pageCount(out("main.htm")), pages);
}

// Closing the viewer while its report is written stops the writing: the run ends, the report folder
// keeps the report before, and no page of the stopped one is left anywhere; so does a run that fails
// once its first page is shown.
TEST_P(ReportRunTest, ClosingTheViewerWhileTheReportIsWrittenStopsItAndLeavesNothing)
{
    writeLongReport(8000);
    QDir().mkpath(ReportFiles::outputFolder());
    writeFile(out("main.htm"), "previous main");
    writeFile(out("left.htm"), "previous left");
    int pagesAtClose = 0;
    auto c = QObject::connect(&ReportViewers::instance(), &ReportViewers::writingShown, [&](frmReportViewer* v) {
        QSignalSpy loaded(v->WebBrowser1, &QWebEngineView::loadFinished);
        EXPECT_TRUE(loaded.wait(180000));
        // The count is read before close(). One page means that the close came while the rest was
        // still to be written, which is the case under test.
        pagesAtClose = v->pageCount();
        v->close();
    });
    {
        MessageLog log;
        Main_Access::RunReport(QStringLiteral("Pages.htm"), true); // the viewer's close ends the wait
        EXPECT_EQ(log.texts(), QStringList());
    }
    QObject::disconnect(c);
    EXPECT_EQ(pagesAtClose, 1);
    // The viewer goes with its deferred deletion, and its page folder is held as long as the
    // viewer is, so the listing of the report folder has to wait for this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gReportViewer.isNull());
    EXPECT_FALSE(gReportViewerOpen);
    EXPECT_FALSE(ProgressRun::underWay());
    EXPECT_EQ(readAll(out("main.htm")), QByteArray("previous main"));
    EXPECT_EQ(readAll(out("left.htm")), QByteArray("previous left"));
    // Hidden entries are listed too, since the folders a run writes its pages in have names that
    // begin with a dot.
    EXPECT_EQ(QDir(ReportFiles::outputFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("left.htm"), QStringLiteral("main.htm")}));

    {
        SCOPED_TRACE("a run that fails after its first page is shown says why and closes its viewer");
        QByteArray broken = readAll(resources_.filePath(QStringLiteral("Reports/Pages.htm")));
        // Turns the grand total into a sum over names. If the template's wording changes and this
        // text is no longer found, nothing is replaced and the missing "Type mismatch" fails the
        // test.
        broken.replace("datasource=\"Sample Amount\" format=\"currency\" computetype=\"sum\"",
                       "datasource=\"Sample Name\" format=\"\" computetype=\"sum\"");
        writeFile(resources_.filePath(QStringLiteral("Reports/Pages_Broken.htm")), broken);
        bool shown = false;
        auto seen = QObject::connect(&ReportViewers::instance(), &ReportViewers::writingShown, [&shown] { shown = true; });
        MessageLog log;
        Main_Access::RunReport(QStringLiteral("Pages_Broken.htm"), true);
        QObject::disconnect(seen);
        // Proves that the first page was on the screen before the failure; an earlier one would
        // open no viewer and test something else.
        EXPECT_TRUE(shown);
        EXPECT_EQ(log.texts(), (QStringList{QStringLiteral("Type mismatch"),
                                            error1002(resources_.filePath(QStringLiteral("Reports/Pages_Broken.htm")))}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gReportViewer.isNull());
        EXPECT_FALSE(gReportViewerOpen);
        EXPECT_EQ(readAll(out("main.htm")), QByteArray("previous main"));
        EXPECT_EQ(QDir(ReportFiles::outputFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("left.htm"), QStringLiteral("main.htm")}));
    }

    // Run again, the same report is written whole.
    frmReportViewer* viewer = runAndLoad(QStringLiteral("Pages.htm"));
    // A run started after a stopped one and a failed one must find nothing in its way.
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(readAll(out(ReportOutput::pageFile(viewer->pageCount()))).contains("Row 07999 of a long report"));
}

TEST_P(ReportRunTest, SavingASplitReportAsPdfHoldsEveryPage)
{
    // Each group prints on a sheet of its own: the PDF has a page for each (the links between the pages
    // are not printed).
    Transaction t(db());
    const int groups = 240;
    // One row for each group, and the template has no detail section, so every row becomes one
    // heading with its filler.
    for (int i = 0; i < groups; ++i)
        insertSample(db(), {QStringLiteral("Name %1").arg(i), QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')), units(i), 1.0, i,
                            QDate(2024, 1, 1), 0});
    t.commit();
    // 24 characters a hundred times are 2400 for each sheet, about 576000 for 240 of them. That is
    // what splits the report into several pages; the assertion on pageCount makes sure of it.
    const QByteArray filler = QByteArray("Filler text of a sheet. ").repeated(100);
    writeFile(resources_.filePath(QStringLiteral("Reports/Sheets.htm")),
              "<html><head><meta charset=\"utf-8\"><title>Sheets</title><link rel=\"stylesheet\" href=\"report.css\"></head><body>"
              "<!report datasource=\"SELECT * FROM [Report Sample] WHERE [Sample ID] > 2 ORDER BY [Sample Group]\"!>"
              "<!section type=\"group\" datasource=\"Sample Group\"!><div style=\"break-before: page\"><h2><field type=\"field\" "
              "datasource=\"Sample Group\" format=\"\"></h2><p>"
                  + filler + "</p></div>\n<!/section:group!></body></html>");
    frmReportViewer* viewer = runAndLoad(QStringLiteral("Sheets.htm"));
    ASSERT_NE(viewer, nullptr);
    ASSERT_GT(viewer->pageCount(), 1);

    const QString pdf = output_.filePath(QStringLiteral("sheets.pdf"));
    QSignalSpy saved(viewer, &frmReportViewer::pdfSaved);
    viewer->savePdf(pdf);
    ASSERT_TRUE(saved.wait(300000));
    EXPECT_TRUE(saved.value(0).value(1).toBool());
    // A sheet lost or a blank one added where two report pages meet would change this count.
    EXPECT_EQ(ReportPdf::pageCount(pdf), groups);

    {
        SCOPED_TRACE("printed to a PDF file, the same");
        const QString printed = output_.filePath(QStringLiteral("printed.pdf"));
        EXPECT_TRUE(printToPdfFile(viewer, printed));
        EXPECT_EQ(ReportPdf::pageCount(printed), groups);
    }
}

TEST_P(ReportRunTest, AViewerWhoseBrowserProcessEndsSaysSoAndOffersToSave)
{
    frmReportViewer* viewer = runAndLoad(QStringLiteral("Viewer_Test.htm"));
    ASSERT_NE(viewer, nullptr);
    const qint64 pid = viewer->WebBrowser1->page()->renderProcessPid();
    // kill() with 0 would signal the test's own process group, and with a negative number another
    // group, so the id must be positive before it is used.
    ASSERT_GT(pid, 0);
    MessageScript script;
    // The expected message and its answer are set before the process is ended. No is answered, so
    // no save dialog follows that would have to be handled.
    script.expect(QStringLiteral("The report could not be shown: the viewer ran out of memory or stopped. Would you like to save "
                                 "the report as a PDF file?"),
                  QStringLiteral("Report Viewer"), Messages::Icon::Warning, Messages::Buttons::YesNo, Messages::Answer::No);
    QSignalSpy ended(viewer, &frmReportViewer::rendererEnded);
    // SIGKILL cannot be caught, so the browser process ends without a chance to tell the viewer
    // anything itself.
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_TRUE(script.waitForAll());
}

TEST_P(ReportRunTest, AReportOfManyPagesDrawnInSlicesKeepsItsSheetsInOrder)
{
    // Small pages of one to three sheets each, every sheet named: drawn in slices at once, the slices
    // finish in any order, and the file must still hold every sheet in the report's order.
    const int pages = 14;
    const QStringList sheets = writeManyPages(pages);
    // Fourteen pages are four rounds of 2 + 3 + 1 sheets, which is 24, and then 2 and 3 for the
    // last two pages: 29.
    ASSERT_EQ(sheets.size(), 29);
    // The pages are on disk already, so a viewer is made by hand and sent to the frameset, with no
    // run of a report. Its page count then has to come from the files.
    frmReportViewer* viewer = frmReportViewer::create();
    QSignalSpy loaded(viewer->WebBrowser1, &QWebEngineView::loadFinished);
    viewer->navigate(QUrl::fromLocalFile(ReportFiles::framesetPath()));
    ASSERT_TRUE(loaded.wait(180000));
    ASSERT_EQ(viewer->pageCount(), pages);
    // Reduces each PDF sheet to its first line, for example "Sheet 2-3". Comparing lists of names
    // shows order, losses and doubles at once.
    auto firstLines = [](const QString& pdf) {
        QStringList names;
        for (const QString& sheet : SheetTest::pdfSheets(pdf))
            names << sheet.section(u'\n', 0, 0).trimmed();
        return names;
    };
    QStringList files;
    for (int p = 1; p <= pages; ++p)
        files << viewer->pageUrl(p).toLocalFile();

    // One worker gives the plain sequential case, three make the slices overlap, and the default
    // is what this machine would use. The result must not depend on the number.
    for (const int workers : {1, 3, ReportSheets::defaultWorkers()}) {
        SCOPED_TRACE(workers);
        const QString pdf = output_.filePath(QStringLiteral("many%1.pdf").arg(workers));
        ReportSheets::Progress progress;
        const ReportSheets::Outcome outcome = ReportSheets::savePdf(files, pdf, frmReportViewer::pdfLayout(), QStringLiteral("Many"),
                                                                    progress, workers, 2);
        EXPECT_EQ(outcome.failure, std::nullopt);
        EXPECT_FALSE(outcome.cancelled);
        EXPECT_EQ(firstLines(pdf), sheets);
        // The progress counts sheets, not report pages, and must end at the full number however
        // the work was divided.
        EXPECT_EQ(progress.done.load(), 29);
    }
    {
        SCOPED_TRACE("saved from the viewer and printed to a PDF file, the same");
        const QString pdf = output_.filePath(QStringLiteral("many.pdf"));
        QSignalSpy saved(viewer, &frmReportViewer::pdfSaved);
        viewer->savePdf(pdf);
        ASSERT_TRUE(saved.wait(300000));
        EXPECT_TRUE(saved.value(0).value(1).toBool());
        EXPECT_EQ(firstLines(pdf), sheets);
        const QString printed = output_.filePath(QStringLiteral("printed.pdf"));
        EXPECT_TRUE(printToPdfFile(viewer, printed));
        EXPECT_EQ(firstLines(printed), sheets);
    }
}

// Without a printer, the paper is the country's: the machine's locale's, or, where the locale says
// nothing (the C locale), the country in the company's settings.
TEST_P(ReportRunTest, APdfTakesThePaperOfTheCompanysCountryWhenTheLocaleSaysNothing)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer's own paper comes first";
    db().exec(QStringLiteral("CREATE TABLE [SYS Company] ([SYS COM ID] INTEGER, [SYS COM Country] VARCHAR(50))"));
    db().exec(QStringLiteral("INSERT INTO [SYS Company] ([SYS COM ID]) VALUES (1)"));
    // A QLocale made without arguments is the current default, kept here so that it can be put
    // back.
    const QLocale before;
    struct Case {
        QLocale locale;
        const char* country;
        QPageSize::PageSizeId paper;
    };
    const Case cases[] = {
        {QLocale::c(), "USA", QPageSize::Letter},
        {QLocale::c(), "United States", QPageSize::Letter},
        {QLocale::c(), "U.S.", QPageSize::Letter},
        {QLocale::c(), "Germany", QPageSize::A4},
        {QLocale::c(), "", QPageSize::A4},
        {QLocale::c(), "Atlantis", QPageSize::A4},
        // A locale that names its country decides.
        {QLocale(QLocale::German, QLocale::Germany), "USA", QPageSize::A4},
        {QLocale(QLocale::English, QLocale::UnitedStates), "Germany", QPageSize::Letter},
    };
    // EXPECT is used in the loop because an ASSERT would leave the test before the default locale
    // is restored and change the tests that follow. The one company row is updated for each case,
    // so the country is read anew each time.
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM Country] = ?"), {QString::fromLatin1(c.country)});
        EXPECT_EQ(frmReportViewer::pdfLayout().pageSize().id(), c.paper) << c.country << " " << c.locale.name().toStdString();
    }
    QLocale::setDefault(before);
}

TEST_P(ReportRunTest, APageThatCannotBeReadFailsTheFileAndLeavesTheOldOneAsItWas)
{
    const int pages = 6;
    ASSERT_FALSE(writeManyPages(pages).isEmpty());
    // One page out of the middle is removed, so the work fails while slices before and after it
    // can be drawn.
    ASSERT_TRUE(QFile::remove(out(ReportOutput::pageFile(4))));
    QStringList files;
    for (int p = 1; p <= pages; ++p)
        files << out(ReportOutput::pageFile(p));
    const QString pdf = output_.filePath(QStringLiteral("kept.pdf"));
    writeFile(pdf, "the file saved before");
    ReportSheets::Progress progress;
    const ReportSheets::Outcome outcome = ReportSheets::savePdf(files, pdf, frmReportViewer::pdfLayout(), QString(), progress, 3, 1);
    EXPECT_NE(outcome.failure, std::nullopt);
    EXPECT_EQ(readAll(pdf), QByteArray("the file saved before"));
    // The .part file is the unfinished copy beside the target. After a failure neither it may
    // remain nor the earlier file be touched.
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".part")));
}

TEST_P(ReportRunTest, ASaveThatCannotBeWrittenSaysWhyAndLeavesTheOldFile)
{
    // A disk that takes no more: every write past a few bytes fails, as on a full disk.
    frmReportViewer* viewer = runAndLoad(QStringLiteral("Viewer_Test.htm"));
    ASSERT_NE(viewer, nullptr);
    const QString pdf = output_.filePath(QStringLiteral("gj_full.pdf"));
    writeFile(pdf, "the file saved before");
    MessageScript script;
    // The folder is shown in the system's own notation, and the words in brackets are the system's
    // text for a write beyond the file size limit.
    script.expect(QStringLiteral("The report could not be saved as gj_full.pdf: the folder %1 cannot take the file (File too large).")
                      .arg(QDir::toNativeSeparators(output_.path())),
                  QStringLiteral("Error"));
    {
        // The limit lasts for this block. The report is loaded before it, so it is the save that
        // meets it, and later writes are free again.
        SheetTest::FileSizeLimit full(64);
        QSignalSpy saved(viewer, &frmReportViewer::pdfSaved);
        viewer->saveAsPdf(pdf);
        ASSERT_TRUE(saved.wait(60000));
        EXPECT_FALSE(saved.value(0).value(1).toBool());
    }
    EXPECT_TRUE(script.waitForAll());
    EXPECT_EQ(readAll(pdf), QByteArray("the file saved before"));
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".part")));
    {
        SCOPED_TRACE("cancelled: nothing said, nothing left");
        ReportSheets::Progress progress;
        // Cancelled before the start, so the outcome does not depend on how fast the sheets are
        // drawn.
        progress.cancel = true;
        const QString fresh = output_.filePath(QStringLiteral("cancelled.pdf"));
        const ReportSheets::Outcome outcome = ReportSheets::savePdf({viewer->pageUrl(1).toLocalFile()}, fresh, frmReportViewer::pdfLayout(),
                                                                    QString(), progress);
        EXPECT_TRUE(outcome.cancelled);
        EXPECT_FALSE(QFile::exists(fresh));
        EXPECT_FALSE(QFile::exists(fresh + QStringLiteral(".part")));
    }
}

TEST_P(ReportRunTest, APrintThatFailsSaysSoWithItsReason)
{
    frmReportViewer* viewer = runAndLoad(QStringLiteral("Viewer_Test.htm"));
    ASSERT_NE(viewer, nullptr);
    // A printer that writes into a folder that is not there.
    const QString missing = output_.filePath(QStringLiteral("gone"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(missing + QStringLiteral("/printed.pdf"));
    MessageScript script;
    script.expect(QStringLiteral("The report could not be printed: the folder %1 cannot take the file (No such file or directory).")
                      .arg(QDir::toNativeSeparators(missing)),
                  QStringLiteral("Error"));
    QSignalSpy done(viewer, &frmReportViewer::printed);
    viewer->printAndTell(&printer);
    ASSERT_TRUE(done.wait(60000));
    // The signal comes for a failed print too, with false as its argument. The message is checked
    // after it.
    EXPECT_FALSE(done.value(0).value(0).toBool());
    EXPECT_TRUE(script.waitForAll());
}

TEST(ReportPdfTest, JoinsThePagesOfItsPartsInOrder)
{
    QTemporaryDir folder;
    QStringList parts;
    // Files are numbered from 0 but the text inside from 1, because the size is read before and
    // after the name is added: part0.pdf holds "part 1" with two pages, part1.pdf holds "part 2"
    // with three.
    for (const int pages : {2, 3}) {
        parts << folder.filePath(QStringLiteral("part%1.pdf").arg(parts.size()));
        QPdfWriter writer(parts.back());
        // A title that reads like a reference, with a parenthesis of its own: copied as it is.
        writer.setTitle(QStringLiteral("Sales (1 0 R) of part %1 \\ (").arg(parts.size()));
        // The painter is declared after the writer and so ends before it in each round. That
        // finishes the PDF, which must be complete before it is joined.
        QPainter painter(&writer);
        for (int p = 0; p < pages; ++p) {
            // The writer begins with a page already open; a new page before the first text would
            // add a blank one.
            if (p > 0)
                writer.newPage();
            painter.drawText(100, 100, QStringLiteral("part %1 page %2").arg(parts.size()).arg(p));
        }
    }
    const QString joined = folder.filePath(QStringLiteral("joined.pdf"));
    EXPECT_EQ(ReportPdf::join(parts, joined), std::nullopt);
    EXPECT_EQ(ReportPdf::pageCount(joined), 5);
    EXPECT_FALSE(QFile::exists(joined + QStringLiteral(".part")));
    {
        SCOPED_TRACE("every object is where the file's table says, and the pages keep their text and order");
        QPDF read;
        // Keeps the warnings off the error output; they are still recorded, and anyWarnings()
        // reports them below.
        read.setSuppressWarnings(true);
        read.processFile(QFile::encodeName(joined).constData());
        // Objects are read when they are needed. Writing each one out forces it to be read from
        // its place in the file, so a wrong offset shows as a warning or an exception.
        for (QPDFObjectHandle& object : read.getAllObjects())
            (void)object.unparseResolved();
        EXPECT_FALSE(read.anyWarnings());
        // The joined file has the title of its first part, with the backslash and the single
        // parenthesis intact.
        EXPECT_EQ(read.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value(), "Sales (1 0 R) of part 1 \\ (");
        QStringList text;
        for (const QString& sheet : SheetTest::pdfSheets(joined))
            text << sheet.trimmed();
        EXPECT_EQ(text, (QStringList{"part 1 page 0", "part 1 page 1", "part 2 page 0", "part 2 page 1", "part 2 page 2"}));
    }
    {
        SCOPED_TRACE("a part that is no PDF fails the join and leaves the file as it was");
        // The part is spoiled after a good join, so there is an earlier result to protect: it must
        // still have its five pages.
        writeFile(parts[1], "not a PDF");
        EXPECT_NE(ReportPdf::join(parts, joined), std::nullopt);
        EXPECT_EQ(ReportPdf::pageCount(joined), 5);
    }
    {
        SCOPED_TRACE("so does a part that is gone, and the failure names it");
        ASSERT_TRUE(QFile::remove(parts[1]));
        const std::optional<QString> why = ReportPdf::join(parts, joined);
        ASSERT_NE(why, std::nullopt);
        // The missing file is the second one, whose name is part1.pdf.
        EXPECT_TRUE(why->contains(QStringLiteral("part1.pdf"))) << why->toStdString();
        EXPECT_EQ(ReportPdf::pageCount(joined), 5);
    }
}

namespace {

// What zlib writes of `bytes` at `level` as QPdfWriter asks for it (deflateInit), or as a level's own
// reference (deflateInit2 with deflateInit's defaults).
QByteArray deflated(const QByteArray& bytes, int level, bool reference = false)
{
    // The zeroed structure leaves the allocator fields null, which makes zlib use its own memory
    // functions.
    z_stream s{};
    const int started = reference ? deflateInit2(&s, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY) : deflateInit(&s, level);
    if (started != Z_OK)
        return {};
    // deflateBound gives the largest size the result can have, so a single call with Z_FINISH is
    // enough and no loop for more output is needed.
    QByteArray out(int(deflateBound(&s, uLong(bytes.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    s.avail_in = uInt(bytes.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    const int ended = deflate(&s, Z_FINISH);
    // The length is taken from the stream before deflateEnd releases it. A stream that did not
    // reach its end gives an empty array, which no real result equals.
    out.resize(int(s.total_out));
    deflateEnd(&s);
    return ended == Z_STREAM_END ? out : QByteArray();
}

} // namespace

TEST(ReportSheetsTest, TheSheetsThreadCompressesFasterAndNoOtherDoes)
{
    // Lines like the text commands of a PDF page. The numbers repeat after 97 and 89 lines, so
    // there is something to find for a compressor that looks harder, and levels 3 and 6 give
    // different bytes.
    QByteArray text;
    for (int i = 0; i < 4000; ++i)
        text += QByteArray::number(i % 97 * 13) + " 0 Td <00" + QByteArray::number(i % 89, 16) + "> Tj\n";
    const QByteArray level3 = deflated(text, 3, true);
    const QByteArray level6 = deflated(text, 6, true);
    // If the two levels gave the same bytes, every comparison after this would hold without
    // proving anything.
    ASSERT_NE(level3, level6);
    EXPECT_EQ(deflated(text, Z_DEFAULT_COMPRESSION), level6);
    {
        // While this object lives, the default level on this thread gives the bytes of level 3.
        // Its end with the block brings back level 6, zlib's usual default.
        const SheetDeflate drawing;
        EXPECT_EQ(deflated(text, Z_DEFAULT_COMPRESSION), level3);
        EXPECT_EQ(deflated(text, 6), level6); // a level asked for is kept
        QByteArray elsewhere;
        // The thread is started while the object is alive, so it shows that the faster level
        // belongs to one thread and not to the process. It is joined before its result is read.
        std::thread other([&] { elsewhere = deflated(text, Z_DEFAULT_COMPRESSION); });
        other.join();
        EXPECT_EQ(elsewhere, level6);
    }
    EXPECT_EQ(deflated(text, Z_DEFAULT_COMPRESSION), level6);
}

TEST(ReportSheetsTest, DrawsASliceACoreAtMostEightWithinTheMemoryAvailable)
{
    struct Case {
        int cores;
        qint64 available; // MB, negative when not known
        int workers;
    };
    // With memory unknown, the cores decide up to eight. Otherwise memory can lower the number: on
    // 15 cores 200 MB allow three workers and 127 MB only one. No memory or no cores still leaves
    // one, so there is always a worker to draw.
    const std::vector<Case> cases = {
        {1, -1, 1}, {4, -1, 4}, {8, -1, 8}, {15, -1, 8}, {64, 100000, 8}, {15, 200, 3}, {15, 127, 1}, {15, 10, 1}, {4, 0, 1}, {0, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cores << " cores, " << c.available << " MB");
        EXPECT_EQ(ReportSheets::workersFor(c.cores, c.available), c.workers);
    }
    // The number depends on the machine that runs the test, so only its range is checked.
    EXPECT_GE(ReportSheets::defaultWorkers(), 1);
    EXPECT_LE(ReportSheets::defaultWorkers(), 8);
}

TEST(ReportPageFilesTest, ThePagesOfARunWhoseProgramWasStoppedGoAtTheNextRun)
{
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());
    EnvironmentValue reportDir("TORVIK_REPORT_DIR", output.path().toUtf8());
    const QDir dir(output.path());
    // A run whose program was stopped half way: its folder's mark names a process that has ended.
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".pages-stopped")));
    writeFile(dir.filePath(QStringLiteral(".pages-stopped/main.htm")), QByteArray(1000, 'x'));
    // The mark has the process id, the program and the host on lines of their own. The host is
    // this machine, because a process id says nothing about programs on another one.
    writeFile(dir.filePath(QStringLiteral(".pages-stopped/lock")),
              QByteArray::number(pid) + "\ntorvik\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    // One stopped before its mark was written, a while ago; and one made just now, its mark still to come.
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".pages-unmarked")));
    // Ten minutes back for both the access and the change time. A folder without a mark is judged
    // by its age, and this one is old enough to go.
    const timeval old[2] = {{::time(nullptr) - 600, 0}, {::time(nullptr) - 600, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(dir.filePath(QStringLiteral(".pages-unmarked"))).constData(), old), 0);
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".pages-justmade")));
    // A report still written or shown (its viewer holds the folder) keeps its pages, however long ago it began.
    ReportFiles::PageFiles running;
    ASSERT_TRUE(running.begin());
    ASSERT_NE(running.openPage(1), nullptr);
    const QString runningName = QFileInfo(running.folder()->path()).fileName();
    // The age is set after the page has been opened, since making a file in the folder renews its
    // change time. The folder is now as old as the unmarked one and must stay because it is in
    // use.
    ASSERT_EQ(::utimes(QFile::encodeName(running.folder()->path()).constData(), old), 0);
    // A second owner of the folder, as a viewer would be while it shows the report.
    std::shared_ptr<QTemporaryDir> shown = running.folder();
    // The report last placed is not the staging's to remove.
    writeFile(dir.filePath(QStringLiteral("main.htm")), "the last report");

    ReportFiles::PageFiles next;
    // Beginning a run is what clears the old folders: the stopped and the unmarked one must be
    // gone after it.
    ASSERT_TRUE(next.begin());
    const QString nextName = QFileInfo(next.folder()->path()).fileName();
    QStringList expected{QStringLiteral(".pages-justmade"), runningName, nextName, QStringLiteral("main.htm")};
    // The folder names of the two runs are made up as they start, so their place in the list is
    // not known beforehand.
    expected.sort();
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), expected);
    EXPECT_TRUE(QFile::exists(running.folder()->filePath(QStringLiteral("main.htm"))));

    // A run that ends takes its folder and its mark with it.
    QString endedPath;
    {
        // This run is not committed. Its folder goes when the object ends, and the listing
        // afterwards shows that beginning and ending it touched none of the others.
        ReportFiles::PageFiles done;
        ASSERT_TRUE(done.begin());
        endedPath = done.folder()->path();
        EXPECT_TRUE(QFile::exists(done.folder()->filePath(QStringLiteral("lock"))));
    }
    EXPECT_FALSE(QFileInfo::exists(endedPath));
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), expected);
}

TEST(ReportSheetsTest, ASliceAWorkerFromFortySheetsHoweverManyTheSheets)
{
    struct Case {
        int sheets;
        int workers;
        int slices;
    };
    // A slice is worth starting from 40 sheets, and there are no more slices than workers: 80
    // sheets make two although four workers are free, while 1770 would fill 44 and stop at four.
    // No sheets or no workers still give one slice.
    const std::vector<Case> cases = {
        {0, 4, 1}, {39, 4, 1}, {80, 4, 2}, {1770, 4, 4}, {8570, 8, 8}, {12001, 4, 4}, {20035, 8, 8}, {500, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sheets << " sheets, " << c.workers << " workers");
        EXPECT_EQ(ReportSheets::slicesFor(c.sheets, c.workers, 40), c.slices);
    }
}

// Tests written with TEST_P run only when they are given parameters; this makes the fixture's
// tests run once for each database backend.
TORVIK_ON_EVERY_BACKEND(ReportRunTest);
