// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payments/PayManyFixture.h"

#include "platform/db/Transaction.h"
#include "purchasing/engine/PurchasePayments.h"

#include <memory>
#include <optional>

using PayManyRun::Answer;
using PayManyRun::Result;

namespace {

// The run of 1001 (V200, 320.00), 1002 (V100, 148.00) and 1003 (V300, 75.00) answered No: what its void
// tells when it fails or finds checks another workstation dealt with meanwhile.
class PayManyVoidTest : public PayManyRunTest {
protected:
    // The lookup goes through the fixture's own connection, even when the id is then used on
    // another one. It names the vendor alone, which is enough because the run writes one check for
    // each vendor.
    int paymentOf(const QString& vendor)
    {
        return db().scalar(QStringLiteral("SELECT [AP PAY ID] FROM [AP Payment Header] WHERE [AP PAY Vendor No] = ?"), {vendor}).toInt();
    }
    void postElsewhere(Database& other, const QString& vendor, const QString& checkNo)
    {
        // The payment id is read through the fixture's connection, but the applications and the
        // posting go through the other one, so the run's headers must already be visible there. A
        // failed expectation here is recorded without stopping the test.
        EXPECT_TRUE(Purchasing_Module::PostPayments(other, vendor, checkNo, QStringLiteral("1010"),
                                                    Purchasing_Module::ApplicationsOf(other, paymentOf(vendor))));
    }
    // Each row is vendor, check number, amount and two flags. The last flag turns 1 on a void. The
    // one before it turns 1 on posting, and also when VoidUnpostedPayment voids the check, which
    // is how "V100 1002 148.00 1 1" comes about below.
    static constexpr const char* kUnvoided[] = {"V200 1001 320.00 0 0", "V100 1002 148.00 0 0", "V300 1003 75.00 0 0"};
};

// A void the database fails keeps every check in the run, says so in the program's words (never the
// database's own), and the run is asked about again and voided once the cause is gone.
TEST_P(PayManyVoidTest, AVoidThatFailsKeepsTheRunSaysWhatWasKeptAndIsVoidedWhenAskedAgain)
{
    enum class Fault { Refused, DiskFull, SessionEnded, WriteLockHeld };
    // Each text is matched as the start of the first notice, so the SessionEnded entry can give
    // just its opening words.
    const std::pair<Fault, QString> cases[] = {
        {Fault::Refused,
         QStringLiteral("The company's database refused to void the checks; nothing was voided. The error log has the details.")},
        {Fault::DiskFull, DbError::environmentalText(DbError::Kind::DiskFull)},
        {Fault::SessionEnded, QStringLiteral("The connection to the server")},
        {Fault::WriteLockHeld, DbError::environmentalText(DbError::Kind::CompanyBusy)},
    };
    bool first = true;
    for (const auto& [fault, told] : cases) {
        // Skipping comes before the exchange below, so a case left out neither uses up the first
        // pass nor rebuilds the fixture.
        if (fault == Fault::SessionEnded && GetParam() != Backend::PostgreSQL)
            continue;
        SCOPED_TRACE(int(fault));
        // The exchange yields true once, for the case that runs on the SetUp the framework already
        // did. Each later case gets false and starts from a fresh fixture, with check 1001 next
        // again.
        if (!std::exchange(first, false)) {
            TearDown();
            SetUp();
        }
        // Declared before the transaction that uses it: locals are destroyed in reverse order, so
        // the transaction ends while its connection is still open.
        std::unique_ptr<Database> other = company_->openSecondConnection();
        std::optional<Transaction> held;
        PayManyRun::Hooks h = hooks(false);
        // The fault is set up only when the run asks whether the checks printed correctly. The
        // checks are written by then, so it is the void that meets it.
        h.printedCorrectly = [&] {
            if (fault == Fault::Refused)
                failUpdatesOf(db(), QStringLiteral("AP Payment Header"), UpdateFailure::Refused);
            if (fault == Fault::DiskFull)
                failUpdatesOf(db(), QStringLiteral("AP Payment Header"), UpdateFailure::DiskFull);
            if (fault == Fault::SessionEnded)
                failUpdatesOf(db(), QStringLiteral("AP Payment Header"), UpdateFailure::SessionEnded);
            // A wait of 100 milliseconds makes the void give up quickly instead of sitting out a
            // longer timeout.
            if (fault == Fault::WriteLockHeld) {
                // Another workstation is writing to the run's checks and does not let go in time.
                if (GetParam() == Backend::PostgreSQL)
                    db().exec(QStringLiteral("SET lock_timeout = 100"));
                else
                    db().query(QStringLiteral("PRAGMA busy_timeout = 100"));
                // The transaction lives outside the hook, so its lock is still held when the hook
                // returns No and the void begins.
                held.emplace(*other, Transaction::Mode::Immediate);
                // Setting the notes to themselves changes no data, yet on PostgreSQL it locks
                // every header row, which beginning a transaction does not do there.
                other->exec(QStringLiteral("UPDATE [AP Payment Header] SET [AP PAY Notes] = [AP PAY Notes]"));
            }
            return false;
        };
        const PayManyRun::Outcome out = PayManyRun::Run(db(), inputs(), h);
        // The lock must go before the run is resumed below, or the second void would meet it too.
        held.reset();
        if (fault != Fault::WriteLockHeld)
            dropFailingUpdates(db(), QStringLiteral("AP Payment Header"));

        EXPECT_EQ(out.result, Result::Refused);
        EXPECT_TRUE(out.written) << "the list is built afresh";
        const QStringList said = texts(out.notices);
        // This one is an assertion because the lines after it index both notices.
        ASSERT_EQ(said.size(), 2) << said.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(said[0].startsWith(told)) << said[0].toStdString();
        EXPECT_TRUE(
            said[1].startsWith(QStringLiteral("These checks were printed but could not be voided: V200 (check 1001), V100 (check 1002), "
                                              "V300 (check 1003). They stay in the check run")))
            << said[1].toStdString();
        EXPECT_EQ(payments(), QStringList(std::begin(kUnvoided), std::end(kUnvoided)));
        // The failed void leaves the next number at 1001; only the void that succeeds below moves
        // it to 1004, past the three printed checks.
        EXPECT_EQ(nextCheckNo(), QStringLiteral("1001"));

        // Asked again on the same connection, No voids the checks.
        const QList<PayManyRun::WaitingRun> cut = PayManyRun::CutOffRuns(db());
        ASSERT_EQ(cut.size(), 1);
        PayManyRun::Hooks again = hooks();
        again.askAgain = [](const PayManyRun::WaitingRun&) { return Answer::Void; };
        const PayManyRun::Outcome voided = PayManyRun::Resume(db(), cut[0].runId, again);
        EXPECT_EQ(voided.result, Result::Voided);
        EXPECT_EQ(texts(voided.notices), QStringList{"Your Checks have been Voided"});
        EXPECT_EQ(payments(), (QStringList{"V200 1001 320.00 0 1", "V100 1002 148.00 0 1", "V300 1003 75.00 0 1"}));
        EXPECT_EQ(nextCheckNo(), QStringLiteral("1004"));
    }
}

// Checks of the run another workstation posted or voided while the question waited are left as they
// are; what is said and answered names what this void did, and says "voided" of nothing it did not void.
TEST_P(PayManyVoidTest, AVoidOfChecksDealtWithElsewhereMeanwhileSaysWhatItVoided)
{
    enum class Elsewhere { OneVoided, AllPosted };
    struct Case {
        Elsewhere elsewhere;
        Result result;
        bool listStale;
        QStringList told;
        QStringList payments;
    };
    // Here the notices are compared whole and in order, unlike the prefixes in the test above.
    const Case cases[] = {
        {Elsewhere::OneVoided,
         Result::Voided,
         false,
         {"These checks were voided at another workstation meanwhile: V100 (check 1002).",
          "These checks were voided: V200 (check 1001), V300 (check 1003)."},
         {"V200 1001 320.00 0 1", "V100 1002 148.00 1 1", "V300 1003 75.00 0 1"}},
        {Elsewhere::AllPosted,
         Result::Refused,
         true,
         {"These checks were posted meanwhile and are not voided here: V200 (check 1001), V100 (check 1002), V300 (check 1003). "
          "Void them in Cash Payments."},
         {"V200 1001 320.00 1 0", "V100 1002 148.00 1 0", "V300 1003 75.00 1 0"}},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.elsewhere));
        if (!std::exchange(first, false)) {
            TearDown();
            SetUp();
        }
        std::unique_ptr<Database> other = company_->openSecondConnection();
        PayManyRun::Hooks h = hooks(false);
        // The other workstation acts inside the question, after the checks are written and before
        // the answer No starts the void.
        h.printedCorrectly = [&] {
            if (c.elsewhere == Elsewhere::OneVoided) {
                EXPECT_TRUE(Purchasing_Module::VoidUnpostedPayment(*other, paymentOf(QStringLiteral("V100"))));
            } else {
                postElsewhere(*other, QStringLiteral("V200"), QStringLiteral("1001"));
                postElsewhere(*other, QStringLiteral("V100"), QStringLiteral("1002"));
                postElsewhere(*other, QStringLiteral("V300"), QStringLiteral("1003"));
            }
            return false;
        };
        const PayManyRun::Outcome out = PayManyRun::Run(db(), inputs(), h);
        EXPECT_EQ(out.result, c.result);
        EXPECT_TRUE(out.written);
        EXPECT_EQ(out.listStale, c.listStale);
        EXPECT_EQ(texts(out.notices), c.told);
        EXPECT_EQ(payments(), c.payments);
        // No run is left to ask about, even where the result is Refused; after a void the database
        // failed, one remains.
        EXPECT_TRUE(PayManyRun::CutOffRuns(db()).isEmpty());
        // Numbers 1001 to 1003 are used up whether their checks were voided or posted, so both
        // cases end at 1004.
        EXPECT_EQ(nextCheckNo(), QStringLiteral("1004"));
    }
}

// A TEST_P body runs only once it is instantiated with parameters; these are the values GetParam()
// returns above.
TORVIK_ON_EVERY_BACKEND(PayManyVoidTest);

} // namespace
