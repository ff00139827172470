// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/SheetRows.h"

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

class QFileDevice;
class QPrinter;
class SheetLayout;

// A shown report put on paper: its pages' rows (as the template engine wrote them beside the viewer's
// pages; a page without them is read from its HTML), laid out on sheets and drawn, for a PDF file in slices at once (joined in their
// order), or onto a printer sheet by sheet.
namespace ReportSheets {

// How far the work has got, read by the window that shows it; cancel asks the work to stop.
struct Progress {
    std::atomic<int> done{0};
    std::atomic<int> total{0}; // 0 while the sheets are not yet counted
    std::atomic<bool> cancel{false};
};

// The outcome: why it failed, or nothing; cancelled when it stopped because it was asked to.
struct Outcome {
    std::optional<QString> failure;
    bool cancelled = false;
    int sheets = 0;
};

// How many slices are drawn at once: one a core, at most eight, and no more than the memory
// available holds (negative when not known).
int workersFor(int cores, qint64 availableMegabytes);
int defaultWorkers();
// How many slices `sheets` sheets are drawn in by `workers`: one a worker from `sheetsPerSlice` sheets
// each.
int slicesFor(int sheets, int workers, int sheetsPerSlice);

// Removes the slices' temporary folders of saves whose program was stopped half way; done by every save
// and every report run.
void removeAbandonedSlices();

// Reads the rows of the report pages `pages` (files, in their order) into one document, measured for
// layout.
std::optional<SheetRows::Document> read(const QStringList& pages, int workers, Progress& progress);

// Writes the report of `pages` to the PDF file `target` on sheets of `layout`: to a file beside it
// first (QSaveFile), put in its place only when whole and checked, so a failed or cancelled save
// leaves the file that was there (or none). A folder that cannot take the file, the chosen one or the
// temporary one of the slices, is told by its name before any sheet is drawn; the slices' temporary
// files go with the save, and those of a save that was stopped half way go at the next one.
// A slice is worth a thread of its own from `sheetsPerSlice` sheets.
Outcome savePdf(const QStringList& pages, const QString& target, const QPageLayout& layout, const QString& title, Progress& progress,
                int workers = defaultWorkers(), int sheetsPerSlice = 40);

// Draws sheets [from, to) of `layout` as a PDF file into `out` (open).
std::optional<QString> drawPdf(const SheetLayout& layout, int from, int to, QFileDevice& out, const QPageLayout& page, const QString& title,
                               Progress& progress);

} // namespace ReportSheets
