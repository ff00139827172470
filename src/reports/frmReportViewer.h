#pragma once
#include <QPageLayout>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QPrinter;
class QWebEngineView;

// The report viewer: a child window of the main window that shows the frameset page of the report
// folder (the navigation page and the report). A new viewer is made for every report; several may be
// open. Print and Save as PDF print the report page itself.
class frmReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget* parent = nullptr);
    ~frmReportViewer() override;

    // Makes a viewer and shows it in the main window's document area (on its own when there is none).
    static frmReportViewer* create();

    void navigate(const QUrl& url);
    // The report page beside the frameset page shown: its first page when it is split into several.
    QUrl reportUrl() const;
    // How many pages the report shown has, and each page (from 1).
    int pageCount() const { return pages_; }
    QUrl pageUrl(int page) const;

    // Prints the report, a page at a time; printed() tells the outcome.
    void printTo(QPrinter* printer);
    // Writes the whole report as one PDF file, laid out a page at a time; pdfSaved() tells the outcome.
    void savePdf(const QString& filePath);
    // The sheet Save as PDF lays the report out on: Letter, upright, half an inch all round.
    static QPageLayout pdfLayout();
    // The report's name (its page's title), empty before a report is shown.
    const QString& reportName() const { return reportName_; }
    // Where Save as PDF proposes to write: the report's name in the documents folder.
    QString suggestedPdfPath() const;

    QWebEngineView* WebBrowser1;
    QAction* cmdPrint;
    QAction* cmdSavePdf;

signals:
    void printed(bool success);
    void pdfSaved(const QString& filePath, bool success);
    // The browser's process that lays out the report ended; the viewer has said so.
    void rendererEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page takes the keys (Page Down, End, Ctrl+End scroll it) while the viewer is the active window.
    void focusPage();
    void cmdPrint_Click();
    void cmdSavePdf_Click();
    QWebEngineView* freshPrintView();
    void releasePrintView();
    void withPageLoaded(int page, const std::function<void(bool)>& then);
    void writePdf(const QString& filePath, const QPageLayout& layout);
    void printPages(int page, QPrinter* printer);
    void rendererTerminated();

    QUrl url_;
    QString reportName_;
    int pages_ = 1;
    QWebEngineView* printView_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    bool busy_ = false;
};

// Tells when a viewer window opens and when any closes (the launcher's wait ends then).
class ReportViewers : public QObject {
    Q_OBJECT
public:
    static ReportViewers& instance();
signals:
    void viewerOpened(frmReportViewer* viewer);
    void viewerClosed();
};

// The viewer opened last.
extern QPointer<frmReportViewer> gReportViewer;
