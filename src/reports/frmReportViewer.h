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
class QPrinter;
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

    QUrl url_;
    QString reportName_;
    int pages_ = 1;
    QString lastError_;
    int lastSheets_ = 0;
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
