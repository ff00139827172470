// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaychecksFixture.h"

#include "companydata/DocumentLeases.h"
#include "ledger/engine/PeriodSettings.h"
#include "payroll/engine/Payroll_Module.h"
#include "payroll/engine/YearToDate.h"
#include "payroll/frm_Pyrl_Year_End.h"
#include "platform/db/DbError.h"
#include "posting/WaitingChecks.h"

#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using PayrollCheckRun::Result;

namespace {

// Printed checks waiting for the answer whether they printed correctly: No still takes them off the
// year-to-date totals, so the year end waits for the answer, and another workstation is told why it has
// no checks to print.
class WaitingChecksTest : public PaychecksTest {
protected:
    QStringList totals()
    {
        return texts(
            QStringLiteral("SELECT [EMP ID], [YTDGROSS], [YTDFIT], [YTDFICA], [YTDREGHOURS], [YTDOTHOURS] FROM [Pyrl - Employee Data] "
                           "ORDER BY [EMP ID]"));
    }
    // The run at this workstation, whose question `whileAsked` meets before No is answered.
    PayrollCheckRun::Outcome runAnsweringNo(const std::function<void()>& whileAsked)
    {
        PayrollCheckRun::Hooks hooks = answering(false);
        hooks.printedCorrectly = [&] {
            whileAsked();
            return false;
        };
        return PayrollCheckRun::Run(db(), computerRun(), hooks);
    }
    const QString here = DocumentLeases::workstationName();
};

TEST_P(WaitingChecksTest, TheYearEndAndAnotherPrintRunAreRefusedUntilTheAnswer)
{
    const QStringList before = totals();
    QStringList whileWaiting;
    const PayrollCheckRun::Outcome run = runAnsweringNo([&] {
        whileWaiting = totals();
        auto other = company_->openSecondConnection();
        const Payroll_Module::YearEnd yearEnd = Payroll_Module::ResetYearToDate(*other);
        EXPECT_EQ(yearEnd.refusal, Payroll_Module::ChecksAwaitingAnswerText(here));
        EXPECT_EQ(yearEnd.employees, 0);
        const PayrollCheckRun::Outcome second = PayrollCheckRun::Run(*other, computerRun(), answering(true));
        EXPECT_EQ(second.result, Result::NothingDone);
        ASSERT_EQ(second.notices.size(), 1);
        EXPECT_EQ(second.notices[0].text, PayrollCheckRun::BeingPrintedElsewhereText(here));
        // The window says why it resets nothing.
        auto* form = Forms::show<frm_Pyrl_Year_End>();
        MessageScript s;
        s.expect(QStringLiteral("Are you sure you want to reset employee YTD Totals?"), {}, Messages::Icon::Question,
                 Messages::Buttons::YesNo, Messages::Answer::Yes);
        s.expect(Payroll_Module::ChecksAwaitingAnswerText(here), QStringLiteral("Information"));
        UiDriver::click(form, QStringLiteral("cmdResetPyrl"));
        EXPECT_EQ(UiDriver::textOf(form, QStringLiteral("cmdResetPyrl")), QStringLiteral(">"));
    });
    EXPECT_EQ(run.result, Result::Voided);
    EXPECT_NE(whileWaiting, before);
    // No took the run off the totals it was added to.
    EXPECT_EQ(totals(), before);
    // Answered: the year end runs, and the next run finds nothing waiting.
    EXPECT_EQ(Payroll_Module::ResetYearToDate(db()).employees, 2);
    EXPECT_EQ(totals(), (QStringList{"E1 0 0 0 0 0", "E2 0 0 0 0 0"}));
    db().exec(QStringLiteral("UPDATE [Pyrl - Register] SET [PRINTED] = 1"));
    const PayrollCheckRun::Outcome none = PayrollCheckRun::Run(db(), computerRun(), answering(true));
    ASSERT_EQ(none.notices.size(), 1);
    EXPECT_EQ(none.notices[0].text, QStringLiteral("There are no checks to print"));
}

// No takes the run's entry back out of its period: the period cannot be closed meanwhile.
TEST_P(WaitingChecksTest, ThePeriodOfAWaitingRunCannotBeClosed)
{
    auto other = company_->openSecondConnection();
    const auto closeAll = [&]() -> QString {
        try {
            const PeriodSettings before = PeriodSettings::Load(*other);
            PeriodSettings closing = before;
            closing.closed.fill(true);
            PeriodSettings::Save(*other, before, closing);
            return {};
        } catch (const DbError& e) {
            return e.text();
        }
    };
    QString refusal;
    const PayrollCheckRun::Outcome run = runAnsweringNo([&] {
        const QList<WaitingChecks::Waiting> waiting = WaitingChecks::All(*other);
        ASSERT_EQ(waiting.size(), 1);
        refusal = closeAll();
    });
    EXPECT_EQ(run.result, Result::Voided);
    EXPECT_TRUE(refusal.contains(QStringLiteral("cannot be closed now"))) << refusal.toStdString();
    EXPECT_TRUE(WaitingChecks::All(db()).isEmpty());
    EXPECT_EQ(closeAll(), QString());
}

// A workstation that died waiting holds nothing for long; a year end after that starts the totals of
// the new year, and No then takes the old year's checks back from nothing of it.
TEST_P(WaitingChecksTest, AnUndoAfterAYearEndLeavesTheNewYearsTotalsAlone)
{
    const PayrollCheckRun::Outcome run = runAnsweringNo([&] {
        auto other = company_->openSecondConnection();
        other->exec(QStringLiteral("UPDATE [SYS Document Lease] SET [SYS DL Renewed] = [SYS DL Renewed] - ?"),
                    {DocumentLeases::kLapseSeconds + 1});
        EXPECT_EQ(Payroll_Module::ResetYearToDate(*other, QDate(2026, 12, 31)).employees, 2);
    });
    EXPECT_EQ(run.result, Result::Voided);
    EXPECT_EQ(totals(), (QStringList{"E1 0 0 0 0 0", "E2 0 0 0 0 0"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Pyrl - Register] WHERE [PRINTED] = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [SYS Document Lease]")), 0);
}

// On a server a run holds its checks only while its workstation's session lasts: one that died (its
// connection gone) holds nothing from that moment, and the year end runs at once.
TEST_P(WaitingChecksTest, ARunWhoseSessionIsGoneHoldsNothing)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's sessions";
    auto desk = company_->openSecondConnection();
    const QVariant deskSession = desk->scalar(QStringLiteral("SELECT pg_backend_pid()"));
    PayrollCheckRun::Hooks hooks = answering(false);
    Payroll_Module::YearEnd whileHeld, afterCut;
    hooks.printedCorrectly = [&] {
        whileHeld = Payroll_Module::ResetYearToDate(db());
        db().scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {deskSession});
        while (db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {deskSession}).toInt() != 0)
            std::this_thread::yield();
        afterCut = Payroll_Module::ResetYearToDate(db());
        return false;
    };
    PayrollCheckRun::Run(*desk, computerRun(), hooks);
    EXPECT_EQ(whileHeld.refusal, Payroll_Module::ChecksAwaitingAnswerText(here));
    EXPECT_EQ(afterCut.refusal, QString());
    EXPECT_EQ(afterCut.employees, 2);
}

// The holder is named by machine, user and the time its program started, so that two runs on one
// machine can be told apart.
TEST_P(WaitingChecksTest, TheHolderIsNamedByMachineUserAndStart)
{
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\S.* \\((.+, )?started \\d\\d:\\d\\d\\)$")).match(here).hasMatch())
        << here.toStdString();
    if (!qEnvironmentVariable("USER").isEmpty()) {
        EXPECT_TRUE(here.contains(qEnvironmentVariable("USER") + QStringLiteral(", started "))) << here.toStdString();
    }
}

// The year end's test of waiting checks and its reset are one transaction that a print run committing at
// another workstation cannot come between: the year end waits for it, then sees its checks waiting.
TEST_P(WaitingChecksTest, AYearEndMeetingARunBeingWrittenWaitsAndIsRefused)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a server";
    const QStringList before = totals();
    QStringList written;
    const QString outcome = raceWithOpenWork(
        [&](Database& d) {
            // The run's own transaction stays open: its workstation is cut off while the checks are shown.
            PayrollCheckRun::Hooks hooks = answering(false);
            hooks.showChecks = [] { throw std::runtime_error("cut off"); };
            EXPECT_THROW(PayrollCheckRun::Run(d, computerRun(), hooks), std::runtime_error);
        },
        [&](Database& d) {
            const Payroll_Module::YearEnd yearEnd = Payroll_Module::ResetYearToDate(d);
            return yearEnd.refusal.isEmpty() ? QStringLiteral("reset") : yearEnd.refusal;
        });
    EXPECT_EQ(outcome, Payroll_Module::ChecksAwaitingAnswerText(here));
    EXPECT_NE(totals(), before);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT [YTDGROSS] FROM [Pyrl - Employee Data] WHERE [EMP ID] = 'E1'")), $("3000.10"));
}

TORVIK_ON_EVERY_BACKEND(WaitingChecksTest);

} // namespace
