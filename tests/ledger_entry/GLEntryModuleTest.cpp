// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalFixture.h"
#include "posting/LedgerMessages.h"

#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/RowHold.h"
#include "platform/db/Transaction.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

// Exercises the journal entry rules directly against the database, without a window: numbering,
// totals, the checks before posting, the posting itself and deletion. Entries and lines are stored
// through the fixture, then a module function is called and its outcome is compared with the
// header, the lines and the account balances. Refusals are tested for their message and also for
// leaving those figures untouched. The later tests use further connections and threads to check
// that posting, deleting and closing a period wait for each other, and these run on PostgreSQL
// only.
class GLEntryModuleTest : public JournalTest {};

// An empty journal gives "0", not "1". After that the number is one more than the highest stored
// entry.
TEST_P(GLEntryModuleTest, NewEntriesAreNumberedFromTheHighestEntry)
{
    EXPECT_EQ(GL_Entry_Module::NextNumber(db()), QStringLiteral("0"));
    const int first = addEntry(QStringLiteral("GL a"));
    const int second = addEntry(QStringLiteral("GL b"));
    EXPECT_EQ(GL_Entry_Module::NextNumber(db()), QString::number(second + 1));
    // Removing the highest entry makes its number free again: the next one follows the first
    // entry, so the number is worked out from the table at each call and not kept in a running
    // counter.
    db().exec(QStringLiteral("DELETE FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {second});
    EXPECT_EQ(GL_Entry_Module::NextNumber(db()), QString::number(first + 1));

    EXPECT_EQ(GL_Entry_Module::CreatedByReference(QStringLiteral("ann")), QStringLiteral("-Created by ann"));
    EXPECT_EQ(GL_Entry_Module::CreatedByReference(QString()), QString()); // no name, no mark
}

TEST_P(GLEntryModuleTest, TotalsComeFromTheStoredLinesAndCountAMissingAmountAsZero)
{
    const int e = addEntry(QStringLiteral("GL 1"));
    addLine(e, QStringLiteral("600000"), 250, 0);
    addLine(e, QStringLiteral("210000"), 0, 200.5);
    // Written in plain SQL because addLine takes its amounts as numbers and this line needs NULL
    // in both. It has to count as a line and add nothing to either total.
    db().exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                             "[GL TRANSD Credit Amount]) VALUES (?, '110000', NULL, NULL)"),
              {e});
    const GL_Entry_Module::Totals t = GL_Entry_Module::EntryTotals(db(), e);
    EXPECT_EQ(t.lines, 3);
    EXPECT_EQ(t.debit, usd(250));
    EXPECT_EQ(t.credit, usd(200.5));
    // 250.00 debit less 200.50 credit leaves 49.50, so a positive balance means that the debits
    // are larger.
    EXPECT_EQ(t.balance().toCurrencyString(), QStringLiteral("$49.50"));
    // A null key matches no entry and gives zero lines instead of an error.
    EXPECT_EQ(GL_Entry_Module::EntryTotals(db(), QVariant()).lines, 0);
}

TEST_P(GLEntryModuleTest, PostingPreconditionsInTheirOrder)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    struct Case {
        // The word "today" is swapped for the current date in the loop below, since a fixed date
        // would fall out of the open fiscal year as time passes.
        const char* date;
        const char* description;
        const char* debitTotal;
        QString expected;
    };
    // Each refused case breaks one condition and keeps the others good, so its message can come
    // from that condition alone. A description of blanks counts as none, and a total that is no
    // number is treated like a total of zero. The last case shows that a dollar sign and a
    // thousands comma are read as part of an amount.
    const QList<Case> cases{
        {"", "reason", "$250.00", GL_Entry_Module::kNoDate},
        {"today", "  ", "$250.00", GL_Entry_Module::kNoReason},
        {"today", "reason", "$0.00", GL_Entry_Module::kNoItem},
        {"today", "reason", "abc", GL_Entry_Module::kNoItem},
        {"today", "reason", "$1,250.00", QString()},
    };
    for (const Case& c : cases) {
        const QString date = QString::fromLatin1(c.date) == QLatin1String("today") ? today : QString::fromLatin1(c.date);
        const GL_Entry_Module::Check check = GL_Entry_Module::DataValidate(db(), date, QString::fromLatin1(c.description),
                                                                           QString::fromLatin1(c.debitTotal));
        EXPECT_EQ(check.ok, c.expected.isEmpty());
        EXPECT_EQ(check.refusal, c.expected) << c.date << " " << c.description << " " << c.debitTotal;
    }
    // Text that is no number is logged silently.
    EXPECT_GE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Error Log]")).toInt(), 1);

    // The input that has just passed is tried again with the current period closed, so the period
    // is the only thing that can refuse it.
    openYear({thisPeriod()});
    EXPECT_EQ(GL_Entry_Module::DataValidate(db(), today, QStringLiteral("reason"), QStringLiteral("$250.00")).refusal,
              GL_Entry_Module::kClosedPeriod);
}

TEST_P(GLEntryModuleTest, ThePeriodTestTellsItsMessagesToTheCaller)
{
    // January 15 of the following year lies past the end of the fiscal year the fixture opens,
    // whatever day the test runs on.
    const QString nextYear = QDate(QDate::currentDate().year() + 1, 1, 15).toString(QStringLiteral("MM/dd/yyyy"));
    // Past the fiscal end: posted to the last period, with the warning to show.
    const GL_Entry_Module::Check late = GL_Entry_Module::DataValidate(db(), nextYear, QStringLiteral("reason"), QStringLiteral("$250.00"));
    EXPECT_TRUE(late.ok);
    ASSERT_EQ(late.notices.size(), 1);
    EXPECT_TRUE(late.notices[0].text.contains(QStringLiteral("FISCAL END DATE"))) << late.notices[0].text.toStdString();

    // No date: refused, its message the only one, so that no closed period is spoken of.
    const GL_Entry_Module::Check bad = GL_Entry_Module::DataValidate(db(), QStringLiteral("13/45/2020"), QStringLiteral("reason"),
                                                                     QStringLiteral("$250.00"));
    EXPECT_FALSE(bad.ok);
    // A check can fail with an empty refusal, the reason then being in the notices. A caller that
    // shows only the refusal would turn the user away without a word.
    EXPECT_TRUE(bad.refusal.isEmpty());
    ASSERT_EQ(bad.notices.size(), 1);
    EXPECT_EQ(bad.notices[0].text, QStringLiteral("The date [13/45/2020] is not a valid date."));
}

TEST_P(GLEntryModuleTest, ALineTakesAnAccountOfTheChartInItsOwnSpellingAndNoHeading)
{
    // The account is added with mixed case so that the typed "exp-10" can show which spelling
    // comes back: the chart's, not the user's.
    addAccount(QStringLiteral("Exp-10"), QStringLiteral("Travel"), QStringLiteral("Expense"), QStringLiteral("Debit"));
    struct Case {
        const char* typed;
        const char* account;
        QString refusal;
    };
    // Blanks around the number are dropped and case is ignored when the account is looked up. A
    // refused account is returned as it was typed, with the reason beside it; an accepted one has
    // an empty refusal.
    const QList<Case> cases{
        {"600000", "600000", QString()},
        {" 600000 ", "600000", QString()},
        {"exp-10", "Exp-10", QString()},
        {"999999", "999999", QStringLiteral("Account \"999999\" is not in the chart of accounts.")},
        {"100000", "100000", QStringLiteral("Account \"100000\" is a heading (Report Title) and takes no postings.")},
    };
    for (const Case& c : cases) {
        const GL_Entry_Module::LineAccount line = GL_Entry_Module::CheckLineAccount(db(), QString::fromLatin1(c.typed));
        EXPECT_EQ(line.account, QString::fromLatin1(c.account)) << c.typed;
        EXPECT_EQ(line.refusal, c.refusal) << c.typed;
    }
}

// Follows one balanced entry through posting and checks the places it reaches: the account
// balances, the period's figure, the posted mark, and the header's type and source.
TEST_P(GLEntryModuleTest, PostingWritesTheBalancesAndMarksTheEntry)
{
    const int e = addEntry(QStringLiteral("GL 0121526"));
    addLine(e, QStringLiteral("600000"), 250, 0, QStringLiteral("P1"));
    addLine(e, QStringLiteral("210000"), 0, 250);
    const GL_Entry_Module::PostOutcome out = GL_Entry_Module::PostEntry(db(), e, QDate::currentDate(), QStringLiteral("GL 0121526"));
    ASSERT_TRUE(out) << out.message.toStdString();

    EXPECT_EQ(amount(QStringLiteral("600000")), usd(250));
    // The credit of 250 is stored as a negative balance, so debits add to an account and credits
    // take away from it.
    EXPECT_EQ(amount(QStringLiteral("210000")), usd(-250));
    EXPECT_EQ(amount(QStringLiteral("600000"), thisPeriod()), usd(250));
    EXPECT_TRUE(posted(e));
    EXPECT_EQ(headerValue(e, QStringLiteral("GL TRANS Type")).toString(), QStringLiteral("GL Entry"));
    // The source is "GL " followed by the number handed to PostEntry. That number already begins
    // with "GL", which is why it appears twice.
    EXPECT_EQ(headerValue(e, QStringLiteral("GL TRANS Source")).toString(), QStringLiteral("GL GL 0121526"));
    // The lines stay as they were typed.
    EXPECT_EQ(linesOf(e), (QStringList{QStringLiteral("600000 D250.00 C0.00 PP1"), QStringLiteral("210000 D0.00 C250.00 P<null>")}));

    // Never twice.
    const GL_Entry_Module::PostOutcome again = GL_Entry_Module::PostEntry(db(), e, QDate::currentDate(), QStringLiteral("GL 0121526"));
    EXPECT_FALSE(again);
    EXPECT_EQ(again.message, GL_Entry_Module::kLocked);
    // Had the second call posted anything, this balance would read 500.
    EXPECT_EQ(amount(QStringLiteral("600000")), usd(250));
}

// Runs each refusal through the same steps: set up the year, take the balances, store the entry,
// try to post it, and compare. The type must still be "System", because a posting changes it to
// "GL Entry" along with the posted mark.
TEST_P(GLEntryModuleTest, PostingRefusesAndWritesNothing)
{
    struct Case {
        const char* name;
        QList<std::tuple<const char*, double, double>> lines;
        // Closes the current period for this case before its entry is posted.
        bool closePeriod = false;
        QString message; // empty: any refusal
    };
    const QList<Case> cases{
        {"unbalanced", {{"600000", 250, 0}, {"210000", 0, 200}}, false, LedgerMessages::unbalanced(usd(250), usd(200))},
        {"missing account", {{"600000", 250, 0}, {"999999", 0, 250}}, false, {}},
        {"heading account", {{"100000", 250, 0}, {"210000", 0, 250}}, false, {}},
        {"no lines", {}, false, LedgerMessages::kNoDetail},
        {"closed period", {{"600000", 250, 0}, {"210000", 0, 250}}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The year is set up anew for each case, so a closed period does not reach into the next
        // one. The snapshot has to come after this call, or changes made by the setup would count
        // as written by the posting.
        openYear(c.closePeriod ? std::set<int>{thisPeriod()} : std::set<int>{});
        const QStringList before = balanceSnapshot();
        // An entry's number is its own: one a case.
        const QString number = QStringLiteral("GL x ") + QString::fromLatin1(c.name);
        const int e = addEntry(number);
        for (const auto& [account, debit, credit] : c.lines)
            addLine(e, QString::fromLatin1(account), debit, credit);
        const GL_Entry_Module::PostOutcome out = GL_Entry_Module::PostEntry(db(), e, QDate::currentDate(), number);
        EXPECT_FALSE(out);
        EXPECT_FALSE(out.message.isEmpty());
        EXPECT_EQ(out.title, GL_Entry_Module::kUnableToPost);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(out.message, c.message);
        }
        EXPECT_FALSE(posted(e));
        EXPECT_EQ(headerValue(e, QStringLiteral("GL TRANS Type")).toString(), QStringLiteral("System"));
        EXPECT_EQ(balanceSnapshot(), before);
    }
    // The last case left the current period closed; without opening the year again the good entry
    // below would be refused too.
    openYear();
    // A refusal leaves no transaction open: the next posting goes through.
    const int ok = addEntry(QStringLiteral("GL ok"));
    addLine(ok, QStringLiteral("600000"), 10, 0);
    addLine(ok, QStringLiteral("110000"), 0, 10);
    EXPECT_TRUE(GL_Entry_Module::PostEntry(db(), ok, QDate::currentDate(), QStringLiteral("GL ok")));
}

// The server lost while posting is told in the program's words for it, not as a failed posting, and
// nothing is posted.
TEST_P(GLEntryModuleTest, APostingCutFromTheServerSaysSoAndPostsNothing)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "only a server connection can be cut";
    const int e = addEntry(QStringLiteral("GL 1"));
    addLine(e, QStringLiteral("600000"), 250, 0);
    addLine(e, QStringLiteral("210000"), 0, 250);
    auto other = company_->openSecondConnection();
    // The session's number has to be asked for on the connection that will be cut, and before the
    // cut.
    const QVariant pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()"));
    // The lines and balances are written; the server's end of the connection goes before the mark.
    FaultSeam::arm(GL_Entry_Module::kFaultPoint, [&](Database& company, int) {
        // The second connection ends the posting's session from outside, and the query after it
        // makes the posting run into the loss at this very point instead of at some later
        // statement.
        other->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        company.scalar(QStringLiteral("SELECT 1"));
    });
    const GL_Entry_Module::PostOutcome out = GL_Entry_Module::PostEntry(db(), e, QDate::currentDate(), QStringLiteral("1"));
    // Takes the hook away again, so that postings in later tests do not run it.
    FaultSeam::disarm();
    EXPECT_FALSE(out.ok);
    // This flag tells a lost database apart from an entry that was refused by the posting rules.
    EXPECT_TRUE(out.databaseError);
    EXPECT_TRUE(out.message.startsWith(QStringLiteral("The connection to the server"))) << out.message.toStdString();
    // Read over the other connection, as the posting's own session has been ended. The mark is
    // unset and the balance below is zero although balances had been written before the cut: the
    // server rolls back what a lost session had not committed.
    EXPECT_FALSE(DbValue::toFlag(
        other->scalar(QStringLiteral("SELECT [GL TRANS Posted YN] FROM [GL Transaction] WHERE [GL TRANS Number] = ?"), {e})));
    EXPECT_EQ(Money::fromVariant(other->scalar(QStringLiteral("SELECT [GL COA Account Balance] FROM [GL Chart Of Accounts] "
                                                              "WHERE [GL COA Account No] = '600000'"))),
              Money());
}

TEST_P(GLEntryModuleTest, DeletingAnEntryDeletesItsLinesAndAPostedOneIsRefused)
{
    const int open = addEntry(QStringLiteral("GL 1"));
    addLine(open, QStringLiteral("600000"), 250, 0);
    addLine(open, QStringLiteral("210000"), 0, 250);
    const int done = addEntry(QStringLiteral("GL 2"));
    addLine(done, QStringLiteral("600000"), 5, 0);
    addLine(done, QStringLiteral("210000"), 0, 5);
    ASSERT_TRUE(GL_Entry_Module::PostEntry(db(), done, QDate::currentDate(), QStringLiteral("GL 2")));

    QString why;
    EXPECT_TRUE(GL_Entry_Module::DeleteEntry(db(), open, &why));
    // An invalid value means that the header row itself is gone, not only that a field in it is
    // empty.
    EXPECT_FALSE(headerValue(open, QStringLiteral("GL TRANS Number")).isValid());
    EXPECT_EQ(lineCount(open), 0);

    EXPECT_FALSE(GL_Entry_Module::DeleteEntry(db(), done, &why));
    EXPECT_EQ(why, GL_Entry_Module::kLocked);
    EXPECT_TRUE(posted(done));
    EXPECT_EQ(lineCount(done), 2);

    // Deleting an entry that does not exist is reported as a failure too, not passed over as
    // already done.
    EXPECT_FALSE(GL_Entry_Module::DeleteEntry(db(), 99999, &why));
}

// Another workstation is posting the entry right now: the delete waits for that posting and is then
// refused, rather than taking the posted entry's lines.
TEST_P(GLEntryModuleTest, ADeleteWaitsForAPostingInFlightAndIsRefused)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    const int e = addEntry(QStringLiteral("GL 3"));
    addLine(e, QStringLiteral("600000"), 40, 0);
    addLine(e, QStringLiteral("210000"), 0, 40);
    // The first function is the work held open, the second the one that has to wait for it. Each
    // gets a connection of its own, and what the second returns is the outcome compared below.
    const QString outcome = raceWithOpenWork(
        [e](Database& poster) { ASSERT_TRUE(GL_Entry_Module::PostEntry(poster, e, QDate::currentDate(), QStringLiteral("GL 3"))); },
        [e](Database& d) {
            QString why;
            // Both ways out give a text, so a delete that wrongly went through shows up as
            // "deleted" in the failed comparison.
            return GL_Entry_Module::DeleteEntry(d, e, &why) ? QStringLiteral("deleted") : why;
        });
    EXPECT_EQ(outcome, GL_Entry_Module::kLocked);
    EXPECT_TRUE(posted(e));
    EXPECT_EQ(lineCount(e), 2);
}

// A close saved at another workstation while an entry is posted: the posting waits for the close and
// is then refused, so nothing lands in the period after it was closed.
TEST_P(GLEntryModuleTest, APostingThatMeetsACloseInFlightWaitsAndIsRefused)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    const int e = addEntry(QStringLiteral("GL 4"));
    addLine(e, QStringLiteral("600000"), 40, 0);
    addLine(e, QStringLiteral("210000"), 0, 40);
    // Taken before the race, so any amount the refused posting left in an account or a period
    // would show as a difference.
    const QStringList before = balanceSnapshot();
    const QString outcome = raceWithOpenWork([](Database& d) { closePeriod(d, thisPeriod()); },
                                             [e](Database& d) {
                                                 const auto out = GL_Entry_Module::PostEntry(d, e, QDate::currentDate(),
                                                                                             QStringLiteral("GL 4"));
                                                 return out ? QStringLiteral("posted") : out.message;
                                             });
    EXPECT_EQ(outcome.toStdString(), LedgerMessages::kClosedPeriod.toStdString());
    EXPECT_FALSE(posted(e));
    EXPECT_EQ(balanceSnapshot(), before);
}

// An entry whose posting waits on a row another workstation holds (one of its accounts) has tested its
// period already: a close saved meanwhile waits until that posting has committed, and every posting
// after the close is refused. The closed period's figures do not change after the close.
TEST_P(GLEntryModuleTest, ACloseWaitsForAPostingInFlight)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    const int e = addEntry(QStringLiteral("GL 6"));
    addLine(e, QStringLiteral("600000"), 40, 0);
    addLine(e, QStringLiteral("210000"), 0, 40);
    // Counts the sessions of this database that are waiting for a lock, without telling which they
    // are. One waiter is therefore read as the posting, and two as the posting and the close.
    const auto lockWaiters = [this] {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                   "AND wait_event_type = 'Lock'"))
            .toInt();
    };
    // Also stops when the thread has ended: a posting or close that never had to wait would
    // otherwise leave this loop turning for ever.
    const auto waitFor = [&](int waiters, const std::atomic<bool>& ended) {
        while (!ended && lockWaiters() < waiters)
            std::this_thread::yield();
    };

    auto holder = company_->openSecondConnection();
    // The row stays held until this transaction commits, so it must live across the start of both
    // threads.
    Transaction held(*holder);
    RowHold::hold(*holder, QStringLiteral("GL Chart Of Accounts"), QStringLiteral("[GL COA Account No]"),
                  QStringLiteral("[GL COA Account No] = ?"), {QStringLiteral("600000")});

    // The two flags are atomic because the main thread reads them while the others still run.
    // postedOk and closeError are plain, and may be read only after the joins.
    std::atomic<bool> postEnded{false}, closeEnded{false};
    bool postedOk = false;
    QString closeError;
    std::thread poster([&] {
        // Each thread opens its own connection, since the two must be separate sessions for one to
        // wait for the other.
        auto d = company_->openSecondConnection();
        postedOk = bool(GL_Entry_Module::PostEntry(*d, e, QDate::currentDate(), QStringLiteral("GL 6")));
        postEnded = true;
    });
    // The close may start only once the posting is waiting. Started earlier, it could come first
    // and the posting would rightly be refused, which is a different case.
    waitFor(1, postEnded);
    std::thread closer([&] {
        auto d = company_->openSecondConnection();
        // An exception leaving a thread's function would end the whole program, so the error is
        // kept as text and checked after the join.
        try {
            closePeriod(*d, thisPeriod());
        } catch (const DbError& err) {
            closeError = err.text();
        }
        closeEnded = true;
    });
    waitFor(2, closeEnded);
    // Has to be read before the commit below: once the row is free both threads finish, and the
    // flag would no longer show who waited.
    const bool closedBeforeThePosting = closeEnded;
    held.commit();
    poster.join();
    closer.join();

    EXPECT_FALSE(closedBeforeThePosting) << "the close waits for the posting in flight";
    EXPECT_TRUE(closeError.isEmpty()) << closeError.toStdString();
    EXPECT_TRUE(postedOk);
    EXPECT_TRUE(posted(e));
    // Periods are counted from 1 and the closed flags from 0.
    EXPECT_TRUE(PeriodSettings::Load(db()).closed[size_t(thisPeriod() - 1)]);
    // This snapshot already contains the 40.00 posted ahead of the close. The late entry of 5.00
    // must be refused and leave it exactly so.
    const QStringList atTheClose = balanceSnapshot();
    const int late = addEntry(QStringLiteral("GL 7"));
    addLine(late, QStringLiteral("600000"), 5, 0);
    addLine(late, QStringLiteral("210000"), 0, 5);
    EXPECT_EQ(GL_Entry_Module::PostEntry(db(), late, QDate::currentDate(), QStringLiteral("GL 7")).message, LedgerMessages::kClosedPeriod);
    EXPECT_EQ(balanceSnapshot(), atTheClose);
}

TORVIK_ON_EVERY_BACKEND(GLEntryModuleTest);
