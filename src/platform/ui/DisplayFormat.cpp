// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/DisplayFormat.h"

#include "platform/db/Money.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// A typed number reduced to its sign and plain digits ("1234.50"): currency signs, thousands separators,
// parentheses and, where allowed, a trailing percent sign are taken off.
struct Plain {
    bool negative = false;
    // Digits before the point, commas dropped; plainNumber turns an empty one into "0", so ".5"
    // gives whole "0" and fraction "5".
    QString whole;
    // Digits after the point exactly as typed, trailing zeros included; empty for "5" and for
    // "5.".
    QString fraction;
    bool percent = false;
};

// One sign at most: "-5", "+5", "$-5", "-$5" and "($5)" are amounts; "--5", "-+5", "(-5)" and "$$5" are
// none (a doubled sign must not cancel out into a positive amount).
std::optional<Plain> plainNumber(const QString& text, bool allowPercent)
{
    QString s = text.trimmed();
    Plain p;
    // The percent sign comes off before the parentheses are looked at, so "(5)%" is read as minus
    // five percent, while "(5%)" fails later on its inner sign.
    if (allowPercent && s.endsWith(QLatin1Char('%'))) {
        p.percent = true;
        s.chop(1);
        s = s.trimmed();
    }
    bool isSigned = false;
    if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        p.negative = true;
        // Parentheses count as the one sign, which is what makes the loop below refuse "(-5)".
        isSigned = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    bool dollar = false;
    // Takes a sign and a dollar in either order, with spaces between them, until something else
    // leads. A parenthesis after the dollar, as in "$(5)", is not unwrapped here and fails as a
    // non-digit below.
    for (;;) {
        if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
            if (isSigned)
                return std::nullopt;
            isSigned = true;
            p.negative = s.startsWith(QLatin1Char('-'));
        } else if (s.startsWith(QLatin1Char('$'))) {
            if (dollar)
                return std::nullopt;
            dollar = true;
        } else {
            break;
        }
        s = s.mid(1).trimmed();
    }
    bool point = false;
    bool digit = false;
    // A comma stands only between groups of three digits of the whole part ("1,234.50"): "12,34" is no
    // number, not 1234.
    bool comma = false;
    // Digits of the whole part since its start or the last comma. The first group may have one to
    // three, later ones exactly three: "1,234" passes with 1 then 3, "1234,567" fails at its comma
    // with 4.
    int group = 0;
    for (const QChar c : std::as_const(s)) {
        // A comma before the first digit or after the point does not enter this branch; it falls
        // through to the digit test and is refused, as a second point is.
        if (c == QLatin1Char(',') && !point && digit) {
            if ((comma && group != 3) || (!comma && group > 3))
                return std::nullopt;
            comma = true;
            group = 0;
            continue;
        }
        if (c == QLatin1Char('.') && !point) {
            if (comma && group != 3)
                return std::nullopt;
            point = true;
            continue;
        }
        if (c.unicode() < '0' || c.unicode() > '9')
            return std::nullopt;
        digit = true;
        if (!point)
            ++group;
        (point ? p.fraction : p.whole) += c;
    }
    // The last group is checked here only when no point ended it, since the point has already
    // checked it. Text without a digit, such as "", "$" or ".", is refused too.
    if (!digit || (comma && !point && group != 3))
        return std::nullopt;
    if (p.whole.isEmpty())
        p.whole = QStringLiteral("0");
    return p;
}

// Drops the minus from text whose digits are all zero, so a small negative rounded to "-0.00"
// shows as "0.00"; "-0.01" keeps its sign.
QString withoutNegativeZero(QString s)
{
    static const QRegularExpression zero(QStringLiteral("^-[0.,]*$"));
    if (zero.match(s).hasMatch())
        s.remove(0, 1);
    return s;
}

// Expects plain digits with an optional minus and point. The minus is set aside first, because
// counted as a digit it would turn "-123" into "-,123".
QString grouped(const QString& plain)
{
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString digits = negative ? plain.mid(1) : plain;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    QString out;
    // A comma goes in wherever the digits still to come are a multiple of three: "1234567" gets
    // one before index 1 (6 left) and index 4 (3 left). The test on i keeps "123456" from starting
    // with one.
    for (int i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += whole[i];
    }
    return (negative ? QStringLiteral("-") : QString()) + out + (point < 0 ? QString() : digits.mid(point));
}

double toNumber(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toDouble();
    return v.toDouble();
}

// The amount a number's digits stand for, rounded half away from zero to `decimals` (0 to 4) from the
// digits themselves, however many there are.
std::optional<Money> roundedAmount(const Plain& p, int decimals)
{
    decimals = std::clamp(decimals, 0, 4);
    // The first dropped digit alone decides, as everything from 5 upward is at least half. The
    // sign plays no part until the end, so negative amounts round away from zero as well.
    const bool roundUp = p.fraction.size() > decimals && p.fraction[decimals].unicode() >= '5';
    const std::optional<Money> m = Money::parse(p.whole + QLatin1Char('.') + p.fraction.left(decimals).leftJustified(4, QLatin1Char('0')));
    if (!m)
        return std::nullopt;
    // One unit of the last kept decimal, in ten-thousandths. For "2.345" at two decimals the text
    // parsed is "2.3400", step becomes 100 and the result is 2.35.
    std::int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    const Money units = *m + Money::fromUnits(roundUp ? step : 0);
    return p.negative ? -units : units;
}

// The amount a value stands for. Whole numbers are counts of ten-thousandths, as every money column
// holds them (also when a recordset cannot tell the column's kind and hands it over as a plain integer
// or its text); a Real column holds whole currency units. Text with a decimal point is an amount in
// currency units; one computed or read back with more decimals than money holds is rounded half away from
// zero to four (only typed text is refused for that). No value when the text is no number.
std::optional<Money> toMoney(const QVariant& v, ColumnInfo::Kind kind)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    if (v.metaType().id() == QMetaType::QString) {
        bool whole = false;
        // Whole-number text must be tried first: "12500" is 12500 ten-thousandths, or 1.25, while
        // "12500.0" fails this conversion and is read below as 12500 currency units.
        const qlonglong units = v.toString().trimmed().toLongLong(&whole);
        if (whole)
            return Money::fromUnits(units);
        const auto p = plainNumber(v.toString(), false);
        return p ? roundedAmount(*p, 4) : std::nullopt;
    }
    if (kind == ColumnInfo::Kind::Money)
        return Money::fromVariant(v);
    if (kind == ColumnInfo::Kind::Real || v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return Money::fromDouble(v.toDouble());
    return Money::fromUnits(v.toLongLong());
}

// A number with fixed decimals, rounded half away from zero on its first 15 significant digits (so
// 2.675 shows as 2.68, as it was typed, and not as the binary fraction just below it).
QString fixed(double d, int decimals, bool group)
{
    decimals = std::clamp(decimals, 0, 15);
    const double a = std::fabs(d);
    QString s;
    // From 1e15 on, the whole part alone uses up the 15 significant digits, so there is nothing
    // left to correct; infinities and NaN also have to avoid the logarithm and the digit
    // arithmetic below.
    if (!std::isfinite(d) || a >= 1e15) {
        s = QString::number(d, 'f', decimals);
    } else {
        // Digits before the point, 0 below one. The text then gets the rest of the 15 as decimals,
        // but at least one past the cut so there is a digit to round on. 2.675 becomes
        // "2.67500000000000".
        const int wholeDigits = a >= 1.0 ? int(std::floor(std::log10(a))) + 1 : 0;
        const QString digits = QString::number(a, 'f', std::max(15 - wholeDigits, decimals + 1));
        const qsizetype point = digits.indexOf(QLatin1Char('.'));
        const QString whole = point < 0 ? digits : digits.left(point);
        const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
        // Kept digits are joined into one integer so that a carry runs through the point by
        // itself: 2.675 at two decimals gives 267, then 268; 9.995 gives 999, then 1000.
        qlonglong n = (whole + fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'))).toLongLong();
        if (fraction.size() > decimals && fraction[decimals].unicode() >= '5')
            ++n;
        // Padding leaves a digit before the point for small numbers: 0.05 at two decimals is n =
        // 5, padded to "005" and shown as "0.05".
        QString t = QString::number(n).rightJustified(decimals + 1, QLatin1Char('0'));
        if (decimals > 0)
            t.insert(t.size() - decimals, QLatin1Char('.'));
        s = d < 0 ? QLatin1Char('-') + t : t;
    }
    // Only now is it known whether rounding left nothing but zeros, and the minus must be gone
    // before grouping.
    s = withoutNegativeZero(s);
    return group ? grouped(s) : s;
}

QString plainText(const QVariant& v, ColumnInfo::Kind kind)
{
    switch (kind) {
    case ColumnInfo::Kind::Money: {
        // Asking for all four decimals puts a point in the text, which stops the loop from eating
        // zeros of the whole part: "100.0000" shrinks to "100." and then "100", "12.5000" to
        // "12.5".
        QString s = toMoney(v, kind).value_or(Money()).toPlainString(4);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        return s;
    }
    case ColumnInfo::Kind::Real:
        // The shortest digits that read back as the same number, never in exponent form ("1e+20").
        return withoutNegativeZero(QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest));
    case ColumnInfo::Kind::Date: return DisplayText::formatDate(DbValue::toDate(v));
    case ColumnInfo::Kind::DateTime: {
        const QDateTime t = DbValue::toDateTime(v);
        // Midnight is taken to mean a date without a time, matching parseDateTime(), which gives a
        // bare date midnight.
        if (t.time() == QTime(0, 0))
            return DisplayText::formatDate(t.date());
        return DisplayText::formatDate(t.date()) + QLatin1Char(' ') + t.time().toString(QStringLiteral("h:mm:ss AP"));
    }
    case ColumnInfo::Kind::Flag: return DbValue::toFlag(v) ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

// Nullopt means the word is not a flag; a recognised "no" is a present value holding false, so
// callers must test the optional before its content.
std::optional<QVariant> parseFlag(const QString& s)
{
    const QString t = s.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("1") || t == QLatin1String("-1"))
        return QVariant(true);
    if (t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("0"))
        return QVariant(false);
    return std::nullopt;
}

std::optional<QDateTime> parseDateTime(const QString& s)
{
    // A bare date is tried first and becomes midnight. Two-digit years are read only this way,
    // because the patterns with a time all ask for four digits.
    const QDate d = DisplayText::parseDate(s);
    if (d.isValid())
        return QDateTime(d, QTime(0, 0));
    for (const char* f :
         {"M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP", "M/d/yyyy H:mm:ss", "M/d/yyyy H:mm", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss"}) {
        const QDateTime t = QDateTime::fromString(s, QString::fromLatin1(f));
        if (t.isValid())
            return t;
    }
    return std::nullopt;
}

} // namespace

namespace DisplayText {

QDate parseDate(const QString& text)
{
    const QString s = text.trimmed();
    static const QRegularExpression us(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    if (const auto m = us.match(s); m.hasMatch()) {
        int year = m.captured(3).toInt();
        // Judged by the length of the text, not its value, so only a typed two-digit year is
        // moved: "29" becomes 2029 and "30" becomes 1930.
        if (m.captured(3).size() == 2)
            year += year < 30 ? 2000 : 1900;
        // The pattern checks only digit counts; QDate turns impossible days such as 2/30 or month
        // 13 into an invalid date, which callers take as no date.
        return QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
    }
    if (const auto m = iso.match(s); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

QString formatDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

std::optional<double> parseNumber(const QString& text)
{
    const auto p = plainNumber(text, true);
    if (!p)
        return std::nullopt;
    bool ok = false;
    const double d = (p->whole + QLatin1Char('.') + (p->fraction.isEmpty() ? QStringLiteral("0") : p->fraction)).toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    const double n = p->percent ? d / 100.0 : d;
    return p->negative ? -n : n;
}

std::optional<Money> parseAmount(const QString& text, int decimals)
{
    const auto p = plainNumber(text, false);
    // Precision is checked against four decimals even when fewer are asked for: at two decimals
    // "1.005" is rounded to 1.01, but "1.00001" is refused.
    if (!p || hasMoreDecimalsThanMoney(text))
        return std::nullopt;
    return roundedAmount(*p, decimals);
}

bool hasMoreDecimalsThanMoney(const QString& text)
{
    return hasMoreDecimalsThan(text, 4);
}

bool hasMoreDecimalsThan(const QString& text, int decimals)
{
    const auto p = plainNumber(text, false);
    // False also covers text that is no number, "5%" included, so this cannot stand in for a
    // validity check; parse() relies on its later steps to refuse such text.
    if (!p)
        return false;
    // Zeros past the limit lose nothing: at two decimals "1.0500" passes and "1.0050" does not.
    for (qsizetype i = std::max(decimals, 0); i < p->fraction.size(); ++i)
        if (p->fraction[i] != QLatin1Char('0'))
            return true;
    return false;
}

bool hasMoreDigitsThanANumber(const QString& text)
{
    const auto p = plainNumber(text, true);
    if (!p)
        return false;
    // Only significant digits are to be counted, so leading zeros of the whole part and trailing
    // zeros of the fraction go first: "00123.4500" counts as five.
    QString whole = p->whole;
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    QString fraction = p->fraction;
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Zeros right after the point are mere placeholders when no whole digit precedes them:
    // "0.00012" counts two digits, "1.00012" six.
    if (whole.isEmpty())
        while (fraction.startsWith(QLatin1Char('0')))
            fraction.remove(0, 1);
    return whole.size() + fraction.size() > kNumberDigits;
}

QString moreDigitsMessage(const QString& text, const QString& what)
{
    return QStringLiteral("\"%1\" has more digits than %2 can hold (%3). Nothing was saved.").arg(text.trimmed(), what).arg(kNumberDigits);
}

QString moreDecimalsMessage(const QString& text, const QString& what)
{
    // Both texts go in through one arg() call, so a "%2" inside the typed text is not replaced by
    // the caption.
    return QStringLiteral("\"%1\" has more decimals than an amount can hold (four); %2 is left as it was.").arg(text.trimmed(), what);
}

} // namespace DisplayText

DisplayFormat DisplayFormat::fromPattern(const QString& pattern)
{
    const QString p = pattern.trimmed();
    // A pattern with a leading dollar becomes plain currency() whatever follows, so the decimals
    // it spells out have no effect.
    if (p.compare(QLatin1String("currency"), Qt::CaseInsensitive) == 0 || p.startsWith(QLatin1Char('$'))
        || p.startsWith(QLatin1String("\"$\"")))
        return currency();
    if (p.compare(QLatin1String("shortdate"), Qt::CaseInsensitive) == 0 || p.compare(QLatin1String("short date"), Qt::CaseInsensitive) == 0)
        return shortDate();
    if (p.compare(QLatin1String("percent"), Qt::CaseInsensitive) == 0)
        return percent();
    if (p.compare(QLatin1String("yes/no"), Qt::CaseInsensitive) == 0)
        return yesNo();
    // The zeros after the point give the decimals and a comma anywhere before it turns on
    // grouping: "#,##0.00" is two decimals, grouped. A form such as "0.0#" does not match and ends
    // up plain.
    static const QRegularExpression numberPattern(QStringLiteral("^([#,]*0)(?:\\.(0+))?$"));
    if (const auto m = numberPattern.match(p); m.hasMatch())
        return number(int(m.captured(2).size()), m.captured(1).contains(QLatin1Char(',')));
    return plain();
}

QString DisplayFormat::format(const QVariant& value, ColumnInfo::Kind column) const
{
    // Has to come before the general null test, which would show an empty flag as blank instead of
    // "NA".
    if (kind_ == Kind::YesNo) {
        if (!value.isValid() || value.isNull())
            return QStringLiteral("NA");
        return DbValue::toFlag(value) ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind_) {
    case Kind::Plain: return plainText(value, column);
    case Kind::Currency:
        if (const std::optional<Money> m = toMoney(value, column))
            return m->toCurrencyString();
        return value.toString();
    case Kind::ShortDate: {
        auto shown = [this](const QDate& d) {
            return datePattern_.isEmpty() || !d.isValid() ? DisplayText::formatDate(d) : d.toString(datePattern_);
        };
        // Real dates are converted directly; other values are read as date text, and text that is
        // no date is shown unchanged instead of disappearing.
        if (column == ColumnInfo::Kind::Date || column == ColumnInfo::Kind::DateTime || value.metaType().id() == QMetaType::QDate
            || value.metaType().id() == QMetaType::QDateTime)
            return shown(DbValue::toDate(value));
        const QDate d = DisplayText::parseDate(value.toString());
        return d.isValid() ? shown(d) : value.toString();
    }
    case Kind::Percent:
        if (column == ColumnInfo::Kind::Text)
            return value.toString();
        // Scaling by 100 can leave binary noise behind the digits, which fixed() removes by
        // rounding on 15 significant digits.
        return fixed(toNumber(value) * 100.0, decimals_, false) + QLatin1Char('%');
    case Kind::YesNo: break;
    case Kind::Number:
        if (column == ColumnInfo::Kind::Text)
            return value.toString();
        // Money is formatted from its own type rather than through a double. Its text may still
        // round to "-0.00", hence the sign cleanup.
        if (column == ColumnInfo::Kind::Money || value.metaType() == QMetaType::fromType<Money>()) {
            const Money m = toMoney(value, column).value_or(Money());
            return withoutNegativeZero(grouped_ ? m.toNumberString(decimals_) : m.toPlainString(decimals_));
        }
        return fixed(toNumber(value), decimals_, grouped_);
    }
    return value.toString();
}

std::optional<QVariant> DisplayFormat::parse(const QString& text, ColumnInfo::Kind column) const
{
    // Must precede the blank test, so that clearing a text column gives an empty string and not
    // null.
    if (column == ColumnInfo::Kind::Text || column == ColumnInfo::Kind::Other || column == ColumnInfo::Kind::Blob)
        return QVariant(text);
    // Blank text is a present optional holding a null QVariant, meaning "store null"; nullopt is
    // kept for refused text.
    if (text.trimmed().isEmpty())
        return QVariant();
    if (kind_ == Kind::YesNo) {
        if (text.trimmed().compare(QLatin1String("NA"), Qt::CaseInsensitive) == 0)
            return QVariant();
        std::optional<QVariant> flag = parseFlag(text);
        if (!flag || column == ColumnInfo::Kind::Flag)
            return flag;
        // A yes/no box over a column that is not a flag stores 1 or 0 in place of a bool.
        return QVariant(qlonglong(flag->toBool() ? 1 : 0));
    }
    // A money box shown in whole cents stores the cent it shows: a typed fraction of a cent is no amount
    // of it (refused, never kept unseen nor rounded away).
    if (kind_ == Kind::Currency && DisplayText::hasMoreDecimalsThan(text, kCurrencyDecimals))
        return std::nullopt;
    // A percent box reads "5" as 5%, as it shows it; a typed percent sign means the same anywhere.
    const bool percent = kind_ == Kind::Percent && !text.trimmed().endsWith(QLatin1Char('%'));
    switch (column) {
    case ColumnInfo::Kind::Money: {
        if (percent) {
            const auto d = DisplayText::parseNumber(text);
            return d ? std::optional<QVariant>(QVariant::fromValue(Money::fromDouble(*d / 100.0))) : std::nullopt;
        }
        // Amounts go from text to Money digit by digit, without passing through a double.
        const auto m = DisplayText::parseAmount(text);
        return m ? std::optional<QVariant>(QVariant::fromValue(*m)) : std::nullopt;
    }
    case ColumnInfo::Kind::Integer: {
        // An integer column shown as currency holds ten-thousandths, the unit format() reads it
        // in, so "12.50" is stored as 125000.
        if (kind_ == Kind::Currency) {
            const auto m = DisplayText::parseAmount(text);
            return m ? std::optional<QVariant>(QVariant(qlonglong(m->units()))) : std::nullopt;
        }
        const auto d = DisplayText::parseNumber(text);
        // The bound lies just under the largest 64-bit integer, about 9.22e18, as llround() has no
        // defined result beyond it. Fractions round half away from zero: "2.5" is stored as 3.
        if (!d || std::fabs(*d) > 9.0e18)
            return std::nullopt;
        return QVariant(qlonglong(std::llround(percent ? *d / 100.0 : *d)));
    }
    case ColumnInfo::Kind::Real: {
        const auto d = DisplayText::parseNumber(text);
        if (!d)
            return std::nullopt;
        return QVariant(percent ? *d / 100.0 : *d);
    }
    case ColumnInfo::Kind::Date: {
        const QDate d = DisplayText::parseDate(text);
        return d.isValid() ? std::optional<QVariant>(QVariant(d)) : std::nullopt;
    }
    case ColumnInfo::Kind::DateTime: {
        // Trimmed here because the date-time patterns must match the whole text, outer spaces
        // included.
        const auto t = parseDateTime(text.trimmed());
        return t ? std::optional<QVariant>(QVariant(*t)) : std::nullopt;
    }
    case ColumnInfo::Kind::Flag: return parseFlag(text);
    default: return QVariant(text);
    }
}
