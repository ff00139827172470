#pragma once
#include <QString>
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

// Opens main.htm in the report folder for a page written as it renders; false when the folder or the
// file cannot be had (write() then tells why).
bool openMain(QSaveFile& file);
// Ends a page opened by openMain (CR LF) and puts it in place; a page whose writing failed
// (`written` false) is discarded.
std::optional<QString> commitMain(QSaveFile& file, bool written);
// Writes left.htm and puts ReportView.htm and report.css beside it.
std::optional<QString> writeNavigation(const QString& leftHtml);

// Writes main.htm and left.htm (each its text and CR LF, UTF-8) and puts ReportView.htm and the
// shared stylesheet report.css beside them.
// Answers the failure's text, or nothing when all went well.
std::optional<QString> write(const QString& mainHtml, const QString& leftHtml);

} // namespace ReportFiles
