#pragma once
#include <QRect>

// The main window's placement in the settings (section "Settings", "MainLeft", "MainTop", "MainWidth",
// "MainHeight"), kept in twips as the program always has: 15 twips per pixel.
namespace MainPlacement {

constexpr int kTwipsPerPixel = 15;

// Left/top of the window frame and the size of the window, in pixels. A value that is missing or no
// number takes its default (1000, 1000, 6500, 6500 twips).
QRect load();
void save(const QRect& pixels);

} // namespace MainPlacement
