#include "platform/db/Money.h"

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
