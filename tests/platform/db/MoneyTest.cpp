// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Money.h"
#include "platform/db/DbError.h"

#include <cmath>

#include <gtest/gtest.h>

// Pins down Money's arithmetic, in which an amount is a 64-bit count of ten-thousandths, so
// 12345000 units are $1,234.50. Text, cents, whole amounts, doubles and database variants are
// turned into units, then rounded, multiplied or summed, and the results are checked as units or
// as text. Two ways of reporting failure run through the tests: parse, plus and minus give an
// empty optional, while the operators, products and rounding give a Money whose inRange() is
// false. That state carries through later sums, so a long total needs checking only at its end.
// The tests share no state and can run in any order.
TEST(Money, ParsesTheFormsABookkeeperTypes)
{
    struct Case {
        const char* text;
        // Empty means the text must be refused. That differs from zero: the empty string is
        // refused and does not count as an amount of nothing.
        std::optional<std::int64_t> units;
    };
    // Four decimals are the finest that units can hold, so "0.0001" is 1 unit, while "1.23456" is
    // refused rather than rounded. Parentheses negate, as a minus sign does. The twenty nines are
    // past the 64-bit range and are refused as well.
    const Case cases[] = {
        {"1234.5", 12345000},  {"$1,234.50", 12345000},   {"-5", -50000},
        {"-$5.00", -50000},    {"($5.00)", -50000},       {"0.0001", 1},
        {".5", 5000},          {"  12  ", 120000},        {"", std::nullopt},
        {"abc", std::nullopt}, {"1.23456", std::nullopt}, {"1.2.3", std::nullopt},
        {"$", std::nullopt},   {"12a", std::nullopt},     {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto m = Money::parse(QString::fromLatin1(c.text));
        // The check of m comes before m->units(), so a form wrongly refused is reported as a
        // failed expectation and an empty optional is not dereferenced.
        if (c.units)
            EXPECT_TRUE(m && m->units() == *c.units) << c.text;
        else
            EXPECT_FALSE(m.has_value()) << c.text;
    }
}

TEST(Money, FormatsAsCurrency)
{
    EXPECT_EQ(Money::fromCents(123450).toCurrencyString(), "$1,234.50");
    EXPECT_EQ(Money::fromCents(-500).toCurrencyString(), "-$5.00");
    EXPECT_EQ(Money().toCurrencyString(), "$0.00");
    EXPECT_EQ(Money::fromWhole(1234567890).toCurrencyString(), "$1,234,567,890.00");
    EXPECT_EQ(Money::fromUnits(-49).toCurrencyString(), "$0.00"); // rounds to zero, no "-$0.00"
    // Plain text has no currency sign and no grouping, and shows four decimals unless told
    // otherwise.
    EXPECT_EQ(Money::fromUnits(12345678).toPlainString(), "1234.5678");
    EXPECT_EQ(Money::fromUnits(12345678).toPlainString(6), "1234.567800"); // only four decimals are held
    // The whole part is zero here, so the sign has to come from the amount itself and not from its
    // whole part.
    EXPECT_EQ(Money::fromUnits(-5).toPlainString(5), "-0.00050");
}

// Without an argument these round to the cent, which is 100 units, so a tie is a remainder of
// exactly 50.
TEST(Money, RoundingModes)
{
    struct Case {
        std::int64_t units;
        std::int64_t halfUp;
        std::int64_t halfEven;
    };
    // 12250 units are 122.5 cents: half up gives 123, half even gives 122. The negative row shows
    // that half up means away from zero, -122.5 going to -123. 12249 and 12251 lie one unit either
    // side of the tie, where both modes agree.
    const Case cases[] = {
        {12350, 12400, 12400}, // 1.235 -> 1.24 both
        {12250, 12300, 12200}, // 1.225 -> 1.23 up, 1.22 even
        {-12250, -12300, -12200}, {12249, 12200, 12200}, {12251, 12300, 12300},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Money::fromUnits(c.units).roundedHalfUp().units(), c.halfUp) << c.units;
        EXPECT_EQ(Money::fromUnits(c.units).roundedHalfEven().units(), c.halfEven) << c.units;
    }
}

TEST(Money, ProductsWithRatesRoundToTenThousandths)
{
    EXPECT_EQ(Money::fromCents(1999).times(3).units(), 599700);
    EXPECT_EQ(Money::fromWhole(100).times(0.0825).units(), 82500);
    // Half a cent stays as 50 units; a product is not rounded to the cent unless asked.
    EXPECT_EQ(Money::fromCents(1).times(0.5).units(), 50);
}

// A rate is the decimal it was typed as: 1.5% of 0.33 is 0.00495 exactly, not the binary 0.0049499...
TEST(Money, ProductsWithRatesAreExactInDecimalAndRoundOnceAsAsked)
{
    using R = Money::Rounding;
    const std::int64_t top = INT64_MAX;
    struct Case {
        const char* what;
        std::int64_t units;
        double factor;
        // True sends the factor through timesPercent, where 1.5 means 1.5 percent; false
        // multiplies by it as it stands.
        bool percent;
        // Places kept in the result: 4 is a single unit, 2 is a cent. The expected value is in
        // units either way.
        int decimals;
        R rounding;
        // Empty means the product must come out of range.
        std::optional<std::int64_t> expected;
    };
    // 3300 units x 1.5% is 49.5 units: 50 away from zero, but 0 straight to cents, since 49.5 is
    // under the 50 that make half a cent. Rounding to 50 first would wrongly give a whole cent.
    // For -49.5, upward is -49 and the other two modes give -50. 1100 x 1.5% is 16.5, which goes
    // to the even 16, and 2500 x 1.5% is 37.5, which goes to the even 38.
    const Case cases[] = {
        {"0.33 x 1.5% held to four places", 3300, 1.5, true, 4, R::HalfAwayFromZero, 50},
        {"0.33 x 1.5% straight to cents", 3300, 1.5, true, 2, R::HalfAwayFromZero, 0},
        {"-0.33 x 1.5% away from zero", -3300, 1.5, true, 4, R::HalfAwayFromZero, -50},
        {"-0.33 x 1.5% upward", -3300, 1.5, true, 4, R::HalfUpward, -49},
        {"-0.33 x 1.5% to even", -3300, 1.5, true, 4, R::HalfEven, -50},
        {"0.11 x 1.5% to even goes down", 1100, 1.5, true, 4, R::HalfEven, 16},
        {"0.11 x 1.5% away from zero goes up", 1100, 1.5, true, 4, R::HalfAwayFromZero, 17},
        {"0.25 x 1.5% to even goes up", 2500, 1.5, true, 4, R::HalfEven, 38},
        {"10.00 x 1.25% to cents away", 100000, 1.25, true, 2, R::HalfAwayFromZero, 1300},
        {"10.00 x 1.25% to cents even", 100000, 1.25, true, 2, R::HalfEven, 1200},
        {"-10.00 x 1.25% to cents upward", -100000, 1.25, true, 2, R::HalfUpward, -1200},
        {"-10.00 x 1.25% to cents away", -100000, 1.25, true, 2, R::HalfAwayFromZero, -1300},
        {"just below a half cent stays down", 100000, 0.04999, true, 2, R::HalfUpward, 0},
        {"a quantity typed as 1.15", 10, 1.15, false, 4, R::HalfAwayFromZero, 12},
        {"a computed factor reads as typed", 10, 0.1 + 0.2 + 0.85, false, 4, R::HalfAwayFromZero, 12},
        {"the largest amount whole", top, 100, true, 4, R::HalfAwayFromZero, top},
        {"half the largest amount", top, 0.5, false, 4, R::HalfAwayFromZero, top / 2 + 1},
        {"the smallest amount whole", -top, 1, false, 4, R::HalfAwayFromZero, -top},
        {"9e14 x 1.5%", 9'000'000'000'000'000'000LL, 1.5, true, 2, R::HalfAwayFromZero, 135'000'000'000'000'000LL},
        {"past the range", top, 100.01, true, 4, R::HalfAwayFromZero, std::nullopt},
        {"past the range below", -top, 1.0000001, false, 4, R::HalfAwayFromZero, std::nullopt},
        {"a factor of 1e19", 1, 1e19, false, 4, R::HalfAwayFromZero, std::nullopt},
        {"a factor of 1e18", 1, 1e18, false, 4, R::HalfAwayFromZero, 1'000'000'000'000'000'000LL},
        {"a tiny factor", top, 1e-30, false, 4, R::HalfAwayFromZero, 0},
        {"a tiny factor upward", -top, 1e-30, false, 4, R::HalfUpward, 0},
        {"a tiny negative factor away", top, -1e-300, false, 4, R::HalfAwayFromZero, 0},
        {"not a number", 10000, std::nan(""), false, 4, R::HalfAwayFromZero, std::nullopt},
        {"infinite", 10000, INFINITY, true, 4, R::HalfAwayFromZero, std::nullopt},
        {"an amount out of range", INT64_MIN, 1, false, 4, R::HalfAwayFromZero, std::nullopt},
    };
    for (const Case& c : cases) {
        // INT64_MIN is not an amount: it starts out of range, and multiplying by 1 must leave it
        // so.
        const Money a = Money::fromUnits(c.units);
        const Money m = c.percent ? a.timesPercent(c.factor, c.decimals, c.rounding) : a.times(c.factor, c.decimals, c.rounding);
        if (c.expected)
            EXPECT_EQ(m.units(), *c.expected) << c.what;
        else
            EXPECT_FALSE(m.inRange()) << c.what;
    }
    // 10.00 plus 0.04999% of 10.00 is 10.004999: to the cent 10.00, where a product held to four places first
    // (0.0050) would make it 10.01.
    EXPECT_EQ(Money::fromWhole(10).plusPercentOf(Money::fromWhole(10), 0.04999, 2, R::HalfAwayFromZero), Money::fromWhole(10));
    // 10.00 less 0.125 is 9.875, which rounds to 9.88. Rounding the percentage first, to -0.13,
    // would give 9.87, so the sum is what gets rounded.
    EXPECT_EQ(Money::fromWhole(10).plusPercentOf(Money::fromWhole(10), -1.25, 2, R::HalfAwayFromZero), Money::fromCents(988));
    EXPECT_FALSE(Money::max().plusPercentOf(Money::fromWhole(1), 100, 4, R::HalfAwayFromZero).inRange());
}

TEST(Money, SumsStopAtTheRangeInsteadOfWrapping)
{
    // This is 5e18 units. It fits under the limit of about 9.22e18, but its double does not.
    const Money big = Money::fromWhole(500'000'000'000'000);
    EXPECT_FALSE(big.plus(big).has_value());
    EXPECT_FALSE((-big).minus(big).has_value());
    EXPECT_EQ(big.plus(-big), Money());
    EXPECT_EQ(Money::max().minus(Money::max()), Money());
    EXPECT_FALSE(Money::max().plus(Money::fromUnits(1)).has_value());
    EXPECT_FALSE((-Money::max()).minus(Money::fromUnits(1)).has_value()); // -2^63 is out of range too
    // Doubles and products with no count of ten-thousandths come out of range, not wrapped.
    for (const Money m : {Money::fromDouble(1e300), Money::fromDouble(-1e15), Money::fromDouble(std::nan("")), big.times(100)}) {
        EXPECT_FALSE(m.inRange());
        // Adding zero does not bring an amount back into range.
        EXPECT_FALSE(m.plus(Money()).has_value());
    }
    // 9e14 is 9e18 units, just inside the limit, where the -1e15 above is not.
    EXPECT_TRUE(Money::fromDouble(9e14).inRange());
}

// The plain operators never wrap either: a total past the range is out of range, stays so through
// further sums, and shows as such in every form of text.
TEST(Money, OperatorsGoOutOfRangeInsteadOfWrapping)
{
    // Nearly 1e18 units, so nine of them still fit and the tenth addition goes past the range.
    const Money most = *Money::parse(QStringLiteral("99999999999999.99"));
    Money total;
    for (int i = 0; i < 10; ++i)
        total += most;
    EXPECT_FALSE(total.inRange());
    // Nine times the amount would fit, but the total no longer knows its value, so subtracting
    // cannot restore it.
    EXPECT_FALSE((total - most).inRange());
    EXPECT_FALSE((-total).inRange());
    const Money negative = -(most + most + most + most + most + most + most + most + most + most);
    EXPECT_FALSE(negative.inRange());
    EXPECT_FALSE((Money::max() + Money::fromUnits(1)).inRange());
    EXPECT_FALSE(((-Money::max()) - Money::fromUnits(1)).inRange());
    EXPECT_FALSE((Money::max() - (-Money::max())).inRange());
    EXPECT_EQ(Money::max() - Money::max(), Money());
    EXPECT_EQ(most + most, *Money::parse(QStringLiteral("199999999999999.98")));
    for (const QString& shown : {total.toCurrencyString(), total.toNumberString(), total.toPlainString(), negative.toCurrencyString()})
        EXPECT_EQ(shown, Money::kOutOfRangeText);
    // Rounding at the very top of the range comes out of range rather than wrapping to a negative.
    for (const Money m : {Money::max().roundedHalfUp(0), Money::max().roundedHalfEven(0), Money::max().roundedHalfUpward(0),
                          (-Money::max()).roundedHalfUp(0), (-Money::max()).roundedHalfEven(0), (-Money::max()).roundedHalfUpward(0)})
        EXPECT_FALSE(m.inRange());
    // To the cent only the last 7 units are dropped, so the result fits. To whole units of
    // currency, the .5807 rounds up past the limit.
    EXPECT_EQ(Money::max().roundedHalfUp(), Money::fromUnits(9223372036854775800));
    EXPECT_EQ(Money::max().toPlainString(4), QStringLiteral("922337203685477.5807"));
    // A sum the server made past the range comes as its digits: out of range, not zero.
    for (const char* digits : {"99999999999999999990000", "-99999999999999999990000", "99999999999999999990000.0000"})
        EXPECT_FALSE(Money::fromVariant(QVariant(QString::fromLatin1(digits))).inRange()) << digits;
    // Digits as text are a count of units, so "125000" is 12.50. A bare point or a fraction of
    // zeros does not change the count.
    for (const char* digits : {"125000", "125000.0000", "125000."})
        EXPECT_EQ(Money::fromVariant(QVariant(QString::fromLatin1(digits))), Money::fromCents(1250)) << digits;
}

TEST(Money, ADoubleIsNeverReadAsACountOfTenThousandths)
{
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(125000))), Money::fromCents(1250));
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("125000"))), Money::fromCents(1250));
    EXPECT_EQ(Money::fromVariant(QVariant::fromValue(Money::fromCents(7))), Money::fromCents(7));
    // A null value reads as zero and does not throw.
    EXPECT_EQ(Money::fromVariant(QVariant()), Money());
    // 12.5 may mean $12.50 or 12.5 ten-thousandths: it is refused, and the caller says which it is.
    EXPECT_THROW(Money::fromVariant(QVariant(12.5)), DbError);
    // The type decides, not the value: 12.0 is whole and is still refused.
    EXPECT_THROW(Money::fromVariant(QVariant(12.0f)), DbError);
    EXPECT_EQ(Money::fromDouble(QVariant(12.5).toDouble()), Money::fromCents(1250));
}
