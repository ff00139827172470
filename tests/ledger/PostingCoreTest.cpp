// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/PostingCore.h"
#include "LedgerFixture.h"
#include "common/PostingShown.h"
#include "platform/db/Transaction.h"
#include "posting/GLPosting.h"
#include "posting/LedgerMessages.h"
#include "posting/LedgerSources.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <thread>

// Runs the posting routines against a database and checks the rows they leave behind. Most tests
// write a header, stage debits and credits under its number in the work table, post them, and then
// read the lines, the header amount, the balances and any staged rows that remain. The last two
// tests skip the work table and give a GLPosting object its lines directly, one from two threads
// and one with random amounts. Refusals are checked twice over: by what is answered or shown, and
// by the tables staying as they were.
class PostingCoreTest : public LedgerTest {
protected:
    // Reads through the fixture's connection, yet also counts the rows another connection staged
    // for the entry.
    int stagedRows(int entryNo)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Work Detail] WHERE [GW TRANSD Number] = ?"), {entryNo}).toInt();
    }
};

TEST_P(PostingCoreTest, PostGLWorkDetailPostsOnlyItsOwnEntrysStagedRows)
{
    // Two workstations stage at the same time, each on its own connection.
    auto other = company_->openSecondConnection();
    const int mine = addHeader(QStringLiteral("INV 1"));
    const int theirs = addHeader(QStringLiteral("INV 2"), QDate(2024, 3, 15), other.get());
    // The rows of the two entries are interleaved and share an account, so a posting that chose
    // its rows by anything but the entry number would pick up a foreign one.
    Utility_Module::StageGLWorkDetail(db(), mine, QStringLiteral("120000"), usd(40), Money());
    Utility_Module::StageGLWorkDetail(*other, theirs, QStringLiteral("120000"), usd(900), Money());
    Utility_Module::StageGLWorkDetail(db(), mine, QStringLiteral("120000"), usd(60), Money());
    Utility_Module::StageGLWorkDetail(*other, theirs, QStringLiteral("400000"), Money(), usd(900));
    // An explicit nullopt stores a null project, whereas leaving the argument out stores an empty
    // one. The expected lines show this as P<null> and P.
    Utility_Module::StageGLWorkDetail(db(), mine, QStringLiteral("400000"), Money(), usd(100), std::nullopt);

    // This form takes the date as text, month first, and no connection; it still has to find the
    // rows staged through db().
    ASSERT_TRUE(Utility_Module::PostGLWorkDetail(QStringLiteral("03/15/2024"), mine));
    // The staged debits of 40 and 60 share account and project, so they are condensed into one
    // line of 100.
    EXPECT_EQ(linesOf(mine), (QStringList{"120000 D100.00 C0.00 P", "400000 D0.00 C100.00 P<null>"}));
    EXPECT_EQ(headerAmount(mine), usd(100));
    EXPECT_EQ(stagedRows(mine), 0);   // nothing of a posting is left behind
    EXPECT_EQ(stagedRows(theirs), 2); // the other workstation's rows are untouched

    ASSERT_TRUE(Utility_Module::PostGLWorkDetail(*other, QDate(2024, 3, 15), theirs));
    EXPECT_EQ(linesOf(theirs), (QStringList{"120000 D900.00 C0.00 P", "400000 D0.00 C900.00 P"}));
    // Both entries fall in March, so period 3 holds 100 + 900.
    EXPECT_EQ(amount(QStringLiteral("120000"), 3), usd(1000));
    EXPECT_EQ(count(QStringLiteral("GL Work Detail")), 0);
    EXPECT_TRUE(messages.isEmpty());
}

// Each of the four refused calls returns false and raises one message, and none of them may write
// a detail line.
TEST_P(PostingCoreTest, PostGLWorkDetailReportsARefusalAndKeepsTheStagedRows)
{
    const int entry = addHeader();
    Utility_Module::StageGLWorkDetail(db(), entry, QStringLiteral("120000"), usd(100), Money());
    Utility_Module::StageGLWorkDetail(db(), entry, QStringLiteral("400000"), Money(), usd(90));
    EXPECT_FALSE(Utility_Module::PostGLWorkDetail(QDate(2024, 3, 15), entry));
    // An ASSERT, because reading messages[0] from an empty list would be out of range.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("The entry does not balance: debits $100.00, credits $90.00, difference $10.00."));
    EXPECT_EQ(messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(stagedRows(entry), 2);

    // The entry is still out of balance here, so getting the bad date message shows that the date
    // is judged before the totals.
    EXPECT_FALSE(Utility_Module::PostGLWorkDetail(QStringLiteral("not a date"), entry));
    EXPECT_FALSE(Utility_Module::PostGLWorkDetail(QDate(2024, 3, 15), 0));
    EXPECT_FALSE(Utility_Module::PostGLWorkDetail(QDate(2024, 3, 15), addHeader(QStringLiteral("INV 2"))));
    // mid(1) skips the balance message checked above; the other three must follow in call order.
    EXPECT_EQ(messageTexts().mid(1), (QStringList{LedgerMessages::kBadDate, LedgerMessages::kNoEntry, LedgerMessages::kNothingStaged}));
    EXPECT_EQ(count(QStringLiteral("GL Transaction Detail")), 0);
}

// The engine answers the refusal and shows nothing; the staged rows stay for the next try.
TEST_P(PostingCoreTest, PostWorkDetailAnswersItsRefusalWithoutShowingIt)
{
    const int entry = addHeader();
    Utility_Module::StageGLWorkDetail(db(), entry, QStringLiteral("120000"), usd(100), Money());
    Utility_Module::StageGLWorkDetail(db(), entry, QStringLiteral("400000"), Money(), usd(90));
    // Both ways of condensing are tried on the same rows, which works because a refused call
    // leaves them staged.
    for (const GLPosting::Condense condense : {GLPosting::Condense::PerProjectAndAccount, GLPosting::Condense::None}) {
        const GLPosting::Outcome out = Utility_Module::PostWorkDetail(db(), QDate(2024, 3, 15), entry, condense);
        EXPECT_FALSE(out);
        EXPECT_EQ(out.message, QStringLiteral("The entry does not balance: debits $100.00, credits $90.00, difference $10.00."));
    }
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(stagedRows(entry), 2);

    // The missing 10 joins the rows already there: credits of 90 + 10 now match the debit of 100,
    // so the retry succeeds without staging everything again.
    Utility_Module::StageGLWorkDetail(db(), entry, QStringLiteral("400000"), Money(), usd(10));
    const GLPosting::Outcome out = Utility_Module::PostWorkDetail(db(), QDate(2024, 3, 15), entry,
                                                                  GLPosting::Condense::PerProjectAndAccount);
    ASSERT_TRUE(out) << out.message.toStdString();
    EXPECT_EQ(out.amount, usd(100));
    EXPECT_EQ(stagedRows(entry), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_P(PostingCoreTest, FinanceChargesGiveALinePerCustomer)
{
    const int entry = addHeader(QStringLiteral("FC 1"));
    // Receivables carry the sum of the charges: 5 + 7 + 7 + 8 = 27.
    Utility_Module::StageGLWorkDetail(db(), entry, QStringLiteral("120000"), usd(27), Money());
    for (double charge : {5.0, 7.0, 7.0, 8.0})
        Utility_Module::StageGLWorkDetail(db(), entry, QStringLiteral("410000"), Money(), usd(charge));
    ASSERT_TRUE(Utility_Module::PostFinanceChargeGL(QDate(2024, 6, 30), entry));
    // The two charges of 7 have the same account and project but stay two lines; condensing would
    // have merged all four credits into one line of 27.
    EXPECT_EQ(linesOf(entry), (QStringList{"120000 D27.00 C0.00 P", "410000 D0.00 C5.00 P", "410000 D0.00 C7.00 P", "410000 D0.00 C7.00 P",
                                           "410000 D0.00 C8.00 P"}));
    EXPECT_EQ(headerAmount(entry), usd(27));
    EXPECT_EQ(amount(QStringLiteral("120000"), 6), usd(27));
    // Balances are kept as debits less credits whatever the account's balance type, so income
    // shows as -27.
    EXPECT_EQ(amount(QStringLiteral("410000"), 6), usd(-27));
    EXPECT_EQ(stagedRows(entry), 0);

    // No customer charged: the receivables row of 0 gives no line and the entry's amount is 0.
    const int none = addHeader(QStringLiteral("FC 2"));
    Utility_Module::StageGLWorkDetail(db(), none, QStringLiteral("120000"), Money(), Money());
    ASSERT_TRUE(Utility_Module::PostFinanceChargeGL(QDate(2024, 6, 30), none));
    EXPECT_TRUE(linesOf(none).isEmpty());
    // The header was written with 12345, so 0 proves that posting sets the amount even when it
    // writes no lines.
    EXPECT_EQ(headerAmount(none), Money());

    // Nothing staged for the entry: refused at once (another posting cannot take an entry's rows).
    EXPECT_FALSE(Utility_Module::PostFinanceChargeGL(QDate(2024, 6, 30), addHeader(QStringLiteral("FC 3"))));
    // The two postings before raised nothing, so this refusal is the whole list.
    EXPECT_EQ(messageTexts(), QStringList{LedgerMessages::kNothingStaged});
}

// This routine changes the balance columns with no entry behind them. The net of debit less credit
// goes into both the period of the date and the running balance, and a refusal is answered with
// false but not shown.
TEST_P(PostingCoreTest, UpdateAccountBalanceAddsOneLine)
{
    // February is period 2, and 50 - 20 = 30.
    EXPECT_TRUE(Utility_Module::UpdateAccountBalance(QStringLiteral("600000"), QStringLiteral("02/10/2024"), usd(50), usd(20)));
    EXPECT_EQ(amount(QStringLiteral("600000"), 2), usd(30));
    EXPECT_EQ(amount(QStringLiteral("600000")), usd(30));
    // November 2023 lies before the first period, so the beginning amount takes -12.5 and the
    // running balance falls from 30 to 17.5.
    EXPECT_TRUE(Utility_Module::UpdateAccountBalance(QStringLiteral("600000"), QDate(2023, 11, 1), Money(), usd(12.5)));
    EXPECT_EQ(amount(QStringLiteral("600000"), 0), usd(-12.5));
    EXPECT_EQ(amount(QStringLiteral("600000")), usd(17.5));

    const QStringList before = balanceSnapshot();
    // With both amounts 0 there is nothing to add, so even an unknown account gives true; the same
    // account is refused as soon as the amount is 1.
    EXPECT_TRUE(Utility_Module::UpdateAccountBalance(QStringLiteral("no such"), QDate(2024, 2, 1), Money(), Money()));
    EXPECT_FALSE(Utility_Module::UpdateAccountBalance(QStringLiteral("no such"), QDate(2024, 2, 1), usd(1), Money()));
    EXPECT_FALSE(Utility_Module::UpdateAccountBalance(QStringLiteral("100000"), QDate(2024, 2, 1), usd(1), Money()));
    // Account numbers are matched exactly: the leading blank is not trimmed away.
    EXPECT_FALSE(Utility_Module::UpdateAccountBalance(QStringLiteral(" 600000"), QDate(2024, 2, 1), usd(1), Money()));
    EXPECT_FALSE(Utility_Module::UpdateAccountBalance(QStringLiteral("600000"), QStringLiteral("someday"), usd(1), Money()));
    // Without the company row there are no periods to place the date in, so a good account and
    // date are refused too. This step comes last, since the refusals above would otherwise have a
    // second possible cause.
    db().exec(QStringLiteral("DELETE FROM [SYS Company]"));
    EXPECT_FALSE(Utility_Module::UpdateAccountBalance(QStringLiteral("600000"), QDate(2024, 2, 1), usd(1), Money()));
    EXPECT_EQ(balanceSnapshot(), before);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_P(PostingCoreTest, ConcurrentPostingsFromTwoConnectionsAllLandWhole)
{
    constexpr int kPerWorker = 200;
    const QStringList accounts{QStringLiteral("110000"), QStringLiteral("120000"), QStringLiteral("210000"), QStringLiteral("600000")};
    // Each worker touches the same accounts in its own order, so unordered row locks would deadlock.
    auto work = [&](Database& d, int seed, int* posted) {
        // Each worker has its own generator with a fixed seed, so its run of random numbers is
        // repeatable and no generator is shared between threads.
        std::mt19937 rng(seed);
        for (int i = 0; i < kPerWorker; ++i) {
            QStringList order = accounts;
            std::shuffle(order.begin(), order.end(), rng);
            GLPosting p;
            // Debits of 10 + 5 equal credits of 12 + 3, so the entry balances whichever accounts
            // the shuffle puts in the four places.
            p.debit(order[0], usd(10));
            p.debit(order[1], usd(5));
            p.credit(order[2], usd(12));
            p.credit(order[3], usd(3));
            // The seed keeps the document numbers apart: 1000 to 1199 for one worker, 2000 to 2199
            // for the other. kPerWorker must stay at or below 1000 for this to hold.
            if (p.post(d, LedgerSources::Invoice.header(QString::number(seed * 1000 + i)), QDate(2024, 4, 2)))
                ++*posted;
        }
    };
    // One counter per worker, so the threads do not write to the same variable; the other thread's
    // count is read after join.
    int postedHere = 0, postedThere = 0;
    std::thread other([&] {
        // Opened inside the thread that uses it, because Qt ties an SQL connection to the thread
        // that created it.
        auto d = company_->openSecondConnection();
        work(*d, 2, &postedThere);
    });
    work(db(), 1, &postedHere);
    other.join();

    EXPECT_EQ(postedHere, kPerWorker);
    EXPECT_EQ(postedThere, kPerWorker);
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 2 * kPerWorker);
    // Four lines per entry from two workers: 8 * 200 = 1600.
    EXPECT_EQ(count(QStringLiteral("GL Transaction Detail")), 8 * kPerWorker);
    // The total alone could hide one entry with three lines and another with five, so each entry
    // is checked for its four.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction] t WHERE (SELECT COUNT(*) FROM [GL Transaction Detail] d "
                                         "WHERE d.[GL TRANSD Number] = t.[GL TRANS Number]) <> 4"))
                  .toInt(),
              0);
    Money total;
    for (const QString& a : accounts) {
        // All postings are dated in April, so the running balance and period 4 must agree; an
        // update lost in one of the columns would part them.
        EXPECT_EQ(amount(a), amount(a, 4)) << a.toStdString();
        total += amount(a);
    }
    // Debits count as positive and credits as negative, so balanced entries add up to 0 over the
    // four accounts.
    EXPECT_EQ(total, Money());
}

// Keeps its own tally of what is staged, then checks each balance three ways: against the tally by
// period, against the sum of its periods, and against the detail lines.
TEST_P(PostingCoreTest, RandomBalancedPostingsKeepEveryBalanceInStep)
{
    const QStringList accounts{QStringLiteral("110000"), QStringLiteral("120000"), QStringLiteral("210000"),
                               QStringLiteral("400000"), QStringLiteral("410000"), QStringLiteral("600000")};
    const std::optional<QString> projects[] = {QStringLiteral(""), QStringLiteral("P1"), QStringLiteral("P2"), std::nullopt};
    // The fixed seed lets a failing run be repeated.
    std::mt19937 rng(20240315);
    // Gives 0 to n - 1; n must be above 0.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const QDate first(2023, 11, 1);
    std::map<std::pair<QString, int>, qint64> expected; // account and period: net units
    int posted = 0;

    for (int i = 0; i < 250; ++i) {
        GLPosting p(pick(4) == 0 ? GLPosting::Condense::None : GLPosting::Condense::PerProjectAndAccount);
        // Adds 0 to 479 days, so dates run from 2023-11-01 to 2025-02-22.
        const QDate date = first.addDays(pick(480)); // before the first period up to past the fiscal end
        // Works out the expected period apart from the posting code. The month number serves
        // because each period starts on the first of its month: 2023-12-31 gives 0, 2024-05-20
        // gives 5, 2025-01-01 gives 13.
        const int period = date < QDate(2024, 1, 1) ? 0 : date > QDate(2024, 12, 31) ? 13 : date.month();
        qint64 net = 0;
        const int n = 1 + pick(5);
        for (int k = 0; k < n; ++k) {
            const QString& account = accounts[pick(accounts.size())];
            // About one debit in five is negative, and a row may carry both sides. Taken alone, a
            // debit of -500 units with a credit of 300 nets to -800 and has to end up as a credit
            // of 800.
            const qint64 d = (pick(5) == 0 ? -1 : 1) * qint64(pick(100000)) * 100;
            const qint64 c = pick(2) ? qint64(pick(100000)) * 100 : 0;
            p.stage(account, Money::fromUnits(d), Money::fromUnits(c), projects[pick(4)]);
            expected[{account, period}] += d - c;
            net += d - c;
        }
        const QString& balancing = accounts[pick(accounts.size())];
        // The last row takes up the difference: a net of 700 is staged as a credit of 700, and
        // -700 as a debit of 700. A net of 0 stages two zeros, which must not leave an empty line.
        p.stage(balancing, net < 0 ? Money::fromUnits(-net) : Money(), net > 0 ? Money::fromUnits(net) : Money(), projects[pick(4)]);
        expected[{balancing, period}] -= net;
        // About half the postings write their header from the source, and the rest fill a header
        // that addHeader has already inserted, so both routes must give the same balances.
        const GLPosting::Outcome out = pick(2) ? p.post(db(), LedgerSources::Voucher.header(QString::number(i)), date)
                                               : p.post(db(), addHeader(QString::number(i), date), date);
        ASSERT_TRUE(out) << out.message.toStdString();
        ++posted;
    }

    for (const QString& a : accounts) {
        Money sumOfPeriods;
        for (int period = 0; period <= 13; ++period) {
            // An account and period that was not drawn has no tally, and its balance must be 0.
            const auto it = expected.find({a, period});
            const Money want = Money::fromUnits(it == expected.end() ? 0 : it->second);
            EXPECT_EQ(amount(a, period), want) << a.toStdString() << " period " << period;
            sumOfPeriods += amount(a, period);
        }
        EXPECT_EQ(amount(a), sumOfPeriods) << a.toStdString();
        // The accounts start at 0, so the lines alone must explain the whole balance.
        const Money lines = Money::fromVariant(
            db().scalar(QStringLiteral("SELECT SUM([GL TRANSD Debit Amount] - [GL TRANSD Credit Amount]) FROM [GL Transaction Detail] "
                                       "WHERE [GL TRANSD Account] = ?"),
                        {a}));
        EXPECT_EQ(amount(a), lines) << a.toStdString();
    }
    EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("SELECT SUM([GL TRANSD Debit Amount]) FROM [GL Transaction Detail]"))),
              Money::fromVariant(db().scalar(QStringLiteral("SELECT SUM([GL TRANSD Credit Amount]) FROM [GL Transaction Detail]"))));
    // Every line has one side only, never negative; every entry's amount is its debit total.
    EXPECT_EQ(db().scalar(
                      QStringLiteral("SELECT COUNT(*) FROM [GL Transaction Detail] WHERE [GL TRANSD Debit Amount] < 0 OR "
                                     "[GL TRANSD Credit Amount] < 0 OR ([GL TRANSD Debit Amount] <> 0 AND [GL TRANSD Credit Amount] <> 0) "
                                     "OR ([GL TRANSD Debit Amount] = 0 AND [GL TRANSD Credit Amount] = 0)"))
                  .toInt(),
              0);
    // SUM over an entry without lines is null, and comparing with null would drop that entry from
    // the count unnoticed; COALESCE makes it 0, so the entry is checked as well.
    EXPECT_EQ(db()
                  .scalar(QStringLiteral(
                      "SELECT COUNT(*) FROM [GL Transaction] t WHERE [GL TRANS Amount] <> COALESCE((SELECT "
                      "SUM([GL TRANSD Debit Amount]) FROM [GL Transaction Detail] d WHERE d.[GL TRANSD Number] = t.[GL TRANS Number]), 0)"))
                  .toInt(),
              0);
    EXPECT_EQ(posted, 250);
}

// TEST_P tests need a set of parameters to run with; this line supplies it, so it has to stay for
// the tests above to run.
TORVIK_ON_EVERY_BACKEND(PostingCoreTest);
