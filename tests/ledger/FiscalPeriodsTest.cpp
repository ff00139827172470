// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/FiscalPeriods.h"
#include "LedgerFixture.h"
#include "common/PostingShown.h"
#include "platform/db/Database.h"
#include "posting/LedgerMessages.h"
#include "posting/Validation_Module.h"

#include <gtest/gtest.h>

namespace {

// Builds a layout straight from its parts, with no database. Starts fill the slots from period 1
// on; slots left over keep a null date, which stands for a period without a start, and entries
// beyond the thirteenth are dropped. Numbers in closed count from 1 and must lie in 1 to 13,
// because n - 1 indexes the array unchecked.
FiscalPeriods periodsOf(const QList<QDate>& starts, const QDate& fiscalEnd, const std::set<int>& closed = {})
{
    std::array<QDate, 13> s;
    // The braces matter: without them the flags of periods not named in closed would be
    // indeterminate, whereas a default QDate is already null.
    std::array<bool, 13> c{};
    for (int i = 0; i < starts.size() && i < 13; ++i)
        s[size_t(i)] = starts[i];
    for (int n : closed)
        c[size_t(n - 1)] = true;
    return FiscalPeriods(s, c, fiscalEnd);
}

// Gives twelve starts and none for period 13, so with this layout a date reaches 13 only by lying
// past the fiscal end.
QList<QDate> monthly2024()
{
    QList<QDate> out;
    for (int m = 1; m <= 12; ++m)
        out << QDate(2024, m, 1);
    return out;
}

// One row of the placement table: a layout name understood by layout(), a date, and the three
// answers expected from place().
struct PlaceCase {
    const char* layout;
    QDate date;
    short period;
    bool closed;
    // Separate from period, since 13 alone does not mean past the end: in "thirteen" the last day
    // of 2024 is in period 13 with this false.
    bool pastEnd;
};

// Turns a row's layout name into periods. An unknown name records a test failure and still returns
// an empty layout, so a mistyped row shows up while the remaining rows run.
FiscalPeriods layout(const std::string& name)
{
    const QDate end(2024, 12, 31);
    // Period 13 has no start here, yet its closed flag counts: 1 January 2025 is placed in 13 and
    // reported closed.
    if (name == "monthly")
        return periodsOf(monthly2024(), end, {1, 13});
    if (name == "quarterly")
        return periodsOf({QDate(2024, 1, 1), QDate(2024, 4, 1), QDate(2024, 7, 1), QDate(2024, 10, 1)}, end, {13});
    // Period 1 is closed and 13 open, so the two sides of the fiscal end expect opposite flags: 31
    // December 2024 is closed, 1 January 2025 is not.
    if (name == "yearly")
        return periodsOf({QDate(2024, 1, 1)}, end, {1});
    // Period 13 starts on the fiscal end itself and lasts one day: 30 December falls in 12 and 31
    // December in 13.
    if (name == "thirteen") {
        QList<QDate> s = monthly2024();
        s << QDate(2024, 12, 31);
        return periodsOf(s, end);
    }
    // The null fiscal end means that no date can lie past it, so 2030 still belongs to period 2.
    if (name == "no end")
        return periodsOf({QDate(2024, 1, 1), QDate(2024, 7, 1)}, QDate());
    if (name == "gap") // P4 empty: P5 and later are not in use
        return periodsOf({QDate(2024, 1, 1), QDate(2024, 2, 1), QDate(2024, 3, 1), QDate(), QDate(2024, 5, 1)}, end);
    // A missing first start is not skipped over: 15 February is expected in period 0, although
    // period 2 starts on 1 February.
    if (name == "no P1")
        return periodsOf({QDate(), QDate(2024, 2, 1), QDate(2024, 3, 1)}, end);
    // With no starts at all, period 1 still takes the date and its closed flag applies.
    if (name == "none")
        return periodsOf({}, end, {1});
    ADD_FAILURE() << name;
    return periodsOf({}, QDate());
}

} // namespace

TEST(FiscalPeriodsPlace, DatesFallInTheirPeriods)
{
    const PlaceCase cases[] = {
        // Quarterly: the start date counts in its own period, the day before in the one before.
        {"quarterly", QDate(2024, 2, 15), 1, false, false},
        {"quarterly", QDate(2024, 3, 31), 1, false, false},
        {"quarterly", QDate(2024, 4, 1), 2, false, false},
        {"quarterly", QDate(2024, 10, 1), 4, false, false},
        {"quarterly", QDate(2024, 12, 31), 4, false, false},
        {"quarterly", QDate(2025, 1, 1), 13, true, true},
        {"quarterly", QDate(2023, 12, 31), 0, false, false},
        // Monthly, period 1 closed: a date before P1 is period 0 and never closed.
        {"monthly", QDate(2024, 1, 1), 1, true, false},
        {"monthly", QDate(2024, 2, 29), 2, false, false},
        {"monthly", QDate(2024, 3, 1), 3, false, false},
        {"monthly", QDate(2024, 12, 1), 12, false, false},
        {"monthly", QDate(2024, 12, 31), 12, false, false},
        {"monthly", QDate(2023, 12, 31), 0, false, false},
        {"monthly", QDate(2025, 1, 1), 13, true, true},
        // One period in use: every date up to the fiscal end is in it, also one before its start.
        {"yearly", QDate(2023, 6, 1), 1, true, false},
        {"yearly", QDate(2024, 12, 31), 1, true, false},
        {"yearly", QDate(2025, 1, 1), 13, false, true},
        {"thirteen", QDate(2024, 12, 30), 12, false, false},
        {"thirteen", QDate(2024, 12, 31), 13, false, false},
        // No fiscal end: the last period in use runs on.
        {"no end", QDate(2030, 1, 1), 2, false, false},
        {"no end", QDate(2024, 6, 30), 1, false, false},
        {"gap", QDate(2024, 6, 1), 3, false, false},
        {"no P1", QDate(2024, 2, 15), 0, false, false},
        {"none", QDate(2024, 5, 5), 1, true, false},
    };
    // Rows use EXPECT, so one wrong row does not hide the others; the layout and date in the
    // output tell which row failed.
    for (const PlaceCase& c : cases) {
        const FiscalPeriods::Placement p = layout(c.layout).place(c.date);
        EXPECT_EQ(p.period, c.period) << c.layout << " " << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(p.closed, c.closed) << c.layout << " " << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(p.pastFiscalEnd, c.pastEnd) << c.layout << " " << c.date.toString(Qt::ISODate).toStdString();
    }
}

// Counts consecutive starts from period 1. The start of period 5 in "gap" adds nothing after the
// empty period 4, and a layout without starts counts as 1, not 0.
TEST(FiscalPeriodsPlace, PeriodsInUseStopAtTheFirstGap)
{
    EXPECT_EQ(layout("monthly").periodsInUse(), 12);
    EXPECT_EQ(layout("thirteen").periodsInUse(), 13);
    EXPECT_EQ(layout("gap").periodsInUse(), 3);
    EXPECT_EQ(layout("none").periodsInUse(), 1);
}

// Two-digit years fall in either century (24 is 2024, 95 is 1995), an impossible day such as 02/30
// is refused instead of rolling into March, and the dotted day-first form is not accepted.
TEST(FiscalPeriodsReadDate, ReadsDatesTextsAndDropsTheTime)
{
    const struct {
        QVariant value;
        QDate expected;
    } cases[] = {
        {QStringLiteral("02/15/2024"), QDate(2024, 2, 15)},
        {QStringLiteral(" 2/5/2024 "), QDate(2024, 2, 5)},
        {QStringLiteral("02/15/24"), QDate(2024, 2, 15)},
        {QStringLiteral("02/15/95"), QDate(1995, 2, 15)},
        {QStringLiteral("2024-02-15"), QDate(2024, 2, 15)},
        {QStringLiteral("2024-02-15T23:59:00"), QDate(2024, 2, 15)},
        {QStringLiteral("02/15/2024 11:30 PM"), QDate(2024, 2, 15)},
        {QDate(2024, 2, 15), QDate(2024, 2, 15)},
        {QDateTime(QDate(2024, 2, 15), QTime(23, 59)), QDate(2024, 2, 15)},
        {QStringLiteral(""), QDate()},
        {QStringLiteral("02/30/2024"), QDate()},
        {QStringLiteral("15.02.2024"), QDate()},
        {QStringLiteral("not a date"), QDate()},
        {QVariant(), QDate()},
        {QDate(), QDate()},
    };
    for (const auto& c : cases) {
        const auto d = FiscalPeriods::readDate(c.value);
        // An empty result is turned into a null date here, so the table writes every unreadable or
        // missing value as QDate().
        EXPECT_EQ(d.value_or(QDate()), c.expected) << c.value.toString().toStdString();
    }
}

// Period 0 is also what place() gives for a date before the first start, so the number needs a
// column of its own beside the numbered ones.
TEST(FiscalPeriodsColumns, PeriodZeroIsTheBeginningAmount)
{
    EXPECT_EQ(FiscalPeriods::amountColumn(0), QStringLiteral("GL COA CY Beginning Amt"));
    EXPECT_EQ(FiscalPeriods::amountColumn(7), QStringLiteral("GL COA CY Period 7 Amt"));
    EXPECT_EQ(FiscalPeriods::amountColumn(13), QStringLiteral("GL COA CY Period 13 Amt"));
}

class GetPeriodTest : public LedgerTest {};

TEST_P(GetPeriodTest, ReadsTheCompanyRowAfreshOnEveryCall)
{
    // Neither value is a possible answer, so a call that left its outputs untouched would fail the
    // checks below.
    short period = -5, closed = -5;
    ASSERT_TRUE(Validation_Module::GetPeriod(QStringLiteral("03/10/2024"), period, closed));
    EXPECT_EQ(period, 3);
    EXPECT_EQ(closed, 0);

    // Closing period 3 between two calls is the point of the test: a layout kept from the first
    // call would still report 10 March as open.
    setPeriods(monthly2024(), QDate(2024, 12, 31), {3});
    ASSERT_TRUE(Validation_Module::GetPeriod(QDate(2024, 3, 10), period, closed));
    EXPECT_EQ(period, 3);
    // The closed output is a number, -1 for closed and 0 for open, not a bool.
    EXPECT_EQ(closed, -1);
    ASSERT_TRUE(Validation_Module::GetPeriod(QDate(2024, 2, 29), period, closed));
    EXPECT_EQ(closed, 0);
    // The time of day is ignored: 8:00 on the first day of April is already period 4.
    ASSERT_TRUE(Validation_Module::GetPeriod(QDateTime(QDate(2024, 4, 1), QTime(8, 0)), period, closed));
    EXPECT_EQ(period, 4);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(messages.isEmpty());
}

// Being past the end is a warning, not a refusal: the call returns true, and closed follows the
// flag of period 13.
TEST_P(GetPeriodTest, PastTheFiscalEndWarnsAndGivesPeriod13)
{
    setPeriods(monthly2024(), QDate(2024, 12, 31), {13});
    short period = 0, closed = 0;
    ASSERT_TRUE(Validation_Module::GetPeriod(QDate(2025, 1, 1), period, closed));
    EXPECT_EQ(period, 13);
    EXPECT_EQ(closed, -1);
    // ASSERT, because messages[0] is read next and must exist.
    ASSERT_EQ(messages.size(), 1);
    // Both brackets hold the input date, written as MM/dd/yyyy when it was passed as a date.
    EXPECT_EQ(messages[0].text, QStringLiteral("The input date [01/01/2025] value is exceed the FISCAL END DATE,\n"
                                               " it will be posted to the end of period [01/01/2025]"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(messages[0].icon, Messages::Icon::Critical);

    // A text shows as it was given.
    ASSERT_TRUE(Validation_Module::GetPeriod(QStringLiteral("3/7/2025"), period, closed));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].text.startsWith(QStringLiteral("The input date [3/7/2025] value")));

    // The fiscal end date itself is inside the year.
    ASSERT_TRUE(Validation_Module::GetPeriod(QDate(2024, 12, 31), period, closed));
    EXPECT_EQ(period, 12);
    // Still two messages, so the fiscal end date added no warning.
    EXPECT_EQ(messages.size(), 2);
}

// A refusal returns false and also sets closed to -1, so a caller that looks only at that output
// does not take the period for open.
TEST_P(GetPeriodTest, AnUnreadableDateOrMissingCompanyIsRefused)
{
    short period = 7, closed = 0;
    EXPECT_FALSE(Validation_Module::GetPeriod(QStringLiteral("13/45/2024"), period, closed));
    EXPECT_EQ(closed, -1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("The date [13/45/2024] is not a valid date."));

    db().exec(QStringLiteral("DELETE FROM [SYS Company]"));
    // Reset so that the -1 checked below can come only from the second call.
    closed = 0;
    EXPECT_FALSE(Validation_Module::GetPeriod(QDate(2024, 5, 1), period, closed));
    EXPECT_EQ(closed, -1);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].text, LedgerMessages::kNoCompany);
}

// PeriodOf answers what GetPeriod would show and shows nothing: the caller's window shows it.
TEST_P(GetPeriodTest, PeriodOfAnswersItsMessagesWithoutShowingThem)
{
    setPeriods(monthly2024(), QDate(2024, 12, 31), {13});
    const struct {
        QVariant date;
        bool ok;
        short period, closed;
        QString text, title;
    } cases[] = {
        {QDate(2024, 3, 10), true, 3, 0, {}, {}},
        {QDate(2025, 1, 1), true, 13, -1,
         "The input date [01/01/2025] value is exceed the FISCAL END DATE,\n it will be posted to the end of period [01/01/2025]",
         "Warning"},
        {QStringLiteral("13/45/2024"), false, 0, -1, "The date [13/45/2024] is not a valid date.", "Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        const Validation_Module::PeriodOutcome out = Validation_Module::PeriodOf(db(), c.date);
        EXPECT_EQ(out.ok, c.ok);
        EXPECT_EQ(out.period, c.period);
        EXPECT_EQ(out.closed, c.closed);
        // An empty text in the row stands for no notice at all.
        if (c.text.isEmpty()) {
            EXPECT_TRUE(out.notices.isEmpty());
        } else {
            ASSERT_EQ(out.notices.list.size(), 1);
            EXPECT_EQ(out.notices.list[0].text, c.text);
            EXPECT_EQ(out.notices.list[0].title, c.title);
            // The severity is Critical for the warning as well as for the error; only the title
            // tells them apart.
            EXPECT_EQ(out.notices.list[0].severity, Notice::Severity::Critical);
        }
    }
    EXPECT_TRUE(messages.isEmpty());
}

// The layout is read as the values are stored: a date with its time, a flag as a word, an empty
// column, and a stored text that holds the reader's own separator.
TEST_P(GetPeriodTest, TheLayoutReadsEveryStoredFormOfItsValues)
{
    setPeriods(monthly2024(), QDate(2024, 12, 31), {2});
    // SQLite can hold texts like these in date and flag columns, so the odd forms are written on
    // that backend only; the others check the plain layout.
    if (db().backend() == Backend::SQLite) {
        db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM P3 Date] = '2024-03-01 00:00:00', [SYS COM P4 Closed] = 'true', "
                                 "[SYS COM P5 Closed] = NULL"));
    }
    // Run once per stored state. An ASSERT in a lambda leaves only the lambda, so a failed load
    // does not end the test itself.
    auto expectLayout = [&](const char* when) {
        const auto p = FiscalPeriods::load(db());
        ASSERT_TRUE(p) << when;
        EXPECT_EQ(p->periodsInUse(), 12) << when;
        EXPECT_EQ(p->place(QDate(2024, 2, 10)).period, 2) << when;
        EXPECT_TRUE(p->place(QDate(2024, 2, 10)).closed) << when;
        EXPECT_EQ(p->place(QDate(2024, 3, 1)).period, 3) << when;
        // April is closed only where the word 'true' was stored above; the other backends keep the
        // open flag from setPeriods.
        EXPECT_EQ(p->place(QDate(2024, 4, 30)).closed, db().backend() == Backend::SQLite) << when;
        EXPECT_FALSE(p->place(QDate(2024, 5, 2)).closed) << when;
        EXPECT_EQ(p->place(QDate(2025, 1, 2)).period, 13) << when;
    };
    expectLayout("stored forms");
    if (db().backend() == Backend::SQLite) {
        // The text is no date, so period 13 stays without a start and twelve periods remain in
        // use. The separator inside it must not shift the neighbouring values, which the same
        // checks would reveal.
        db().exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM P13 Date] = 'x|y'"));
        expectLayout("a separator in a value");
    }
}

// An account passes when its number matches exactly and its type is not that of a heading; a
// trailing space or an empty number is refused.
TEST_P(GetPeriodTest, ValidAccountRefusesHeadingsAndUnknownNumbers)
{
    db().exec(QStringLiteral("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No]) VALUES ('999000')"));
    EXPECT_TRUE(Validation_Module::ValidAccount(QStringLiteral("600000")));
    EXPECT_TRUE(Validation_Module::ValidAccount(QStringLiteral("999000")));  // no type at all
    EXPECT_FALSE(Validation_Module::ValidAccount(QStringLiteral("100000"))); // "Report Title"
    EXPECT_FALSE(Validation_Module::ValidAccount(QStringLiteral("123456")));
    EXPECT_FALSE(Validation_Module::ValidAccount(QStringLiteral("600000 ")));
    EXPECT_FALSE(Validation_Module::ValidAccount(QStringLiteral("")));
    // The same number passes once its type changes, which shows that the type decided the refusal
    // above, not the number.
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Asset Type] = 'Expense' WHERE [GL COA Account No] = '100000'"));
    EXPECT_TRUE(Validation_Module::ValidAccount(QStringLiteral("100000")));
    // Refusals here are silent, unlike those of GetPeriod; telling the user is left to the caller.
    EXPECT_TRUE(messages.isEmpty());
}

// The TEST_P bodies run only through an instantiation like this one; the plain TEST cases above
// need no database and stand apart from it.
TORVIK_ON_EVERY_BACKEND(GetPeriodTest);
