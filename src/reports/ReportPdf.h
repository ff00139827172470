// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QSaveFile;

// PDF files of a report's sheets drawn in slices, joined into the one file saved.
namespace ReportPdf {

// Writes the pages of `parts`, in their order, as one PDF file into `out` (open, not yet committed),
// with the first part's title and creator (PdfJoin). Fails, writing nothing worth keeping, when a part
// is missing or damaged or `out` takes less than the whole file. Answers why it failed, or nothing.
std::optional<QString> join(const QStringList& parts, QSaveFile& out);
// The same into the file `target`, which is replaced only when the whole file is written.
std::optional<QString> join(const QStringList& parts, const QString& target);
// How many pages the PDF file has; 0 when it cannot be read.
int pageCount(const QString& file);

} // namespace ReportPdf
