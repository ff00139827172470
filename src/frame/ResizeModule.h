#pragma once
#include <QString>

class QWidget;

// Screen figures the windows were designed against (1024 x 768). Qt layouts do the scaling itself; the
// factors are still kept because a few windows place controls they create at run time with them.
extern float gScreenWidth;   // primary screen, pixels; recorded once at start
extern float gScreenHeight;
extern float gScaleX;        // gScreenWidth / 1024, as of the last ResizeForm
extern float gScaleY;        // gScreenHeight / 768
extern float gFontScale;     // (gScaleX + gScaleY) / 1.7
extern float gScaledFontSize;
extern QString gSmallFontName;
extern QString gLargeFontName;

namespace ResizeModule {
// Reads the primary screen's size into gScreenWidth/gScreenHeight (the start routine calls it).
void RecordScreen();
// Called by a form's load: recomputes the factors. Placement and font sizes are left to the form's
// layout and the platform's font handling.
void ResizeForm(QWidget* form);
} // namespace ResizeModule
