// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/MainPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <cmath>

namespace MainPlacement {

namespace {

// Keeps the main window's placement between runs, reading and writing settings in twips while
// callers deal in pixels. A stored width or height is what marks a later start: without one, load
// computes a placement from the screen and startsMaximized answers true. Once save has written the
// size, both follow the stored values.
int readTwips(QSettings& s, const char* key, int fallback)
{
    bool ok = false;
    const double v = s.value(QLatin1String(key)).toString().trimmed().toDouble(&ok);
    // The limit keeps the rounded value within int; text such as "nan" or "1e9" takes the
    // fallback.
    return ok && std::isfinite(v) && std::abs(v) < 1e8 ? int(std::lround(v)) : fallback;
}

// Rounds to the nearest pixel: 1000 twips become 67 pixels, 6500 become 433.
int toPixels(int twips)
{
    return int(std::lround(double(twips) / kTwipsPerPixel));
}

} // namespace

QRect firstStart(const QRect& available)
{
    // Most of the screen, centred: a new user sees the whole window and room for the child windows.
    const QSize size(available.width() * 9 / 10, available.height() * 9 / 10);
    // An available area of 1920 by 1040 gives a window of 1728 by 936, set in by 96 and 52.
    return QRect(available.topLeft() + QPoint((available.width() - size.width()) / 2, (available.height() - size.height()) / 2), size);
}

namespace {

// One of the two keys is enough; load then gives the missing one its default.
bool sizeStored(QSettings& s)
{
    return s.contains(QStringLiteral("MainWidth")) || s.contains(QStringLiteral("MainHeight"));
}

} // namespace

bool startsMaximized()
{
    QSettings s;
    s.beginGroup(QStringLiteral("Settings"));
    return !sizeStored(s) || s.value(QStringLiteral("MainMaximized")).toString().trimmed() == QLatin1String("1");
}

void showPlaced(QWidget& window)
{
    if (startsMaximized())
        window.showMaximized();
    else
        window.show();
}

QRect load()
{
    QSettings s;
    s.beginGroup(QStringLiteral("Settings"));
    if (!sizeStored(s)) {
        // With no screen to measure, the reads below run and supply the defaults.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return firstStart(screen->availableGeometry());
    }
    const int left = readTwips(s, "MainLeft", 1000);
    const int top = readTwips(s, "MainTop", 1000);
    int width = readTwips(s, "MainWidth", 6500);
    int height = readTwips(s, "MainHeight", 6500);
    // A size of no pixels would leave no window to see.
    if (toPixels(width) < 1)
        width = 6500;
    // 7 twips round to 0 pixels and take the default, while 8 round to 1 and stay.
    if (toPixels(height) < 1)
        height = 6500;
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

void save(const QRect& pixels, bool maximized)
{
    QSettings s;
    s.beginGroup(QStringLiteral("Settings"));
    s.setValue(QStringLiteral("MainMaximized"), maximized ? QStringLiteral("1") : QStringLiteral("0"));
    // Whole pixels times 15 survive the rounding in toPixels, so saving and loading again does not
    // shift the window.
    s.setValue(QStringLiteral("MainLeft"), QString::number(pixels.x() * kTwipsPerPixel));
    s.setValue(QStringLiteral("MainTop"), QString::number(pixels.y() * kTwipsPerPixel));
    s.setValue(QStringLiteral("MainWidth"), QString::number(pixels.width() * kTwipsPerPixel));
    s.setValue(QStringLiteral("MainHeight"), QString::number(pixels.height() * kTwipsPerPixel));
}

} // namespace MainPlacement
