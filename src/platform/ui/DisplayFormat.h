// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Database.h"
#include "platform/db/Money.h"

#include <QString>
#include <QVariant>
#include <optional>

// How a bound box or grid cell shows a field's value, and how typed text becomes a value again.
// Patterns as the forms name them: "currency" (or any pattern starting with "$", shown "$###,###,##0.00"),
// "shortdate" (MM/dd/yyyy), "percent" (0.05 shows "5.00%"), "0", "0.00" ... (fixed decimals),
// "#,##0.00" (fixed decimals with thousands separators), "yes/no" (a flag: "Yes", "No", and "NA" when
// empty); anything else, and "", is plain.
class DisplayFormat {
public:
    enum class Kind { Plain, Currency, ShortDate, Percent, Number, YesNo };

    DisplayFormat() = default;
    // Not explicit: a column's description names its format by text ("currency", "0.00").
    DisplayFormat(const QString& pattern) { *this = fromPattern(pattern); }
    DisplayFormat(const char* pattern) : DisplayFormat(QString::fromLatin1(pattern)) {}

    static DisplayFormat fromPattern(const QString& pattern);
    static DisplayFormat plain() { return {}; }
    // Money shown, and so typed, in whole cents.
    static constexpr int kCurrencyDecimals = 2;
    static DisplayFormat currency() { return make(Kind::Currency, kCurrencyDecimals, true); }
    static DisplayFormat shortDate() { return make(Kind::ShortDate, 0, false); }
    // A date shown by its own pattern ("M/d/yyyy"); read as shortDate reads.
    static DisplayFormat date(const QString& pattern)
    {
        DisplayFormat f = shortDate();
        f.datePattern_ = pattern;
        return f;
    }
    static DisplayFormat percent(int decimals = 2) { return make(Kind::Percent, decimals, false); }
    static DisplayFormat number(int decimals, bool grouped = false) { return make(Kind::Number, decimals, grouped); }
    static DisplayFormat yesNo() { return make(Kind::YesNo, 0, false); }

    Kind kind() const { return kind_; }
    int decimals() const { return decimals_; }
    bool grouped() const { return grouped_; }
    bool isPlain() const { return kind_ == Kind::Plain; }

    // The text of a value of a column of the given kind; a null value shows as empty text. Shown as money,
    // whole numbers are ten-thousandths (the money columns' unit) and Real values whole currency units.
    QString format(const QVariant& value, ColumnInfo::Kind column) const;
    // The value typed text stands for, in the column's kind. Empty text is null (an empty string for text
    // columns, which keep what was typed, spaces included). No value (not a number, not a date, a fraction
    // of a cent in a currency box) is nullopt.
    std::optional<QVariant> parse(const QString& text, ColumnInfo::Kind column) const;

    bool operator==(const DisplayFormat&) const = default;

private:
    static DisplayFormat make(Kind kind, int decimals, bool grouped)
    {
        DisplayFormat f;
        f.kind_ = kind;
        f.decimals_ = decimals;
        f.grouped_ = grouped;
        return f;
    }

    Kind kind_ = Kind::Plain;
    int decimals_ = 0;
    bool grouped_ = false;
    QString datePattern_; // empty: "MM/dd/yyyy"
};

// Text helpers shared by the formats and the amount boxes.
namespace DisplayText {
// "MM/dd/yyyy"; also reads M/d/yyyy, M/d/yy (00-29 are 20xx) and ISO yyyy-MM-dd. Invalid when no date.
QDate parseDate(const QString& text);
QString formatDate(const QDate& date);
// A decimal number as typed in an amount or quantity box: "1234.5", "$1,234.50", "-5", "($5.00)", "12%".
// Any number of decimals; a trailing percent sign divides by 100; a comma only between groups of three
// digits ("12,34" is none); nullopt when the text is no number.
std::optional<double> parseNumber(const QString& text);
// An amount as typed, rounded exactly (half away from zero) to the given number of decimals, at most
// four. Money holds four decimals: text with a non-zero digit past the fourth is no amount (refused, never
// rounded away), and moreDecimalsMessage says so.
std::optional<Money> parseAmount(const QString& text, int decimals = 4);
// True when the text is a number with a non-zero digit past the four decimals money holds ("1.00001").
bool hasMoreDecimalsThanMoney(const QString& text);
// True when the text is a number with a non-zero digit past the given decimals ("0.005" past two).
bool hasMoreDecimalsThan(const QString& text, int decimals);
// What a box or grid cell (`what`, its caption) says when such text is typed into it.
QString moreDecimalsMessage(const QString& text, const QString& what);
// A number column (a rate, a percent, a quantity) keeps 15 significant digits: text with more
// ("99999999999999999999.99") would be stored as another number. Text that is no number is not judged.
constexpr int kNumberDigits = 15;
bool hasMoreDigitsThanANumber(const QString& text);
// What a box (`what`, its caption) says when such text is saved from it.
QString moreDigitsMessage(const QString& text, const QString& what);
} // namespace DisplayText
