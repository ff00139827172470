// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payments/PayManyFixture.h"

#include "companydata/DocumentLeases.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/FaultSeam.h"

#include <QCoreApplication>
#include <QProcess>

#include <memory>

using PayManyRun::Answer;
using PayManyRun::Result;

namespace {

// What a program killed at a question leaves: nothing after the question runs.
struct ProgramKilled {};

class CheckRunCutOffTest : public PayManyRunTest {
protected:
    // Each document as "reference:claims", the claims being its applications by checks that are not void:
    // a document a second run paid too shows 2.
    QStringList claims()
    {
        QStringList out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT p.[AP PO Ext Document No], (SELECT COUNT(*) FROM [AP Payment Invoice Cross Reference] x "
                                      "JOIN [AP Payment Header] h ON h.[AP PAY ID] = x.[AP CROSS Payment ID] WHERE x.[AP CROSS Payed ID] = "
                                      "p.[AP PO Document No] "
                                      "AND COALESCE(h.[AP PAY Void], 0) = 0) FROM [AP Purchase] p ORDER BY p.[AP PO Ext Document No]")))
            out << r.value(0).toString() + QLatin1Char(':') + r.value(1).toString();
        return out;
    }
    int count(const QString& sql) { return db().scalar(sql).toInt(); }
    // Holds no workstation renewed within the lapse count: what a killed program's holds come to.
    void letHoldsLapse(Database& on)
    {
        on.exec(QStringLiteral("UPDATE [SYS Document Lease] SET [SYS DL Renewed] = [SYS DL Renewed] - ?"),
                {DocumentLeases::kLapseSeconds + 1});
    }
    // The whole run of 1001-1003 written at another workstation that was killed at its question.
    void runKilledAtTheQuestion()
    {
        std::unique_ptr<Database> desk = company_->openSecondConnection();
        PayMany::BuildPayManyTables(*desk, {}, june(14));
        PayManyRun::Hooks h = hooks();
        h.printedCorrectly = []() -> bool { throw ProgramKilled{}; };
        EXPECT_THROW(PayManyRun::Run(*desk, inputs(), h), ProgramKilled);
        letHoldsLapse(*desk);
    }
    PayManyRun::Hooks answering(Answer answer, QStringList* asked = nullptr)
    {
        PayManyRun::Hooks h = hooks();
        h.askAgain = [answer, asked](const PayManyRun::WaitingRun& run) {
            if (asked)
                *asked << PayManyRun::CutOffQuestion(run);
            return answer;
        };
        return h;
    }
};

TEST_P(CheckRunCutOffTest, ARunKilledAtItsQuestionIsNamedAgainAndItsDocumentsArePaidOnce)
{
    const QStringList open{"A:0", "B:0", "C:0", "D:0", "E:0"};
    const QStringList once{"A:1", "B:1", "C:1", "D:1", "E:1"};
    struct Case {
        Answer answer;
        QStringList payments;
        QStringList claims;
        int vendorsListed; // in a run after the answer
        bool stillCutOff;
    };
    const Case cases[] = {
        {Answer::Post, {"V200 1001 320.00 1 0", "V100 1002 148.00 1 0", "V300 1003 75.00 1 0"}, once, 0, false},
        {Answer::Void, {"V200 1001 320.00 0 1", "V100 1002 148.00 0 1", "V300 1003 75.00 0 1"}, open, 3, false},
        {Answer::Later, {"V200 1001 320.00 0 0", "V100 1002 148.00 0 0", "V300 1003 75.00 0 0"}, once, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.answer));
        if (&k != cases) {
            TearDown();
            SetUp();
        }
        runKilledAtTheQuestion();
        // The program started again: no run offers the run's documents, whose checks are named.
        PayMany::BuildPayManyTables(db(), {}, june(14));
        EXPECT_TRUE(vendorRows().isEmpty());
        const QList<PayManyRun::WaitingRun> cut = PayManyRun::CutOffRuns(db());
        ASSERT_EQ(cut.size(), 1);
        EXPECT_EQ(cut[0].openChecks().size(), 3);

        QStringList asked;
        const PayManyRun::Outcome out = PayManyRun::Resume(db(), cut[0].runId, answering(k.answer, &asked));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(QStringLiteral("Neither posted nor voided: 1001 to V200 ($320.00), 1002 to V100 ($148.00), "
                                                     "1003 to V300 ($75.00).")))
            << asked[0].toStdString();
        EXPECT_FALSE(asked[0].contains(QStringLiteral("Posted already")));
        EXPECT_EQ(payments(), k.payments);
        EXPECT_EQ(claims(), k.claims);
        EXPECT_EQ(PayManyRun::CutOffRuns(db()).size(), k.stillCutOff ? 1 : 0);
        PayMany::BuildPayManyTables(db(), {}, june(14));
        EXPECT_EQ(vendorRows().size(), k.vendorsListed);
        if (k.answer == Answer::Post) {
            EXPECT_EQ(texts(out.notices).last(), QStringLiteral("Transaction Posted!"));
            EXPECT_EQ(document(c), QStringLiteral("300.00/0.00"));
            EXPECT_EQ(balances().section(QLatin1Char(' '), 0, 0), QStringLiteral("-543.00"));
        }
        if (k.answer != Answer::Later) {
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AP Check Run]")), 0);
            EXPECT_EQ(nextCheckNo(), QStringLiteral("1004"));
        }
        // Whatever the answer, the workstation that asked holds the run no longer.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [SYS Document Lease] WHERE [SYS DL Table] = 'AP Check Run'")), 0);
    }
}

TEST_P(CheckRunCutOffTest, OpeningTheCompanyNamesARunCutOffAndWhereToAnswerIt)
{
    EXPECT_TRUE(PayManyRun::OpeningNotices(db()).isEmpty());
    runKilledAtTheQuestion();
    const Notices said = PayManyRun::OpeningNotices(db());
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].text.contains(QStringLiteral("Neither posted nor voided: 1001 to V200 ($320.00), 1002 to V100 ($148.00), "
                                                     "1003 to V300 ($75.00).")))
        << said[0].text.toStdString();
    EXPECT_TRUE(said[0].text.contains(QStringLiteral("Open Pay Many Vendors")));
    // Telling of it changes nothing: the run is still there to be answered.
    EXPECT_EQ(PayManyRun::CutOffRuns(db()).size(), 1);
}

// A run whose program has ended (killed at its question) is offered at once to post or void: on a
// server its session is gone, on SQLite its program's lock beside the company. The hold of a program
// still running keeps the run another workstation's.
TEST_P(CheckRunCutOffTest, ARunWhoseProgramHasEndedIsOfferedAtOnce)
{
    {
        std::unique_ptr<Database> desk = company_->openSecondConnection();
        PayMany::BuildPayManyTables(*desk, {}, june(14));
        PayManyRun::Hooks h = hooks();
        h.printedCorrectly = []() -> bool { throw ProgramKilled{}; };
        EXPECT_THROW(PayManyRun::Run(*desk, inputs(), h), ProgramKilled);
    }
    const int run = db().scalar(QStringLiteral("SELECT MAX([AP CR Run]) FROM [AP Check Run]")).toInt();
    ASSERT_GT(run, 0);
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    std::unique_ptr<Database> running = company_->openSecondConnection();
    const qint64 runningPid = db().backend() == Backend::PostgreSQL
                                  ? running->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong()
                                  : QCoreApplication::applicationPid();
    const struct {
        const char* what;
        qint64 holder;
        bool offered;
    } cases[] = {{"the holder's program has ended", endedPid, true}, {"the holder's program runs", runningPid, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(QStringLiteral("DELETE FROM [SYS Document Lease]"));
        db().exec(QStringLiteral("INSERT INTO [SYS Document Lease] ([SYS DL Table], [SYS DL Document #], [SYS DL Session], "
                                 "[SYS DL Workstation], [SYS DL Renewed], [SYS DL Backend]) VALUES ('AP Check Run', ?, 'another program', "
                                 "'vm (ann, started 09:15)', %1, ?)")
                      .arg(db().dialect().nowSeconds()),
                  {run, c.holder});
        EXPECT_EQ(PayManyRun::CutOffRuns(db()).size(), c.offered ? 1 : 0);
        EXPECT_EQ(PayManyRun::RunsWaitingElsewhere(db()).size(), c.offered ? 0 : 1);
    }
}

TEST_P(CheckRunCutOffTest, ARunAwaitingItsAnswerAtOneDeskHoldsItsDocumentsAgainstAnother)
{
    std::unique_ptr<Database> other = company_->openSecondConnection();
    // The other desk listed the same documents before this desk's run began.
    PayMany::BuildPayManyTables(*other, {}, june(14));
    PayManyRun::Hooks h = hooks();
    PayManyRun::Outcome theirs;
    int listedThere = -1;
    QList<PayManyRun::WaitingRun> waitingThere, cutThere;
    h.printedCorrectly = [&] {
        // While this desk's question waits: a stale run prints nothing, a fresh list leaves the documents out.
        int shown = 0;
        PayManyRun::Hooks t = hooks();
        t.showChecks = [&shown] { ++shown; };
        theirs = PayManyRun::Run(*other, inputs(QStringLiteral("5001")), t);
        EXPECT_EQ(shown, 0);
        PayMany::BuildPayManyTables(*other, {}, june(14));
        listedThere = int(PayMany::Vendors(*other).size());
        waitingThere = PayManyRun::RunsWaitingElsewhere(*other);
        cutThere = PayManyRun::CutOffRuns(*other);
        if (!waitingThere.isEmpty()) {
            // Nor can the other desk answer this desk's question.
            const PayManyRun::Outcome taken = PayManyRun::Resume(*other, waitingThere[0].runId, answering(Answer::Void));
            EXPECT_FALSE(taken.written);
            EXPECT_TRUE(texts(taken.notices).join(QLatin1Char('|')).contains(QStringLiteral("being answered at another workstation")));
        }
        return true;
    };
    const PayManyRun::Outcome ours = PayManyRun::Run(db(), inputs(), h);
    EXPECT_EQ(ours.result, Result::Posted);
    EXPECT_EQ(theirs.result, Result::Refused);
    EXPECT_TRUE(theirs.listStale);
    EXPECT_FALSE(theirs.written);
    EXPECT_EQ(listedThere, 0);
    ASSERT_EQ(waitingThere.size(), 1);
    EXPECT_EQ(waitingThere[0].workstation, DocumentLeases::workstationName());
    EXPECT_TRUE(PayManyRun::WaitingElsewhereText(waitingThere[0]).contains(QStringLiteral("1001 to V200 ($320.00)")));
    EXPECT_TRUE(cutThere.isEmpty());
    EXPECT_EQ(payments(), (QStringList{"V200 1001 320.00 1 0", "V100 1002 148.00 1 0", "V300 1003 75.00 1 0"}));
    EXPECT_EQ(claims(), (QStringList{"A:1", "B:1", "C:1", "D:1", "E:1"}));
    // Answered: the run holds nothing any more.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AP Check Run]")), 0);
    EXPECT_TRUE(PayManyRun::RunsWaitingElsewhere(*other).isEmpty());
}

// A connection opened again makes the selection's tables again, empty, while the window still shows the
// list: the run then writes and prints nothing, rather than checks that pay no document.
TEST_P(CheckRunCutOffTest, ARunWhoseListIsGoneWritesNothing)
{
    const QStringList before = paymentWorld();
    PayManyRun::Hooks h = hooks();
    h.printerReady = [this] {
        db().exec(QStringLiteral("DELETE FROM [AP Pay Many Detail]"));
        db().exec(QStringLiteral("DELETE FROM [AP Pay Many Header]"));
        return true;
    };
    const PayManyRun::Outcome out = PayManyRun::Run(db(), inputs(), h);
    EXPECT_EQ(out.result, Result::Refused);
    EXPECT_TRUE(out.listStale);
    EXPECT_FALSE(out.written);
    ASSERT_EQ(out.notices.size(), 1);
    EXPECT_TRUE(out.notices[0].text.startsWith(QStringLiteral("The list this run was made from is gone")))
        << out.notices[0].text.toStdString();
    EXPECT_EQ(checksShown, 0);
    EXPECT_EQ(paymentWorld(), before);
}

// On a server the company connection is cut for real at each step of a run. Whatever the program managed
// before the cut, once it is started again every document is paid once or not at all, the run's checks
// are named until they are posted or voided, and the books agree with what was posted.
TEST_P(CheckRunCutOffTest, ARunCutOffOnTheServerAtAnyStepPaysNoDocumentTwice)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server connection is cut";
    enum class Step { AtThePrinter, AtTheQuestionPrinted, AtTheQuestionNotPrinted, InThePosting };
    const Step steps[] = {Step::AtThePrinter, Step::AtTheQuestionPrinted, Step::AtTheQuestionNotPrinted, Step::InThePosting};
    for (const Step step : steps) {
        SCOPED_TRACE(int(step));
        if (step != steps[0]) {
            TearDown();
            SetUp();
        }
        std::unique_ptr<Database> admin = company_->openSecondConnection();
        const QVariant pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()"));
        auto cut = [&] { admin->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}); };
        PayManyRun::Hooks h = hooks(step != Step::AtTheQuestionNotPrinted);
        if (step == Step::AtThePrinter)
            h.printerReady = [&] {
                cut();
                return true;
            };
        if (step == Step::AtTheQuestionPrinted || step == Step::AtTheQuestionNotPrinted) {
            const bool printed = step == Step::AtTheQuestionPrinted;
            h.printedCorrectly = [&cut, printed] {
                cut();
                return printed;
            };
        }
        if (step == Step::InThePosting)
            FaultSeam::arm(PayManyRun::kFaultPoint, [&](Database&, int writeNo) {
                if (writeNo == 2)
                    cut();
            });
        const PayManyRun::Outcome out = PayManyRun::Run(db(), inputs(), h);
        FaultSeam::disarm();
        const QString told = texts(out.notices).join(QLatin1Char('|'));
        if (step == Step::AtThePrinter) {
            // Nothing is written from a list the cut took with it.
            EXPECT_FALSE(out.written);
        }
        if (step == Step::InThePosting) {
            // The first check posted before the cut, the second not: said so.
            EXPECT_TRUE(told.contains(QStringLiteral("These checks were posted: V200 (check 1001)"))) << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("could not be posted: V100 (check 1002)"))) << told.toStdString();
        }

        // The program started again, on a connection of its own; the cut one's holds have lapsed.
        letHoldsLapse(*admin);
        CompanyDb::open(company_->connectionString());
        const QList<PayManyRun::WaitingRun> cutOff = PayManyRun::CutOffRuns(db());
        PayMany::BuildPayManyTables(db(), {}, june(14));
        QStringList listed;
        for (const PayMany::VendorRow& v : PayMany::Vendors(db()))
            listed << v.vendorId;
        for (const PayManyRun::WaitingRun& run : cutOff)
            for (const PayManyRun::RunCheck& k : run.openChecks())
                EXPECT_FALSE(listed.contains(k.vendorId)) << k.vendorId.toStdString();
        if (step == Step::InThePosting) {
            ASSERT_EQ(cutOff.size(), 1);
            EXPECT_TRUE(PayManyRun::CutOffQuestion(cutOff[0]).contains(QStringLiteral("Posted already: 1001 to V200 ($320.00)")))
                << PayManyRun::CutOffQuestion(cutOff[0]).toStdString();
        }
        for (const PayManyRun::WaitingRun& run : cutOff)
            PayManyRun::Resume(db(), run.runId, answering(Answer::Post));
        EXPECT_TRUE(PayManyRun::CutOffRuns(db()).isEmpty());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AP Check Run]")), 0);

        // Every document was claimed at most once, and a run of what is left pays the rest exactly once.
        for (const QString& claim : claims())
            EXPECT_TRUE(claim.endsWith(QStringLiteral(":0")) || claim.endsWith(QStringLiteral(":1"))) << claim.toStdString();
        PayMany::BuildPayManyTables(db(), {}, june(14));
        if (!PayMany::Vendors(db()).isEmpty()) {
            EXPECT_EQ(PayManyRun::Run(db(), inputs(nextCheckNo()), hooks()).result, Result::Posted);
        }
        EXPECT_EQ(claims(), (QStringList{"A:1", "B:1", "C:1", "D:1", "E:1"}));
        for (const int doc : {a, b, c, d, e})
            EXPECT_TRUE(document(doc).endsWith(QStringLiteral("/0.00"))) << document(doc).toStdString();
        EXPECT_EQ(balances().section(QLatin1Char(' '), 0, 0), QStringLiteral("-543.00"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AP Payment Header] WHERE [AP PAY Posted YN] = 1 AND [AP PAY Void] = 0")), 3);
    }
}

TORVIK_ON_EVERY_BACKEND(CheckRunCutOffTest);

} // namespace
