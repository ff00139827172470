// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/PeriodAutoSetup.h"

#include <gtest/gtest.h>

using namespace PeriodAutoSetup;

namespace {

// Makes the thirteen date slots comparable with a plain list of texts. An invalid date becomes an
// empty string, and the empty ones at the end are cut off, so the list's size is the number of
// periods laid out. An empty slot between two filled ones stays in the list, so a gap fails the
// comparison instead of closing up unseen.
QStringList texts(const std::array<QDate, 13>& dates)
{
    QStringList out;
    for (const QDate& d : dates)
        out << (d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString());
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

} // namespace

// The given "1/1/2024" comes back padded as "01/01/2024". The period count "1" passed here has no
// say in a quarterly layout: four periods are expected all the same.
TEST(PeriodAutoSetup, QuarterlyLaysOutFourQuartersAndLeavesTheRestEmpty)
{
    const Result r = PeriodAutoSetup::Run(QStringLiteral("1/1/2024"), QStringLiteral("12/31/2024"), Layout::Quarterly, QStringLiteral("1"));
    ASSERT_EQ(r.error, Result::Error::None);
    EXPECT_EQ(r.firstDayText, QStringLiteral("01/01/2024"));
    EXPECT_EQ(texts(r.starts), (QStringList{"01/01/2024", "04/01/2024", "07/01/2024", "10/01/2024"}));
    EXPECT_EQ(texts(r.lastDays), (QStringList{"03/31/2024", "06/30/2024", "09/30/2024", "12/31/2024"}));
}

// The fourth start is nine months after 02/15/2024, which is 11/15/2024, and its last day is the
// day before 02/15/2025. That lies past the 12/31/2024 given as the end, so the given end does not
// cut a quarterly layout short.
TEST(PeriodAutoSetup, QuarterlyLastPeriodEndsAQuarterAfterItsStartNotAtTheYearEnd)
{
    const Result r = PeriodAutoSetup::Run(QStringLiteral("02/15/2024"), QStringLiteral("12/31/2024"), Layout::Quarterly, {});
    EXPECT_EQ(r.starts[3], QDate(2024, 11, 15));
    EXPECT_EQ(r.lastDays[3], QDate(2025, 2, 14));
}

// Each start is counted from the one before it, not from the first day. One month after 01/31 is
// clipped to 02/29 in a leap year, and a month after that is 03/29, not 03/31. The first period
// ends on 02/28, the day before the second start.
TEST(PeriodAutoSetup, MonthlyFromTheThirtyFirstDriftsWithTheShortMonths)
{
    const Result r = PeriodAutoSetup::Run(QStringLiteral("01/31/2024"), QStringLiteral("01/30/2025"), Layout::Monthly, {});
    EXPECT_EQ(r.starts[1], QDate(2024, 2, 29));
    EXPECT_EQ(r.starts[2], QDate(2024, 3, 29));
    EXPECT_EQ(r.lastDays[0], QDate(2024, 2, 28));
    // Index 11 is the twelfth month. The thirteenth slot exists for layouts of thirteen periods
    // and has to stay invalid here.
    EXPECT_TRUE(r.starts[11].isValid());
    EXPECT_FALSE(r.starts[12].isValid());
}

// The 366 days of 2024 split by twelve give steps of 30 whole days. The twelfth start is therefore
// 11 x 30 = 330 days after 01/01, which is 11/26, and the last period takes up the remainder by
// running 36 days to 12/31.
TEST(PeriodAutoSetup, TwelveEqualPeriodsStepThirtyDaysAndTheLastEndsTheYear)
{
    const Result r = PeriodAutoSetup::Run(QStringLiteral("01/01/2024"), QStringLiteral("12/31/2024"), Layout::Equal, QStringLiteral("12"));
    EXPECT_FALSE(r.countReset);
    const QStringList starts = texts(r.starts);
    ASSERT_EQ(starts.size(), 12);
    EXPECT_EQ(starts.mid(0, 4), (QStringList{"01/01/2024", "01/31/2024", "03/01/2024", "03/31/2024"}));
    EXPECT_EQ(starts[11], QStringLiteral("11/26/2024"));
    EXPECT_EQ(r.lastDays[11], QDate(2024, 12, 31));
    EXPECT_EQ(r.lastDays[0], QDate(2024, 1, 30));
}

TEST(PeriodAutoSetup, EqualPeriodCountOutsideOneToThirteenBecomesTwelveWithTheMessage)
{
    // "0" and "14" lie just outside the range, "0.5" has a whole part of zero, and "abc" and the
    // empty text hold no number. All five must end in the same reset, with the count's text
    // rewritten as well.
    for (const char* count : {"0", "abc", "14", "", "0.5"}) {
        SCOPED_TRACE(count);
        const Result r = PeriodAutoSetup::Run(QStringLiteral("01/01/2024"), QStringLiteral("12/31/2024"), Layout::Equal,
                                              QString::fromLatin1(count));
        EXPECT_TRUE(r.countReset);
        EXPECT_EQ(r.countText, QStringLiteral("12"));
        EXPECT_EQ(texts(r.starts).size(), 12);
    }
    EXPECT_EQ(kCountReset, QStringLiteral("You forgot to select a period but now it's set to 12"));
}

// "6.9" gives six periods, yet the text is handed back as typed: the count's text is replaced only
// when the count is reset.
TEST(PeriodAutoSetup, EqualPeriodCountTakesTheWholePartOfTheLeadingNumber)
{
    const Result six = PeriodAutoSetup::Run(QStringLiteral("01/01/2024"), QStringLiteral("12/31/2024"), Layout::Equal,
                                            QStringLiteral("6.9"));
    EXPECT_FALSE(six.countReset);
    EXPECT_EQ(six.countText, QStringLiteral("6.9"));
    EXPECT_EQ(texts(six.starts).size(), 6);

    // A single period has no next start to end before, so it runs to the given last day.
    const Result one = PeriodAutoSetup::Run(QStringLiteral("01/01/2024"), QStringLiteral("12/31/2024"), Layout::Equal, QStringLiteral("1"));
    EXPECT_EQ(texts(one.starts), QStringList{"01/01/2024"});
    EXPECT_EQ(one.lastDays[0], QDate(2024, 12, 31));
}

TEST(PeriodAutoSetup, YearlyOrNoLayoutIsOnePeriodOverTheYear)
{
    for (Layout l : {Layout::Yearly, Layout::None}) {
        const Result r = PeriodAutoSetup::Run(QStringLiteral("07/01/2024"), QStringLiteral("06/30/2025"), l, {});
        EXPECT_EQ(texts(r.starts), QStringList{"07/01/2024"});
        EXPECT_EQ(r.lastDays[0], QDate(2025, 6, 30));
    }
}

// The first day is tested and rewritten before the last day is looked at. An unreadable last day
// therefore still returns a padded first day, but no period at all.
TEST(PeriodAutoSetup, MissingFirstOrLastDayLaysNothingOut)
{
    const Result noFirst = PeriodAutoSetup::Run(QStringLiteral(""), QStringLiteral("12/31/2024"), Layout::Monthly, {});
    EXPECT_EQ(noFirst.error, Result::Error::NoFirstDay);
    EXPECT_FALSE(noFirst.starts[0].isValid());

    const Result noLast = PeriodAutoSetup::Run(QStringLiteral("1/1/2024"), QStringLiteral("not a date"), Layout::Monthly, {});
    EXPECT_EQ(noLast.error, Result::Error::NoLastDay);
    EXPECT_EQ(noLast.firstDayText, QStringLiteral("01/01/2024")); // the first day stays rewritten
    EXPECT_FALSE(noLast.starts[0].isValid());
}

TEST(PeriodAutoSetup, DistributionTypesRoundTripAndOthersSelectNoLayout)
{
    for (Layout l : {Layout::Quarterly, Layout::Monthly, Layout::Equal, Layout::Yearly})
        EXPECT_EQ(layoutOf(distType(l)), l);
    // The text is pinned letter for letter, because layoutOf has to recognise exactly what
    // distType gives.
    EXPECT_EQ(distType(Layout::Quarterly), QStringLiteral("Quartely"));
    EXPECT_EQ(layoutOf(QStringLiteral("monthly")), Layout::None);
    EXPECT_EQ(layoutOf(QString()), Layout::None);
}

// With two starts, the first period ends the day before 07/01. The second finds no valid start
// after it and takes the fiscal end, and a slot without a start gets no last day.
TEST(PeriodAutoSetup, LastDaysOfStoredStartsEndAtTheNextStartAndTheFiscalEnd)
{
    std::array<QDate, 13> starts{};
    starts[0] = QDate(2024, 1, 1);
    starts[1] = QDate(2024, 7, 1);
    const auto last = LastDays(starts, QDate(2024, 12, 31));
    EXPECT_EQ(last[0], QDate(2024, 6, 30));
    EXPECT_EQ(last[1], QDate(2024, 12, 31));
    EXPECT_FALSE(last[2].isValid());
}
