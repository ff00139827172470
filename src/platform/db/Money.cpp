#include "platform/db/Money.h"

#include "platform/db/DbError.h"

#include <algorithm>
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
        return fromUnits(INT64_MIN);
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
        const qlonglong n = v.toString().toLongLong(&ok);
        return ok ? fromUnits(n) : Money{};
    }
    default:
        return fromUnits(v.toLongLong());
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

Money Money::times(double factor) const
{
    // long double keeps a product of a cents-exact amount and a rate exact enough to round correctly.
    const long double product = static_cast<long double>(units_) * static_cast<long double>(factor);
    if (!inRange() || !(std::fabs(product) < 9223372036854775807.0L))
        return fromUnits(INT64_MIN);
    return fromUnits(std::int64_t(std::llroundl(product)));
}

Money Money::roundedHalfUp(int decimals) const
{
    if (decimals >= 4)
        return *this;
    const std::int64_t step = pow10(4 - decimals);
    const std::int64_t a = units_ < 0 ? -units_ : units_;
    std::int64_t r = (a + step / 2) / step * step;
    return fromUnits(units_ < 0 ? -r : r);
}

Money Money::roundedHalfUpward(int decimals) const
{
    if (decimals >= 4)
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
    return fromUnits(q * step);
}

Money Money::roundedHalfEven(int decimals) const
{
    if (decimals >= 4)
        return *this;
    const std::int64_t step = pow10(4 - decimals);
    const std::int64_t a = units_ < 0 ? -units_ : units_;
    std::int64_t q = a / step;
    const std::int64_t rem = a % step;
    if (rem * 2 > step || (rem * 2 == step && (q % 2) == 1))
        ++q;
    const std::int64_t r = q * step;
    return fromUnits(units_ < 0 ? -r : r);
}

QString Money::toPlainString(int decimals) const
{
    const Money r = roundedHalfUp(decimals);
    const std::int64_t a = r.units_ < 0 ? -r.units_ : r.units_;
    QString s = QString::number(a / kScale);
    if (decimals > 0) {
        // Only four decimals are held; more are shown as zeros.
        const int held = std::min(decimals, 4);
        const std::int64_t frac = (a % kScale) / pow10(4 - held);
        s += QLatin1Char('.') + QString::number(frac).rightJustified(held, QLatin1Char('0'))
             + QString(decimals - held, QLatin1Char('0'));
    }
    return r.units_ < 0 ? QLatin1Char('-') + s : s;
}

QString Money::toNumberString(int decimals) const
{
    QString plain = toPlainString(decimals);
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
    if (n.startsWith(QLatin1Char('-')))
        return QStringLiteral("-$") + n.mid(1);
    return QLatin1Char('$') + n;
}
