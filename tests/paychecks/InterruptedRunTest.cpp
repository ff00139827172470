// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A print run cut off midway: the database refusing one of its writes, or failing around it (a lost
// server, a full disk), in the run's transaction or in its undo after No. The books hold either way: a
// failed run leaves nothing, a failed undo leaves the checks posted and printed as they were while the
// question waited, and what the run tells is in the program's words, never empty.
#include "PaychecksFixture.h"

#include "payroll/engine/PayrollVoid.h"

#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"

#include <gtest/gtest.h>

using PayrollCheckRun::Result;

namespace {

const QString kNotPosted = QStringLiteral("An error occurred; Transaction not posted!");

DbError environmental(DbError::Kind kind, const char* providerText)
{
    return DbError::withDetail(kind, DbError::environmentalText(kind), QString::fromLatin1(providerText));
}

// How a write fails: the database itself refuses it (no error given), or the surroundings fail.
struct Failure {
    const char* name;
    std::optional<DbError> error;
    QString told; // what the run says of it
};

const Failure kFailures[] = {
    {"the database refuses the write", std::nullopt, {}},
    {"the server is lost", environmental(DbError::Kind::ConnectionLost, "server closed the connection unexpectedly"),
     QStringLiteral("The connection to the server of the company was lost. Nothing was posted; what you typed is still here. "
                    "The next action connects again.")},
    {"the disk is full", environmental(DbError::Kind::DiskFull, "could not extend file: No space left on device"),
     QStringLiteral("The disk that holds the company is full. Nothing was posted; what you typed is still here. "
                    "Free some space on the disk and try again.")},
};

class InterruptedRunTest : public PaychecksTest {
protected:
    // The writes a run and its undo make when nothing fails, counted in a transaction taken back.
    std::pair<int, int> writesOfARunAnsweredNo()
    {
        Transaction back(db());
        FaultSeam::arm(PayrollCheckRun::kRunFaultPoint, {});
        FaultSeam::arm(PayrollCheckRun::kVoidFaultPoint, {});
        EXPECT_EQ(PayrollCheckRun::Run(db(), computerRun(), answering(false)).result, Result::Voided);
        const std::pair<int, int> writes{FaultSeam::lastWrite(PayrollCheckRun::kRunFaultPoint),
                                         FaultSeam::lastWrite(PayrollCheckRun::kVoidFaultPoint)};
        FaultSeam::disarm();
        back.rollback();
        return writes;
    }
    static void failAt(const QString& point, int write, const Failure& f)
    {
        if (f.error)
            FaultSeam::failAt(point, write, *f.error);
        else
            FaultSeam::failAt(point, write);
    }
    static QStringList said(const PayrollCheckRun::Outcome& o)
    {
        QStringList out;
        for (const Notice& n : o.notices.list)
            out << n.text;
        return out;
    }
    qlonglong waiting() { return count(QStringLiteral("SELECT COUNT(*) FROM [SYS Document Lease]")); }
};

TEST_P(InterruptedRunTest, AFailureAtAnyWriteOfTheRunLeavesNothingAndIsToldInTheProgramsWords)
{
    const int writes = writesOfARunAnsweredNo().first;
    ASSERT_GE(writes, 10);
    for (const Failure& f : kFailures) {
        for (int n = 1; n <= writes; ++n) {
            SCOPED_TRACE(QStringLiteral("%1 at write %2").arg(QLatin1String(f.name)).arg(n).toStdString());
            const QStringList before = world();
            failAt(PayrollCheckRun::kRunFaultPoint, n, f);
            PayrollCheckRun::Hooks hooks = answering(true);
            hooks.printedCorrectly = [] {
                ADD_FAILURE() << "a failed run asks nothing";
                return true;
            };
            const PayrollCheckRun::Outcome o = PayrollCheckRun::Run(db(), computerRun(), hooks);
            FaultSeam::disarm();
            EXPECT_EQ(o.result, Result::Failed);
            EXPECT_EQ(said(o), QStringList{f.error ? f.told : kNotPosted});
            EXPECT_EQ(world(), before);
            EXPECT_EQ(waiting(), 0);
            EXPECT_FALSE(db().relationExists(PayrollCheckRun::kReportTable));
        }
    }
    // The same connection prints the same checks next.
    printConfirmed();
    EXPECT_EQ(texts(QStringLiteral("SELECT [CHECKNUMBER], [PRINTED] FROM [Pyrl - Register] ORDER BY [ID]")),
              (QStringList{"1000 1", "1001 1"}));
}

TEST_P(InterruptedRunTest, AFailureAtAnyWriteOfTheUndoAfterNoLeavesTheChecksPostedAndSaysSo)
{
    const int writes = writesOfARunAnsweredNo().second;
    ASSERT_GE(writes, 6);
    bool first = true;
    for (const Failure& f : kFailures) {
        for (int n = 1; n <= writes; ++n) {
            SCOPED_TRACE(QStringLiteral("%1 at write %2").arg(QLatin1String(f.name)).arg(n).toStdString());
            if (!first)
                addChecks(); // the checks of the case before stay printed
            first = false;
            QStringList whileAsked;
            PayrollCheckRun::Hooks hooks = answering(false);
            hooks.printedCorrectly = [&] {
                whileAsked = world();
                return false;
            };
            failAt(PayrollCheckRun::kVoidFaultPoint, n, f);
            const PayrollCheckRun::Outcome o = PayrollCheckRun::Run(db(), computerRun(), hooks);
            FaultSeam::disarm();
            EXPECT_EQ(o.result, Result::Failed);
            QStringList told;
            if (f.error)
                told << f.told;
            told << PayrollCheckRun::NotVoidedText();
            EXPECT_EQ(said(o), told);
            // Posted and printed as while the question waited, and nothing waits any more.
            EXPECT_FALSE(whileAsked.isEmpty());
            EXPECT_EQ(world(), whileAsked);
            EXPECT_EQ(waiting(), 0);
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [PRINTED] = 0")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [AP Payment Header] WHERE [AP PAY Void] <> 0")), 0);
}

// A read before the run's transaction that fails ends the run with nothing written, told as the run
// tells a failure, instead of leaving the run by an exception its window does not expect.
TEST_P(InterruptedRunTest, AFailedReadBeforeTheRunIsToldAndWritesNothing)
{
    db().exec(QStringLiteral("DROP TABLE [Pyrl - Setup]"));
    const QStringList before = world();
    PayrollCheckRun::Outcome o;
    EXPECT_NO_THROW(o = PayrollCheckRun::Run(db(), computerRun(), answering(true)));
    EXPECT_EQ(o.result, Result::Failed);
    EXPECT_EQ(said(o), QStringList{kNotPosted});
    EXPECT_EQ(world(), before);
}

TORVIK_ON_EVERY_BACKEND(InterruptedRunTest);

// The company connection cut for real while the run writes: its server process is ended from another
// connection, as a server stop or a network failure ends it.
class CutConnectionRunTest : public PaychecksTest {
protected:
    void SetUp() override
    {
        PaychecksTest::SetUp();
        if (GetParam() != Backend::PostgreSQL)
            GTEST_SKIP() << "needs a server";
        other_ = company_->openSecondConnection();
        pid_ = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    }
    void TearDown() override
    {
        other_.reset(); // before the company goes
        PaychecksTest::TearDown();
    }
    // At write `write` of `point` the company connection is cut, and the write goes to a dead connection.
    void cutAt(const QString& point, int write)
    {
        FaultSeam::arm(point, [this, write](Database&, int n) {
            if (n == write)
                other_->scalar(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS INTEGER), 10000)"), {pid_});
        });
    }
    QStringList stored(const QString& sql)
    {
        QStringList out;
        for (const QSqlRecord& r : other_->rows(sql)) {
            QStringList v;
            for (int i = 0; i < r.count(); ++i)
                v << r.value(i).toString();
            out << v.join(QLatin1Char(' '));
        }
        return out;
    }
    static void expectLostConnectionTold(const Notice& n)
    {
        EXPECT_TRUE(n.text.startsWith(QLatin1String("The connection to the server")) && n.text.contains(QLatin1String("was lost")))
            << n.text.toStdString();
    }

    // The run failed, told as a lost connection, and the books are as before it.
    void expectFailedWithNothingStored(const PayrollCheckRun::Outcome& o)
    {
        EXPECT_EQ(o.result, Result::Failed);
        ASSERT_EQ(o.notices.size(), 1);
        expectLostConnectionTold(o.notices[0]);
        EXPECT_EQ(stored(QStringLiteral("SELECT COALESCE([CHECKNUMBER], 0), [PRINTED] FROM [Pyrl - Register] ORDER BY [ID]")),
                  (QStringList{"0 0", "0 0"}));
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM [AP Payment Header]")), QStringList{"0"});
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")), QStringList{"0"});
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM [GL Chart Of Accounts] WHERE COALESCE([GL COA Account Balance], 0) <> 0")),
                  QStringList{"0"});
        EXPECT_EQ(stored(QStringLiteral("SELECT [BANK ACCT Next Check No] FROM [BANK Accounts]")), QStringList{"1000"});
        EXPECT_EQ(stored(QStringLiteral("SELECT [YTDGROSS] FROM [Pyrl - Employee Data] ORDER BY [EMP ID]")),
                  (QStringList{"20000000", "20000000"}));
    }

    std::unique_ptr<Database> other_;
    qlonglong pid_ = 0;
};

TEST_P(CutConnectionRunTest, ACutWhileTheRunIsWrittenLeavesNothing)
{
    const int ledgerEntry = 7; // the run's ledger entry, after the checks were numbered, paid and added up
    cutAt(PayrollCheckRun::kRunFaultPoint, ledgerEntry);
    const PayrollCheckRun::Outcome o = PayrollCheckRun::Run(db(), computerRun(), answering(true));
    EXPECT_EQ(FaultSeam::lastWrite(PayrollCheckRun::kRunFaultPoint), ledgerEntry);
    expectFailedWithNothingStored(o);
    // The next run connects again and prints the same checks.
    FaultSeam::disarm();
    printConfirmed();
    EXPECT_EQ(stored(QStringLiteral("SELECT [CHECKNUMBER], [PRINTED] FROM [Pyrl - Register] ORDER BY [ID]")),
              (QStringList{"1000 1", "1001 1"}));
}

// The server ends the connection inside the ledger's own statements (a trigger on the entry's header
// ends its own server process): the ledger's failure is told as the lost connection it is.
TEST_P(CutConnectionRunTest, ACutInsideTheLedgerPostingLeavesNothing)
{
    other_->exec(QStringLiteral("CREATE FUNCTION torvik_cut_connection() RETURNS trigger LANGUAGE plpgsql AS "
                                "'BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END'"));
    other_->exec(QStringLiteral("CREATE TRIGGER torvik_cut_connection AFTER INSERT ON [GL Transaction] FOR EACH ROW "
                                "EXECUTE FUNCTION torvik_cut_connection()"));
    expectFailedWithNothingStored(PayrollCheckRun::Run(db(), computerRun(), answering(true)));
}

TEST_P(CutConnectionRunTest, ACutWhileNoIsUndoneLeavesTheChecksPostedAndSaysSo)
{
    cutAt(PayrollCheckRun::kVoidFaultPoint, 2);
    const PayrollCheckRun::Outcome o = PayrollCheckRun::Run(db(), computerRun(), answering(false));
    EXPECT_EQ(o.result, Result::Failed);
    ASSERT_EQ(o.notices.size(), 2);
    expectLostConnectionTold(o.notices[0]);
    EXPECT_EQ(o.notices[1].text, PayrollCheckRun::NotVoidedText());
    // Posted and printed, as the message says: one entry, live payments, the totals added.
    EXPECT_EQ(stored(QStringLiteral("SELECT [CHECKNUMBER], [PRINTED] FROM [Pyrl - Register] ORDER BY [ID]")),
              (QStringList{"1000 1", "1001 1"}));
    EXPECT_EQ(stored(QStringLiteral(
                  "SELECT [AP PAY Check No], [AP PAY Status], [AP PAY Void] FROM [AP Payment Header] ORDER BY [AP PAY Check No]")),
              (QStringList{"1000 Posted 0", "1001 Posted 0"}));
    EXPECT_EQ(stored(QStringLiteral("SELECT [GL TRANS Type] FROM [GL Transaction]")), QStringList{"Payroll"});
    EXPECT_EQ(stored(QStringLiteral("SELECT [YTDGROSS] FROM [Pyrl - Employee Data] ORDER BY [EMP ID]")),
              (QStringList{"30001000", "25000000"}));
    // As the message says, each check can be voided by itself: the next action connects again.
    FaultSeam::disarm();
    {
        MessageScript s;
        EXPECT_TRUE(PayrollVoid::VoidPayrollCheck(db(), {QStringLiteral("1010"), QStringLiteral("E1"), QStringLiteral("1000"),
                                                         QDate(2026, 5, 15)}));
    }
    EXPECT_EQ(stored(QStringLiteral("SELECT [EMP ID], [VOIDED] FROM [Pyrl - Register] ORDER BY [ID]")), (QStringList{"E1 1", "E2 0"}));
}

TORVIK_ON_EVERY_BACKEND(CutConnectionRunTest);

} // namespace
