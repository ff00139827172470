// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QKeySequence>
#include <QList>

class QAbstractButton;
class QWidget;

// The keys every window shares, so that a bookkeeper can work the program without the mouse:
// - Alt+letter presses the button (or focuses the box of the label) of the active window that has that
//   access key, before the main window's menu bar looks at it (the active child window's, wherever the
//   focus is in the main window, or with the focus on nothing); the menu's access key works where the
//   window has none for the letter (and Alt alone, then the letter, always opens the menu). An
//   Alt+letter that neither has never types its letter into a box.
// - A choice of radio buttons is one stop for Tab; an arrow ticks the next (or the one before).
// - In a box of several lines that Tab leaves, Ctrl+Tab types a tab and Ctrl+Enter a new line.
// - In a grid, Ctrl+Tab and Ctrl+Shift+Tab go to the control after or before the grid; Tab past the
//   last cell of the last row (Shift+Tab before the first cell) leaves it too. Esc in a cell being
//   edited cancels that edit and nothing else.
// - F4, or Alt+Down, in a box with a lookup button beside it ("..." or a picture) opens the box's pick
//   list; after a choice the focus goes on to the next box. F5 in a list presses the refresh button
//   ("R" or a picture) beside it.
namespace KeyboardAccess {

// Starts the keys for the whole program (once; calling it again lets them go before key handlers that
// the windows made meanwhile installed).
void install();

// The window whose access keys an Alt+letter in `focus` looks for: its MDI child window, else its window.
QWidget* accessScope(QWidget* focus);
// The buttons of a window that an access key reaches now (shown and enabled), with their keys.
QList<QAbstractButton*> accessButtons(QWidget* scope);
QKeySequence accessKeyOf(const QAbstractButton* button);

// The lookup button of a box: the narrow "..." or picture button right beside it on the same line (one
// before the box only when it follows no other box). Null when it has none.
QAbstractButton* lookupButtonOf(QWidget* box);
// Whether a button looks like a lookup button: "..." or a picture alone, not a switch.
bool isLookupButton(const QAbstractButton* button);

} // namespace KeyboardAccess
