// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QWidget;

// Screen figures the windows were designed against (1024 x 768). Qt layouts do the scaling itself; the
// factors are still kept because a few windows place controls they create at run time with them.
extern float gScreenWidth; // primary screen, in the program's (scaled) pixels; recorded once at start
extern float gScreenHeight;
extern float gScaleX;    // gScreenWidth / 1024, as of the last ResizeForm
extern float gScaleY;    // gScreenHeight / 768
extern float gFontScale; // (gScaleX + gScaleY) / 1.7
extern float gScaledFontSize;
extern QString gSmallFontName;
extern QString gLargeFontName;

namespace ResizeModule {
// Reads the primary screen's size into gScreenWidth/gScreenHeight (the start routine calls it).
void RecordScreen();
// Called by a form's load: recomputes the factors. Placement and font sizes are left to the form's
// layout and the platform's font handling.
void ResizeForm(QWidget* form);

// Twips, the unit the document windows' sizes are given in: 15 to a pixel.
constexpr int kTwipsPerPixel = 15;
// The document windows' two sizes, in twips before scaling (height, width).
constexpr int kSmallHeight = 6600;
constexpr int kSmallWidth = 11475;
constexpr int kLargeHeight = 9780;
constexpr int kLargeWidth = 15300;
// What the layout makes of a small window's width.
constexpr int kSmallLaidOutWidth = 11670;

// Lays a header/detail document window out after a size change. Nothing happens while the main window
// or this window is minimized. A maximized window hides its size button `cmdSmallBig`. Otherwise the
// button shows, and the window snaps to one of its two sizes: a height up to the small height becomes
// exactly that and a larger one fills the main window's document area; a width below the small width
// becomes the small laid-out width and a larger one fills the document area's width. The controls
// inside follow the form's own layout. "The window" is the form's MDI child window when it has one.
void ResizeDocumentForm(QWidget* form);
// The small/large switch of a document window: with `cmdSmallBig` reading "<<" the window becomes small
// and the button ">>", otherwise large and "<<"; in both cases it moves to the top left corner.
// Sizes are scaled by the screen factors unless `scaled` is false.
void ToggleDocumentFormSize(QWidget* form, bool scaled = true);
// Gives the window the size its button stands for ("<<": the large one) without switching. The frame
// puts a document window into its MDI child window after the load sized the form: the child window
// takes that size when it is first shown.
void ApplyDocumentFormSize(QWidget* form, bool scaled);
} // namespace ResizeModule
