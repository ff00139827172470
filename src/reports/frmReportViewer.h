// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QPageLayout>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QTemporaryDir;
class QWebEngineView;

// The report viewer: a child window of the main window that shows the frameset page of the report
// folder (the navigation page and the report). A new viewer is made for every report; several may be
// open. Print and Save as PDF draw the report's rows on sheets (ReportSheets).
class frmReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget* parent = nullptr);
    ~frmReportViewer() override;

    // Makes a viewer and shows it in the main window's document area (on its own when there is none).
    static frmReportViewer* create();

    void navigate(const QUrl& url);
    // Shows a report while the rest of it is written: its frameset and first page are whole in `folder`
    // (which the viewer holds while it is open), its later pages come as they are written.
    void showWriting(std::shared_ptr<QTemporaryDir> folder);
    // How many pages are whole (0 when the writing starts over); a page asked for and waited for shows
    // once it is.
    void pagesWritten(int pages);
    // The writing ended with `pages` pages, all whole (the navigation page beside them is read again);
    // with 0 it failed and the viewer closes.
    void writingEnded(int pages);
    bool writing() const { return writing_; }
    // The status line: the page shown and how many there are, or the page waited for.
    QString statusText() const;
    // The report page beside the frameset page shown: its first page when it is split into several.
    QUrl reportUrl() const;
    // How many pages the report shown has, and each page (from 1).
    int pageCount() const { return pages_; }
    QUrl pageUrl(int page) const;

    // Prints the report sheet by sheet; printed() tells the outcome (from the event loop).
    void printTo(QPrinter* printer);
    // Print once the printer is chosen: printTo, and a failure said with its reason.
    void printAndTell(QPrinter* printer);
    // Writes the whole report as one PDF file; pdfSaved() tells the outcome (from the event loop).
    void savePdf(const QString& filePath);
    // Save as PDF once its file is chosen: savePdf, and a failure said with its reason.
    void saveAsPdf(const QString& path);
    // The sheet Save as PDF lays the report out on: the default printer's paper, else Letter where
    // the country measures in inches and A4 elsewhere; upright, half an inch all round.
    static QPageLayout pdfLayout();
    // The report's name (its page's title), empty before a report is shown.
    const QString& reportName() const { return reportName_; }
    // Where Save as PDF proposes to write: the report's name in the documents folder.
    QString suggestedPdfPath() const;
    // Why the last Print or Save as PDF failed (empty after a cancel), and how many sheets it drew.
    const QString& lastError() const { return lastError_; }
    int lastSheets() const { return lastSheets_; }

    QWebEngineView* WebBrowser1;
    QAction* cmdPrint;
    QAction* cmdSavePdf;

signals:
    void printed(bool success);
    void pdfSaved(const QString& filePath, bool success);
    // The browser's process that lays out the report ended; the viewer has said so.
    void rendererEnded();
    // The viewer closed while its report was still written: the writing is to stop.
    void writingStopped();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page takes the keys (Page Down, End, Ctrl+End scroll it) while the viewer is the active window.
    void focusPage();
    void cmdPrint_Click();
    void cmdSavePdf_Click();
    QStringList pageFiles() const;
    void tell(std::function<void()> signal);
    bool writePdf(const QString& filePath, const QPageLayout& layout);
    bool printSheets(QPrinter* printer);
    void rendererTerminated();
    // A page of the report asked for in its frame: true when it may show now, false while it is waited for.
    bool pageRequested(const QUrl& url);
    void showStatus();

    QLabel* lblStatus;
    QUrl url_;
    QString reportName_;
    int pages_ = 1;
    QString lastError_;
    int lastSheets_ = 0;
    std::unique_ptr<QPrinter> printer_;
    bool busy_ = false;
    std::shared_ptr<QTemporaryDir> folder_; // the pages shown, while they are written and after
    bool writing_ = false;
    int written_ = 0;   // pages whole, while they are written
    int shownPage_ = 1; // the page in the report's frame
    QUrl waitingFor_;   // a page asked for and not yet written
};

// Tells when a viewer window opens and when any closes (the launcher's wait ends then).
class ReportViewers : public QObject {
    Q_OBJECT
public:
    static ReportViewers& instance();
signals:
    void viewerOpened(frmReportViewer* viewer);
    // A viewer shows the first page of a report whose later pages are still written (told before the
    // writing goes on).
    void writingShown(frmReportViewer* viewer);
    void viewerClosed();
};

// The viewer opened last.
extern QPointer<frmReportViewer> gReportViewer;
