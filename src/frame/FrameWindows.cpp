// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/FrameWindows.h"

#include "frame/FrameGlobals.h"
#include "frame/Main_Menu.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace FrameWindows {

// Supplies the parent for the tool windows and lays out an MDI area's children: tile shares the
// area among the visible windows that are not minimized, and arrangeIcons sets the minimized ones
// in rows from the bottom up.
QWidget* owner()
{
    return gMainForm;
}

void tile(QMdiArea* area, Qt::Orientation orientation)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* s : area->subWindowList())
        if (s->isVisible() && !s->isMinimized())
            windows << s;
    if (windows.isEmpty())
        return;
    const QRect space = area->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* s = windows[i];
        if (s->isMaximized())
            s->showNormal();
        QRect r;
        if (orientation == Qt::Horizontal) {
            // Both edges come from the same formula, so neighbours meet without gaps and the
            // rounding is spread: height 100 with three windows gives 0-33, 33-66 and 66-100.
            const int top = space.height() * i / n;
            const int bottom = space.height() * (i + 1) / n;
            r = QRect(0, top, space.width(), bottom - top);
        } else {
            const int left = space.width() * i / n;
            const int right = space.width() * (i + 1) / n;
            r = QRect(left, 0, right - left, space.height());
        }
        s->setGeometry(r);
    }
}

void arrangeIcons(QMdiArea* area)
{
    const QRect space = area->viewport()->rect();
    int x = 0;
    int y = space.height();
    for (QMdiSubWindow* s : area->subWindowList()) {
        if (!s->isVisible() || !s->isMinimized())
            continue;
        const QSize size = s->size();
        // y is the bottom edge of the current row. The x > 0 test keeps a window wider than the
        // area from skipping an empty row.
        if (x > 0 && x + size.width() > space.width()) {
            x = 0;
            y -= size.height();
        }
        s->move(x, y - size.height());
        x += size.width();
    }
}

} // namespace FrameWindows
