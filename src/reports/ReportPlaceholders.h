// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringView>
#include <vector>

// The values that stand in for a template's placeholders ("?strNumber" and "?" + a parameter's name).
// In the working text of a template each replaced placeholder becomes a token made of private-use
// characters, so that a typed value is never read as markup, as an attribute or as SQL: the engine
// sees the token, and only the output (HTML-escaped) and the data source (bound parameters) see the
// value.
class ReportPlaceholders {
public:
    struct Value {
        QString text;   // exactly as typed (or the document number)
        QString format; // the parameter's Format, lower case; empty for none
    };

    static constexpr char16_t kTokenOpen = 0xE000;
    static constexpr char16_t kTokenClose = 0xE001;
    static constexpr char16_t kMaskOpen = 0xE002;
    static constexpr char16_t kMaskClose = 0xE003;
    static constexpr char16_t kDigitZero = 0xE010;

    // A token for a new value.
    QString add(const QString& text, const QString& format);
    const Value& at(int index) const { return values_[size_t(index)]; }

    // Reads a token or mask starting at `pos` (its opening character); answers its index and moves `pos`
    // past it. -1 when the text there is none.
    static int read(QStringView text, qsizetype& pos, char16_t open, char16_t close);
    static QString encode(int index, char16_t open, char16_t close);
    static bool isPrivate(QChar c) { return c.unicode() >= 0xE000 && c.unicode() <= 0xE0FF; }

    // The text with every token replaced by its value as typed.
    QString expandRaw(QStringView text) const;
    // The length the text has once its tokens are replaced by their values.
    qsizetype displayLength(QStringView text) const;
    bool containsToken(QStringView text) const { return text.contains(QChar(kTokenOpen)); }

private:
    std::vector<Value> values_;
};
