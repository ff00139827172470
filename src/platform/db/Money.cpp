// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Money.h"

#include "platform/db/DbError.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

} // namespace

std::optional<Money> Money::parse(const QString& text)
{
    QString s = text.trimmed();
    bool negative = false;
    if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        negative = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    if (s.startsWith(QLatin1Char('-'))) {
        negative = !negative;
        s = s.mid(1).trimmed();
    }
    if (s.startsWith(QLatin1Char('$')))
        s = s.mid(1).trimmed();
    if (s.startsWith(QLatin1Char('-')) && !negative) {
        negative = true;
        s = s.mid(1);
    }
    if (s.isEmpty())
        return std::nullopt;

    std::int64_t whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char(',') && !seenPoint) {
            continue;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
            const int d = c.unicode() - '0';
            if (seenPoint) {
                if (++fracDigits > 4)
                    return std::nullopt;
                frac = frac * 10 + d;
            } else {
                if (whole > (std::numeric_limits<std::int64_t>::max() / kScale - 9) / 10)
                    return std::nullopt;
                whole = whole * 10 + d;
            }
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    frac *= pow10(4 - fracDigits);
    const std::int64_t units = whole * kScale + frac;
    return fromUnits(negative ? -units : units);
}

Money Money::fromDouble(double value)
{
    const double scaled = value * double(kScale);
    // 2^63 and beyond (and NaN) has no count: the result is out of range rather than a wrapped value.
    if (!(std::fabs(scaled) < 9223372036854775807.0))
        return outOfRange();
    return fromUnits(std::int64_t(std::llround(scaled)));
}

Money Money::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("The value %1 is a fraction where an amount of money was expected.").arg(v.toDouble(), 0, 'g', 17));
    case QMetaType::QString: {
        bool ok = false;
        const QString text = v.toString().trimmed();
        const qlonglong n = text.toLongLong(&ok);
        if (ok)
            return n == INT64_MIN ? outOfRange() : fromUnits(n);
        // A whole number too large for a count (a server's sum past the range arrives as its digits) is
        // out of range, never zero.
        // A count the server writes with a zero fraction ("125000.0000") is that count.
        static const QRegularExpression whole(QStringLiteral("^([-+]?[0-9]+)(\\.0*)?$"));
        const QRegularExpressionMatch m = whole.match(text);
        if (!m.hasMatch())
            return Money{};
        const qlonglong count = m.captured(1).toLongLong(&ok);
        return ok && count != INT64_MIN ? fromUnits(count) : outOfRange();
    }
    default: return fromUnits(v.toLongLong());
    }
}

Money Money::fromStored(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double count = v.toDouble();
        // 2^63 and beyond (and NaN) has no count.
        if (!(std::fabs(count) < 9223372036854775807.0))
            return outOfRange();
        return fromUnits(std::int64_t(std::llround(count)));
    }
    case QMetaType::QString: {
        // A server's numeric arrives as its digits; a fraction of the count is rounded from the digits
        // themselves, so no binary fraction comes between.
        static const QRegularExpression decimal(QStringLiteral("^([-+]?)([0-9]+)(?:\\.([0-9]*))?$"));
        const QRegularExpressionMatch m = decimal.match(v.toString().trimmed());
        if (!m.hasMatch() || m.capturedLength(3) == 0)
            return fromVariant(v);
        bool ok = false;
        std::int64_t count = m.captured(2).toLongLong(&ok);
        if (!ok)
            return outOfRange();
        if (m.captured(3).at(0) >= QLatin1Char('5') && __builtin_add_overflow(count, 1, &count))
            return outOfRange();
        return fromUnits(m.captured(1) == QLatin1String("-") ? -count : count);
    }
    default: return fromVariant(v);
    }
}

std::optional<Money> Money::plus(Money o) const
{
    std::int64_t r = 0;
    if (!inRange() || !o.inRange() || __builtin_add_overflow(units_, o.units_, &r) || r == INT64_MIN)
        return std::nullopt;
    return fromUnits(r);
}

std::optional<Money> Money::minus(Money o) const
{
    std::int64_t r = 0;
    if (!inRange() || !o.inRange() || __builtin_sub_overflow(units_, o.units_, &r) || r == INT64_MIN)
        return std::nullopt;
    return fromUnits(r);
}

namespace {

__int128 pow10Wide(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The decimal a double was typed as: digits x 10^exponent, from its 15 significant digits, trailing
// zeros dropped. A computed value such as 0.1 + 0.2 reads as 0.3.
bool decimalOf(double x, std::int64_t& digits, int& exponent)
{
    digits = 0;
    exponent = 0;
    if (!std::isfinite(x))
        return false;
    if (x == 0)
        return true;
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    if (res.ec != std::errc())
        return false;
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits = digits * 10 + (*p - '0');
    if (p == res.ptr)
        return false;
    int e = 0;
    if (std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, e).ec != std::errc())
        return false;
    exponent = e - 14;
    while (digits % 10 == 0) {
        digits /= 10;
        ++exponent;
    }
    if (negative)
        digits = -digits;
    return true;
}

// base x factor x 10^-shift + addend, in ten-thousandths, rounded once to a multiple of 10^(4 - decimals).
Money exactProduct(Money base, double factor, int shift, Money addend, int decimals, Money::Rounding rounding)
{
    std::int64_t digits = 0;
    int exponent = 0;
    if (!base.inRange() || !addend.inRange() || !decimalOf(factor, digits, exponent))
        return Money::outOfRange();
    exponent -= shift;
    // |base| < 2^63 and |digits| < 10^15: the product fits 113 bits.
    __int128 n = __int128(base.units()) * digits;

    // The value is whole + rest / denominator, with 0 <= rest < denominator.
    __int128 whole = addend.units();
    __int128 rest = 0;
    __int128 denominator = 1;
    if (n != 0 && exponent >= 0) {
        // 10^19 times one ten-thousandth is already past the range.
        if (exponent > 19 || (n < 0 ? -n : n) > (__int128(1) << 64) / pow10Wide(exponent))
            return Money::outOfRange();
        whole += n * pow10Wide(exponent);
    } else if (n != 0) {
        // Below 10^-36 the product is under a hundredth of a ten-thousandth: its sign alone decides.
        if (-exponent > 36) {
            n = n < 0 ? -1 : 1;
            exponent = -36;
        }
        denominator = pow10Wide(-exponent);
        whole += n / denominator;
        rest = n % denominator;
        if (rest < 0) {
            whole -= 1;
            rest += denominator;
        }
    }

    const int keep = std::clamp(decimals, 0, 4);
    const std::int64_t step = pow10(4 - keep);
    __int128 q = whole / step;
    __int128 r = whole % step;
    if (r < 0) {
        q -= 1;
        r += step;
    }
    // Where the remainder r + rest/denominator stands against half a step, without multiplying the
    // denominator: 2r + 2f against step, with 0 <= 2f < 2.
    const __int128 t = step - 2 * r;
    int against = 0; // <0 below the half, 0 on it, >0 above
    if (t >= 2)
        against = -1;
    else if (t == 1)
        against = 2 * rest < denominator ? -1 : 2 * rest == denominator ? 0 : 1;
    else if (t == 0)
        against = rest == 0 ? 0 : 1;
    else
        against = 1;
    bool up = against > 0;
    if (against == 0) {
        switch (rounding) {
        case Money::Rounding::HalfAwayFromZero: up = q >= 0; break;
        case Money::Rounding::HalfEven: up = q % 2 != 0; break;
        case Money::Rounding::HalfUpward: up = true; break;
        }
    }
    if (up)
        q += 1;
    const __int128 units = q * step;
    if (units <= INT64_MIN || units > INT64_MAX)
        return Money::outOfRange();
    return Money::fromUnits(std::int64_t(units));
}

} // namespace

Money Money::times(double factor, int decimals, Rounding rounding) const
{
    return exactProduct(*this, factor, 0, Money(), decimals, rounding);
}

Money Money::timesPercent(double percent, int decimals, Rounding rounding) const
{
    return exactProduct(*this, percent, 2, Money(), decimals, rounding);
}

Money Money::plusPercentOf(Money amount, double percent, int decimals, Rounding rounding) const
{
    return exactProduct(amount, percent, 2, *this, decimals, rounding);
}

Money Money::roundedHalfUp(int decimals) const
{
    if (decimals >= 4 || !inRange())
        return *this;
    const std::int64_t step = pow10(4 - decimals);
    const std::int64_t a = units_ < 0 ? -units_ : units_;
    // Near the top of the range the rounded amount no longer fits: out of range, not wrapped.
    const __int128 r = (__int128(a) + step / 2) / step * step;
    if (r > INT64_MAX)
        return outOfRange();
    return fromUnits(units_ < 0 ? -std::int64_t(r) : std::int64_t(r));
}

Money Money::roundedHalfUpward(int decimals) const
{
    if (decimals >= 4 || !inRange())
        return *this;
    const std::int64_t step = pow10(4 - decimals);
    // Floor division, then an exact half or more goes up; near the top of the range the remainder is
    // too small to round up, so nothing overflows.
    std::int64_t q = units_ / step;
    std::int64_t rem = units_ % step;
    if (rem < 0) {
        --q;
        rem += step;
    }
    if (rem * 2 >= step)
        ++q;
    const __int128 r = __int128(q) * step;
    return r > INT64_MAX || r <= INT64_MIN ? outOfRange() : fromUnits(std::int64_t(r));
}

Money Money::roundedHalfEven(int decimals) const
{
    if (decimals >= 4 || !inRange())
        return *this;
    const std::int64_t step = pow10(4 - decimals);
    const std::int64_t a = units_ < 0 ? -units_ : units_;
    std::int64_t q = a / step;
    const std::int64_t rem = a % step;
    if (rem * 2 > step || (rem * 2 == step && (q % 2) == 1))
        ++q;
    const __int128 r = __int128(q) * step;
    if (r > INT64_MAX)
        return outOfRange();
    return fromUnits(units_ < 0 ? -std::int64_t(r) : std::int64_t(r));
}

QString Money::toPlainString(int decimals) const
{
    const Money r = roundedHalfUp(decimals);
    if (!r.inRange())
        return kOutOfRangeText;
    const std::int64_t a = r.units_ < 0 ? -r.units_ : r.units_;
    QString s = QString::number(a / kScale);
    if (decimals > 0) {
        // Only four decimals are held; more are shown as zeros.
        const int held = std::min(decimals, 4);
        const std::int64_t frac = (a % kScale) / pow10(4 - held);
        s += QLatin1Char('.') + QString::number(frac).rightJustified(held, QLatin1Char('0')) + QString(decimals - held, QLatin1Char('0'));
    }
    return r.units_ < 0 ? QLatin1Char('-') + s : s;
}

QString Money::toNumberString(int decimals) const
{
    QString plain = toPlainString(decimals);
    if (plain == kOutOfRangeText)
        return plain;
    const bool negative = plain.startsWith(QLatin1Char('-'));
    if (negative)
        plain.remove(0, 1);
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? plain : plain.left(point);
    const QString rest = point < 0 ? QString() : plain.mid(point);
    return (negative ? QStringLiteral("-") : QString()) + groupThousands(whole) + rest;
}

QString Money::toCurrencyString() const
{
    QString n = toNumberString(2);
    if (n == kOutOfRangeText)
        return n;
    if (n.startsWith(QLatin1Char('-')))
        return QStringLiteral("-$") + n.mid(1);
    return QLatin1Char('$') + n;
}
