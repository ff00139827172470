// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed en-US texts of amounts, numbers and dates, and the readers of typed values.
#include "reports/ReportFormat.h"
#include "platform/db/Clock.h"

#include <gtest/gtest.h>

using namespace ReportFormat;

TEST(ReportFormatTest, CurrencyTexts)
{
    // Amounts are in units of 1/10000 dollar and round to cents with halves going away from zero:
    // -50 units are half a cent and give ($0.01), while -49 give $0.00 without parentheses.
    // Rounding can carry into a new digit group, as 9999999 units do in becoming $1,000.00. The
    // last amount lies 5807 units below the largest qint64, so the rounding has no room for
    // careless arithmetic.
    const std::pair<qint64, const char*> cases[] = {
        {0, "$0.00"},
        {12345000, "$1,234.50"},
        {-50000, "($5.00)"},
        {5000, "$0.50"},
        {-49, "$0.00"},
        {-50, "($0.01)"},
        {12345, "$1.23"},
        {12350, "$1.24"},
        {12345678901234, "$1,234,567,890.12"},
        {-10000000000, "($1,000,000.00)"},
        {9999999, "$1,000.00"},
        {-12345678, "($1,234.57)"},
        {999, "$0.10"},
        {1000000, "$100.00"},
        {9223372036854770000, "$922,337,203,685,477.00"},
    };
    for (const auto& [units, text] : cases)
        EXPECT_EQ(currency(Money::fromUnits(units)), QString::fromLatin1(text)) << units;
}

TEST(ReportFormatTest, RealAndPlainNumberTexts)
{
    // The double nearest to 1.005 is slightly below it, yet 1.01 is expected, so rounding must
    // follow the decimal text of the number. A negative value that rounds to zero loses its minus
    // sign.
    const std::pair<double, const char*> reals[] = {
        {0, "0.00"},     {1234.5, "1,234.50"},  {-1234.5, "-1,234.50"}, {0.125, "0.13"},           {-0.125, "-0.13"},
        {1.005, "1.01"}, {999.995, "1,000.00"}, {-0.004, "0.00"},       {1e9, "1,000,000,000.00"}, {0.5, "0.50"},
    };
    for (const auto& [v, text] : reals)
        EXPECT_EQ(real(v), QString::fromLatin1(text)) << v;
    // Plain numbers have no digit grouping and no fixed number of decimals.
    EXPECT_EQ(plainNumber(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(plainNumber(3), QStringLiteral("3"));
    EXPECT_EQ(plainNumber(-0.25), QStringLiteral("-0.25"));
    // The sum is really 0.30000000000000004; the last digits of a double must not reach the
    // reader.
    EXPECT_EQ(plainNumber(0.1 + 0.2), QStringLiteral("0.3"));
}

TEST(ReportFormatTest, DateTexts)
{
    const QDate d(2024, 1, 5);
    EXPECT_EQ(shortDate(d), QStringLiteral("1/5/2024"));
    // Day and month stay unpadded, but the year is filled up to four digits: 999 gives 0999.
    const std::pair<QDate, const char*> shortDates[] = {
        {QDate(1999, 12, 31), "12/31/1999"}, {QDate(2024, 10, 1), "10/1/2024"}, {QDate(1000, 1, 10), "1/10/1000"},
        {QDate(9999, 11, 30), "11/30/9999"}, {QDate(999, 3, 4), "3/4/0999"},
    };
    for (const auto& [day, text] : shortDates)
        EXPECT_EQ(shortDate(day), QString::fromLatin1(text)) << text;
    EXPECT_EQ(longDate(d), QStringLiteral("Friday, January 5, 2024"));
    // The date tag pads month and day to two digits, unlike shortDate with the same day.
    EXPECT_EQ(dateTag(d, QStringLiteral("shortdate")), QStringLiteral("01/05/2024"));
    EXPECT_EQ(dateTag(d, QStringLiteral("longdate")), QStringLiteral("Friday, January 5, 2024"));
    // Only the lower-case names are the date tag's formats.
    EXPECT_EQ(dateTag(d, QStringLiteral("ShortDate")), QStringLiteral("1/5/2024"));
}

TEST(ReportFormatTest, IntegerRoundsHalfToEvenWithin16Bits)
{
    // Rounding comes before the range check: 32767.4 becomes 32767 and fits, while 32767.5 goes to
    // the even 32768 and gives no value. 12.51 is no tie and simply rounds up.
    EXPECT_EQ(toInteger16(12.5), qint16(12));
    EXPECT_EQ(toInteger16(13.5), qint16(14));
    EXPECT_EQ(toInteger16(-12.5), qint16(-12));
    EXPECT_EQ(toInteger16(12.51), qint16(13));
    EXPECT_EQ(toInteger16(32767.4), qint16(32767));
    EXPECT_EQ(toInteger16(-32768), qint16(-32768));
    EXPECT_FALSE(toInteger16(32767.5).has_value());
    EXPECT_FALSE(toInteger16(40000).has_value());
    EXPECT_FALSE(toInteger16(-32768.6).has_value());
}

TEST(ReportFormatTest, ReadsTypedNumbersAndAmounts)
{
    // The whole text has to be a number, so "1 OR 1=1" is refused and not read as 1. Parentheses
    // mean a negative number, and outer blanks, a dollar sign and grouping commas are skipped.
    const std::pair<const char*, std::optional<double>> numbers[] = {
        {"12", 12.0},         {" 12.5 ", 12.5},
        {"1,234.5", 1234.5},  {"-3", -3.0},
        {"(5)", -5.0},        {"$7", 7.0},
        {"-$7", -7.0},        {"1e3", 1000.0},
        {".5", 0.5},          {"abc", std::nullopt},
        {"", std::nullopt},   {"1.2.3", std::nullopt},
        {",5", std::nullopt}, {"1 OR 1=1", std::nullopt},
    };
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(parseNumber(QString::fromLatin1(text)), value) << text;
    EXPECT_EQ(parseCurrency(QStringLiteral("$1,234.50")), Money::fromUnits(12345000));
    EXPECT_EQ(parseCurrency(QStringLiteral("(5.00)")), Money::fromUnits(-50000));
    // 1.23456 dollars are 12345.6 units, rounded to 12346.
    EXPECT_EQ(parseCurrency(QStringLiteral("1.23456")), Money::fromUnits(12346));
    EXPECT_FALSE(parseCurrency(QStringLiteral("abc")).has_value());
    // A readable number, but in units it is far beyond a 64-bit integer, so there is no amount.
    EXPECT_FALSE(parseCurrency(QStringLiteral("1e20")).has_value());
}

TEST(ReportFormatTest, ReadsTypedDates)
{
    // Number dates are read month first unless the year leads. Two-digit years can fall in either
    // century: 24 is 2024 and 99 is 1999.
    const std::pair<const char*, QDate> dates[] = {
        {"1/5/2024", QDate(2024, 1, 5)},        {"01/05/24", QDate(2024, 1, 5)},
        {"1-5-2024", QDate(2024, 1, 5)},        {"2024-01-05", QDate(2024, 1, 5)},
        {"January 5, 2024", QDate(2024, 1, 5)}, {"Jan 5 2024", QDate(2024, 1, 5)},
        {"5 January 2024", QDate(2024, 1, 5)},  {"Friday, January 5, 2024", QDate(2024, 1, 5)},
        {"12/31/99", QDate(1999, 12, 31)},      {"2/29/2024", QDate(2024, 2, 29)},
    };
    for (const auto& [text, date] : dates)
        EXPECT_EQ(parseDate(QString::fromLatin1(text)), date) << text;
    // Impossible days are refused and not moved to a near date, and 13/1/2024 is not tried as day
    // first.
    for (const char* bad : {"", "2/30/2024", "13/1/2024", "tomorrow", "1/5/2024 x", "12345"})
        EXPECT_FALSE(parseDate(QString::fromLatin1(bad)).has_value()) << bad;
    // A date typed without its year is in the year of the program's clock, not the computer's.
    Clock::setToday(QDate(2031, 8, 20));
    EXPECT_EQ(parseDate(QStringLiteral("3/4")), QDate(2031, 3, 4));
    EXPECT_EQ(parseDate(QStringLiteral("Jan 5")), QDate(2031, 1, 5));
    // The set day outlives this test, so it is taken back for those that follow.
    Clock::setToday(std::nullopt);
}

TEST(ReportFormatTest, DatabaseValuesAsFormatsRead)
{
    // Whole numbers from the database are units, also when they arrive as text: "-50000" is minus
    // five dollars here, where parseCurrency would take it as dollars.
    EXPECT_EQ(moneyOf(QVariant::fromValue<qlonglong>(12345000)), Money::fromUnits(12345000));
    EXPECT_EQ(moneyOf(QVariant::fromValue<qulonglong>(5)), Money::fromUnits(5));
    EXPECT_EQ(moneyOf(QStringLiteral("-50000")), Money::fromUnits(-50000));
    EXPECT_FALSE(moneyOf(QStringLiteral("Alpha")).has_value());
    EXPECT_EQ(dateOf(QStringLiteral("2024-02-29")), QDate(2024, 2, 29));
    EXPECT_EQ(dateOf(QDate(2024, 2, 29)), QDate(2024, 2, 29));
    EXPECT_FALSE(dateOf(QStringLiteral("Alpha")).has_value());
    EXPECT_EQ(numberOf(QStringLiteral("1.5")), 1.5);
    // Empty text is no number, and in particular not 0.
    EXPECT_FALSE(numberOf(QStringLiteral("")).has_value());
    EXPECT_TRUE(truthOf(QVariant(1)));
    EXPECT_FALSE(truthOf(QVariant(0)));
    EXPECT_TRUE(truthOf(QStringLiteral("True")));
}
