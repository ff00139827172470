// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>

class QWidget;

// Tab through a window as its controls stand: its layouts read in order (a box layout in its
// direction, a grid row by row, and a grid split by an empty column read one half after the other),
// so group by group, top to bottom and left to right; each box's lookup button right after the box;
// the command buttons (every push button that is no box's lookup) last, in their own row's order.
// A read-only text box is no stop (it still takes a click, to copy from it); it becomes one again
// when it is made writable.
namespace TabOrder {

// Orders `window` now and again each time it is shown (controls added after this call are ordered too).
void followLayout(QWidget* window);

// The order `window`'s controls are given, the hidden ones included.
QList<QWidget*> layoutOrder(QWidget* window);

// Gives the focus to the window's first stop in that order (a read-only box included, so that F4 opens
// its list); a window not shown yet has it once it is.
void focusFirstStop(QWidget* window);

// Unless the focus is in a control of the window that takes typing already, gives it to the first stop
// that does (a writable box, a list, a number box), its text selected, so that what is typed next
// replaces it; the window's first stop when none does.
void focusWhereTypingBegins(QWidget* window);

} // namespace TabOrder
