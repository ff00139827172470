// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportPlaceholders.h"

// Turns indexes into short runs of private-use characters and back, and puts the stored values in
// their place. add() appends a value and answers the token for its position in values_;
// expandRaw() and displayLength() find tokens again through read(). Values are never removed, so a
// token keeps its meaning as more are added.
QString ReportPlaceholders::encode(int index, char16_t open, char16_t close)
{
    QString t{QChar(open)};
    // Index 12 between the token marks becomes U+E000 U+E011 U+E012 U+E001.
    const QString digits = QString::number(index);
    for (QChar d : digits)
        t += QChar(char16_t(kDigitZero + (d.unicode() - u'0')));
    t += QChar(close);
    return t;
}

int ReportPlaceholders::read(QStringView text, qsizetype& pos, char16_t open, char16_t close)
{
    if (pos >= text.size() || text[pos].unicode() != open)
        return -1;
    qsizetype i = pos + 1;
    int index = 0;
    bool any = false;
    while (i < text.size() && text[i].unicode() >= kDigitZero && text[i].unicode() <= kDigitZero + 9) {
        index = index * 10 + (text[i].unicode() - kDigitZero);
        any = true;
        ++i;
    }
    if (!any || i >= text.size() || text[i].unicode() != close)
        return -1;
    // Moved only on a full match, so after -1 the caller still stands on the opening character.
    pos = i + 1;
    return index;
}

QString ReportPlaceholders::add(const QString& text, const QString& format)
{
    values_.push_back({text, format.toLower()});
    return encode(int(values_.size()) - 1, kTokenOpen, kTokenClose);
}

QString ReportPlaceholders::expandRaw(QStringView text) const
{
    if (!containsToken(text))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        qsizetype p = i;
        const int index = read(text, p, kTokenOpen, kTokenClose);
        if (index >= 0 && index < int(values_.size())) {
            // The value is not scanned again: token characters inside it are copied as they are.
            out += values_[size_t(index)].text;
            i = p;
        } else {
            out += text[i++];
        }
    }
    return out;
}

qsizetype ReportPlaceholders::displayLength(QStringView text) const
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype p = i;
        const int index = read(text, p, kTokenOpen, kTokenClose);
        // Must accept the same tokens as expandRaw(): "a" and a token for "2024" count 5.
        if (index >= 0 && index < int(values_.size())) {
            n += values_[size_t(index)].text.size();
            i = p;
        } else {
            ++n;
            ++i;
        }
    }
    return n;
}
