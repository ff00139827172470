#include "reports/frmReportViewer.h"

#include "platform/ui/Messages.h"
#include "platform/ui/WindowPlacement.h"
#include "reports/ReportFiles.h"
#include "reports/ReportPdfWriter.h"
#include "reports/ReportWindows.h"
#include "reports/RunReport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

QPointer<frmReportViewer> gReportViewer;

namespace {

const QString kCaption = QStringLiteral("Report Viewer");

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
    ReportWindows::secure(WebBrowser1->page());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(WebBrowser1, 1);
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
    WebBrowser1->load(url);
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
    gReportViewerOpen = false;
    emit ReportViewers::instance().viewerClosed();
    QWidget::closeEvent(event);
}

void frmReportViewer::releasePrintView()
{
    if (printView_)
        printView_->deleteLater();
    printView_ = nullptr;
}

QWebEngineView* frmReportViewer::freshPrintView()
{
    // The report page alone, without the navigation frame, is what gets printed. Each page gets a view
    // of its own: a view that lays out page after page keeps what it held for each (tens of MB a page),
    // while a view let go takes its browser process and its memory with it.
    releasePrintView();
    printView_ = new QWebEngineView(this);
    printView_->setObjectName(QStringLiteral("PrintView"));
    printView_->setAttribute(Qt::WA_DontShowOnScreen);
    printView_->hide();
    ReportWindows::secure(printView_->page());
    return printView_;
}

void frmReportViewer::withPageLoaded(int page, const std::function<void(bool)>& then)
{
    QWebEngineView* view = freshPrintView();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(view, &QWebEngineView::loadFinished, this, [connection, then](bool ok) {
        QObject::disconnect(*connection);
        then(ok);
    });
    view->load(pageUrl(page));
}

void frmReportViewer::printTo(QPrinter* printer)
{
    if (busy_)
        return;
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        // Printing to a PDF file writes the pages as the engine's PDF, so their text stays text.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(this, &frmReportViewer::pdfSaved, this, [this, connection](const QString&, bool success) {
            QObject::disconnect(*connection);
            emit printed(success);
        });
        writePdf(printer->outputFileName(), printer->pageLayout());
        return;
    }
    busy_ = true;
    printPages(1, printer);
}

void frmReportViewer::printPages(int page, QPrinter* printer)
{
    // A page at a time, so that no report is laid out whole; each page goes to the printer as it is done.
    withPageLoaded(page, [this, page, printer](bool ok) {
        if (!ok) {
            releasePrintView();
            busy_ = false;
            emit printed(false);
            return;
        }
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(printView_, &QWebEngineView::printFinished, this, [this, connection, page, printer](bool success) {
            QObject::disconnect(*connection);
            if (success && page < pages_) {
                printPages(page + 1, printer);
                return;
            }
            releasePrintView();
            busy_ = false;
            emit printed(success);
        });
        printView_->print(printer);
    });
}

QPageLayout frmReportViewer::pdfLayout()
{
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
}

void frmReportViewer::savePdf(const QString& filePath)
{
    writePdf(filePath, pdfLayout());
}

void frmReportViewer::writePdf(const QString& filePath, const QPageLayout& layout)
{
    if (busy_)
        return;
    busy_ = true;
    QList<QUrl> pages;
    for (int p = 1; p <= pages_; ++p)
        pages << pageUrl(p);
    auto* writer = new ReportPdfWriter(this);
    connect(writer, &ReportPdfWriter::finished, this, [this, writer](bool success) {
        writer->deleteLater();
        busy_ = false;
        emit pdfSaved(writer->target(), success);
    });
    writer->start(pages, filePath, layout);
}

void frmReportViewer::rendererTerminated()
{
    // The report pane would stay empty: the viewer says why and offers the report as a PDF file, which
    // is laid out a page at a time.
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
    printTo(printer_.get());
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
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &frmReportViewer::pdfSaved, this, [connection](const QString& file, bool success) {
        QObject::disconnect(*connection);
        if (!success)
            Messages::error(QStringLiteral("The report could not be saved as ") + QFileInfo(file).fileName() + QLatin1Char('.'));
    });
    savePdf(path);
}
