#pragma once
#include <QRect>

// The main window's placement in the settings (section "Settings", "MainLeft", "MainTop", "MainWidth",
// "MainHeight"), kept in twips as the program always has: 15 twips per pixel.
namespace MainPlacement {

constexpr int kTwipsPerPixel = 15;

// Left/top of the window frame and the size of the window, in pixels. On the first start (no size
// stored) the window takes most of the screen; otherwise a value that is missing or no number takes its
// default (1000, 1000, 6500, 6500 twips).
QRect load();
// The first start's placement on a screen with the given available area.
QRect firstStart(const QRect& available);
// Whether the first start fills the screen: on a laptop's screen a window frame and a desktop panel
// leave a window of most of the screen too little room for a document window's boxes and lines.
bool firstStartMaximized(const QRect& available);
// Whether this start is a first start that fills the screen.
bool startsMaximized();
void save(const QRect& pixels);

} // namespace MainPlacement
