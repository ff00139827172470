// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QPointer>
#include <QWidget>

class QMdiArea;

// The desk tools' windows: each exists once while shown and is destroyed when closed, so the next
// showing starts afresh.
namespace FrameWindows {

// The window the tools belong to: the main window, or none.
QWidget* owner();

template <class T> T* single()
{
    static QPointer<T> window;
    if (!window) {
        window = new T(owner());
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return window;
}

// Shows the tool's one window, modeless, in front.
template <class T> T* showSingle()
{
    T* w = single<T>();
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// The child windows side by side: Qt::Horizontal stacks them one above the other, each the full width;
// Qt::Vertical puts them in columns, each the full height. Minimized windows stay where they are.
void tile(QMdiArea* area, Qt::Orientation orientation);
// Lines up the minimized child windows along the bottom of the area.
void arrangeIcons(QMdiArea* area);

} // namespace FrameWindows
