#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// PDF files of a report's sheets drawn in slices, joined into the one file saved.
namespace ReportPdf {

// Writes the pages of `parts`, in their order, as one PDF file at `target` (replacing it only when the
// whole file is written). Answers why it failed, or nothing.
std::optional<QString> join(const QStringList& parts, const QString& target);
// How many pages the PDF file has; 0 when it cannot be read.
int pageCount(const QString& file);

} // namespace ReportPdf
