// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/GLPosting.h"
#include "LedgerFixture.h"
#include "platform/db/Transaction.h"
#include "posting/LedgerMessages.h"
#include "posting/LedgerSources.h"
#include "support/CompanyRows.h"

#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

using Line = GLPosting::Line;

// Puts a line into one string, so that whole lists compare with == and a failure prints readable
// text. A missing project shows as <null> and an empty one as nothing after the P, which keeps the
// two apart; project P1 therefore reads "PP1".
QString describe(const Line& l)
{
    return QStringLiteral("%1 D%2 C%3 P%4")
        .arg(l.account, l.debit.toPlainString(2), l.credit.toPlainString(2), l.project ? *l.project : QStringLiteral("<null>"));
}

QStringList describe(const QList<Line>& lines)
{
    QStringList out;
    for (const Line& l : lines)
        out << describe(l);
    return out;
}

// Means a line without a project, which is summed apart from a line whose project is an empty
// string.
const std::optional<QString> kNoProject = std::nullopt;

} // namespace

// Needs no database: lines() shows what the staged lines condense to. Sums are kept per project
// and account, a side below 0 moves to the other side as a positive amount, and a sum with both
// sides above 0 gives a debit line followed by a credit line.
TEST(GLPostingCondense, SumsPerProjectAndAccountThenSplitsBySide)
{
    const QString a = QStringLiteral("600000"), b = QStringLiteral("110000");
    // The empty project is also what debit(), credit() and stage() use when they get no project
    // argument.
    const QString none = QStringLiteral("");
    const struct {
        const char* name;
        // Two negative sides change places and then net: a debit of -10 with a credit of -30
        // becomes debit 30 against credit 10, one debit line of 20. A debit of -30 beside a credit
        // of 80 gives a credit of 110.
        QList<Line> staged;
        // The order counts, since the lists are compared as they stand: lines follow the first
        // staging of their project and account, not the account number.
        QStringList expected;
    } cases[] = {
        {"equal sums give no line", {{a, usd(100), usd(0), none}, {a, usd(0), usd(100), none}}, {}},
        {"zero line gives no line", {{a, usd(0), usd(0), none}}, {}},
        {"both sides above 0 stay apart",
         {{a, usd(100), usd(0), none}, {a, usd(0), usd(30), none}},
         {"600000 D100.00 C0.00 P", "600000 D0.00 C30.00 P"}},
        {"one staged line with both sides", {{a, usd(100), usd(30), none}}, {"600000 D100.00 C0.00 P", "600000 D0.00 C30.00 P"}},
        {"debits add up", {{a, usd(40), usd(0), none}, {a, usd(60), usd(0), none}}, {"600000 D100.00 C0.00 P"}},
        {"negative debit moves to credit", {{a, usd(-20), usd(0), none}}, {"600000 D0.00 C20.00 P"}},
        {"negative credit moves to debit", {{a, usd(0), usd(-5), none}}, {"600000 D5.00 C0.00 P"}},
        {"negative credit adds to the debit", {{a, usd(50), usd(-10), none}}, {"600000 D60.00 C0.00 P"}},
        {"both negative net on the larger side", {{a, usd(-10), usd(-30), none}}, {"600000 D20.00 C0.00 P"}},
        {"larger credit nets to a credit", {{a, usd(0), usd(80), none}, {a, usd(-30), usd(0), none}}, {"600000 D0.00 C110.00 P"}},
        {"two projects give a line each",
         {{a, usd(30), usd(0), QStringLiteral("P1")},
          {a, usd(70), usd(0), QStringLiteral("P2")},
          {a, usd(5), usd(0), QStringLiteral("P1")}},
         {"600000 D35.00 C0.00 PP1", "600000 D70.00 C0.00 PP2"}},
        {"accounts stay apart, in first-staged order",
         {{b, usd(0), usd(10), none}, {a, usd(10), usd(0), none}, {b, usd(0), usd(5), none}},
         {"110000 D0.00 C15.00 P", "600000 D10.00 C0.00 P"}},
        {"no project: the pair's credit line gets an empty project",
         {{a, usd(100), usd(0), kNoProject}, {a, usd(0), usd(30), kNoProject}},
         {"600000 D100.00 C0.00 P<null>", "600000 D0.00 C30.00 P"}},
        {"no project on a single line stays without one", {{a, usd(0), usd(30), kNoProject}}, {"600000 D0.00 C30.00 P<null>"}},
        {"no project and an empty project are different sums",
         {{a, usd(50), usd(0), kNoProject}, {a, usd(50), usd(0), none}},
         {"600000 D50.00 C0.00 P<null>", "600000 D50.00 C0.00 P"}},
        {"cents are exact", {{a, Money::fromUnits(1), usd(0), none}, {a, usd(0.1), usd(0), none}}, {"600000 D0.10 C0.00 P"}},
    };
    for (const auto& c : cases) {
        GLPosting p;
        for (const Line& s : c.staged)
            p.stage(s.account, s.debit, s.credit, s.project);
        EXPECT_EQ(describe(p.lines()), c.expected) << c.name;
    }
}

// Condense::None keeps equal lines apart, so the two credits of 7 stay two lines. The clean-up of
// a single line still applies, which is why seven staged lines give six.
TEST(GLPostingCondense, WithoutCondensingEveryStagedLineStandsAlone)
{
    GLPosting p(GLPosting::Condense::None);
    p.debit(QStringLiteral("120000"), usd(27));
    p.credit(QStringLiteral("410000"), usd(5));
    p.credit(QStringLiteral("410000"), usd(7));
    p.credit(QStringLiteral("410000"), usd(7));
    p.credit(QStringLiteral("410000"), usd(8));
    // Equal sides cancel, so this line leaves nothing behind; the next one, a debit of -4, comes
    // out as a credit of 4.
    p.stage(QStringLiteral("600000"), usd(3), usd(3));
    p.stage(QStringLiteral("600000"), usd(-4), usd(0));
    EXPECT_EQ(describe(p.lines()), (QStringList{"120000 D27.00 C0.00 P", "410000 D0.00 C5.00 P", "410000 D0.00 C7.00 P",
                                                "410000 D0.00 C7.00 P", "410000 D0.00 C8.00 P", "600000 D0.00 C4.00 P"}));
}

// Posts to a company database on each backend and checks the lines, the header amount and the
// balances a posting leaves. addHeader() gives an entry to post to, with an amount of 12345 that a
// successful posting replaces; a refusal has to leave that figure and the balanceSnapshot()
// unchanged. invoice() is the balanced posting most of the tests start from, and some add a faulty
// pair of lines to their copy of it.
class GLPostingTest : public LedgerTest {
protected:
    // An invoice of 100 with 7 tax, to two sales projects.
    GLPosting invoice() const
    {
        GLPosting p;
        p.debit(QStringLiteral("120000"), usd(107));
        // The two credits to 400000 differ in project and so stay two lines. With the tax, 60 + 40
        // + 7 = 107 matches the debit.
        p.credit(QStringLiteral("400000"), usd(60), QStringLiteral("P1"));
        p.credit(QStringLiteral("400000"), usd(40), QStringLiteral("P2"));
        p.credit(QStringLiteral("210000"), usd(7));
        return p;
    }
};

TEST_P(GLPostingTest, WritesLinesHeaderAmountAndPeriodBalances)
{
    const int entry = addHeader();
    const GLPosting::Outcome out = invoice().post(db(), entry, QDate(2024, 3, 15));
    ASSERT_TRUE(out) << out.message.toStdString();
    EXPECT_EQ(out.period, 3);
    EXPECT_EQ(out.amount, usd(107));
    EXPECT_EQ(linesOf(entry),
              (QStringList{"120000 D107.00 C0.00 P", "400000 D0.00 C60.00 PP1", "400000 D0.00 C40.00 PP2", "210000 D0.00 C7.00 P"}));
    // The total of the debits takes the place of the 12345 the header started with.
    EXPECT_EQ(headerAmount(entry), usd(107));
    EXPECT_EQ(amount(QStringLiteral("120000")), usd(107));
    // Without a period amount() gives the account's balance, with one the amount of that period; a
    // posting has to move both alike.
    EXPECT_EQ(amount(QStringLiteral("120000"), 3), usd(107));
    EXPECT_EQ(amount(QStringLiteral("400000")), usd(-100)); // credit-normal accounts carry negative amounts
    EXPECT_EQ(amount(QStringLiteral("400000"), 3), usd(-100));
    // The neighbouring period stays at 0, which would show a period column missed by one.
    EXPECT_EQ(amount(QStringLiteral("400000"), 2), Money());
    EXPECT_EQ(amount(QStringLiteral("210000"), 3), usd(-7));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_P(GLPostingTest, HeaderAmountIsTheTotalOfTheDebitLines)
{
    GLPosting p;
    p.debit(QStringLiteral("600000"), usd(100));
    p.credit(QStringLiteral("600000"), usd(30));
    p.credit(QStringLiteral("110000"), usd(70));
    const int entry = addHeader();
    ASSERT_TRUE(p.post(db(), entry, QDate(2024, 5, 2)));
    EXPECT_EQ(linesOf(entry), (QStringList{"600000 D100.00 C0.00 P", "600000 D0.00 C30.00 P", "110000 D0.00 C70.00 P"}));
    // The amount is 100, the sum of the debit lines, although account 600000 moves by 100 - 30 =
    // 70.
    EXPECT_EQ(headerAmount(entry), usd(100));
    EXPECT_EQ(amount(QStringLiteral("600000"), 5), usd(70));
    EXPECT_EQ(amount(QStringLiteral("110000"), 5), usd(-70));
}

TEST_P(GLPostingTest, DatesBeforeTheFirstPeriodAndPastTheFiscalEnd)
{
    // One object is posted twice below: posting does not use up the staged lines, so they can go
    // to another entry.
    GLPosting p;
    p.debit(QStringLiteral("110000"), usd(500));
    p.credit(QStringLiteral("210000"), usd(500));
    ASSERT_TRUE(p.post(db(), addHeader(), QDate(2023, 12, 31)));
    // A date before the first period goes to slot 0 and leaves period 1 untouched.
    EXPECT_EQ(amount(QStringLiteral("110000"), 0), usd(500));
    EXPECT_EQ(amount(QStringLiteral("110000"), 1), Money());

    const GLPosting::Outcome late = p.post(db(), addHeader(QStringLiteral("INV 2")), QDate(2025, 1, 10));
    ASSERT_TRUE(late);
    // A date past the fiscal end still posts, to period 13, and sets a flag in the outcome that
    // the caller can act on.
    EXPECT_EQ(late.period, 13);
    EXPECT_TRUE(late.pastFiscalEnd);
    EXPECT_EQ(amount(QStringLiteral("110000"), 13), usd(500));
    // The balance takes in slot 0 and period 13 alike: 500 + 500 = 1000.
    EXPECT_EQ(amount(QStringLiteral("110000")), usd(1000));
    EXPECT_TRUE(messages.isEmpty()); // the caller's period test warns, once
}

TEST_P(GLPostingTest, RefusalsWriteNothing)
{
    // One header serves the whole table of cases. That works because a refusal leaves the entry
    // unposted and its amount as it was, and both are checked after each case.
    const int entry = addHeader();
    const QStringList before = balanceSnapshot();
    const QDate march(2024, 3, 15);

    GLPosting unbalanced;
    unbalanced.debit(QStringLiteral("600000"), usd(100));
    unbalanced.credit(QStringLiteral("110000"), usd(70));

    // The faulty account gets 1 on the debit side and a good account 1 on the credit side, so the
    // entry still balances and the account is the one reason to refuse it.
    GLPosting missing = invoice();
    missing.debit(QStringLiteral("699999"), usd(1));
    missing.credit(QStringLiteral("110000"), usd(1));

    GLPosting heading = invoice();
    heading.debit(QStringLiteral("100000"), usd(1));
    heading.credit(QStringLiteral("110000"), usd(1));

    GLPosting wrongCase;
    wrongCase.debit(QStringLiteral("600000"), usd(1));
    // Differs from 600000 by a trailing blank: account numbers have to match exactly, and nothing
    // is trimmed to make them fit.
    wrongCase.credit(QStringLiteral("600000 "), usd(1));

    GLPosting noAccount = invoice();
    noAccount.debit(QString(), usd(1));
    noAccount.credit(QStringLiteral("110000"), usd(1));

    GLPosting cancelled = invoice(); // staged on an account that is missing, though its sums cancel out
    // With 5 on both sides no line is left to write, so the missing account comes to light only if
    // the staged accounts are checked, not just the condensed lines.
    cancelled.stage(QStringLiteral("699999"), usd(5), usd(5));

    GLPosting subCent;
    // A dollar is 10,000 units, so this is $100.0001. Comparing in whole cents would miss the
    // difference of one unit.
    subCent.debit(QStringLiteral("600000"), Money::fromUnits(1000001));
    subCent.credit(QStringLiteral("110000"), usd(100));

    // Balanced, but the books hold whole cents: no window or routine posts a fraction of one.
    GLPosting fraction;
    // Comes to $1,000,000.0050, half a cent over a whole amount, the same on both sides. The
    // balance test passes it, and a check of its own has to catch it.
    fraction.debit(QStringLiteral("600000"), Money::fromUnits(10000000050));
    fraction.credit(QStringLiteral("110000"), Money::fromUnits(10000000050));

    const struct {
        const char* name;
        GLPosting posting;
        int entry;
        QDate date;
        QString message;
    } cases[] = {
        {"unbalanced", unbalanced, entry, march,
         QStringLiteral("The entry does not balance: debits $100.00, credits $70.00, difference $30.00.")},
        {"sub-cent difference", subCent, entry, march,
         QStringLiteral("The entry does not balance: debits $100.0001, credits $100.00, difference $0.0001.")},
        {"a fraction of a cent", fraction, entry, march,
         QStringLiteral(
             "The amount $1,000,000.0050 on account 600000 is not a whole cent: the books hold whole cents. Nothing was posted.")},
        {"missing account", missing, entry, march, QStringLiteral("Account \"699999\" is not in the chart of accounts.")},
        {"heading account", heading, entry, march, QStringLiteral("Account \"100000\" is a heading (Report Title) and takes no postings.")},
        {"account in another case or with blanks", wrongCase, entry, march,
         QStringLiteral("Account \"600000 \" is not in the chart of accounts.")},
        {"no account", noAccount, entry, march, QStringLiteral("A ledger line has no account.")},
        {"missing account whose sums cancel", cancelled, entry, march,
         QStringLiteral("Account \"699999\" is not in the chart of accounts.")},
        {"nothing staged", GLPosting(), entry, march, LedgerMessages::kNothingStaged},
        {"entry 0", invoice(), 0, march, LedgerMessages::kNoEntry},
        {"no such entry", invoice(), entry + 100, march, LedgerMessages::noSuchEntry(entry + 100)},
        {"no date", invoice(), entry, QDate(), LedgerMessages::kBadDate},
    };
    // The outcome carries the exact message, while lines, header amount and balances are compared
    // after each case, so a case that writes something is named by its own failure.
    for (const auto& c : cases) {
        const GLPosting::Outcome out = c.posting.post(db(), c.entry, c.date);
        EXPECT_FALSE(out) << c.name;
        EXPECT_EQ(out.message, c.message) << c.name;
        EXPECT_EQ(count(QStringLiteral("GL Transaction Detail")), 0) << c.name;
        EXPECT_EQ(headerAmount(entry), Money::fromWhole(12345)) << c.name;
        EXPECT_EQ(balanceSnapshot(), before) << c.name;
    }
    // No refusal leaves a transaction open, which would otherwise draw the connection's next
    // writes into it.
    EXPECT_EQ(db().transactionDepth(), 0);
    // The reason for a refusal travels in the outcome alone, so the caller decides whether to show
    // it.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_P(GLPostingTest, AmountsAndTotalsBeyondTheRangeAreRefusedNeverWrapped)
{
    // At 10,000 units a dollar this is 5 x 10^18 units, which fits a qint64 with its limit of
    // about 9.22 x 10^18. Twice as much does not.
    const Money halfQuadrillion = Money::fromWhole(500'000'000'000'000);
    // Without condensing, each debit line stays in range and the total of the two is what goes
    // over. The credits go to two accounts so that the entry would balance.
    GLPosting twoDebits(GLPosting::Condense::None); // the debits total 1,000 trillion
    twoDebits.debit(QStringLiteral("600000"), halfQuadrillion);
    twoDebits.debit(QStringLiteral("600000"), halfQuadrillion);
    twoDebits.credit(QStringLiteral("110000"), halfQuadrillion);
    twoDebits.credit(QStringLiteral("120000"), halfQuadrillion);
    GLPosting condensed; // the account's sum is out of range before any total
    condensed.debit(QStringLiteral("600000"), halfQuadrillion);
    condensed.debit(QStringLiteral("600000"), halfQuadrillion);
    condensed.credit(QStringLiteral("110000"), halfQuadrillion);
    condensed.credit(QStringLiteral("120000"), halfQuadrillion);
    GLPosting noCount;
    // Far beyond what a count of units can hold; it has to come out as a refusal and not as some
    // wrapped amount that happens to balance.
    noCount.debit(QStringLiteral("600000"), Money::fromDouble(1e300));
    noCount.credit(QStringLiteral("110000"), Money::fromDouble(1e300));

    const QStringList before = balanceSnapshot();
    for (const auto& [name, posting] :
         {std::pair{"two debits", twoDebits}, std::pair{"condensed", condensed}, std::pair{"no count", noCount}}) {
        // Each case gets a header of its own, so an earlier refusal cannot be the reason for a
        // later one.
        const GLPosting::Outcome out = posting.post(db(), addHeader(QString::fromLatin1(name)), QDate(2024, 3, 15));
        EXPECT_FALSE(out) << name;
        EXPECT_EQ(out.message, LedgerMessages::kAmountOutOfRange) << name;
        EXPECT_EQ(balanceSnapshot(), before) << name;
    }

    // One half at a time: the first posts, the second would take the account's balance out of range.
    GLPosting half;
    half.debit(QStringLiteral("600000"), halfQuadrillion);
    // The credit is split over two accounts, so that 600000 is the one account that nears the
    // limit.
    half.credit(QStringLiteral("110000"), Money::fromWhole(250'000'000'000'000));
    half.credit(QStringLiteral("120000"), Money::fromWhole(250'000'000'000'000));
    ASSERT_TRUE(half.post(db(), addHeader(QStringLiteral("half 1")), QDate(2024, 3, 15)));
    const QStringList afterOne = balanceSnapshot();
    // April's own amount of 500 trillion would be in range, but the account's balance would reach
    // 1,000 trillion. The limit is therefore tested on the stored balance plus the new amount, and
    // the message names the account.
    const GLPosting::Outcome second = half.post(db(), addHeader(QStringLiteral("half 2")), QDate(2024, 4, 15));
    EXPECT_FALSE(second);
    EXPECT_EQ(second.message, LedgerMessages::balanceOutOfRange(QStringLiteral("600000")));
    EXPECT_EQ(balanceSnapshot(), afterOne);
    EXPECT_EQ(amount(QStringLiteral("600000")), halfQuadrillion);
    // The three lines belong to the first half; the refused one added none.
    EXPECT_EQ(count(QStringLiteral("GL Transaction Detail")), 3);
    EXPECT_TRUE(messages.isEmpty());
}

// A balance, a period amount and a total may come to either end of the range of an amount in whole
// cents, and not one cent past it.
TEST_P(GLPostingTest, SumsReachTheEndsOfTheRangeAndGoNoFurther)
{
    // The books hold whole cents: a cent below the largest amount, the largest whole cent.
    const Money top = Money::fromUnits(Money::max().units() - Money::max().units() % 100);
    // minus() gives a result that has to be dereferenced; one cent below the top is within the
    // range, so there is a value here.
    const Money nearTop = *top.minus(Money::fromCents(1));
    const QString march = FiscalPeriods::amountColumn(3);
    // Sets the balance and the March amount directly, past any posting, so that both stand at the
    // same distance from the limit. The column name goes in through arg() because SQL takes bound
    // values but no bound column names.
    const auto setBalance = [&](const QString& account, Money to) {
        db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = ?, [%1] = ? WHERE [GL COA Account No] = ?")
                      .arg(march),
                  {QVariant::fromValue(to), QVariant::fromValue(to), account});
    };
    setBalance(QStringLiteral("600000"), nearTop);
    setBalance(QStringLiteral("110000"), -nearTop);
    // Account 120000 keeps an ordinary balance, but its debit total for March is one cent short of
    // the top. The totals are thus a third limit, tested apart from balance and period amount.
    db().exec(QStringLiteral("INSERT INTO [GL Account Totals] ([GL ACT Account], [GL ACT Period], [GL ACT Debit Amount], "
                             "[GL ACT Credit Amount]) VALUES ('120000', 3, ?, 0)"),
              {QVariant::fromValue(nearTop)});
    // The order of the cases matters. They come in pairs: the first takes the one cent (100 units)
    // still free, and the second finds no room and has to be refused. Swapped or run alone, the
    // second of a pair would post.
    const struct {
        const char* name;
        QString debit, credit;
        qint64 units;
        QString refusal; // empty: it posts
    } cases[] = {
        {"a balance up to the top", QStringLiteral("600000"), QStringLiteral("210000"), 100, {}},
        {"a balance past the top", QStringLiteral("600000"), QStringLiteral("210000"), 100,
         LedgerMessages::balanceOutOfRange(QStringLiteral("600000"))},
        {"a balance down to the bottom", QStringLiteral("210000"), QStringLiteral("110000"), 100, {}},
        {"a balance past the bottom", QStringLiteral("210000"), QStringLiteral("110000"), 100,
         LedgerMessages::balanceOutOfRange(QStringLiteral("110000"))},
        {"a total up to the top", QStringLiteral("120000"), QStringLiteral("210000"), 100, {}},
        {"a total past the top", QStringLiteral("120000"), QStringLiteral("210000"), 100,
         LedgerMessages::balanceOutOfRange(QStringLiteral("120000"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GLPosting p;
        p.debit(c.debit, Money::fromUnits(c.units));
        p.credit(c.credit, Money::fromUnits(c.units));
        const QStringList before = balanceSnapshot();
        // The case name serves as the document number, which keeps the entries apart.
        const GLPosting::Outcome out = p.post(db(), LedgerSources::Invoice.header(QString::fromLatin1(c.name)), QDate(2024, 3, 15));
        EXPECT_EQ(bool(out), c.refusal.isEmpty());
        // For a case that posts the expected refusal is empty, so this also requires an empty
        // message on success.
        EXPECT_EQ(out.message, c.refusal);
        if (!out) {
            EXPECT_EQ(balanceSnapshot(), before);
        }
    }
    // The amounts stand exactly at the ends of the range: the last free cent was taken, and the
    // refused one neither wrapped nor changed them.
    EXPECT_EQ(amount(QStringLiteral("600000")), top);
    EXPECT_EQ(amount(QStringLiteral("600000"), 3), top);
    EXPECT_EQ(amount(QStringLiteral("110000")), -top);
    EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("SELECT [GL ACT Debit Amount] FROM [GL Account Totals] "
                                                            "WHERE [GL ACT Account] = '120000' AND [GL ACT Period] = 3"))),
              top);
}

TEST_P(GLPostingTest, ClosedPeriodAndMissingCompanyAreRefused)
{
    QList<QDate> monthly;
    for (int m = 1; m <= 12; ++m)
        monthly << QDate(2024, m, 1);
    // Twelve periods, each starting on the first of its month, with period 3 closed.
    setPeriods(monthly, QDate(2024, 12, 31), {3});
    const int entry = addHeader();
    const QStringList before = balanceSnapshot();

    // 31 March is the last day of the closed period, since period 4 starts on 1 April.
    const GLPosting::Outcome closed = invoice().post(db(), entry, QDate(2024, 3, 31));
    EXPECT_FALSE(closed);
    EXPECT_EQ(closed.message, QStringLiteral("Unable to post transaction to a closed period."));
    EXPECT_EQ(balanceSnapshot(), before);
    EXPECT_EQ(count(QStringLiteral("GL Transaction Detail")), 0);

    db().exec(QStringLiteral("DELETE FROM [SYS Company]"));
    // April is open, so the missing company row is what stops this one. Without that row there are
    // no periods to place the date in, and the posting is refused instead of falling back on some
    // default.
    const GLPosting::Outcome noCompany = invoice().post(db(), entry, QDate(2024, 4, 1));
    EXPECT_FALSE(noCompany);
    EXPECT_EQ(noCompany.message, LedgerMessages::kNoCompany);
    EXPECT_EQ(balanceSnapshot(), before);
    EXPECT_EQ(headerAmount(entry), Money::fromWhole(12345));
}

// A batch reads the periods once a transaction; a period this connection closes meanwhile is closed
// for the batch's next entry, and a level rolled back reads them again.
TEST_P(GLPostingTest, APeriodClosedInTheBatchsOwnTransactionRefusesItsNextEntry)
{
    QList<QDate> monthly;
    for (int m = 1; m <= 12; ++m)
        monthly << QDate(2024, m, 1);
    setPeriods(monthly, QDate(2024, 12, 31));
    // Posts the same invoice to the same date under another number, so the state of March is what
    // decides between success and refusal.
    const auto post = [&](const char* number) {
        return invoice().post(db(), LedgerSources::Invoice.header(QString::fromLatin1(number)), QDate(2024, 3, 15));
    };
    {
        Transaction batch(db(), Transaction::Mode::Immediate);
        ASSERT_TRUE(post("1"));
        // Closes March on the batch's own connection, inside its open transaction. Periods kept
        // from the first posting would let the next one through.
        setPeriods(monthly, QDate(2024, 12, 31), {3});
        const GLPosting::Outcome refused = post("2");
        EXPECT_FALSE(refused);
        EXPECT_EQ(refused.message, LedgerMessages::kClosedPeriod);
        {
            // Opens a level within the batch that reopens March and is left without a commit, so
            // its end takes the change back.
            Transaction level(db());
            setPeriods(monthly, QDate(2024, 12, 31));
        } // rolled back: March is closed again
        EXPECT_FALSE(post("3"));
        // The refused postings have not spoiled the batch: it still commits, with the one entry
        // that posted.
        batch.commit();
    }
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 1);
    EXPECT_EQ(amount(QStringLiteral("120000")), usd(107));
}

// A posting that meets a close in flight at another workstation waits for it, and then reads the
// periods as the close left them: refused, with nothing written.
TEST_P(GLPostingTest, APostingThatWaitsForACloseInFlightReadsThePeriodsItLeft)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "on SQLite the close holds the whole company";
    QList<QDate> monthly;
    for (int m = 1; m <= 12; ++m)
        monthly << QDate(2024, m, 1);
    setPeriods(monthly, QDate(2024, 12, 31));
    // Three connections are needed: db() belongs to the posting thread, the closer holds its
    // transaction open, and the watcher has to run queries while both are busy.
    const auto watcher = company_->openSecondConnection();
    const auto closer = company_->openSecondConnection();
    // Held in an optional so that the transaction can be ended at a chosen point, before the
    // thread is joined.
    std::optional<Transaction> closing(std::in_place, *closer);
    // Comes before the update and marks the periods as about to change; a posting that starts from
    // here on has to wait for this transaction to end.
    FiscalPeriods::holdForChange(*closer);
    closer->exec(QStringLiteral("UPDATE [SYS Company] SET [SYS COM P3 Closed] = 1"));

    // Written by the thread and read after join(), so it needs no guard. The flag below is read
    // while the thread still runs and has to be atomic.
    GLPosting::Outcome out;
    std::atomic<bool> ended{false};
    std::thread poster([&] {
        out = invoice().post(db(), LedgerSources::Invoice.header(QStringLiteral("1")), QDate(2024, 3, 15));
        ended = true;
    });
    // Spins until the server reports a session of this database waiting for a lock, which is the
    // posting held up by the close. If the posting does not wait, the flag ends the loop, so the
    // test fails instead of hanging.
    while (!ended
           && watcher->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                             "AND wait_event_type = 'Lock'"))
                      .toInt()
                  == 0)
        std::this_thread::yield();
    // EXPECT and not ASSERT: returning from here would destroy a thread that is not joined, and
    // that ends the whole program.
    EXPECT_FALSE(ended) << "the posting waits for the close";
    // The commit has to come before join(): the posting waits for this transaction, so joining
    // first would block both for good.
    closing->commit();
    closing.reset();
    poster.join();
    EXPECT_FALSE(out);
    // Periods read before the wait would still show March open, so this message shows that they
    // were read after it.
    EXPECT_EQ(out.message, LedgerMessages::kClosedPeriod);
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 0);
    EXPECT_EQ(amount(QStringLiteral("600000")), Money());
}

TEST_P(GLPostingTest, AFailureMidPostingRollsEverythingBack)
{
    // The last line's project is longer than the column: the header and every balance are already
    // written when its insert fails.
    GLPosting p = invoice();
    // The pair of 1 keeps the entry balanced and both accounts are good, so the checks pass and
    // the fault first shows in the database.
    p.debit(QStringLiteral("600000"), usd(1), QString(60, QLatin1Char('x')));
    p.credit(QStringLiteral("110000"), usd(1));
    const int entry = addHeader();
    const QStringList before = balanceSnapshot();

    const GLPosting::Outcome out = p.post(db(), entry, QDate(2024, 3, 15));
    EXPECT_FALSE(out);
    // Tells a failed write from a refusal by the ledger's own rules, which a caller may want to
    // handle differently.
    EXPECT_TRUE(out.databaseError);
    // Compares the start alone, since what follows depends on the backend's error text.
    EXPECT_TRUE(out.message.startsWith(QStringLiteral("The posting failed and nothing was written:"))) << out.message.toStdString();
    EXPECT_EQ(count(QStringLiteral("GL Transaction Detail")), 0);
    EXPECT_EQ(headerAmount(entry), Money::fromWhole(12345));
    EXPECT_EQ(balanceSnapshot(), before);
    EXPECT_EQ(db().transactionDepth(), 0);

    // The same posting without the faulty line goes through afterwards.
    ASSERT_TRUE(invoice().post(db(), entry, QDate(2024, 3, 15)));
}

TEST_P(GLPostingTest, TheCallersTransactionHoldsThePosting)
{
    const QStringList before = balanceSnapshot();
    {
        Transaction outer(db(), Transaction::Mode::Immediate);
        const int entry = addHeader();
        ASSERT_TRUE(invoice().post(db(), entry, QDate(2024, 3, 15)));
        // The posting has ended its own level and left the caller's open; a depth of 0 would mean
        // that it had committed the caller's work too.
        EXPECT_EQ(db().transactionDepth(), 1);
        outer.rollback();
    }
    // The header goes as well, because it was written inside the transaction that was rolled back.
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 0);
    EXPECT_EQ(count(QStringLiteral("GL Transaction Detail")), 0);
    EXPECT_EQ(balanceSnapshot(), before);

    // A posting that fails inside the caller's transaction takes back only itself: the caller's own
    // writes stay and its transaction can still commit.
    int entry = 0;
    {
        Transaction outer(db(), Transaction::Mode::Immediate);
        // The header is the caller's own write. It has to outlive the failed posting, or the good
        // one after it would find no entry.
        entry = addHeader();
        GLPosting bad = invoice();
        bad.debit(QStringLiteral("600000"), usd(1), QString(60, QLatin1Char('x')));
        bad.credit(QStringLiteral("110000"), usd(1));
        // Fails in the middle of its writes, and the next posting goes to the same entry in the
        // same transaction. Lines or balances left over would show in the four lines and the 107
        // checked after the commit.
        EXPECT_FALSE(bad.post(db(), entry, QDate(2024, 3, 15)));
        ASSERT_TRUE(invoice().post(db(), entry, QDate(2024, 3, 15)));
        outer.commit();
    }
    EXPECT_EQ(linesOf(entry).size(), 4);
    EXPECT_EQ(amount(QStringLiteral("120000")), usd(107));
}

TEST_P(GLPostingTest, AnEntryIsPostedOnce)
{
    const int entry = addHeader();
    ASSERT_TRUE(invoice().post(db(), entry, QDate(2024, 3, 15)));
    const QStringList after = balanceSnapshot();
    // A newly built posting is refused just the same: what counts is the entry in the database,
    // not whether this object was posted before.
    const GLPosting::Outcome again = invoice().post(db(), entry, QDate(2024, 3, 15));
    EXPECT_FALSE(again);
    EXPECT_EQ(again.message, LedgerMessages::kDuplicate);
    EXPECT_EQ(balanceSnapshot(), after);
    EXPECT_EQ(linesOf(entry).size(), 4);
}

TEST_P(GLPostingTest, WritesItsOwnHeaderFromASource)
{
    // Given a header and no entry number, post() writes the header itself and returns the new
    // number in entryNo.
    const GLPosting::Outcome out = invoice().post(db(),
                                                  LedgerSources::Invoice.header(QStringLiteral("1001"), QStringLiteral("Acme Corp"),
                                                                                QStringLiteral("Invoice 1001")),
                                                  QDate(2024, 7, 4));
    ASSERT_TRUE(out) << out.message.toStdString();
    ASSERT_GT(out.entryNo, 0);
    const QSqlRecord h = db().recordOf(
        QStringLiteral("SELECT [GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], [GL TRANS Reference], [GL TRANS Description], "
                       "[GL TRANS Amount], [GL TRANS Posted YN], [GL TRANS Source], [GL TRANS System Generated], [GL TRANS Recurring YN] "
                       "FROM [GL Transaction] WHERE [GL TRANS Number] = ?"),
        {out.entryNo});
    // The source puts its prefix before the number, 1001 becoming "INV 1001", and the same text is
    // stored as document number and as source.
    EXPECT_EQ(h.value(0).toString(), QStringLiteral("INV 1001"));
    EXPECT_EQ(h.value(1).toString(), QStringLiteral("Invoice"));
    EXPECT_EQ(DbValue::toDate(h.value(2)), QDate(2024, 7, 4));
    EXPECT_EQ(h.value(3).toString(), QStringLiteral("Acme Corp"));
    EXPECT_EQ(h.value(4).toString(), QStringLiteral("Invoice 1001"));
    // The header has no amount of its own to start with; 107 is the total of the debit lines.
    EXPECT_EQ(Money::fromVariant(h.value(5)), usd(107));
    EXPECT_TRUE(DbValue::toFlag(h.value(6)));
    EXPECT_EQ(h.value(7).toString(), QStringLiteral("INV 1001"));
    EXPECT_TRUE(DbValue::toFlag(h.value(8)));
    EXPECT_FALSE(DbValue::toFlag(h.value(9)));
    EXPECT_EQ(amount(QStringLiteral("120000"), 7), usd(107));

    // A refusal writes no header either.
    GLPosting unbalanced;
    unbalanced.debit(QStringLiteral("600000"), usd(1));
    // Two periods, from 1 January and from 1 July, with the second one closed. 5 July is therefore
    // refused for its period, while 5 March falls in the open first period and is refused for its
    // balance.
    setPeriods({QDate(2024, 1, 1), QDate(2024, 7, 1)}, QDate(2024, 12, 31), {2});
    EXPECT_FALSE(invoice().post(db(), LedgerSources::Invoice.header(QStringLiteral("1002")), QDate(2024, 7, 5)));
    EXPECT_FALSE(unbalanced.post(db(), LedgerSources::Invoice.header(QStringLiteral("1003")), QDate(2024, 3, 5)));
    // Still the one header from the start of the test.
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 1);
}

// A new header goes with its lines and balances (on a server in one statement): an account the posting
// may not add to gives its own message, and the header, lines, balances and totals stay as they were,
// also inside a caller's transaction, which goes on.
TEST_P(GLPostingTest, RefusalsOfAPostingWithItsOwnHeaderWriteNothing)
{
    // A total one unit short of the largest amount: any further debit to it is out of range.
    db().exec(QStringLiteral("INSERT INTO [GL Account Totals] ([GL ACT Account], [GL ACT Period], [GL ACT Debit Amount], "
                             "[GL ACT Credit Amount]) VALUES ('120000', 3, ?, 0)"),
              {QVariant::fromValue(*Money::max().minus(Money::fromUnits(1)))});
    // Builds a balanced entry, 2 + 1 = 3, with good account 600000 between the two under test. Its
    // balance would show a posting that had been written in part before the refusal.
    auto entry = [](const QString& debitAccount, const QString& creditAccount) {
        GLPosting p;
        p.debit(debitAccount, usd(2));
        p.debit(QStringLiteral("600000"), usd(1));
        p.credit(creditAccount, usd(3));
        return p;
    };
    // Has to give the same message as any unknown account, and not a database error about the
    // length of a value.
    const QString longNumber(21, QLatin1Char('7')); // longer than a ledger line's account
    const struct {
        const char* name;
        GLPosting posting;
        QString message;
    } cases[] = {
        {"missing account", entry(QStringLiteral("699999"), QStringLiteral("110000")),
         QStringLiteral("Account \"699999\" is not in the chart of accounts.")},
        {"heading account", entry(QStringLiteral("110000"), QStringLiteral("100000")),
         QStringLiteral("Account \"100000\" is a heading (Report Title) and takes no postings.")},
        {"number longer than a line takes", entry(longNumber, QStringLiteral("110000")),
         QStringLiteral("Account \"%1\" is not in the chart of accounts.").arg(longNumber)},
        {"total out of range", entry(QStringLiteral("120000"), QStringLiteral("110000")),
         LedgerMessages::balanceOutOfRange(QStringLiteral("120000"))},
    };
    const QStringList before = balanceSnapshot();
    // Adds up the credit side because the debit side already holds a total one unit short of the
    // largest amount, which leaves next to no room for a sum.
    auto totals = [&] { return db().scalar(QStringLiteral("SELECT SUM([GL ACT Credit Amount]) FROM [GL Account Totals]")).toLongLong(); };
    const qint64 totalsBefore = totals();
    // Runs the cases twice, once with the posting on its own and once inside a caller's
    // transaction, and expects the same message and the same untouched tables both times.
    for (const bool nested : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (nested ? ", in a caller's transaction" : ""));
            // Declared inside the loop, so each case gets a fresh transaction, or none, and it has
            // ended before the next case starts.
            std::optional<Transaction> caller;
            if (nested)
                caller.emplace(db());
            // Number 77 can be used again in each round because no refusal leaves a header behind.
            const GLPosting::Outcome out = c.posting.post(db(), LedgerSources::Invoice.header(QStringLiteral("77")), QDate(2024, 3, 15));
            EXPECT_FALSE(out);
            EXPECT_EQ(out.message, c.message);
            EXPECT_EQ(count(QStringLiteral("GL Transaction")), 0);
            EXPECT_EQ(count(QStringLiteral("GL Transaction Detail")), 0);
            EXPECT_EQ(balanceSnapshot(), before);
            EXPECT_EQ(totals(), totalsBefore);
            if (caller)
                caller->commit(); // the caller's own work still commits
        }
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    // The same entry on postable accounts goes in whole.
    ASSERT_TRUE(entry(QStringLiteral("110000"), QStringLiteral("210000"))
                    .post(db(), LedgerSources::Invoice.header(QStringLiteral("78")), QDate(2024, 3, 15)));
    // Three lines, from the debits of 2 and 1 and the credit of 3, are the first that any posting
    // in this test has written.
    EXPECT_EQ(count(QStringLiteral("GL Transaction Detail")), 3);
}

TEST_P(GLPostingTest, StoredLinesPostUnchangedAndMarkTheEntry)
{
    // The entry is stored with its posted flag at 0, the state from which postStoredLines() takes
    // it up.
    const int entry = db().insertReturning(QStringLiteral(
                                               "INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], "
                                               "[GL TRANS Posted YN]) VALUES ('GL 1010124', 'System', ?, 0) RETURNING [GL TRANS Number]"),
                                           {QDate(2024, 1, 10)})
                          .toInt();
    // Takes variants so that a side can be left NULL, which has to count as 0 in the totals and
    // balances.
    auto addLine = [&](int e, const QString& account, const QVariant& debit, const QVariant& credit) {
        db().exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                                 "[GL TRANSD Credit Amount]) VALUES (?, ?, ?, ?)"),
                  {e, account, debit, credit});
    };
    addLine(entry, QStringLiteral("600000"), QVariant::fromValue(usd(250)), QVariant());
    addLine(entry, QStringLiteral("210000"), QVariant(), QVariant::fromValue(usd(250)));
    // Has 10 on both sides. It moves the account by 0, so 600000 ends at 250, but unlike a staged
    // line of this kind it stays in the entry.
    addLine(entry, QStringLiteral("600000"), QVariant::fromValue(usd(10)), QVariant::fromValue(usd(10)));

    const GLPosting::Outcome out = GLPosting::postStoredLines(db(), entry, QDate(2024, 1, 10));
    ASSERT_TRUE(out) << out.message.toStdString();
    EXPECT_EQ(amount(QStringLiteral("600000"), 1), usd(250));
    EXPECT_EQ(amount(QStringLiteral("210000"), 1), usd(-250));
    EXPECT_TRUE(DbValue::toFlag(
        db().scalar(QStringLiteral("SELECT [GL TRANS Posted YN] FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {entry})));
    // All three stored lines are still there: this way of posting neither condenses nor rewrites
    // them.
    EXPECT_EQ(linesOf(entry).size(), 3);

    const QStringList after = balanceSnapshot();
    // The flag set by the first call is what an entry shows when it is already posted; the second
    // call may not add its amounts again.
    EXPECT_EQ(GLPosting::postStoredLines(db(), entry, QDate(2024, 1, 10)).message, LedgerMessages::kDuplicate);

    auto unposted = [&] {
        return db()
            .insertReturning(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Posted YN]) VALUES (0) RETURNING [GL TRANS Number]"))
            .toInt();
    };
    // Three faulty entries follow: debits of 250 against credits of 200, a line on a heading
    // account, and an entry without lines. Stored lines go through the same tests of balance and
    // account as staged ones.
    const int lopsided = unposted();
    addLine(lopsided, QStringLiteral("600000"), QVariant::fromValue(usd(250)), QVariant());
    addLine(lopsided, QStringLiteral("210000"), QVariant(), QVariant::fromValue(usd(200)));
    const int heading = unposted();
    addLine(heading, QStringLiteral("100000"), QVariant::fromValue(usd(5)), QVariant());
    addLine(heading, QStringLiteral("600000"), QVariant(), QVariant::fromValue(usd(5)));
    const int empty = unposted();

    EXPECT_EQ(GLPosting::postStoredLines(db(), lopsided, QDate(2024, 1, 10)).message,
              QStringLiteral("The entry does not balance: debits $250.00, credits $200.00, difference $50.00."));
    EXPECT_EQ(GLPosting::postStoredLines(db(), heading, QDate(2024, 1, 10)).message,
              QStringLiteral("Account \"100000\" is a heading (Report Title) and takes no postings."));
    EXPECT_EQ(GLPosting::postStoredLines(db(), empty, QDate(2024, 1, 10)).message, LedgerMessages::kNoDetail);
    EXPECT_EQ(balanceSnapshot(), after);
    // Just the first entry carries the flag; a refusal leaves an entry unposted, so it can be
    // corrected and posted later.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] WHERE [GL TRANS Posted YN] <> 0")).toInt(), 1);
}

// An entry whose lines cancel out per account writes no ledger line, and posts alike on both backends:
// the header (amount 0) and an untouched balance.
TEST_P(GLPostingTest, AnEntryWhoseLinesCancelOutPerAccountPosts)
{
    const QStringList before = balanceSnapshot();
    GLPosting p;
    p.debit(QStringLiteral("600000"), usd(75));
    p.credit(QStringLiteral("600000"), usd(75));
    const GLPosting::Outcome out = p.post(db(), LedgerSources::JournalEntry.header(QStringLiteral("JE1")), QDate(2024, 3, 15));
    // Differs from a posting with nothing staged, which is refused: here lines were staged and
    // merely cancel out, 75 against 75.
    ASSERT_TRUE(out) << out.message.toStdString();
    EXPECT_EQ(out.amount, Money());
    EXPECT_EQ(headerAmount(out.entryNo), Money());
    EXPECT_TRUE(linesOf(out.entryNo).isEmpty());
    EXPECT_EQ(balanceSnapshot(), before);

    // Stored lines of one account on both sides go to it unchanged.
    const int stored = addHeader(QStringLiteral("GL 2"));
    // postStoredLines() refuses an entry already marked as posted, so the flag is cleared first.
    db().exec(QStringLiteral("UPDATE [GL Transaction] SET [GL TRANS Posted YN] = 0 WHERE [GL TRANS Number] = ?"), {stored});
    for (const auto& [debit, credit] : {std::pair{usd(40), Money()}, std::pair{Money(), usd(40)}})
        db().exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                                 "[GL TRANSD Credit Amount]) VALUES (?, '600000', ?, ?)"),
                  {stored, QVariant::fromValue(debit), QVariant::fromValue(credit)});
    const GLPosting::Outcome storedOut = GLPosting::postStoredLines(db(), stored, QDate(2024, 3, 15));
    ASSERT_TRUE(storedOut) << storedOut.message.toStdString();
    // Staged lines of 40 on both sides would cancel and vanish; stored ones stay as two lines, and
    // the balance is the same.
    EXPECT_EQ(linesOf(stored).size(), 2);
    EXPECT_EQ(balanceSnapshot(), before);
}

// An entry taken back leaves the books as they were before it: balances, period amounts, totals, lines
// and header; inside a transaction that rolls back, it is all still there.
TEST_P(GLPostingTest, AnEntryTakenBackLeavesTheBooksAsTheyWereBeforeIt)
{
    const QStringList tables{QStringLiteral("GL Chart Of Accounts"), QStringLiteral("GL Account Totals"), QStringLiteral("GL Transaction"),
                             QStringLiteral("GL Transaction Detail")};
    // Read before the header is added, so the comparison at the end also requires the header to be
    // gone.
    const QStringList before = CompanyRows::tableRows(db(), tables);
    const int entry = addHeader();
    ASSERT_TRUE(invoice().post(db(), entry, QDate(2024, 3, 15)));
    const QStringList posted = CompanyRows::tableRows(db(), tables);
    {
        Transaction outer(db(), Transaction::Mode::Immediate);
        // Takes the entry back inside a transaction that is then given up, so the entry and its
        // amounts have to reappear.
        GLPosting::takeBack(db(), entry);
        outer.rollback();
    }
    EXPECT_EQ(CompanyRows::tableRows(db(), tables), posted);
    GLPosting::takeBack(db(), entry);
    // Compares the tables row by row and not by balance: a row of totals left behind with amounts
    // of 0 would already be a difference.
    EXPECT_EQ(CompanyRows::tableRows(db(), tables), before);
    EXPECT_EQ(db().transactionDepth(), 0);
    // Taking back an entry that is no longer there throws; it does not pass quietly, so a caller
    // has to expect DbError.
    EXPECT_THROW(GLPosting::takeBack(db(), entry), DbError);
}

// Taking an entry back gives back its own amounts only: what another workstation posted to the same
// accounts meanwhile stands whole.
TEST_P(GLPostingTest, TakingAnEntryBackLeavesTheOtherDesksEntryWhole)
{
    const int mine = addHeader();
    ASSERT_TRUE(invoice().post(db(), mine, QDate(2024, 3, 15)));
    {
        const auto other = company_->openSecondConnection();
        GLPosting theirs;
        theirs.debit(QStringLiteral("120000"), usd(10));
        theirs.credit(QStringLiteral("400000"), usd(10));
        // Goes in through the second connection, header included, after the first entry was posted
        // and before it is taken back.
        ASSERT_TRUE(theirs.post(*other, addHeader(QStringLiteral("INV 2"), QDate(2024, 3, 20), other.get()), QDate(2024, 3, 20)));
    }
    GLPosting::takeBack(db(), mine);
    // 107 + 10 - 107 = 10. Putting back the balance from before the first entry would give 0 and
    // lose the other desk's amount.
    EXPECT_EQ(amount(QStringLiteral("120000")), usd(10));
    EXPECT_EQ(amount(QStringLiteral("120000"), 3), usd(10));
    EXPECT_EQ(amount(QStringLiteral("400000"), 3), usd(-10));
    EXPECT_EQ(amount(QStringLiteral("210000")), Money());
    // The two remaining lines are the other entry's; the four of the invoice are gone.
    EXPECT_EQ(CompanyRows::ledgerLines(db()), (QStringList{QStringLiteral("120000 D10.00 C0.00"), QStringLiteral("400000 D0.00 C10.00")}));
}

TORVIK_ON_EVERY_BACKEND(GLPostingTest);
