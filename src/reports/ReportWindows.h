// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

class QMdiArea;
class QWebEnginePage;
class QWidget;

// Where the report windows go: the main window's multiple-document area when there is one.
namespace ReportWindows {
QMdiArea* mdiArea();
// The main window, or none (the dialog is a window of its own).
QWidget* dialogParent();

// A viewer's place inside the given space: most of it, a small margin all round.
QRect viewerGeometry(const QRect& space);
// The title of a report page written to the given file (its <title>), or empty.
QString reportTitle(const QString& htmlFile);
// The PDF file Save as PDF proposes for a report: its name, made safe for a file name, in the folder
// last saved into, else the user's documents folder ("Report.pdf" for a report without a name).
QString pdfPath(const QString& reportName);
// Keeps the folder of a PDF just saved for the next proposal.
void rememberPdfFolder(const QString& savedFile);
// Settles how the browser engine starts; called before the first browser page is made.
void prepareWebEngine();
// A browser page that shows or prints a report: no scripts, no plugins, nothing from the network.
void secure(QWebEnginePage* page);
} // namespace ReportWindows
