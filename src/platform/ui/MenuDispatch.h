// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ui/Forms.h"

#include <QMdiSubWindow>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>

// What choosing a menu item (or a toolbar button) does. One table maps each item's name to its action;
// an item without an entry is disabled and says it is not available yet. The frame's own commands are
// entered by the main window; the app's menu table adds the forms and reports of the other areas.
struct MenuAction {
    enum class Kind { Form, Report, Frame };
    Kind kind = Kind::Frame;
    std::function<void()> run;     // Form and Frame: shows the form / does the command
    QString reportTemplate;        // Report: file name inside Reports/
    std::function<void()> builder; // Report: fills its work tables first (optional)

    // Shows a window (modeless, single instance; the function decides how).
    static MenuAction form(std::function<void()> show);
    // Runs a report template through the report launcher, after an optional builder.
    static MenuAction report(const QString& templateName, std::function<void()> builder = {});
    // A report whose preparation belongs to the reports area; it runs the launcher itself.
    static MenuAction reportHandler(std::function<void()> handler);
    static MenuAction frame(std::function<void()> command);

    // Form F's single instance, shown modeless (inside the main window when it is a child form).
    template <class F> static MenuAction show()
    {
        return form([] { Forms::show<F>(); });
    }
    // As show(), then raised above every other window.
    template <class F> static MenuAction showToFront()
    {
        return form([] {
            F* f = Forms::show<F>();
            if (QMdiSubWindow* sub = Forms::subWindowOf(f))
                sub->raise();
            else
                f->raise();
        });
    }
};

namespace MenuDispatch {

void set(const QString& item, const MenuAction& action);
void set(std::initializer_list<std::pair<QString, MenuAction>> entries);
void remove(const QString& item);
const MenuAction* find(const QString& item);

// Whether the item can run: it has an entry and, for a plain report, the launcher is there and the
// template is shipped.
bool available(const QString& item);
// Why an item is not available, for its status tip: the reason given for it (an area that disables its
// entries until they are finished says why), else what is missing; empty when it is available.
void setUnavailableReason(const QString& item, const QString& reason);
QString unavailableReason(const QString& item);
// Runs the item's action; false (and nothing happens) when it is not available. An error escaping the
// action is reported and the program goes on.
bool run(const QString& item);

// The report launcher (the reports area sets it): runs a template without waiting for its viewer.
using ReportRunner = std::function<void(const QString& templateName)>;
void setReportRunner(ReportRunner runner);

// How an error that escapes an action is reported (default: an error message box).
using ErrorReporter = std::function<void(const QString& item, const QString& text)>;
void setErrorReporter(ErrorReporter reporter);

// Called after the table changed, so the main window can switch its items.
void setChangeListener(std::function<void()> listener);

} // namespace MenuDispatch
