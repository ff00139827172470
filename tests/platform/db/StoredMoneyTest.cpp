// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Money read back from a row: every amount the program writes comes back as written, whether the backend
// hands it back as the column's whole number, as a sum's digits or as the fraction of an expression.
#include "SampleTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "support/TestCompany.h"

namespace {

class StoredMoneyTest : public CompanyTest {
protected:
    TestCompany::Schema schema() const override { return TestCompany::Schema::Empty; }
    void SetUp() override
    {
        CompanyTest::SetUp();
        createSampleTables(db());
    }
    void write(const QVariant& amount, double rate = 1.0)
    {
        db().exec(QStringLiteral("DELETE FROM [Torvik Sample]"));
        db().exec(QStringLiteral("INSERT INTO [Torvik Sample] ([Sample Name], [Sample Amount], [Sample Rate]) VALUES ('a', ?, ?)"),
                  {amount, rate});
    }
    Money read(const QString& expression)
    {
        return Money::fromStored(db().scalar(QStringLiteral("SELECT %1 FROM [Torvik Sample]").arg(expression)));
    }
    static Money amount(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
};

TEST_P(StoredMoneyTest, AnAmountWrittenComesBackAsWrittenHoweverTheRowGivesItBack)
{
    // The column itself, a sum (a server's numeric) and a product with a rate of one (a binary fraction
    // on both backends): one figure, never read as currency units in one form and counts in another.
    const QStringList forms{QStringLiteral("[Sample Amount]"), QStringLiteral("SUM([Sample Amount])"),
                            QStringLiteral("[Sample Amount] * [Sample Rate]")};
    const struct {
        const char* what;
        QVariant written;
        Money expected;
    } cases[] = {
        {"dollars and cents", amount("1234.56").toVariant(), amount("1234.56")},
        {"a negative cent", amount("-0.01").toVariant(), amount("-0.01")},
        {"a credit in the thousands", amount("-98765.43").toVariant(), amount("-98765.43")},
        {"a fraction of a cent, which the money scale keeps", amount("12.3456").toVariant(), amount("12.3456")},
        {"a Money bound as itself", QVariant::fromValue(amount("250.10")), amount("250.10")},
        {"zero", Money().toVariant(), Money()},
        {"no amount at all", QVariant(QMetaType::fromType<qlonglong>()), Money()},
    };
    for (const auto& c : cases) {
        write(c.written);
        for (const QString& form : forms)
            EXPECT_EQ(read(form).toPlainString(), c.expected.toPlainString()) << c.what << " read as " << form.toStdString();
    }
}

TEST_P(StoredMoneyTest, AFractionOfTheMoneyScaleIsRoundedHalfAwayFromZero)
{
    // Half of an amount: SQLite answers a real, PostgreSQL a numeric; a product with a rate column is a
    // double on both. The count of ten-thousandths is rounded, never truncated, never read as dollars.
    const struct {
        const char* written;
        const char* expected; // half of it
    } cases[] = {
        {"0.0005", "0.0003"},   {"-0.0005", "-0.0003"}, {"0.0003", "0.0002"},    {"0.0001", "0.0001"},
        {"-0.0001", "-0.0001"}, {"12.3457", "6.1729"},  {"-12.3457", "-6.1729"}, {"0.0004", "0.0002"},
    };
    for (const auto& c : cases) {
        write(amount(c.written).toVariant(), 0.5);
        EXPECT_EQ(read(QStringLiteral("[Sample Amount] * 0.5")), amount(c.expected)) << c.written;
        EXPECT_EQ(read(QStringLiteral("[Sample Amount] * [Sample Rate]")), amount(c.expected)) << c.written;
    }
}

TEST_P(StoredMoneyTest, TheLargestAmountComesBackAndBeyondItIsNeverAFigure)
{
    write(Money::max().toVariant());
    EXPECT_EQ(read(QStringLiteral("[Sample Amount]")), Money::max());
    // As a binary fraction it no longer fits the count.
    EXPECT_FALSE(read(QStringLiteral("[Sample Amount] * [Sample Rate]")).inRange());
    db().exec(QStringLiteral("INSERT INTO [Torvik Sample] ([Sample Name], [Sample Amount]) VALUES ('b', ?)"), {Money::max().toVariant()});
    // A sum past the range: SQLite refuses it, the server answers its digits, which are out of range.
    if (GetParam() == Backend::SQLite)
        EXPECT_THROW(read(QStringLiteral("SUM([Sample Amount])")), DbError);
    else
        EXPECT_FALSE(read(QStringLiteral("SUM([Sample Amount])")).inRange());
}

TORVIK_ON_EVERY_BACKEND(StoredMoneyTest);

} // namespace
