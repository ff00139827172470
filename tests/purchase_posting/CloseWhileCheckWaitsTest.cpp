// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasePostingFixture.h"

#include "companydata/DocumentLeases.h"
#include "ledger/engine/PeriodSettings.h"
#include "platform/db/DbError.h"
#include "posting/WaitingChecks.h"

#include <functional>

namespace {

// Two desks on one company: desk A (db()) posts a purchase document with its computer check and leaves
// "Did the check print correctly?" open; desk B, on a connection of its own, closes periods meanwhile.
class CloseWhileCheckWaitsTest : public PurchasePostingTest {
protected:
    void SetUp() override
    {
        PurchasePostingTest::SetUp();
        deskB_ = company_->openSecondConnection();
    }
    void TearDown() override
    {
        deskB_.reset();
        PurchasePostingTest::TearDown();
    }

    // Desk B's close of period n: empty when it went through, else what refused it.
    QString closeAtB(int n)
    {
        try {
            const PeriodSettings before = PeriodSettings::Load(*deskB_);
            PeriodSettings closing = before;
            closing.closed[size_t(n - 1)] = true;
            PeriodSettings::Save(*deskB_, before, closing);
            return {};
        } catch (const DbError& e) {
            return e.text();
        }
    }
    bool closed(int n) { return PeriodSettings::Load(db()).closed[size_t(n - 1)]; }
    void reopen(int n) { setCompany(CompanySettings::Col::PeriodClosed(n), 0); }

    // A document of the kind paid by check `check` (postWithCheck); the question is answered `answer`
    // after `meanwhile` ran at it.
    PurchasePostingWithCheck::Outcome postWithCheck(Kind kind, const QString& check, bool answer, const std::function<void()>& meanwhile)
    {
        static const QHash<Kind, QString> types{{Kind::Receiving, QStringLiteral("Receiving")},
                                                {Kind::Voucher, QStringLiteral("Voucher")},
                                                {Kind::CreditMemo, QStringLiteral("Credit Memo")},
                                                {Kind::RMA, QStringLiteral("RMA")}};
        return PurchasePostingTest::postWithCheck(kind, types.value(kind), check, check, {}, 1, 20.00, [&] {
            meanwhile();
            return answer;
        });
    }

    std::unique_ptr<Database> deskB_;
};

// Each kind that prints its check after the posting committed: while the question waits, desk B cannot
// close the check's period (and is told which check waits, where), though it can close another; once No
// has taken the posting back out of the open period, the close goes through.
TEST_P(CloseWhileCheckWaitsTest, APeriodWhoseCheckWaitsForItsAnswerIsNotClosedTillTheAnswer)
{
    const Kind kinds[] = {Kind::Receiving, Kind::Voucher, Kind::CreditMemo, Kind::RMA};
    int n = 0;
    for (const Kind kind : kinds) {
        SCOPED_TRACE(int(kind));
        const QString check = QString::number(7000 + ++n);
        QString refusal;
        QList<WaitingChecks::Waiting> waiting;
        const PurchasePostingWithCheck::Outcome out = postWithCheck(kind, check, false, [&] {
            waiting = WaitingChecks::All(*deskB_);
            refusal = closeAtB(3);
            EXPECT_EQ(closeAtB(4), QString()) << "a period the check was not posted in closes";
            reopen(4);
        });
        ASSERT_EQ(waiting.size(), 1);
        EXPECT_EQ(waiting.first().postedOn, QDate(2024, 3, 15));
        EXPECT_EQ(waiting.first().workstation, DocumentLeases::workstationName().left(100));
        EXPECT_EQ(refusal, PeriodSettings::CheckWaitingText(3, waiting));
        EXPECT_TRUE(refusal.contains(waiting.first().document)) << refusal.toStdString();
        EXPECT_EQ(out.result, PurchasePostingWithCheck::Result::Misprinted) << "taken back in the open period";
        EXPECT_FALSE(purchasePosted(lastDocument_));
        EXPECT_TRUE(WaitingChecks::All(*deskB_).isEmpty());
        EXPECT_EQ(closeAtB(3), QString());
        EXPECT_TRUE(closed(3));
        reopen(3);
    }
}

// Nothing waits: with no check printing, or once Yes has let go of the check, the period closes.
TEST_P(CloseWhileCheckWaitsTest, APeriodClosesWhenNoCheckWaits)
{
    EXPECT_EQ(closeAtB(3), QString());
    EXPECT_TRUE(closed(3));
    reopen(3);

    const PurchasePostingWithCheck::Outcome out = postWithCheck(Kind::Voucher, QStringLiteral("7101"), true, [] {});
    EXPECT_EQ(out.result, PurchasePostingWithCheck::Result::Posted);
    EXPECT_TRUE(purchasePosted(lastDocument_));
    EXPECT_EQ(closeAtB(3), QString());
    EXPECT_TRUE(closed(3));
}

// A desk that died at the question holds nothing for long: its lapsed wait lets the period close, and
// No, answered after all, leaves the document posted in its closed period and says so.
TEST_P(CloseWhileCheckWaitsTest, ALapsedWaitLetsThePeriodClose)
{
    const PurchasePostingWithCheck::Outcome out = postWithCheck(Kind::Voucher, QStringLiteral("7201"), false, [&] {
        deskB_->exec(QStringLiteral("UPDATE [SYS Document Lease] SET [SYS DL Renewed] = [SYS DL Renewed] - ?"),
                     {DocumentLeases::kLapseSeconds + 60});
        EXPECT_EQ(closeAtB(3), QString());
    });
    EXPECT_TRUE(closed(3));
    EXPECT_NE(out.result, PurchasePostingWithCheck::Result::Misprinted);
    EXPECT_TRUE(purchasePosted(lastDocument_));
    QStringList said;
    for (const Notice& m : out.notices.list)
        said << m.text;
    EXPECT_TRUE(said.contains(PurchasePostingWithCheck::kClosedMeanwhile.arg(3).arg(QStringLiteral("03/15/2024"), QStringLiteral("7201")))
                || said.contains(
                    PurchasePostingWithCheck::kClosedMeanwhileNotVoided.arg(3).arg(QStringLiteral("03/15/2024"), QStringLiteral("7201"))))
        << said.join(QLatin1Char('\n')).toStdString();
}

TORVIK_ON_EVERY_BACKEND(CloseWhileCheckWaitsTest);

} // namespace
