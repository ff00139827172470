// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/ReportOutput.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThreadPool>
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
// leaves the previous report whole.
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
    // Ends the last page (each page ends with CR LF) and puts the pages in place of the last report's;
    // pages whose writing failed (`written` false) are discarded.
    std::optional<QString> commit(bool written);

private:
    std::unique_ptr<QTemporaryDir> staging_;
    QFile page_;
    int pages_ = 0;
    std::optional<SheetRows::Recording> rows_; // of the page being written, until it is closed
    std::unique_ptr<QThreadPool> rowsWork_;    // writes the rows of the pages closed
};

// How many pages the report written to the folder of `mainPage` has (its main_N.htm beside it).
int pageCount(const QString& mainPage);

// Writes left.htm and puts ReportView.htm and report.css beside it.
std::optional<QString> writeNavigation(const QString& leftHtml);

// Writes main.htm and left.htm (each its text and CR LF, UTF-8) and puts ReportView.htm and the
// shared stylesheet report.css beside them.
// Answers the failure's text, or nothing when all went well.
std::optional<QString> write(const QString& mainHtml, const QString& leftHtml);

} // namespace ReportFiles
