// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/frmReportViewer.h"

#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ProgressRun.h"
#include "platform/ui/WindowPlacement.h"
#include "reports/ReportFiles.h"
#include "reports/ReportSheets.h"
#include "reports/ReportWindows.h"
#include "reports/SheetLayout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <algorithm>

QPointer<frmReportViewer> gReportViewer;

namespace {

const QString kCaption = QStringLiteral("Report Viewer");
const QString kNotYetWritten = QStringLiteral("the report is not yet all written");

// Runs `work` on a thread of its own while `run` shows how far it has got, and returns when it has
// ended; Cancel in the progress window asks the work to stop.
void runShowing(ProgressRun& run, ReportSheets::Progress& progress, const std::function<void()>& work)
{
    QThreadPool pool;
    pool.start(work);
    while (!pool.waitForDone(50))
        if (!run.step(progress.done, progress.total))
            progress.cancel = true;
}

// The viewer's browser page: a page of the report asked for in a frame goes past the viewer first, which
// holds back one not yet written.
class ViewerPage : public QWebEnginePage {
public:
    ViewerPage(QObject* parent, std::function<bool(const QUrl&)> pageRequested)
        : QWebEnginePage(parent), pageRequested_(std::move(pageRequested))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (!isMainFrame && !pageRequested_(url))
            return false;
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    std::function<bool(const QUrl&)> pageRequested_;
};

// The number of the report page a file name is (main.htm 1, main_N.htm N), 0 for any other file.
int reportPageOf(const QUrl& url)
{
    static const QRegularExpression page(QStringLiteral("^main(?:_(\\d+))?\\.htm$"));
    const QRegularExpressionMatch m = page.match(url.fileName());
    if (!m.hasMatch())
        return 0;
    return m.capturedLength(1) ? m.captured(1).toInt() : 1;
}

} // namespace

ReportViewers& ReportViewers::instance()
{
    static ReportViewers hub;
    return hub;
}

frmReportViewer::frmReportViewer(QWidget* parent) : QWidget(parent)
{
    ReportWindows::prepareWebEngine();
    setObjectName(QStringLiteral("frmReportViewer"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("tbrViewer"));
    cmdPrint = toolbar->addAction(QStringLiteral("&Print"));
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdSavePdf = toolbar->addAction(QStringLiteral("&Save as PDF"));
    cmdSavePdf->setObjectName(QStringLiteral("cmdSavePdf"));

    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setPage(new ViewerPage(WebBrowser1, [this](const QUrl& url) { return pageRequested(url); }));
    ReportWindows::secure(WebBrowser1->page());
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setContentsMargins(6, 2, 6, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(WebBrowser1, 1);
    layout->addWidget(lblStatus);
    resize(800, 600);

    connect(WebBrowser1, &QWebEngineView::titleChanged, this, [this](const QString& title) {
        // The frameset's own title says nothing about the report: the report's name wins.
        if (reportName_.isEmpty())
            setWindowTitle(title.isEmpty() ? kCaption : title);
    });
    connect(cmdPrint, &QAction::triggered, this, &frmReportViewer::cmdPrint_Click);
    connect(cmdSavePdf, &QAction::triggered, this, &frmReportViewer::cmdSavePdf_Click);
    // Esc closes the viewer, as it closes the program's other windows; the page would take it for itself
    // (see eventFilter).
    qApp->installEventFilter(this);
    // The page has the keys: Page Down, Page Up and the arrows scroll it.
    setFocusProxy(WebBrowser1);
    // The view's page widget comes with the first page: the focus given to the view before then does
    // not reach it.
    connect(WebBrowser1, &QWebEngineView::loadFinished, this, [this] { focusPage(); });
    // Told from the event loop: the browser is not to be re-entered from its own signal.
    connect(WebBrowser1->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this] { QTimer::singleShot(0, this, &frmReportViewer::rendererTerminated); });
}

void frmReportViewer::focusPage()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    const bool active = sub ? sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub : isActiveWindow();
    if (!active || !isVisible())
        return;
    WebBrowser1->setFocus(Qt::OtherFocusReason);
    // In the frameset the keys scroll the frame that has the focus: the report's, not the navigation's.
    // The page's own scripts stay off; this runs in the program's own script world.
    WebBrowser1->page()->runJavaScript(QStringLiteral("if (window.frames['main']) window.frames['main'].focus();"),
                                       QWebEngineScript::ApplicationWorld);
}

frmReportViewer::~frmReportViewer()
{
    qApp->removeEventFilter(this);
}

bool frmReportViewer::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Judged by where the focus is, not by the receiver: the browser's own objects get key events
    // while they are being torn down, and are not to be touched then.
    QWidget* focus = (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) ? QApplication::focusWidget() : nullptr;
    if (focus && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier
        && (focus == this || isAncestorOf(focus))) {
        if (type == QEvent::KeyPress) {
            // Inside the main window the child window goes with it.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                sub->close();
            else
                close();
        }
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

frmReportViewer* frmReportViewer::create()
{
    auto* viewer = new frmReportViewer;
    if (QMdiArea* area = ReportWindows::mdiArea()) {
        QMdiSubWindow* sub = area->addSubWindow(viewer);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Most of the main window, so that a report page is readable without resizing first.
        sub->setGeometry(ReportWindows::viewerGeometry(area->viewport()->rect()));
        sub->show();
        // In front of the window that ran the report, and still so once a question about it is answered.
        area->setActiveSubWindow(sub);
        sub->raise();
        viewer->WebBrowser1->setFocus(Qt::OtherFocusReason);
        // Come back to, the viewer gives the keys to its page again.
        connect(area, &QMdiArea::subWindowActivated, viewer, [viewer, sub](QMdiSubWindow* active) {
            if (active == sub)
                viewer->focusPage();
        });
        WindowPlacement::cameBackTo(sub);
    } else {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            viewer->setGeometry(ReportWindows::viewerGeometry(screen->availableGeometry()));
        viewer->show();
    }
    emit ReportViewers::instance().viewerOpened(viewer);
    return viewer;
}

void frmReportViewer::navigate(const QUrl& url)
{
    url_ = url;
    pages_ = ReportFiles::pageCount(reportUrl().toLocalFile());
    reportName_ = ReportWindows::reportTitle(reportUrl().toLocalFile());
    if (!reportName_.isEmpty())
        setWindowTitle(reportName_);
    shownPage_ = 1;
    waitingFor_.clear();
    showStatus();
    WebBrowser1->load(url);
}

void frmReportViewer::showWriting(std::shared_ptr<QTemporaryDir> folder)
{
    folder_ = std::move(folder);
    writing_ = true;
    written_ = 1;
    cmdPrint->setEnabled(false);
    cmdSavePdf->setEnabled(false);
    navigate(QUrl::fromLocalFile(folder_->filePath(QStringLiteral("ReportView.htm"))));
    pages_ = written_;
    showStatus();
    emit ReportViewers::instance().writingShown(this);
}

void frmReportViewer::pagesWritten(int pages)
{
    if (!writing_)
        return;
    written_ = pages;
    pages_ = std::max(pages, 1);
    if (waitingFor_.isValid() && reportPageOf(waitingFor_) <= written_) {
        // The page waited for is whole: the report's frame goes to it. The page's own scripts stay off;
        // this runs in the program's own script world.
        const QUrl url = waitingFor_;
        waitingFor_.clear();
        WebBrowser1->page()->runJavaScript(QStringLiteral("if (window.frames['main']) window.frames['main'].location.href = \"%1\";")
                                               .arg(url.toString(QUrl::FullyEncoded)),
                                           QWebEngineScript::ApplicationWorld);
    }
    showStatus();
}

void frmReportViewer::writingEnded(int pages)
{
    if (!writing_)
        return;
    if (pages < 1) {
        writing_ = false;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
        return;
    }
    written_ = pages;
    pages_ = pages;
    pagesWritten(pages);
    waitingFor_.clear(); // a page past the last is not coming
    writing_ = false;
    cmdPrint->setEnabled(true);
    cmdSavePdf->setEnabled(true);
    // The navigation page is whole only now.
    WebBrowser1->page()->runJavaScript(QStringLiteral("if (window.frames['left']) window.frames['left'].location.reload();"),
                                       QWebEngineScript::ApplicationWorld);
    showStatus();
}

bool frmReportViewer::pageRequested(const QUrl& url)
{
    const int page = reportPageOf(url);
    if (page < 1)
        return true;
    if (writing_ && page > written_) {
        waitingFor_ = url;
        showStatus();
        return false;
    }
    shownPage_ = page;
    waitingFor_.clear();
    showStatus();
    return true;
}

QString frmReportViewer::statusText() const
{
    if (waitingFor_.isValid())
        return QStringLiteral("Waiting for page %1 to be written ...").arg(reportPageOf(waitingFor_));
    if (writing_)
        return QStringLiteral("Page %1 of ...").arg(shownPage_);
    return QStringLiteral("Page %1 of %2").arg(shownPage_).arg(pages_);
}

void frmReportViewer::showStatus()
{
    lblStatus->setText(statusText());
}

QUrl frmReportViewer::reportUrl() const
{
    return pageUrl(1);
}

QUrl frmReportViewer::pageUrl(int page) const
{
    return url_.resolved(QUrl(ReportOutput::pageFile(page)));
}

void frmReportViewer::closeEvent(QCloseEvent* event)
{
    if (writing_) {
        writing_ = false;
        emit writingStopped();
    }
    emit ReportViewers::instance().viewerClosed();
    QWidget::closeEvent(event);
}

QStringList frmReportViewer::pageFiles() const
{
    QStringList files;
    for (int p = 1; p <= pages_; ++p)
        files << pageUrl(p).toLocalFile();
    return files;
}

void frmReportViewer::tell(std::function<void()> signal)
{
    // Told from the event loop, as a browser's print is: the caller is waiting by then.
    QTimer::singleShot(0, this, std::move(signal));
}

void frmReportViewer::printTo(QPrinter* printer)
{
    if (busy_)
        return;
    if (writing_) {
        lastError_ = kNotYetWritten;
        tell([this] { emit printed(false); });
        return;
    }
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        // A printer that writes a PDF file gets the file Save as PDF writes, on the printer's sheet.
        const bool ok = writePdf(printer->outputFileName(), printer->pageLayout());
        tell([this, ok] { emit printed(ok); });
        return;
    }
    busy_ = true;
    lastError_.clear();
    const bool ok = printSheets(printer);
    busy_ = false;
    tell([this, ok] { emit printed(ok); });
}

bool frmReportViewer::printSheets(QPrinter* printer)
{
    // The rows are read and laid out first (the sheets are numbered "n of N"); each sheet goes to the
    // printer as it is drawn.
    ReportSheets::Progress progress;
    std::optional<SheetRows::Document> doc;
    ProgressRun run(this, QStringLiteral("Printing the report. Please wait ..."), ProgressRun::Stopping::Cancellable);
    const QStringList files = pageFiles();
    runShowing(run, progress, [&] { doc = ReportSheets::read(files, ReportSheets::defaultWorkers(), progress); });
    if (!doc) {
        lastError_ = progress.cancel ? QString() : QStringLiteral("the report's pages could not be read");
        return false;
    }
    SheetLayout layout(*doc, printer->pageLayout());
    layout.arrange(ReportSheets::defaultWorkers());
    printer->setDocName(reportName_);
    QPainter painter;
    if (!painter.begin(printer)) {
        lastError_ = QStringLiteral("the printer could not be started");
        return false;
    }
    const int sheets = layout.sheetCount();
    for (int s = 0; s < sheets; ++s) {
        if (!run.step(s, sheets)) {
            printer->abort();
            painter.end();
            return false;
        }
        if (s > 0 && !printer->newPage()) {
            painter.end();
            lastError_ = QStringLiteral("the printer took no more sheets after sheet %1 of %2").arg(s).arg(sheets);
            return false;
        }
        layout.draw(painter, s, printer->resolution());
    }
    if (!painter.end()) {
        lastError_ = QStringLiteral("the printer did not take the sheets");
        return false;
    }
    return true;
}

namespace {

// The company's country as its settings name it ("USA", "United States", "US"), as a territory;
// AnyTerritory when it names none.
QLocale::Territory companyTerritory()
{
    if (!CompanyDb::isOpen())
        return QLocale::AnyTerritory;
    QString name;
    try {
        name = CompanyDb::db()
                   .scalar(QStringLiteral("SELECT [SYS COM Country] FROM [SYS Company] ORDER BY [SYS COM ID] LIMIT 1"))
                   .toString()
                   .remove(QLatin1Char('.'))
                   .simplified();
    } catch (const DbError&) {
        return QLocale::AnyTerritory;
    }
    if (name.isEmpty())
        return QLocale::AnyTerritory;
    // The names the country is written by most often that are neither its code nor its name in Qt's.
    if (name.compare(QLatin1String("USA"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("United States of America"), Qt::CaseInsensitive) == 0)
        return QLocale::UnitedStates;
    if (const QLocale::Territory t = QLocale::codeToTerritory(name.toUpper()); t != QLocale::AnyTerritory)
        return t;
    for (int t = 1; t <= int(QLocale::LastTerritory); ++t)
        if (QLocale::territoryToString(QLocale::Territory(t)).compare(name, Qt::CaseInsensitive) == 0)
            return QLocale::Territory(t);
    return QLocale::AnyTerritory;
}

// The measures of a territory: US measures when a locale of it measures so (its English one does).
QLocale::MeasurementSystem measuresOf(QLocale::Territory territory)
{
    const QList<QLocale> locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, territory);
    const bool us = std::any_of(locales.begin(), locales.end(),
                                [](const QLocale& l) { return l.measurementSystem() == QLocale::ImperialUSSystem; });
    return us ? QLocale::ImperialUSSystem : QLocale::MetricSystem;
}

} // namespace

QPageLayout frmReportViewer::pdfLayout()
{
    // One paper size: the printer's own, else the one of the country the program runs in; where the
    // machine's locale says nothing of it (the C locale), the company's country decides.
    QLocale::MeasurementSystem measures = QLocale().measurementSystem();
    if (QLocale().language() == QLocale::C)
        if (const QLocale::Territory t = companyTerritory(); t != QLocale::AnyTerritory)
            measures = measuresOf(t);
    QPageSize size(QPageSize::Letter);
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull() && printer.defaultPageSize().isValid())
        size = printer.defaultPageSize();
    else if (measures != QLocale::ImperialUSSystem)
        size = QPageSize(QPageSize::A4);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
}

void frmReportViewer::savePdf(const QString& filePath)
{
    const bool ok = writePdf(filePath, pdfLayout());
    tell([this, filePath, ok] { emit pdfSaved(filePath, ok); });
}

bool frmReportViewer::writePdf(const QString& filePath, const QPageLayout& layout)
{
    if (busy_)
        return false;
    if (writing_) {
        lastError_ = kNotYetWritten;
        return false;
    }
    busy_ = true;
    lastError_.clear();
    ReportSheets::Progress progress;
    ReportSheets::Outcome outcome;
    {
        ProgressRun run(this, QStringLiteral("Saving the report as PDF. Please wait ..."), ProgressRun::Stopping::Cancellable);
        const QStringList files = pageFiles();
        runShowing(run, progress, [&] { outcome = ReportSheets::savePdf(files, filePath, layout, reportName_, progress); });
    }
    busy_ = false;
    if (outcome.failure)
        lastError_ = *outcome.failure;
    lastSheets_ = outcome.sheets;
    return !outcome.failure && !outcome.cancelled;
}

void frmReportViewer::rendererTerminated()
{
    // The report pane would stay empty: the viewer says why and offers the report as a PDF file, which
    // is drawn without the browser.
    WebBrowser1->setHtml(QStringLiteral("<html><body style=\"font-family: sans-serif; margin: 20px\">%1</body></html>")
                             .arg(QStringLiteral("The report could not be shown.").toHtmlEscaped()));
    emit rendererEnded();
    if (Messages::show(QStringLiteral("The report could not be shown: the viewer ran out of memory or stopped. Would you "
                                      "like to save the report as a PDF file?"),
                       kCaption, Messages::Icon::Warning, Messages::Buttons::YesNo, Messages::Answer::Yes, this)
        == Messages::Answer::Yes)
        cmdSavePdf_Click();
}

void frmReportViewer::cmdPrint_Click()
{
    if (busy_)
        return;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer_.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printAndTell(printer_.get());
}

void frmReportViewer::printAndTell(QPrinter* printer)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &frmReportViewer::printed, this, [this, connection](bool success) {
        QObject::disconnect(*connection);
        // A cancelled print says nothing: the user asked for it.
        if (!success && !lastError_.isEmpty())
            Messages::error(QStringLiteral("The report could not be printed: %1.").arg(lastError_));
    });
    printTo(printer);
}

QString frmReportViewer::suggestedPdfPath() const
{
    return ReportWindows::pdfPath(reportName_);
}

void frmReportViewer::cmdSavePdf_Click()
{
    if (busy_)
        return;
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save as PDF"), suggestedPdfPath(),
                                                      QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    ReportWindows::rememberPdfFolder(path);
    saveAsPdf(path);
}

void frmReportViewer::saveAsPdf(const QString& path)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &frmReportViewer::pdfSaved, this, [this, connection](const QString& file, bool success) {
        QObject::disconnect(*connection);
        // A cancelled save says nothing: the user asked for it.
        if (!success && !lastError_.isEmpty())
            Messages::error(QStringLiteral("The report could not be saved as %1: %2.").arg(QFileInfo(file).fileName(), lastError_));
    });
    savePdf(path);
}
