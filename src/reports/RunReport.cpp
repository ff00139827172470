// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/RunReport.h"

#include "platform/db/CompanyDb.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ProgressRun.h"
#include "reports/ReportError.h"
#include "reports/ReportFiles.h"
#include "reports/UserParam.h"
#include "reports/clsReport.h"
#include "reports/frmReportViewer.h"
#include "reports/frmWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineView>
#include <functional>

QString gReportDocNumber;
bool gReportViewerOpen = false;

namespace Reports {

namespace {

// Any viewer that closes ends the launcher's "viewer open" (as every closing ends a wait for one).
void watchViewersClosing()
{
    static const QMetaObject::Connection closing = QObject::connect(&ReportViewers::instance(), &ReportViewers::viewerClosed,
                                                                    [] { gReportViewerOpen = false; });
    Q_UNUSED(closing);
}

// Set while a template is expanded: the engine yields to the event loop, and a second report must
// not start meanwhile.
bool gExpanding = false;

struct ExpandingGuard {
    ExpandingGuard() { gExpanding = true; }
    ~ExpandingGuard() { gExpanding = false; }
};

// The longest the report's writing waits for its viewer to show the first page.
constexpr int kFirstPageWait = 2000; // ms

// Serves the windows until `done` answers true, or for `ms` at most.
void waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
}

frmReportViewer* openViewer()
{
    watchViewersClosing();
    gReportViewerOpen = true;
    frmReportViewer* viewer = frmReportViewer::create();
    gReportViewer = viewer;
    return viewer;
}

// The window that holds the viewer: its child window in the main window, else the viewer itself.
QWidget* frameOf(frmReportViewer* viewer)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(viewer->parentWidget()))
        return sub;
    return viewer;
}

} // namespace

void RunReport(const QString& templateFile, bool waitUntilClosed, const WorkTableBatches* batches)
{
    if (gExpanding) {
        QApplication::beep();
        return;
    }
    {
        ExpandingGuard guard;
        const QString path = ReportFiles::templatePath(templateFile);
        if (!ReportFiles::isBareName(templateFile)) {
            Messages::show(QStringLiteral("Bad file name or number"), QStringLiteral("Report Error"), Messages::Icon::Critical);
            Messages::show(QStringLiteral("Error 1002: There was an error parsing the template file '") + path + QStringLiteral("'."),
                           QStringLiteral("Report Error"), Messages::Icon::Critical);
            return;
        }
        // A window's button names its template as the menu does: a missing one is said in the menu's words.
        if (!QFileInfo(path).isFile()) {
            Messages::show(QStringLiteral("The report template %1 is not installed").arg(templateFile), QStringLiteral("Report Error"),
                           Messages::Icon::Critical);
            return;
        }

        clsReport report;
        report.setConnection(CompanyDb::isOpen() ? &CompanyDb::db() : nullptr);
        report.setFilename(path);
        report.setDocNumber(gReportDocNumber);
        // Each batch after the first is one statement during which the windows wait: the viewer, once
        // open, is given the time to show the first page before the next one is written.
        QPointer<frmReportViewer> early;
        bool firstShown = false;
        WorkTableBatches paced;
        if (batches) {
            paced = *batches;
            paced.next = [&, next = batches->next] {
                // A viewer closed meanwhile waits for nothing.
                waitUntil([&] { return firstShown || !early; }, kFirstPageWait);
                return next();
            };
            report.setBatches(&paced);
        }
        report.setPrompt([](const UserParamRequest& request) { return UserParam::ask(request); });

        // The pages go to the report folder as they render (a long report split into pages that each
        // show at once), and replace the old ones only when the parse ends well. Where the folder cannot
        // be had the page is kept whole and write() says why it cannot be saved.
        ReportFiles::PageFiles pages;
        const bool streamed = pages.begin();
        if (streamed)
            report.setPages(&pages);

        frmWait wait;
        wait.showNow();
        // A long report shows its first page as soon as it is whole, and the viewer takes clicks and keys
        // while the rest is written behind it; closing the viewer stops the writing.
        bool opened = false; // tried once: where the frameset cannot be put beside the page, it shows at the end
        bool stopped = false;
        {
            // A cancelled expansion writes nothing, so a long one may be stopped.
            ProgressRun progress(QApplication::activeWindow(), QStringLiteral("Formatting the report. Please wait ..."),
                                 ProgressRun::Stopping::Cancellable);
            progress.setWhenShown([&wait] { wait.close(); });
            const ProgressFn step = progress.callback();
            report.setProgress([&, step](int done, int total) { return !stopped && !(opened && !early) && step(done, total); });
            if (streamed)
                pages.setWhenWritten([&](int written) {
                    if (early) {
                        early->pagesWritten(written);
                        return;
                    }
                    if (written < 1 || opened)
                        return;
                    opened = true;
                    if (ReportFiles::writeNavigation(clsReport::emptyNavigation(), pages.folder()->path())) {
                        opened = false;
                        return;
                    }
                    early = openViewer();
                    QObject::connect(early->WebBrowser1, &QWebEngineView::loadFinished, early, [&firstShown] { firstShown = true; });
                    QObject::connect(early, &frmReportViewer::writingStopped, early, [&stopped] { stopped = true; });
                    wait.close();
                    progress.handOver(frameOf(early));
                    early->showWriting(pages.folder());
                });
            report.Parse();
            pages.setWhenWritten({});
        }
        wait.close();
        if (report.parseFailed() || stopped) {
            if (early)
                early->writingEnded(0);
            return; // the unfinished main.htm is discarded
        }

        std::optional<QString> failure = streamed ? pages.commit(report.outputOk(), early != nullptr)
                                                  : ReportFiles::write(report.mainHtml(), report.leftHtml());
        if (streamed && !failure)
            failure = ReportFiles::writeNavigation(report.leftHtml());
        if (early && !failure)
            failure = ReportFiles::writeNavigation(report.leftHtml(), pages.folder()->path());
        if (failure) {
            if (early)
                early->writingEnded(0);
            Messages::show(*failure, QStringLiteral("Report Error"), Messages::Icon::Critical);
            return;
        }

        if (early)
            early->writingEnded(pages.pages());
        else if (!opened)
            openViewer()->navigate(QUrl::fromLocalFile(ReportFiles::framesetPath()));
    }

    if (waitUntilClosed && gReportViewerOpen) {
        // Menus and windows keep working; any viewer that closes ends the wait.
        QEventLoop loop;
        QObject::connect(&ReportViewers::instance(), &ReportViewers::viewerClosed, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace Reports
