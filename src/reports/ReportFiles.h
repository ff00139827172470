// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/ReportOutput.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>

class QSaveFile;

// The files of a report run. Templates and the frameset page are shipped in Reports/ beside the
// program; the rendered pages go to the per-user report folder, $TORVIK_REPORT_DIR when it is set.
namespace ReportFiles {

QString outputFolder();
QString templatePath(const QString& templateFile);
// A template is named by a bare file name: no folder, no way out of the Reports folder.
bool isBareName(const QString& templateFile);
QString framesetPath();

// The file beside a report page that holds the page's rows for the sheet writer (main.rows beside
// main.htm).
QString rowsFile(const QString& page);

// The pages of a split report run: written into a folder of their own beside main.htm while the report
// renders, and put in place (main.htm, main_2.htm, ...) only by commit, so that a failed or cancelled run
// leaves the previous report whole. A viewer may show the folder while its pages are written.
class PageFiles : public ReportPageSink {
public:
    PageFiles();
    ~PageFiles() override;
    PageFiles(const PageFiles&) = delete;
    PageFiles& operator=(const PageFiles&) = delete;
    // False when the report folder cannot be had (write() then tells why).
    bool begin();
    QIODevice* openPage(int page) override;
    bool closePage() override;
    void discardPages() override;
    bool wantsRows() const override { return true; }
    // Each page's rows are built and written on a thread of their own while the report goes on.
    void pageRows(SheetRows::Recording&& rows) override { rows_ = std::move(rows); }
    // Told how many pages are whole each time the run ends one and starts the next (0 when it starts
    // over); the last page is told by commit's outcome, not here.
    void setWhenWritten(std::function<void(int pages)> whenWritten) { whenWritten_ = std::move(whenWritten); }
    // The folder the pages are written to, marked as this program's while it lives (a folder whose
    // program was stopped goes at the next run's begin()); it goes when the last holder lets it go.
    std::shared_ptr<QTemporaryDir> folder() const { return staging_; }
    // Ends the last page (each page ends with CR LF) and puts the pages in place of the last report's;
    // pages whose writing failed (`written` false) are discarded. With `keepStaged` the pages also stay
    // in the folder (for a viewer that shows them from there).
    std::optional<QString> commit(bool written, bool keepStaged = false);
    int pages() const { return pages_; }

private:
    bool endPage();

    std::shared_ptr<QTemporaryDir> staging_;
    QFile page_;
    int pages_ = 0;
    std::optional<SheetRows::Recording> rows_; // of the page being written, until it is closed
    std::unique_ptr<QThreadPool> rowsWork_;    // writes the rows of the pages closed
    std::function<void(int)> whenWritten_;
};

// How many pages the report written to the folder of `mainPage` has (its main_N.htm beside it).
int pageCount(const QString& mainPage);

// Writes left.htm and puts ReportView.htm and report.css beside it, in the report folder or `folder`.
std::optional<QString> writeNavigation(const QString& leftHtml);
std::optional<QString> writeNavigation(const QString& leftHtml, const QString& folder);

// Writes main.htm and left.htm (each its text and CR LF, UTF-8) and puts ReportView.htm and the
// shared stylesheet report.css beside them.
// Answers the failure's text, or nothing when all went well.
std::optional<QString> write(const QString& mainHtml, const QString& leftHtml);

} // namespace ReportFiles
