#include "platform/db/Money.h"
#include "platform/db/DbError.h"

#include <cmath>

#include <gtest/gtest.h>

TEST(Money, ParsesTheFormsABookkeeperTypes)
{
    struct Case { const char* text; std::optional<std::int64_t> units; };
    const Case cases[] = {
        {"1234.5", 12345000}, {"$1,234.50", 12345000}, {"-5", -50000}, {"-$5.00", -50000},
        {"($5.00)", -50000}, {"0.0001", 1}, {".5", 5000}, {"  12  ", 120000},
        {"", std::nullopt}, {"abc", std::nullopt}, {"1.23456", std::nullopt}, {"1.2.3", std::nullopt},
        {"$", std::nullopt}, {"12a", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto m = Money::parse(QString::fromLatin1(c.text));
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
    EXPECT_EQ(Money::fromUnits(12345678).toPlainString(), "1234.5678");
    EXPECT_EQ(Money::fromUnits(12345678).toPlainString(6), "1234.567800"); // only four decimals are held
    EXPECT_EQ(Money::fromUnits(-5).toPlainString(5), "-0.00050");
}

TEST(Money, RoundingModes)
{
    struct Case { std::int64_t units; std::int64_t halfUp; std::int64_t halfEven; };
    const Case cases[] = {
        {12350, 12400, 12400},   // 1.235 -> 1.24 both
        {12250, 12300, 12200},   // 1.225 -> 1.23 up, 1.22 even
        {-12250, -12300, -12200},
        {12249, 12200, 12200},
        {12251, 12300, 12300},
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
    EXPECT_EQ(Money::fromCents(1).times(0.5).units(), 50);
}

TEST(Money, SumsStopAtTheRangeInsteadOfWrapping)
{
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
        EXPECT_FALSE(m.plus(Money()).has_value());
    }
    EXPECT_TRUE(Money::fromDouble(9e14).inRange());
}

TEST(Money, ADoubleIsNeverReadAsACountOfTenThousandths)
{
    EXPECT_EQ(Money::fromVariant(QVariant(qlonglong(125000))), Money::fromCents(1250));
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("125000"))), Money::fromCents(1250));
    EXPECT_EQ(Money::fromVariant(QVariant::fromValue(Money::fromCents(7))), Money::fromCents(7));
    EXPECT_EQ(Money::fromVariant(QVariant()), Money());
    // 12.5 may mean $12.50 or 12.5 ten-thousandths: it is refused, and the caller says which it is.
    EXPECT_THROW(Money::fromVariant(QVariant(12.5)), DbError);
    EXPECT_THROW(Money::fromVariant(QVariant(12.0f)), DbError);
    EXPECT_EQ(Money::fromDouble(QVariant(12.5).toDouble()), Money::fromCents(1250));
}
