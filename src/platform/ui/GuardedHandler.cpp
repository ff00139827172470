// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/GuardedHandler.h"

#include "platform/db/DbError.h"
#include "platform/db/StatementWatch.h"
#include "platform/ui/EventOrigin.h"
#include "platform/ui/Messages.h"

namespace {

// Runs the work; a failure it lets through is shown and answers false.
template <typename Work> bool shownIfItFails(Work&& work, QWidget* parent)
{
    QString text;
    try {
        work();
        return true;
    } catch (const DbError& e) {
        text = e.text();
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    }
    Messages::show(text, QStringLiteral("Error"), Messages::Icon::Critical, Messages::Buttons::Ok, parent);
    return false;
}

} // namespace

void RunGuarded(const std::function<void()>& handler, QWidget* parent)
{
    shownIfItFails(handler, parent);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    // What the user asks for now is a new wait, whatever the last one was.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::MouseButtonDblClick)
        StatementWatch::newWait();
    const EventOrigin::Delivering delivering(type);
    bool handled = false;
    // A failed handler has had the event: nobody else is to take it.
    if (!shownIfItFails([&] { handled = QApplication::notify(receiver, event); }, nullptr))
        return true;
    return handled;
}
