// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QIODevice;

// Joins the PDF files the sheet writer drew (QPdfWriter's: one cross-reference table, no object
// streams, one level of pages) into one, a part at a time: each part's objects are copied to `out` as
// they are, numbered anew, its streams never inflated, and only the parts' sheet numbers are held, so
// the join takes as much memory for 20,000 sheets as for 20. The joined file has the first part's
// title and creator. Fails on a part that is missing, cut short or not such a file, and on a write
// `out` refuses; answers why, naming the part at fault.
namespace PdfJoin {

std::optional<QString> join(const QStringList& parts, QIODevice& out);

} // namespace PdfJoin
