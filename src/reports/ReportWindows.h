#pragma once

class QMdiArea;
class QWidget;

// Where the report windows go: the main window's multiple-document area when there is one.
namespace ReportWindows {
QMdiArea* mdiArea();
// The main window, or none (the dialog is a window of its own).
QWidget* dialogParent();
} // namespace ReportWindows
