// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QRect>

class QWidget;

// The main window's placement in the settings (section "Settings", "MainLeft", "MainTop", "MainWidth",
// "MainHeight"), kept in twips as the program always has: 15 twips per pixel; "MainMaximized" (1 or 0)
// beside them.
namespace MainPlacement {

constexpr int kTwipsPerPixel = 15;

// Left/top of the window frame and the size of the window, in pixels. On the first start (no size
// stored) most of the screen, the place the window takes when it is first made normal; otherwise a value
// that is missing or no number takes its default (1000, 1000, 6500, 6500 twips).
QRect load();
// The first start's placement on a screen with the given available area.
QRect firstStart(const QRect& available);
// Whether this start fills the screen: the first start does, and a later one when the window was
// closed maximized ("MainMaximized").
bool startsMaximized();
// Shows the window where the settings place it, maximized when startsMaximized().
void showPlaced(QWidget& window);
// The normal placement (the one a maximized window goes back to) and whether the window is maximized.
void save(const QRect& pixels, bool maximized = false);

} // namespace MainPlacement
