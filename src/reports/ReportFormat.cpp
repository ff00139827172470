// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportFormat.h"

#include "platform/db/Clock.h"
#include "platform/db/Database.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace ReportFormat {

namespace {

// Turns report values into en-US text and reads typed text and database values back into numbers,
// amounts and dates. Amounts are held as counts of ten-thousandths, so 12345000 units print as
// $1,234.50, and numberOf and moneyOf both treat a plain number as such a count. The formatters
// always give some text. Apart from truthOf, the readers answer with an empty optional when the
// input does not convert, so callers must test the result. Typed dates without a year take the
// current one from Clock. Nothing is kept between calls except constant tables and the shared
// locale.
const QLocale& usLocale()
{
    static const QLocale l(QLocale::English, QLocale::UnitedStates);
    return l;
}

// Expects bare digits without sign or point. A comma goes in wherever the count of digits still to
// come is a multiple of three: in 1234567 that is before the 2 (six left) and before the 5 (three
// left), giving 1,234,567. The test i > 0 keeps a comma from leading a text such as 123.
QString groupThousands(const QString& whole)
{
    QString out;
    out.reserve(whole.size() + whole.size() / 3);
    const qsizetype n = whole.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += whole[i];
    }
    return out;
}

// The decimal digits of |value| rounded half away from zero to `decimals` places, as an integer text
// (the value times 10^decimals). Works on the 15 significant digits a double's own text shows, so that
// 1.005 rounds to 1.01 as it reads.
QString roundedDigits(double value, int decimals)
{
    const QString e = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde+XX
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    const QString digits = e.left(1) + e.mid(2, ePos - 2); // 15 digits
    const int exponent = e.mid(ePos + 1).toInt();
    // For 1.005 and two decimals the exponent is 0, so keep is 3: the kept digits are 100, the
    // next one is 5, and the result 101 stands for 1.01.
    const int keep = exponent + 1 + decimals; // digits left of the cut
    // The first digit lies more than one place beyond the cut, so it cannot round up: 0.0004 to
    // two decimals has keep -1. With keep 0 the first digit still decides, and 0.006 becomes 1,
    // that is 0.01.
    if (keep < 0)
        return QStringLiteral("0");
    if (keep >= digits.size())
        return digits + QString(keep - digits.size(), QLatin1Char('0'));
    QString kept = digits.left(keep);
    if (digits[keep] >= QLatin1Char('5')) {
        qsizetype i = kept.size() - 1;
        // The carry runs left through the nines. For 9.995 to two decimals, 999 turns into 000 and
        // a 1 is put in front, giving 1000 for 10.00. An empty kept text takes the same way and
        // becomes 1.
        while (i >= 0 && kept[i] == QLatin1Char('9')) {
            kept[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0)
            kept.prepend(QLatin1Char('1'));
        else
            kept[i] = QChar(kept[i].unicode() + 1);
    }
    return kept.isEmpty() ? QStringLiteral("0") : kept;
}

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

// Answers 1 to 12, or 0 when the word is no month. Three letters or more of the start of a name
// are enough, so both Sep and Sept give 9; three is the least that tells every month apart, as Mar
// and May show.
int monthOfName(const QString& word)
{
    static const char* const names[] = {"january", "february", "march",     "april",   "may",      "june",
                                        "july",    "august",   "september", "october", "november", "december"};
    const QString w = word.toLower();
    for (int m = 0; m < 12; ++m) {
        const QString full = QLatin1String(names[m]);
        if (w == full || (w.size() >= 3 && full.startsWith(w)))
            return m + 1;
    }
    return 0;
}

bool isWeekdayName(const QString& word)
{
    static const char* const names[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    const QString w = word.toLower();
    for (const char* n : names) {
        const QString full = QLatin1String(n);
        if (w == full || (w.size() >= 3 && full.startsWith(w)))
            return true;
    }
    return false;
}

// One or two digits are placed in 1930 to 2029: 29 gives 2029 and 30 gives 1930. Longer texts are
// taken as they stand.
int fullYear(const QString& digits)
{
    const int y = digits.toInt();
    if (digits.size() <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

} // namespace

QString currency(Money amount)
{
    // "$1,234.50", "($1,234.50)" for a negative amount; written right to left in one buffer, since a
    // long report formats an amount per row.
    const Money r = amount.roundedHalfUp(2);
    // The sign is read after rounding, so a small negative amount that rounds to zero is shown
    // without parentheses.
    const bool negative = r.units() < 0;
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose positive
    // counterpart does not fit a signed integer.
    const quint64 a = negative ? 0 - quint64(r.units()) : quint64(r.units());
    char buf[40];
    char* p = buf + sizeof buf;
    if (negative)
        *--p = ')';
    // The last four digits of the units are the fraction, already rounded to cents: 12345000
    // leaves 5000 here, so 50 cents, and 1234 as the whole part.
    const quint64 cents = (a % 10000) / 100;
    *--p = char('0' + cents % 10);
    *--p = char('0' + cents / 10);
    *--p = '.';
    quint64 whole = a / 10000;
    int digits = 0;
    // The body runs at least once, so an amount below one dollar still gets its 0 before the
    // point.
    do {
        if (digits > 0 && digits % 3 == 0)
            *--p = ',';
        *--p = char('0' + whole % 10);
        whole /= 10;
        ++digits;
    } while (whole > 0);
    *--p = '$';
    if (negative)
        *--p = '(';
    return QString::fromLatin1(p, buf + sizeof buf - p);
}

QString real(double value, int decimals)
{
    // Infinities and NaN have no digits to round or group, so they leave before roundedDigits
    // takes the text apart.
    if (!std::isfinite(value))
        return QString::number(value);
    QString digits = roundedDigits(value, decimals);
    // Pads until at least one digit stands before the point. 0.01 to two decimals arrives as 1,
    // becomes 001, and splits into 0 and 01.
    if (digits.size() <= decimals)
        digits = QString(decimals + 1 - digits.size(), QLatin1Char('0')) + digits;
    QString whole = digits.left(digits.size() - decimals);
    const QString frac = digits.right(decimals);
    qsizetype lead = 0;
    while (lead < whole.size() - 1 && whole[lead] == QLatin1Char('0'))
        ++lead;
    whole = whole.mid(lead);
    // Looks at the rounded digits, not at the value, so that -0.001 to two decimals reads 0.00 and
    // not -0.00.
    bool zero = true;
    for (QChar c : digits)
        if (c != QLatin1Char('0'))
            zero = false;
    QString out = groupThousands(whole);
    if (decimals > 0)
        out += QLatin1Char('.') + frac;
    return value < 0 && !zero ? QLatin1Char('-') + out : out;
}

QString plainNumber(double value)
{
    // Negative zero compares equal to 0 as well, so it also reads 0 without a sign.
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

QString plainText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Money is compared by its meta type ahead of the switch, since a type registered by the
    // program has no constant id to use as a case label.
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toPlainString(4);
    switch (value.metaType().id()) {
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float: return plainNumber(value.toDouble());
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}

QString shortDate(const QDate& date)
{
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // The code below writes exactly four year digits into a buffer of ten characters, the length
    // of 12/31/2024. Other years take the general formatter, and so does an invalid date, for
    // which getDate gives zeros.
    if (y < 1000 || y > 9999)
        return date.toString(QStringLiteral("M/d/yyyy"));
    // What the format gives, without reading the format per row.
    char buf[10];
    char* p = buf;
    if (m >= 10)
        *p++ = '1';
    *p++ = char('0' + m % 10);
    *p++ = '/';
    if (d >= 10)
        *p++ = char('0' + d / 10);
    *p++ = char('0' + d % 10);
    *p++ = '/';
    // Picks the year's digits from the left: for 2024 the divisors 1000, 100, 10 and 1 give 2, 0,
    // 2 and 4.
    for (int div = 1000; div > 0; div /= 10)
        *p++ = char('0' + y / div % 10);
    return QString::fromLatin1(buf, p - buf);
}

QString longDate(const QDate& date)
{
    return usLocale().toString(date, QStringLiteral("dddd, MMMM d, yyyy"));
}

// Only shortdate pads month and day, as in 01/05/2024. A format text that is neither of the two
// names falls back to the unpadded 1/5/2024.
QString dateTag(const QDate& date, const QString& format)
{
    if (format == QLatin1String("shortdate"))
        return date.toString(QStringLiteral("MM/dd/yyyy"));
    if (format == QLatin1String("longdate"))
        return longDate(date);
    return shortDate(date);
}

std::optional<qint16> toInteger16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The floor and the distance to it decide the rounding for both signs. 2.5 has the even floor
    // 2 and stays there, 3.5 goes up to 4, and -2.5 has the odd floor -3 and goes up to -2.
    const double f = std::floor(value);
    const double diff = value - f;
    double r = f;
    if (diff > 0.5)
        r = f + 1;
    else if (diff == 0.5)
        r = std::fmod(f, 2.0) == 0 ? f : f + 1;
    // The range is tested after rounding: 32767.4 is still accepted as 32767, while 32767.5 rounds
    // to 32768 and is refused. The cast below needs this, as an out-of-range conversion is
    // undefined.
    if (r < -32768 || r > 32767)
        return std::nullopt;
    return qint16(r);
}

std::optional<double> parseNumber(const QString& text)
{
    QString s = text.trimmed();
    bool negative = false;
    if (s.size() >= 2 && s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        negative = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    // A sign may stand before or after the dollar sign, hence the two calls of takeSign, but this
    // flag lets only one be taken; a second stays in the text and makes the digit scan fail.
    bool signSeen = false;
    auto takeSign = [&] {
        if (!signSeen && !s.isEmpty() && (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+'))) {
            if (s[0] == QLatin1Char('-'))
                negative = !negative;
            signSeen = true;
            s = s.mid(1).trimmed();
        }
    };
    takeSign();
    if (s.startsWith(QLatin1Char('$')))
        s = s.mid(1).trimmed();
    takeSign();
    if (s.isEmpty())
        return std::nullopt;

    QString clean;
    qsizetype i = 0;
    int digits = 0;
    while (i < s.size() && (s[i].isDigit() || s[i] == QLatin1Char(','))) {
        if (s[i] == QLatin1Char(',')) {
            if (digits == 0)
                return std::nullopt;
        } else {
            // isDigit also accepts digits of other scripts, which are refused here.
            if (s[i].unicode() > 127)
                return std::nullopt;
            clean += s[i];
            ++digits;
        }
        ++i;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        clean += QLatin1Char('.');
        ++i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() <= 127) {
            clean += s[i++];
            ++digits;
        }
    }
    // The count covers both sides of the point, so .5 is a number and a lone point is not.
    if (digits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        clean += QLatin1Char('e');
        ++i;
        if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            clean += s[i++];
        int expDigits = 0;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() <= 127) {
            clean += s[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    bool ok = false;
    const double v = clean.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return negative ? -v : v;
}

std::optional<Money> parseCurrency(const QString& text)
{
    // The exact parser goes first, because a double cannot hold every amount of the 64-bit range
    // to its last decimal. What it does not take is read by parseNumber.
    if (auto exact = Money::parse(text.trimmed()))
        return exact;
    const auto v = parseNumber(text);
    // The bound is the largest signed 64-bit integer divided by 10000, so that the amount's units
    // fit.
    if (!v || std::fabs(*v) >= 922337203685477.5807)
        return std::nullopt;
    return Money::fromDouble(*v);
}

// Splits the text into numbers and words, dropping separators, and then decides the order from
// what was found. Friday, January 5, 2024 yields month 1 and the numbers 5 and 2024. Any other
// character or unknown word refuses the whole text.
std::optional<QDate> parseDate(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    QStringList numbers;
    int month = 0;
    bool numberBeforeMonth = false;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() <= 127) {
            qsizetype j = i;
            while (j < s.size() && s[j].isDigit() && s[j].unicode() <= 127)
                ++j;
            numbers << s.mid(i, j - i);
            i = j;
        } else if (c.isLetter()) {
            qsizetype j = i;
            while (j < s.size() && s[j].isLetter())
                ++j;
            const QString word = s.mid(i, j - i);
            // Only the first month name is taken. A second one falls through to the weekday test
            // and, being no weekday, refuses the text.
            if (const int m = monthOfName(word); m > 0 && month == 0) {
                month = m;
                numberBeforeMonth = !numbers.isEmpty();
            } else if (!isWeekdayName(word)) {
                return std::nullopt;
            }
            i = j;
        } else if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char(',') || c.isSpace()) {
            ++i;
        } else {
            return std::nullopt;
        }
    }
    // At most four digits per number, which also keeps the toInt calls below from overflowing.
    for (const QString& n : numbers)
        if (!allDigits(n) || n.size() > 4)
            return std::nullopt;
    int y = 0, m = 0, d = 0;
    if (month > 0) {
        Q_UNUSED(numberBeforeMonth);
        if (numbers.size() == 2) {
            d = numbers[0].toInt();
            y = fullYear(numbers[1]);
        } else if (numbers.size() == 1) {
            d = numbers[0].toInt();
            y = Clock::today().year();
        } else {
            return std::nullopt;
        }
        m = month;
    } else if (numbers.size() == 3) {
        // A first number of three or four digits is the year, as in 2024-01-05. Otherwise the
        // order is month, day, year, so 1/5/24 is January 5, 2024.
        if (numbers[0].size() > 2) {
            y = fullYear(numbers[0]);
            m = numbers[1].toInt();
            d = numbers[2].toInt();
        } else {
            m = numbers[0].toInt();
            d = numbers[1].toInt();
            y = fullYear(numbers[2]);
        }
    } else if (numbers.size() == 2 && numbers[0].size() <= 2 && numbers[1].size() <= 2) {
        m = numbers[0].toInt();
        d = numbers[1].toInt();
        y = Clock::today().year();
    } else {
        return std::nullopt;
    }
    // QDate knows the length of each month, so 2/30/2024 is refused here, and so are days or
    // months out of range.
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<double> numberOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (DbValue::isWholeNumberType(value.metaType()) || DbValue::isFractionType(value.metaType()))
        return value.toDouble();
    switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool() ? 1.0 : 0.0;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // Plain numeric text is converted directly; text with a dollar sign, commas or parentheses
        // gets its second chance in parseNumber.
        const QString s = value.toString().trimmed();
        bool ok = false;
        const double v = s.toDouble(&ok);
        if (ok)
            return v;
        return parseNumber(s);
    }
    default:
        if (value.metaType() == QMetaType::fromType<Money>())
            return double(value.value<Money>().units());
        return std::nullopt;
    }
}

std::optional<Money> moneyOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    if (DbValue::isWholeNumberType(value.metaType()))
        return Money::fromUnits(value.toLongLong());
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        bool ok = false;
        // Whole-number text is read as an integer first, since a double is exact only up to 2^53
        // and would change the last digits of larger counts.
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return Money::fromUnits(n);
        break;
    }
    default: break;
    }
    const auto v = numberOf(value);
    // Stays below 2^63, about 9.22e18, so that llround's result fits 64 bits.
    if (!v || std::fabs(*v) >= 9.2e18)
        return std::nullopt;
    return Money::fromUnits(std::llround(*v));
}

std::optional<QDate> dateOf(const QVariant& value)
{
    const QDate d = DbValue::toDate(value);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// A value that reads as a number is true unless it is zero. Other text is true only when it spells
// true in any case, so null, empty text and yes are all false.
bool truthOf(const QVariant& value)
{
    if (const auto n = numberOf(value))
        return *n != 0;
    return value.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace ReportFormat
