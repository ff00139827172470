// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

struct WorkTableBatches;

// The document number that a template's "?strNumber" stands for: set by a document's print routine
// before it runs its report; never cleared, so menu reports see the number printed last.
extern QString gReportDocNumber;
// True from the moment a report's viewer opens until any viewer window closes.
extern bool gReportViewerOpen;

namespace Reports {

// Expands the report template `templateFile` (a bare file name in the Reports folder) against the open
// company, writes main.htm and left.htm to the report folder and opens a viewer on them. A report of
// several pages is shown from its first page on while the rest is written (closing its viewer then
// stops the writing). With waitUntilClosed the call returns only after a viewer window has closed. A
// failed or cancelled expansion writes nothing to the report folder and leaves no viewer open. With
// batches, the report's work table is written batch by batch as the report reads it (see WorkTableBatches).
void RunReport(const QString& templateFile, bool waitUntilClosed, const WorkTableBatches* batches = nullptr);

} // namespace Reports
