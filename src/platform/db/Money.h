// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

// An exact amount of money: a signed 64-bit count of ten-thousandths of a currency unit.
// Stored as BIGINT on every backend, so SQL sums and comparisons are exact too.
class Money {
public:
    static constexpr std::int64_t kScale = 10000;
    // How an amount out of range shows: a total too large for an amount reads as such, not as a number.
    static inline const QString kOutOfRangeText = QStringLiteral("Overflow");

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units)
    {
        Money m;
        m.units_ = units;
        return m;
    }
    static constexpr Money fromCents(std::int64_t cents) { return fromUnits(cents * 100); }
    static constexpr Money fromWhole(std::int64_t whole) { return fromUnits(whole * kScale); }

    // Parses "1234.5", "-0.0001", "$1,234.50", "($5.00)", "-$5.00". More than four decimals, or any other
    // character, is no amount. Empty text is no amount either.
    static std::optional<Money> parse(const QString& text);
    // Nearest ten-thousandth of a double in currency units, half away from zero: for products of amounts
    // and rates. The one way a double becomes money. Out of range (see inRange) when it does not fit.
    static Money fromDouble(double value);
    // From a value the program holds (a grid cell, a bound parameter): a Money, a whole number or its
    // text counts ten-thousandths; null is zero. A double or float is refused (DbError): whether it meant
    // units or ten-thousandths cannot be told, so a caller holding a double in currency units says so
    // with fromDouble(). A value read from a row is read with fromStored().
    static Money fromVariant(const QVariant& v);
    // An amount as a row of either backend gives it back, always a count of ten-thousandths: the
    // column's whole number, a server's sum as its digits, or the fraction an expression over amounts
    // gives (cost times quantity: SQLite's real, PostgreSQL's numeric or double precision), rounded to
    // the count half away from zero. A Money is itself; null is zero; past the range is out of range.
    // The one way a value read from the company becomes money.
    static Money fromStored(const QVariant& v);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return double(units_) / kScale; }
    QVariant toVariant() const { return QVariant::fromValue<qlonglong>(units_); }
    bool isZero() const { return units_ == 0; }

    // "1234.5000" style: plain, four decimals, leading minus. Each of the three forms shows an amount out
    // of range as kOutOfRangeText, never as a number.
    QString toPlainString(int decimals = 4) const;
    // "$1,234.50"; negative as "-$1,234.50". Rounds half up to cents for display.
    QString toCurrencyString() const;
    // "1,234.50" (no sign symbol), negative with leading minus.
    QString toNumberString(int decimals = 2) const;

    // Rounding: half away from zero to cents, to-even (banker's) to cents, half away from zero to n decimals.
    Money roundedHalfUp(int decimals = 2) const;
    Money roundedHalfEven(int decimals = 2) const;
    // Half toward positive infinity: 0.125 gives 0.13, -0.125 gives -0.12 (the books' own rounding).
    Money roundedHalfUpward(int decimals = 2) const;

    // Sums and differences never wrap: one past the range, or with a side out of range, is out of range
    // (see inRange), and stays so through further sums, so a total too large shows as such.
    Money operator-() const { return inRange() ? fromUnits(-units_) : *this; }
    Money operator+(Money o) const { return plus(o).value_or(outOfRange()); }
    Money operator-(Money o) const { return minus(o).value_or(outOfRange()); }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    // How a product with a rate comes to the decimals a figure keeps: half away from zero (roundedHalfUp),
    // half to even (roundedHalfEven), half toward positive infinity (roundedHalfUpward).
    enum class Rounding { HalfAwayFromZero, HalfEven, HalfUpward };
    // Amount times a quantity or rate, exact in decimal: the factor counts as the decimal it was typed as
    // (its 15 significant digits, so 0.015 is fifteen thousandths and not the binary fraction below it),
    // and the exact product is rounded once to `decimals` (0 to 4). Out of range (see inRange) when the
    // result does not fit or the factor is not a number.
    Money times(double factor, int decimals = 4, Rounding rounding = Rounding::HalfAwayFromZero) const;
    // Amount times a percentage: times(percent / 100) without the binary division.
    Money timesPercent(double percent, int decimals = 4, Rounding rounding = Rounding::HalfAwayFromZero) const;
    // This amount plus `amount` times a percentage, rounded once: a total that carries a percent figure
    // unrounded.
    Money plusPercentOf(Money amount, double percent, int decimals, Rounding rounding) const;
    Money abs() const { return fromUnits(units_ < 0 ? -units_ : units_); }

    // The largest amount held; its negative is the smallest. Amounts outside (the one count -2^63) are
    // out of range.
    static constexpr Money max() { return fromUnits(INT64_MAX); }
    static constexpr Money outOfRange() { return fromUnits(INT64_MIN); }
    constexpr bool inRange() const { return units_ != INT64_MIN; }
    // Sums and differences that stop at the range instead of wrapping: no value when the result, or
    // either side, is out of range. For totals of amounts that come from outside (postings, imports).
    std::optional<Money> plus(Money o) const;
    std::optional<Money> minus(Money o) const;
    friend constexpr auto operator<=>(Money, Money) = default;

private:
    std::int64_t units_ = 0;
};

Q_DECLARE_METATYPE(Money)
