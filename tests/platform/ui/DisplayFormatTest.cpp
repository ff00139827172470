// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/NumberInput.h"

#include <gtest/gtest.h>

using K = ColumnInfo::Kind;

namespace {

QVariant money(qint64 units)
{
    return QVariant::fromValue(Money::fromUnits(units));
}

} // namespace

// Different spellings of a pattern must compare equal to the named format, so that a format can be
// recognised whichever way it was written. The second argument of number() asks for commas between
// thousands.
TEST(DisplayFormatTest, PatternsNameTheFormats)
{
    EXPECT_EQ(DisplayFormat("currency"), DisplayFormat::currency());
    EXPECT_EQ(DisplayFormat("$###,###,##0.00"), DisplayFormat::currency());
    EXPECT_EQ(DisplayFormat("\"$\"#,##0.00"), DisplayFormat::currency());
    EXPECT_EQ(DisplayFormat("ShortDate"), DisplayFormat::shortDate());
    EXPECT_EQ(DisplayFormat("0"), DisplayFormat::number(0));
    EXPECT_EQ(DisplayFormat("0.00"), DisplayFormat::number(2));
    EXPECT_EQ(DisplayFormat("#,##0.000"), DisplayFormat::number(3, true));
    EXPECT_EQ(DisplayFormat("percent"), DisplayFormat::percent());
    EXPECT_EQ(DisplayFormat("Yes/No"), DisplayFormat::yesNo());
    // A plain format adds nothing of its own: the value is then shown as its column kind alone
    // decides, as the rows with an empty pattern in the next test show.
    EXPECT_TRUE(DisplayFormat("General").isPlain());
    EXPECT_TRUE(DisplayFormat("").isPlain());
}

// The text depends on the format and the column kind together. Under currency a Real is in
// dollars, so 1234.5 gives $1,234.50, but an Integer counts ten-thousandths, so 70000 gives $7.00.
TEST(DisplayFormatTest, FormatsValuesByColumnKind)
{
    struct Case {
        DisplayFormat format;
        QVariant value;
        K kind;
        const char* text;
    };
    // Rounding is half away from zero: 49 units, $0.0049, show as $0.00, 50 units as $0.01, and
    // 2.5 without decimals as 3. A value that rounds to zero loses its minus sign, so -0.2 shows
    // as 0. A null shows as empty text under currency but as NA under yes/no.
    const Case cases[] = {
        {"currency", money(12345000), K::Money, "$1,234.50"},
        {"currency", money(-50000), K::Money, "-$5.00"},
        {"currency", money(49), K::Money, "$0.00"},
        {"currency", money(50), K::Money, "$0.01"},
        {"currency", money(1234567890000), K::Money, "$123,456,789.00"},
        {"currency", QVariant(1234.5), K::Real, "$1,234.50"},
        {"currency", QVariant(qlonglong(70000)), K::Integer, "$7.00"},
        {"currency", QVariant(QStringLiteral("12345000")), K::Text, "$1,234.50"}, // a money column read as text
        {"currency", QVariant(), K::Money, ""},
        {"shortdate", QVariant(QDate(2026, 1, 5)), K::Date, "01/05/2026"},
        {"shortdate", QVariant(QDateTime(QDate(2026, 12, 15), QTime(13, 5))), K::DateTime, "12/15/2026"},
        {"percent", QVariant(0.0825), K::Real, "8.25%"},
        {"0", QVariant(2.5), K::Real, "3"},
        {"0", QVariant(-0.2), K::Real, "0"},
        {"0.00", QVariant(qlonglong(3)), K::Integer, "3.00"},
        {"0.00", money(12345678), K::Money, "1234.57"},
        {"#,##0.00", QVariant(1234567.891), K::Real, "1,234,567.89"},
        {"", money(12345000), K::Money, "1234.5"},
        {"", money(10000), K::Money, "1"},
        {"", QVariant(0.0825), K::Real, "0.0825"},
        // Never in exponent form, however large or small.
        {"", QVariant(1e20), K::Real, "100000000000000000000"},
        {"", QVariant(-2.5e-7), K::Real, "-0.00000025"},
        {"", QVariant(QDate(2026, 2, 28)), K::Date, "02/28/2026"},
        {"", QVariant(true), K::Flag, "True"},
        {"yes/no", QVariant(qlonglong(1)), K::Integer, "Yes"},
        {"yes/no", QVariant(qlonglong(0)), K::Integer, "No"},
        {"yes/no", QVariant(true), K::Flag, "Yes"},
        {"yes/no", QVariant(), K::Integer, "NA"},
        {"", QVariant(QStringLiteral(" as typed ")), K::Text, " as typed "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.format.format(c.value, c.kind), QString::fromLatin1(c.text)) << c.text;
}

// parse has three outcomes to keep apart: no result at all means the text is refused, a result
// holding a null means the box was emptied, and otherwise the result holds the value in the type
// its column kind stores.
TEST(DisplayFormatTest, ParsesTypedTextIntoTheColumnKind)
{
    const DisplayFormat currency = DisplayFormat::currency();
    EXPECT_EQ(currency.parse(QStringLiteral("$1,234.50"), K::Money)->value<Money>().units(), 12345000);
    EXPECT_EQ(currency.parse(QStringLiteral("1234.5"), K::Money)->value<Money>().units(), 12345000);
    EXPECT_EQ(currency.parse(QStringLiteral("-$5.00"), K::Money)->value<Money>().units(), -50000);
    EXPECT_EQ(currency.parse(QStringLiteral("($5.00)"), K::Money)->value<Money>().units(), -50000);
    // A currency box shows whole cents and so stores them: a fraction of a cent is refused, never kept
    // unseen nor rounded away.
    EXPECT_EQ(currency.parse(QStringLiteral("0.12"), K::Money)->value<Money>().units(), 1200);
    // Only decimals that carry a value count: the two zeros after 0.12 do not make it a fraction
    // of a cent.
    EXPECT_EQ(currency.parse(QStringLiteral("0.1200"), K::Money)->value<Money>().units(), 1200);
    EXPECT_FALSE(currency.parse(QStringLiteral("0.1235"), K::Money));
    EXPECT_FALSE(currency.parse(QStringLiteral("0.123456"), K::Money));
    // The limit of two decimals belongs to the currency format, so it holds for Real and Integer
    // columns as well as for Money.
    EXPECT_FALSE(currency.parse(QStringLiteral("0.005"), K::Real));
    EXPECT_FALSE(currency.parse(QStringLiteral("0.005"), K::Integer));
    // A box shown with four decimals (a unit cost) holds them.
    EXPECT_EQ(DisplayFormat("0.0000").parse(QStringLiteral("0.1235"), K::Money)->value<Money>().units(), 1235);
    // Without a pattern the limit is what Money itself can hold, four decimals.
    EXPECT_EQ(DisplayFormat().parse(QStringLiteral("0.1235"), K::Money)->value<Money>().units(), 1235);
    // Emptying a money box is a valid entry that stores null. It is neither a refusal nor zero.
    EXPECT_TRUE(currency.parse(QStringLiteral(""), K::Money)->isNull());
    EXPECT_FALSE(currency.parse(QStringLiteral("abc"), K::Money));
    EXPECT_FALSE(currency.parse(QStringLiteral("1.2.3"), K::Money));
    EXPECT_FALSE(currency.parse(QStringLiteral("$"), K::Money));
    // An Integer column under currency stores ten-thousandths, so $5.00 becomes 50000. This is the
    // reverse of format, which shows 70000 in such a column as $7.00.
    EXPECT_EQ(currency.parse(QStringLiteral("$5.00"), K::Integer)->toLongLong(), 50000);
    // One sign at most: a doubled sign is no amount, not a positive one.
    for (const char* signedOnce : {"-5", "- 5", "$-5", "-$5", "($5)", "+5"})
        EXPECT_EQ(std::abs(currency.parse(QString::fromLatin1(signedOnce), K::Money)->value<Money>().units()), 50000) << signedOnce;
    // Parentheses count as a sign, so "(-5)" has two and is refused, and so is a second dollar
    // sign. The same texts go through parseNumber and a plain number format, because all three
    // ways in must refuse alike.
    for (const char* signedTwice : {"--5", "-+5", "+-5", "++5", "-$-5", "$--5", "(-5)", "(+5)", "$$5", "- -5"}) {
        EXPECT_FALSE(currency.parse(QString::fromLatin1(signedTwice), K::Money)) << signedTwice;
        EXPECT_FALSE(DisplayText::parseNumber(QString::fromLatin1(signedTwice))) << signedTwice;
        EXPECT_FALSE(DisplayFormat("0").parse(QString::fromLatin1(signedTwice), K::Integer)) << signedTwice;
    }

    const DisplayFormat date = DisplayFormat::shortDate();
    EXPECT_EQ(date.parse(QStringLiteral("12/15/2026"), K::Date)->toDate(), QDate(2026, 12, 15));
    // A year of two digits is placed in a century: 26 is read as 2026 but 45 as 1945. Three
    // digits, as in "12/15/202" below, are refused rather than completed.
    EXPECT_EQ(date.parse(QStringLiteral("1/5/26"), K::Date)->toDate(), QDate(2026, 1, 5));
    EXPECT_EQ(date.parse(QStringLiteral("1/5/45"), K::Date)->toDate(), QDate(1945, 1, 5));
    EXPECT_EQ(date.parse(QStringLiteral("2026-02-28"), K::Date)->toDate(), QDate(2026, 2, 28));
    // A day the month does not have is refused, not carried over into March.
    EXPECT_FALSE(date.parse(QStringLiteral("02/30/2026"), K::Date));
    EXPECT_FALSE(date.parse(QStringLiteral("12/15/202"), K::Date));
    EXPECT_FALSE(date.parse(QStringLiteral("tomorrow"), K::Date));

    // A percent is typed as shown but stored as a fraction: 8.25 becomes 0.0825, with or without
    // the percent sign. This is the reverse of format, which shows 0.0825 as 8.25%.
    EXPECT_DOUBLE_EQ(DisplayFormat::percent().parse(QStringLiteral("8.25"), K::Real)->toDouble(), 0.0825);
    EXPECT_DOUBLE_EQ(DisplayFormat::percent().parse(QStringLiteral("8.25%"), K::Real)->toDouble(), 0.0825);
    EXPECT_DOUBLE_EQ(DisplayFormat().parse(QStringLiteral("1,234.5"), K::Real)->toDouble(), 1234.5);
    EXPECT_EQ(DisplayFormat("0").parse(QStringLiteral("42"), K::Integer)->toLongLong(), 42);
    EXPECT_FALSE(DisplayFormat("0").parse(QStringLiteral("4x"), K::Integer));
    EXPECT_EQ(DisplayFormat().parse(QStringLiteral("yes"), K::Flag)->toBool(), true);
    EXPECT_FALSE(DisplayFormat().parse(QStringLiteral("maybe"), K::Flag));
    // Yes and no are stored as 1 and 0 in an Integer column, and NA as null, so each text that
    // format shows for such a column can be typed back.
    const DisplayFormat yesNo = DisplayFormat::yesNo();
    EXPECT_EQ(yesNo.parse(QStringLiteral("Yes"), K::Integer)->toLongLong(), 1);
    EXPECT_EQ(yesNo.parse(QStringLiteral("no"), K::Integer)->toLongLong(), 0);
    EXPECT_TRUE(yesNo.parse(QStringLiteral("NA"), K::Integer)->isNull());
    EXPECT_FALSE(yesNo.parse(QStringLiteral("maybe"), K::Integer));
    // Text is kept exactly as typed, empty text included.
    EXPECT_EQ(DisplayFormat().parse(QStringLiteral("  x "), K::Text)->toString(), "  x ");
    // Even a null QString gives a value that is not null, so an emptied text box stores empty text
    // where an emptied money box stores null.
    EXPECT_FALSE(DisplayFormat().parse(QString(), K::Text)->isNull());
}

// An amount that reaches a box as text (a computed figure, a numeric column read back) may carry more
// decimals than money holds: it shows as the amount rounded half away from zero to four, not as 0 or as
// the raw digits. Only typed text is refused for that.
TEST(DisplayFormatTest, AmountTextWithMoreDecimalsShowsTheRoundedAmount)
{
    // The value is text in each row, so the kind and the form of the text decide how it is read.
    // Text that is no number at all is shown as it stands.
    struct Case {
        DisplayFormat format;
        const char* value;
        K kind;
        const char* text;
    };
    // The fifth decimal decides: 1.23455 goes up to 1.2346 and 1.234549999 down to 1.2345, while
    // -1.23455 goes away from zero to -1.2346. Rounding the last two places in steps from the
    // right would turn 1.234549999 into 1.2346.
    const Case cases[] = {
        {"currency", "12.345678", K::Text, "$12.35"},
        {"currency", "12.345678", K::Money, "$12.35"},
        {"currency", "12.345678", K::Real, "$12.35"},
        {"currency", "12.3456", K::Money, "$12.35"}, // decimal text in a money column is an amount, not a count
        {"currency", "-$1,234.56789", K::Text, "-$1,234.57"},
        {"currency", "12345000", K::Money, "$1,234.50"}, // whole-number text still counts ten-thousandths
        {"currency", "not a number", K::Text, "not a number"},
        {"0.0000", "1.23455", K::Money, "1.2346"},
        {"0.0000", "-1.23455", K::Money, "-1.2346"},
        {"0.0000", "1.234549999", K::Money, "1.2345"},
        {"", "0.00004999", K::Money, "0"},
        {"", "0.00005", K::Money, "0.0001"},
        {"", "-0.00005", K::Money, "-0.0001"},
    };
    // The kind is part of the failure text because the same value, such as 12.345678, stands in
    // several rows.
    for (const Case& c : cases)
        EXPECT_EQ(c.format.format(QVariant(QString::fromLatin1(c.value)), c.kind), QString::fromLatin1(c.text))
            << c.value << " as " << int(c.kind);
}

TEST(DisplayFormatTest, AmountsRoundHalfAwayFromZeroFromTheirDigits)
{
    struct Case {
        const char* text;
        int decimals;
        qint64 units;
    };
    // A carry may run through the whole number: 999.995 becomes 1000.00, or 10000000 units.
    // "1.00000" passes because its fifth decimal is zero.
    const Case cases[] = {
        {"1.005", 2, 10100}, {"1.0049", 2, 10000}, {"-1.005", 2, -10100},    {"2.675", 2, 26800},
        {"0.0005", 3, 10},   {"0.0004", 3, 0},     {"999.995", 2, 10000000}, {"1.00000", 4, 10000},
    };
    for (const Case& c : cases) {
        const auto m = DisplayText::parseAmount(QString::fromLatin1(c.text), c.decimals);
        // The test must stop here on a refusal, since the next line reads the amount.
        ASSERT_TRUE(m) << c.text;
        EXPECT_EQ(m->units(), c.units) << c.text;
    }
}

// Money holds four decimals: a typed fifth that is not zero is refused, never rounded away, whatever the
// figure's own rounding.
TEST(DisplayFormatTest, AmountsWithMoreDecimalsThanMoneyHoldsAreRefused)
{
    for (const char* text : {"1.00001", "0.00005", "-$1,234.56789", "($0.00001)"}) {
        EXPECT_TRUE(DisplayText::hasMoreDecimalsThanMoney(QString::fromLatin1(text))) << text;
        EXPECT_FALSE(DisplayText::parseAmount(QString::fromLatin1(text)).has_value()) << text;
        // Asking for two decimals does not let a fifth one through: the refusal comes before any
        // rounding. By contrast 1.005 has only three decimals, so it is accepted and rounded.
        EXPECT_FALSE(DisplayText::parseAmount(QString::fromLatin1(text), 2).has_value()) << text;
        EXPECT_FALSE(DisplayFormat::currency().parse(QString::fromLatin1(text), ColumnInfo::Kind::Money).has_value()) << text;
    }
    // The question is only about decimals, so text that is no number answers false too. A false
    // answer therefore does not mean the text can be read as an amount.
    for (const char* text : {"1.0001", "1.00010000", "12", "abc", "1.2.3", ""})
        EXPECT_FALSE(DisplayText::hasMoreDecimalsThanMoney(QString::fromLatin1(text))) << text;
    // The message quotes the text without its outer spaces and names the figure that was left
    // alone.
    EXPECT_EQ(DisplayText::moreDecimalsMessage(QStringLiteral(" 1.00001 "), QStringLiteral("Amount")),
              "\"1.00001\" has more decimals than an amount can hold (four); Amount is left as it was.");
}

// A number column keeps 15 significant digits: more are refused rather than stored as another number.
TEST(DisplayFormatTest, NumbersWithMoreDigitsThanANumberColumnHoldsAreRefused)
{
    // Digits are counted on both sides of the point together: 12345678.12345678 has eight and
    // eight, which makes 16, one too many.
    for (const char* text : {"99999999999999999999.99", "1234567890123456", "0.1234567890123456", "12345678.12345678"})
        EXPECT_TRUE(DisplayText::hasMoreDigitsThanANumber(QString::fromLatin1(text))) << text;
    // Leading zeros and zeros at the end of the decimals are not significant.
    // 0.000000123456789012345 has exactly 15 digits that count, and 8.25 followed by many zeros
    // has three.
    for (const char* text : {"123456789012345", "0.000000123456789012345", "8.25", "8.2500000000000000000", "007.5", "abc", ""})
        EXPECT_FALSE(DisplayText::hasMoreDigitsThanANumber(QString::fromLatin1(text))) << text;
    EXPECT_EQ(DisplayText::moreDigitsMessage(QStringLiteral("1e"), QStringLiteral("Percent")),
              "\"1e\" has more digits than Percent can hold (15). Nothing was saved.");
}

// A comma stands only between groups of three digits of the whole part: "12,34" is no number (it was
// read as 1,234 without a word).
TEST(DisplayFormatTest, CommasStandOnlyBetweenGroupsOfThreeDigits)
{
    // An empty number means that the text must be refused.
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    // The first group may have one to three digits and each later one exactly three, so "1234,567"
    // and "1,2345" fail. A comma after the decimal point fails as well, as in "1.234,5".
    const Case cases[] = {
        {"1,234.50", 1234.5},  {"1234.5", 1234.5},       {"$1,234,567", 1234567.0}, {"-1,000", -1000.0},        {"($12,345.67)", -12345.67},
        {"999,999", 999999.0}, {"12,34", std::nullopt},  {"1,2345", std::nullopt},  {"1234,567", std::nullopt}, {"1,23.5", std::nullopt},
        {"1,", std::nullopt},  {"1,,234", std::nullopt}, {",123", std::nullopt},    {"1,234,56", std::nullopt}, {"1.234,5", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> d = DisplayText::parseNumber(QString::fromLatin1(c.text));
        EXPECT_EQ(d.has_value(), c.number.has_value()) << c.text;
        // Both are checked so that a mismatch, already reported above, does not lead to reading an
        // empty optional.
        if (d && c.number) {
            EXPECT_DOUBLE_EQ(*d, *c.number) << c.text;
        }
        // Amounts and plain numbers must agree on which texts are numbers, so that one entry is
        // not accepted in one kind of box and refused in another.
        EXPECT_EQ(DisplayText::parseAmount(QString::fromLatin1(c.text)).has_value(), c.number.has_value()) << c.text;
    }
}

// The rule of every number box and cell, bound or not: the value typed, or the refusal naming the box.
TEST(NumberInputTest, ReadsWhatWasTypedOrSaysWhyNot)
{
    using R = NumberInput::Refusal;
    // The cases below hold pointers to these limits, so they are declared first and outlive the
    // table.
    const NumberInput::Limits none;
    const NumberInput::Limits nonNegative = NumberInput::nonNegative();
    const NumberInput::Limits percent = NumberInput::percentRate();
    struct Case {
        const char* text;
        DisplayFormat format;
        K kind;
        const NumberInput::Limits* limits;
        R why;
        const char* message; // as said in "Amount"
    };
    // The same entry can fail for different reasons: 1.255 under 0.00 exceeds what the box shows
    // in a Real column, but what an amount can hold in a Money column. The last row is a
    // well-formed number, but as ten-thousandths it would be 1e19, beyond the 9.22e18 or so that a
    // qint64 can hold.
    const Case cases[] = {
        {"1,234.50", "currency", K::Money, &none, R::None, ""},
        {"0.10", "currency", K::Money, &none, R::None, ""},
        {"", "currency", K::Money, &nonNegative, R::None, ""},
        {"0.005", "currency", K::Money, &none, R::MoreDecimals, "has more decimals than an amount can hold (two)."},
        {"1,000,000.005", "currency", K::Money, &none, R::MoreDecimals, "has more decimals than an amount can hold (two)."},
        {"0.001", "currency", K::Integer, &none, R::MoreDecimals, "has more decimals than an amount can hold (two)."},
        {"1.00001", "", K::Money, &none, R::MoreDecimals, "has more decimals than an amount can hold (four)."},
        {"1e20", "currency", K::Money, &none, R::NotANumber, "is not a valid number."},
        {"12,34", "currency", K::Money, &none, R::NotANumber, "is not a valid number."},
        {"12,34", "0.00", K::Real, &none, R::NotANumber, "is not a valid number."},
        {"1,234", "0.00", K::Real, &nonNegative, R::None, ""},
        {"-5", "currency", K::Money, &nonNegative, R::OutOfRange, "cannot be negative."},
        {"-5", "0.00", K::Real, &nonNegative, R::OutOfRange, "cannot be negative."},
        {"-5", "currency", K::Money, &none, R::None, ""},
        {"2e3", "0.00", K::Real, &percent, R::NotANumber, "is not a valid number."},
        {"12282026", "0.00", K::Real, &percent, R::OutOfRange, "must be from 0 to 100."},
        {"100", "0.00", K::Real, &percent, R::None, ""},
        {"12.5%", "0.00", K::Real, &percent, R::None, ""},
        {"1.5", "0", K::Integer, &none, R::NotWhole, "must be a whole number."},
        // A box stores no more decimals than its format shows.
        {"1.5", "0", K::Real, &none, R::NotWhole, "must be a whole number."},
        {"1.255", "0.00", K::Real, &none, R::MoreDecimals, "has more decimals than the box shows (two)."},
        {"1.250", "0.00", K::Real, &none, R::None, ""},
        {"1.255", "0.00", K::Money, &none, R::MoreDecimals, "has more decimals than an amount can hold (two)."},
        {"99999999999999999999.99", "", K::Real, &none, R::MoreDigits, "has more digits than it can hold (15)."},
        {"1000000000000000", "currency", K::Money, &none, R::TooLarge, nullptr},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromLatin1(c.text);
        const NumberInput::Reading r = NumberInput::read(typed, c.format, c.kind, c.limits);
        EXPECT_EQ(r.why, c.why) << c.text;
        // A value is present exactly when nothing was refused. Empty text counts as accepted, even
        // where negative numbers are barred.
        EXPECT_EQ(r.value.has_value(), c.why == R::None) << c.text;
        // A row without a message checks the reason alone and leaves its wording open.
        if (c.message) {
            // refusal gets the format, kind and limits again because the reason alone does not fix
            // the wording: MoreDecimals says two places under currency but four for an amount
            // without a pattern. With no refusal the message is empty.
            EXPECT_EQ(NumberInput::refusal(typed, QStringLiteral("Amount"), r.why, c.format, c.kind, c.limits),
                      c.why == R::None ? QString()
                                       : QStringLiteral("The number [%1] in \"Amount\" ").arg(typed) + QString::fromLatin1(c.message))
                << c.text;
        }
    }
    // Here the percent sign is only dropped: under the 0.00 format "12.5%" stays 12.5, whereas the
    // percent format would divide it by 100.
    EXPECT_DOUBLE_EQ(NumberInput::read(QStringLiteral("12.5%"), "0.00", K::Real, &percent).value->toDouble(), 12.5);
    // The limits may be left out. The amount is 1,000,000.01 times 10,000, which no longer fits in
    // 32 bits.
    EXPECT_EQ(NumberInput::read(QStringLiteral("1,000,000.01"), "currency", K::Money).value->value<Money>().units(), 10000000100);
}
