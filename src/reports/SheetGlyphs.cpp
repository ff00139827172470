// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SheetGlyphs.h"

#include <QChar>
#include <QFont>
#include <cmath>

namespace {

// A character that is drawn by its glyph alone: no script of its own that joins or reorders, no mark
// that combines with the one before, no control character.
bool simpleCharacter(char16_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return false;
    if (c < 0x0300)
        return true; // Latin, Latin-1 and Latin Extended, the spacing modifiers
    if (c < 0x0370)
        return false; // combining diacritical marks
    if (c < 0x0483)
        return true; // Greek and Coptic, Cyrillic
    if (c < 0x048A)
        return false; // Cyrillic combining marks
    if (c < 0x0500)
        return true;
    // General punctuation (not the joiners and direction marks), currency signs, letterlike symbols,
    // number forms, arrows.
    return (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) || (c >= 0x20A0 && c <= 0x20C0) || (c >= 0x2100 && c <= 0x21FF);
}

} // namespace

SheetGlyphs::SheetGlyphs(const QFont& font) : raw_(QRawFont::fromFont(font)) {}

const SheetGlyphs::Glyph& SheetGlyphs::glyph(char16_t c)
{
    Glyph& g = c < low_.size() ? low_[c] : high_[c];
    if (g.known)
        return g;
    g.known = true;
    if (!raw_.isValid() || !simpleCharacter(c))
        return g;
    const QChar ch(c);
    const QList<quint32> indexes = raw_.glyphIndexesForString(QString(ch));
    if (indexes.size() != 1 || indexes[0] == 0)
        return g; // the font has no glyph for it: another font would stand in, which drawText finds
    g.index = indexes[0];
    g.advance = float(raw_.advancesForGlyphIndexes(indexes).value(0).x());
    g.drawable = true;
    return g;
}

bool SheetGlyphs::drawable(QStringView text)
{
    for (const QChar c : text)
        if (!glyph(c.unicode()).drawable)
            return false;
    return true;
}

std::optional<float> SheetGlyphs::width(QStringView text)
{
    if (!drawable(text))
        return std::nullopt;
    float w = 0;
    for (const QChar c : text)
        w += glyph(c.unicode()).advance;
    return w;
}

bool SheetGlyphs::add(QStringView text, QPointF at)
{
    if (!drawable(text))
        return false;
    // Each glyph at its place rounded to the sheet's unit (a tenth of a point, never summed up): the PDF
    // writer spells every position out, and whole numbers are a third of its text and of what it
    // compresses.
    qreal x = at.x();
    const qreal y = std::round(at.y());
    for (const QChar c : text) {
        const Glyph& g = glyph(c.unicode());
        indexes_.append(g.index);
        positions_.append(QPointF(std::round(x), y));
        x += g.advance;
    }
    return true;
}

QGlyphRun SheetGlyphs::take()
{
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(indexes_);
    run.setPositions(positions_);
    indexes_.clear();
    positions_.clear();
    return run;
}
