// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/EventOrigin.h"

#include <QList>

namespace {

enum class Origin { User, Focus };

// A stack of the marked events now being delivered, innermost last. Each is taken off by position,
// not by identity, so nested Delivering objects must end in reverse order.
QList<Origin>& origins()
{
    static QList<Origin> o;
    return o;
}

quint64 actions = 0;

bool isUsers(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: return true;
    default: return false;
    }
}

bool isFocusChange(QEvent::Type type)
{
    switch (type) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::FocusAboutToChange:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ActivationChange: return true;
    default: return false;
    }
}

} // namespace

namespace EventOrigin {

Delivering::Delivering(QEvent::Type type) : type_(type), marked_(isUsers(type) || isFocusChange(type))
{
    // Releases, wheel turns and shortcut events are the user's too but add nothing:
    // ShortcutOverride, KeyPress and KeyRelease for one key count once. A double click counts two,
    // its first press and its MouseButtonDblClick.
    if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        ++actions;
    // Other events leave no entry, so a timer event handled inside a FocusIn still finds Focus
    // last.
    if (marked_)
        origins().append(isUsers(type) ? Origin::User : Origin::Focus);
}

Delivering::~Delivering()
{
    if (marked_ && !origins().isEmpty())
        origins().removeLast();
}

bool fromFocusChange()
{
    // With no marked event under way the answer is false.
    return !origins().isEmpty() && origins().last() == Origin::Focus;
}

quint64 userActions()
{
    return actions;
}

void userActed()
{
    ++actions;
}

} // namespace EventOrigin
