// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/MessageRecorder.h"
#include "common/Primary_FunctionForms.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "support/TestCompany.h"

namespace {

// Pins down what the Primary_Function helpers return: amounts written in words, cent rounding,
// bracket stripping, null replacement, and small queries for sums, counts, lookups, used values
// and check numbers. The text and rounding tests need no database; the PrimaryFunctionTest cases
// work on a company that the fixture opens and extends with a temporary Sums table. Most query
// helpers take no database argument and find that table through the company already open, while
// GetNextCheckNo is handed the database. Tests that expect or rule out a message create a
// MessageRecorder before calling the helper, then inspect what it recorded.
struct WordsCase {
    const char* amount;
    const char* words;
};

// Derives straight from TestWithParam, so these cases run without opening a company.
class AmountInWordsTest : public ::testing::TestWithParam<WordsCase> {};

// The whole part becomes words and the cents stay digits over 100. A half cent goes up before the
// split, so 2.345 ends in 35/100 and 0.995 carries into "One and 00/100". A zero whole part is
// written "0 DOLLARS" instead of a word.
TEST_P(AmountInWordsTest, WritesTheCheckLine)
{
    // The parse result is dereferenced unchecked, so each amount in the table must be a text that
    // Money::parse accepts.
    const Money amount = *Money::parse(QString::fromLatin1(GetParam().amount));
    EXPECT_EQ(Primary_Function::AmountInWords(amount), QString::fromLatin1(GetParam().words)) << GetParam().amount;
    // The same words must come from a double, although amounts such as 0.995 have no exact binary
    // form.
    EXPECT_EQ(Primary_Function::AmountInWords(amount.toDouble()), QString::fromLatin1(GetParam().words)) << GetParam().amount;
}

// Two blanks wherever a word ending in a blank meets one beginning with a blank, as on the printed checks.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmountInWordsTest,
    ::testing::Values(WordsCase{"1234.56", "One Thousand Two Hundred Thirty Four and 56/100"},
                      WordsCase{"1234567.89", "One Million Two Hundred Thirty Four Thousand Five Hundred Sixty Seven and 89/100"},
                      WordsCase{"115.10", "One Hundred Fifteen and 10/100"}, WordsCase{"1005", "One Thousand Five and 00/100"},
                      WordsCase{"110", "One Hundred Ten and 00/100"}, WordsCase{"12", "Twelve and 00/100"},
                      WordsCase{"20.05", "Twenty  and 05/100"}, WordsCase{"100", "One Hundred  and 00/100"},
                      WordsCase{"1000", "One Thousand  and 00/100"}, WordsCase{"1000000", "One Million  and 00/100"},
                      WordsCase{"20000", "Twenty  Thousand  and 00/100"}, WordsCase{"0.5", "0 DOLLARS and 50/100"},
                      WordsCase{"0.05", "0 DOLLARS and 05/100"}, WordsCase{"0", "0 DOLLARS and 00/100"},
                      WordsCase{"0.1", "0 DOLLARS and 10/100"}, WordsCase{"2.345", "Two and 35/100"}, WordsCase{"2.344", "Two and 34/100"},
                      WordsCase{"0.995", "One and 00/100"}, WordsCase{"1000005", "One Million Five and 00/100"},
                      WordsCase{"19.99", "Nineteen and 99/100"}, WordsCase{"909", "Nine Hundred Nine and 00/100"},
                      WordsCase{"2000000000", "Two Billion  and 00/100"}, WordsCase{"3000000000001.01", "Three Trillion One and 01/100"},
                      WordsCase{"-12", "Minus Twelve and 00/100"}));

// The pieces keep their trailing blank when nothing follows: "100" gives "One Hundred " and "30"
// gives "Thirty ". That matches the double blank before "and" in the expected check lines.
TEST(AmountWordRoutines, GroupsTensAndDigits)
{
    using namespace Primary_Function;
    // An all-zero group gives no words, in line with 1000005 being written without any "Thousand".
    EXPECT_EQ(HundredsWords("000"), "");
    EXPECT_EQ(HundredsWords("005"), "Five");
    EXPECT_EQ(HundredsWords("010"), "Ten");
    EXPECT_EQ(HundredsWords("100"), "One Hundred ");
    EXPECT_EQ(HundredsWords("342"), "Three Hundred Forty Two");
    // Groups shorter than three digits work as if zeros stood before them.
    EXPECT_EQ(HundredsWords("42"), "Forty Two");
    EXPECT_EQ(HundredsWords("7"), "Seven");
    EXPECT_EQ(TensWords("17"), "Seventeen");
    EXPECT_EQ(TensWords("30"), "Thirty ");
    EXPECT_EQ(TensWords("05"), "Five");
    EXPECT_EQ(DigitWord("0"), "");
    // A character that is no digit gives an empty word, not an error.
    EXPECT_EQ(DigitWord("x"), "");
    EXPECT_EQ(DigitWord("9"), "Nine");
}

// Ties go towards the larger number, not away from zero. The results match floor(x * 100 + 0.5) /
// 100: 0.125 gives 13 cents, while -0.125 gives floor(-12.0), which is -0.12.
TEST(RoundCents, HalfCentGoesUp)
{
    using Primary_Function::RoundCents;
    EXPECT_EQ(RoundCents(*Money::parse("2.345")), *Money::parse("2.35"));
    EXPECT_EQ(RoundCents(*Money::parse("0.125")), *Money::parse("0.13"));
    EXPECT_EQ(RoundCents(*Money::parse("-0.125")), *Money::parse("-0.12"));
    EXPECT_EQ(RoundCents(*Money::parse("-0.375")), *Money::parse("-0.37"));
    // One eighth is exact in binary, so this is a true tie for a double as well.
    EXPECT_DOUBLE_EQ(RoundCents(0.125), 0.13);
    EXPECT_DOUBLE_EQ(RoundCents(-0.125), -0.12);
}

TEST(PlainHelpers, StripBracketsAndNullToValue)
{
    using namespace Primary_Function;
    // A leading bracket makes both end characters go, so a name should carry both brackets or
    // neither.
    EXPECT_EQ(StripBrackets("[AR CUST Name]"), "AR CUST Name");
    EXPECT_EQ(StripBrackets("AR CUST Name"), "AR CUST Name");
    EXPECT_EQ(StripBrackets("[AR CUST Name"), "AR CUST Nam") << "only the first character is tested";
    EXPECT_EQ(NullToValue(QVariant()), QVariant(0));
    // A null that still has a type counts as null too; without a second argument the replacement
    // is 0.
    EXPECT_EQ(NullToValue(QVariant(QMetaType::fromType<double>()), QVariant(7.5)), QVariant(7.5));
    EXPECT_EQ(NullToValue(QVariant(5), QVariant(9)), QVariant(5));
}

class PrimaryFunctionTest : public CompanyTest {
protected:
    void SetUp() override
    {
        // The base opens the company, so it has to run before db() is used.
        CompanyTest::SetUp();
        // Amounts are kept in an integer column, which is why nullMoney() is a null qlonglong.
        db().createTempTable(QStringLiteral("Sums"), QStringLiteral("[S Key] VARCHAR(20), [S Qty] DOUBLE PRECISION, [S Amount] BIGINT"));
    }
    void add(const QString& key, const QVariant& qty, const QVariant& amount)
    {
        db().exec(QStringLiteral("INSERT INTO [Sums] ([S Key], [S Qty], [S Amount]) VALUES (?, ?, ?)"), {key, qty, amount});
    }
    static QVariant nullDouble() { return QVariant(QMetaType::fromType<double>()); }
    static QVariant nullMoney() { return QVariant(QMetaType::fromType<qlonglong>()); }
};

// Key A has three rows, one of them with nulls, so its sum is 1.5 + 2.0 = 3.5. No rows, or nulls
// alone, give 0 where SQL's own SUM would give null.
TEST_P(PrimaryFunctionTest, SumsSkipNullsAndStartFromZero)
{
    using namespace Primary_Function;
    const QString byKey = QStringLiteral("[S Key] = ?");
    EXPECT_EQ(SumField("[S Qty]", "[Sums]", byKey, {QStringLiteral("A")}), 0.0) << "no row";
    add("A", 1.5, QVariant::fromValue(*Money::parse("10.25")));
    add("A", nullDouble(), nullMoney());
    add("A", 2.0, QVariant::fromValue(*Money::parse("0.0001")));
    add("B", nullDouble(), nullMoney());
    add("O'Neil", 4.0, QVariant::fromValue(Money::fromWhole(3)));
    EXPECT_DOUBLE_EQ(SumField("[S Qty]", "[Sums]", byKey, {QStringLiteral("A")}), 3.5);
    // The field may be given bare or already wrapped in Sum(); both forms give the same total.
    EXPECT_DOUBLE_EQ(SumField("Sum([S Qty])", "[Sums]", byKey, {QStringLiteral("A")}), 3.5);
    EXPECT_EQ(SumField("[S Qty]", "[Sums]", byKey, {QStringLiteral("B")}), 0.0) << "all null";
    // A value with a quote is a bound value, not part of the statement.
    EXPECT_DOUBLE_EQ(SumField("[S Qty]", "[Sums]", byKey, {QStringLiteral("O'Neil")}), 4.0);
    EXPECT_EQ(CountRecords("*", "[Sums]", byKey, {QStringLiteral("O'Neil")}), 1);
    // Counting a field leaves out its nulls: two of A's three rows have a quantity.
    EXPECT_EQ(CountRecords("[S Qty]", "[Sums]", byKey, {QStringLiteral("A")}), 2);
    // The whole text is compared as a key, and none of the five rows has it.
    EXPECT_EQ(CountRecords("*", "[Sums]", byKey, {QStringLiteral("' OR '1'='1")}), 0);
}

TEST_P(PrimaryFunctionTest, LookupReadsTheFirstRowTyped)
{
    using namespace Primary_Function;
    // A single blank is the answer for a missing row and, further down, for a null field, so a
    // caller cannot tell the two apart.
    EXPECT_EQ(LookupField("[SYS COM Company Name]", "[SYS COMPANY]"), QVariant(QStringLiteral(" "))) << "no row";
    db().exec(QStringLiteral("INSERT INTO [SYS Company] ([SYS COM ID], [SYS COM Company Name], [SYS COM Minimum Balance], "
                             "[SYS COM Fiscal Start Date], [SYS COM Sales Period 1]) VALUES (?, ?, ?, ?, ?)"),
              {QStringLiteral("C1"), QStringLiteral("Acme"), QVariant::fromValue(*Money::parse("25.50")), QDate(2004, 1, 1), 30});
    // The table name is written in another case than in the insert and must still be found on each
    // backend.
    EXPECT_EQ(LookupField("[SYS COM Company Name]", "[SYS COMPANY]").toString(), "Acme");
    EXPECT_EQ(LookupField("[SYS COM Company Name]", "[SYS Company]", "[SYS COM ID] = ?", {QStringLiteral("C1")}).toString(), "Acme");
    EXPECT_EQ(LookupField("[SYS COM Company Name]", "[SYS Company]", "[SYS COM ID] = ?", {QStringLiteral("C2")}),
              QVariant(QStringLiteral(" ")));
    EXPECT_EQ(LookupField("[SYS COM Fax]", "[SYS Company]"), QVariant(QStringLiteral(" "))) << "null";
    // The amount comes back in its stored form and becomes Money through fromVariant.
    EXPECT_EQ(Money::fromVariant(LookupField("[SYS COM Minimum Balance]", "[SYS Company]")), *Money::parse("25.50"));
    EXPECT_EQ(LookupField("[SYS COM Fiscal Start Date]", "[SYS Company]").toDate(), QDate(2004, 1, 1));
    EXPECT_EQ(LookupField("[SYS COM Sales Period 1]", "[SYS Company]").toInt(), 30);
}

// True means the value is free and nothing is shown; a row found by the query gives false and one
// error message.
TEST_P(PrimaryFunctionTest, ValueUnusedOnlyWhenNothingIsFound)
{
    MessageRecorder messages;
    add("USED", 1.0, nullMoney());
    const QString query = QStringLiteral("SELECT [S Key] FROM [Sums] WHERE [S Key] = ?");
    EXPECT_TRUE(Primary_Function::CheckValueUnused(query, {QStringLiteral("FREE")}));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(Primary_Function::CheckValueUnused(query, {QStringLiteral("USED")}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The value is already in used!");
    EXPECT_EQ(messages.shown[0].title, "Error");
    EXPECT_EQ(messages.shown[0].icon, Messages::Icon::Critical);
}

TEST_P(PrimaryFunctionTest, NextCheckNumberOfABank)
{
    MessageRecorder messages;
    // The table is made only when the company does not already have it.
    if (!db().relationExists(QStringLiteral("Bank Accounts")))
        db().execDdl(QStringLiteral("CREATE TABLE [Bank Accounts] ([BANK ACCT ID] VARCHAR(20) PRIMARY KEY, "
                                    "[BANK ACCT Next Check No] INTEGER)"));
    db().exec(QStringLiteral("INSERT INTO [Bank Accounts] ([BANK ACCT ID], [BANK ACCT Next Check No]) VALUES (?, ?)"),
              {QStringLiteral("111000"), 57});
    EXPECT_EQ(Primary_Function::GetNextCheckNo(db(), QStringLiteral("111000")), "57");
    EXPECT_TRUE(messages.shown.empty());
    // Asking for the number does not use it up: the bank's row still says 57.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [BANK ACCT Next Check No] FROM [Bank Accounts]")).toInt(), 57);
    // A number spent meanwhile (a check written by hand) is passed over, as every check window does.
    db().exec(QStringLiteral("INSERT INTO [Payment Numbers] ([Check No], [Bank]) VALUES ('57', '111000')"));
    EXPECT_EQ(Primary_Function::GetNextCheckNo(db(), QStringLiteral("111000")), "58");
    // An unknown bank is reported by a message and by the text "Error" in place of a number, so
    // callers must test for that text.
    EXPECT_EQ(Primary_Function::GetNextCheckNo(db(), QStringLiteral("999999")), "Error");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "There is an error on Bank setup!");
    EXPECT_EQ(messages.shown[0].title, "Critical Error");
}

// A broken query must not pass for an empty result: no 0 and no blank comes back, the DbError
// reaches the caller.
TEST_P(PrimaryFunctionTest, FailingQueryRaisesToTheCaller)
{
    EXPECT_THROW(Primary_Function::SumField("[Nope]", "[No Such Table]", "1 = 1"), DbError);
    EXPECT_THROW(Primary_Function::LookupField("[Nope]", "[No Such Table]"), DbError);
}

} // namespace

// Supplies the parameters of the TEST_P cases; without an instantiation their bodies would not
// run.
TORVIK_ON_EVERY_BACKEND(PrimaryFunctionTest);
