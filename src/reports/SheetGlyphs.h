// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QStringView>
#include <array>
#include <optional>
#include <unordered_map>

class QFont;

// The glyphs of a sheet font, found once a character: text in the scripts that need no shaping (Latin,
// Greek, Cyrillic and the common signs) is measured from them and drawn as glyph runs, so that the same
// strings, met thousands of times in a long report, are never shaped again. Text with any other
// character (a script that needs shaping, a combining mark, one the font has no glyph for) gets no
// answer here and goes through QFontMetricsF and QPainter::drawText. One cache a font a thread: a
// QRawFont is not shared between threads.
class SheetGlyphs {
public:
    explicit SheetGlyphs(const QFont& font);

    // The width of `text` drawn by glyphs, or nothing when it needs shaping.
    std::optional<float> width(QStringView text);
    // Adds the glyphs of `text` with its left end at `at` to `run`; false, adding nothing, when it
    // needs shaping.
    bool add(QStringView text, QPointF at);
    bool empty() const { return indexes_.isEmpty(); }
    // The glyphs added since the last take, as one run; empties the run.
    QGlyphRun take();

private:
    struct Glyph {
        quint32 index = 0;
        float advance = 0;
        bool known = false;
        bool drawable = false;
    };
    const Glyph& glyph(char16_t c);
    bool drawable(QStringView text);

    QRawFont raw_;
    std::array<Glyph, 0x0500> low_; // Latin, Greek and Cyrillic: an array
    std::unordered_map<char16_t, Glyph> high_;
    QList<quint32> indexes_;
    QList<QPointF> positions_;
};
