// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/MenuDispatch.h"

#include "platform/db/DbError.h"
#include "platform/db/ResourceFiles.h"
#include "platform/ui/Messages.h"

#include <QHash>
#include <exception>

// Maps menu item names to actions and runs the one chosen, turning an escaping exception into a
// reported error. The factory methods only fill in a MenuAction; nothing is called until run()
// finds the item and available() accepts it. Table, reasons, report runner, error reporter and
// change listener live in one shared State. A plain report stays unavailable until a report runner
// is set.
MenuAction MenuAction::form(std::function<void()> show)
{
    MenuAction a;
    a.kind = Kind::Form;
    a.run = std::move(show);
    return a;
}

MenuAction MenuAction::report(const QString& templateName, std::function<void()> builder)
{
    MenuAction a;
    a.kind = Kind::Report;
    a.reportTemplate = templateName;
    a.builder = std::move(builder);
    return a;
}

MenuAction MenuAction::reportHandler(std::function<void()> handler)
{
    // Kind Frame, not Report: available() then asks only for a function, with no template or
    // runner needed.
    MenuAction a;
    a.kind = Kind::Frame;
    a.run = std::move(handler);
    return a;
}

MenuAction MenuAction::frame(std::function<void()> command)
{
    MenuAction a;
    a.kind = Kind::Frame;
    a.run = std::move(command);
    return a;
}

namespace MenuDispatch {

namespace {

struct State {
    QHash<QString, MenuAction> table;
    QHash<QString, QString> reasons;
    ReportRunner reportRunner;
    ErrorReporter errorReporter;
    std::function<void()> changed;
};

State& state()
{
    // Built on the first call, so entries can be set however early in the program's start.
    static State s;
    return s;
}

void notify()
{
    if (state().changed)
        state().changed();
}

void report(const QString& item, const QString& text)
{
    if (state().errorReporter)
        state().errorReporter(item, text);
    else
        Messages::error(text);
}

// Runs one step; an escaping error is reported and swallowed. Answers false when the surroundings failed
// (a lost server, an unreadable company file): what would follow meets them too.
bool guarded(const QString& item, const std::function<void()>& step, bool forReport = false)
{
    try {
        step();
    } catch (const DbError& e) {
        report(item, forReport ? e.reportText() : e.text());
        return !e.isEnvironmental();
    } catch (const std::exception& e) {
        report(item, QString::fromUtf8(e.what()));
    } catch (...) {
        report(item, QStringLiteral("Unknown error"));
    }
    // Reached after success and after an ordinary exception alike: true means "go on", not "the
    // step succeeded".
    return true;
}

} // namespace

void set(const QString& item, const MenuAction& action)
{
    state().table.insert(item, action);
    notify();
}

void set(std::initializer_list<std::pair<QString, MenuAction>> entries)
{
    // Insert replaces an entry of the same name, so the last of two duplicates wins; the listener
    // hears once for the whole list.
    for (const auto& e : entries)
        state().table.insert(e.first, e.second);
    notify();
}

void remove(const QString& item)
{
    // A reason given for the item stays and is still answered by unavailableReason().
    state().table.remove(item);
    notify();
}

const MenuAction* find(const QString& item)
{
    // The pointer leads into the table itself, so it must not be kept across a set() or remove().
    auto it = state().table.constFind(item);
    return it == state().table.constEnd() ? nullptr : &it.value();
}

bool available(const QString& item)
{
    const MenuAction* a = find(item);
    if (!a)
        return false;
    if (a->kind == MenuAction::Kind::Report)
        return state().reportRunner && ResourceFiles::exists(QStringLiteral("Reports/") + a->reportTemplate);
    return bool(a->run);
}

void setUnavailableReason(const QString& item, const QString& reason)
{
    if (reason.isEmpty())
        state().reasons.remove(item);
    else
        state().reasons.insert(item, reason);
    notify();
}

QString unavailableReason(const QString& item)
{
    // A given reason does not disable an item: while it can run, the reason is ignored.
    if (available(item))
        return {};
    QString given = state().reasons.value(item);
    if (!given.isEmpty())
        return given;
    const MenuAction* a = find(item);
    if (a && a->kind == MenuAction::Kind::Report) {
        if (!state().reportRunner)
            return QStringLiteral("Reports cannot be shown: the report viewer is not installed");
        // With a runner present, only the missing template can have made available() refuse.
        return QStringLiteral("The report template %1 is not installed").arg(a->reportTemplate);
    }
    return QStringLiteral("Not available yet");
}

bool run(const QString& item)
{
    if (!available(item))
        return false;
    // Copy: the action may change the table (or close the window that holds the menu).
    const MenuAction a = *find(item);
    if (a.kind == MenuAction::Kind::Report) {
        // A failing builder does not stop the report: it runs on the work table as the builder left it.
        // A failure of the surroundings does, said once.
        if (a.builder && !guarded(item, a.builder, true))
            return true;
        // Copied after the builder ran, so a runner replaced while it runs stays alive until it
        // returns.
        const ReportRunner runner = state().reportRunner;
        guarded(
            item, [&] { runner(a.reportTemplate); }, true);
        return true;
    }
    guarded(item, a.run);
    // True even if the action threw: it says the item was available.
    return true;
}

void setReportRunner(ReportRunner runner)
{
    state().reportRunner = std::move(runner);
    // Report items become available or unavailable with the runner, so the listener must hear of
    // it.
    notify();
}

void setErrorReporter(ErrorReporter reporter)
{
    state().errorReporter = std::move(reporter);
}

void setChangeListener(std::function<void()> listener)
{
    // Not called here: changes made before the listener was set reach it only with the next
    // notify().
    state().changed = std::move(listener);
}

} // namespace MenuDispatch
