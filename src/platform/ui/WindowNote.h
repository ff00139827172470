// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QLabel;
class QWidget;

// A notice a window gives as it opens ("Vendors is empty. Creating new Vendors."), said in a line at
// the foot of the window itself rather than in a box of its own: a box would take the keys typed for
// the window while it stands. The line stays until the window closes; said again, it reads the new text.
namespace WindowNote {

void say(QWidget* window, const QString& text);
// The line of the window, or null when it has said nothing.
QLabel* lineOf(const QWidget* window);

} // namespace WindowNote
