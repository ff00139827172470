// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/PurchaseBatch.h"
#include "PurchasePostingFixture.h"
#include "companydata/DocumentLeases.h"
#include "posting/DocumentPosting.h"
#include "posting/LedgerMessages.h"

#include <functional>

// Batch posting of purchase documents: the list, the check pass and the posting pass.
class PurchaseBatchTest : public PurchasePostingTest {
protected:
    // Gives one text per item in the order the run handled them, so a comparison checks the order
    // as well as each status. An item the run left without a status ends at the equals sign, as in
    // "Voucher V-0=".
    QStringList statuses(const PurchaseBatch::RunResult& r)
    {
        QStringList out;
        for (const PurchaseBatch::Item& i : r.items)
            out << i.documentType + QLatin1Char(' ') + i.documentId + QLatin1Char('=') + i.status;
        return out;
    }
    // Keeps the wording alone, in the order the notices were raised; whatever else a notice
    // carries is not compared.
    QStringList texts(const Notices& n)
    {
        QStringList out;
        for (const Notice& m : n.list)
            out << m.text;
        return out;
    }
};

TEST_P(PurchaseBatchTest, PostsEachTickedDocumentByItsKindAndGoesOnAfterARefusedOne)
{
    const int receiving = receivingExample();
    const int memo = creditMemoExample();
    simpleVoucher(QStringLiteral("V-0"), 0);                                           // a $0.00 document is skipped
    simpleVoucher(QStringLiteral("V-late"), 10, {{"AP PO Date", QDate(2024, 2, 10)}}); // February is closed
    // Kind and number together tell this voucher from the receiving, so the later checks use the
    // internal numbers returned here, not 1001.
    const int sameNumber = simpleVoucher(QStringLiteral("1001"), 15);                  // the receiving's number, another kind
    const int unticked = simpleVoucher(QStringLiteral("V-keep"), 20);
    addPurchase(QStringLiteral("PO"), QStringLiteral("P-1"), {{"AP PO Subtotal", money(5)}});
    setPeriods({2});

    // Six are the receiving, the credit memo and the four vouchers V-0, V-late, 1001 and V-keep.
    // Loading ticks them, which is why only V-keep needs a change below.
    ASSERT_EQ(PurchaseBatch::Load(db()), 6); // the order is not listed
    for (const PurchaseBatch::Item& i : PurchaseBatch::Rows(db()))
        if (i.documentId == QLatin1String("V-keep"))
            PurchaseBatch::SetTick(db(), i.rowId, false);

    const PurchaseBatch::RunResult r = PurchaseBatch::Run(db());
    EXPECT_EQ(r.outcome, PurchaseBatch::RunResult::Outcome::Ran);
    // V-keep is missing because a run reports the ticked documents only. V-0 comes back with a
    // blank status and V-late with Error, yet voucher 1001 after them is still posted.
    EXPECT_EQ(statuses(r), (QStringList{"Receiving 1001=Posted", "Credit Memo 5=Posted", "Voucher V-0=", "Voucher V-late=Error",
                                        "Voucher 1001=Posted"}));
    // One notice each for V-0 and V-late, in list order; the three posted documents add none.
    EXPECT_EQ(texts(r.notices), (QStringList{"Cannot Post a Transaction with $0.00 amount", LedgerMessages::kClosedPeriod}));
    EXPECT_TRUE(purchasePosted(receiving));
    EXPECT_TRUE(purchasePosted(memo));
    EXPECT_TRUE(purchasePosted(sameNumber));
    EXPECT_FALSE(purchasePosted(unticked));
    // One transaction for each posted document: the receiving, the credit memo and voucher 1001.
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 3);
    // The statuses are in the list until it is built again; then the posted documents are gone.
    QStringList listed;
    for (const PurchaseBatch::Item& i : PurchaseBatch::Rows(db()))
        listed << i.documentId + QLatin1Char('=') + i.status;
    EXPECT_TRUE(listed.contains(QStringLiteral("V-late=Error")));
    // Of the six, three were posted; V-0, V-late and V-keep remain.
    EXPECT_EQ(PurchaseBatch::Load(db()), 3);
}

TEST_P(PurchaseBatchTest, TheCheckPassStopsTheWholeRunBeforeAnythingIsPosted)
{
    struct Case {
        // Damages the second voucher, given by its internal document number, after the list has
        // been built.
        std::function<void(int second)> spoil;
        QString message;
    };
    // The lambdas call db() when they run, not when the list of cases is made, so they reach the
    // company that SetUp creates for their own case.
    const QList<Case> cases{
        {[&](int second) { db().exec(QStringLiteral("DELETE FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {second}); },
         QStringLiteral("Document ID: V-2 no longer exists.")},
        {[&](int second) {
             // A single blank, not an empty text, so the check has to treat blanks as no vendor.
             db().exec(QStringLiteral("UPDATE [AP Purchase] SET [AP PO Vendor ID] = ' ' WHERE [AP PO Document No] = ?"), {second});
         },
         QStringLiteral("Vendor ID is empty")},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once, so it is undone before starting over.
        // Otherwise the first case's V-1 would still be listed and the second case would load
        // three documents instead of two.
        TearDown();
        SetUp();
        simpleVoucher(QStringLiteral("V-1"), 10);
        const int second = simpleVoucher(QStringLiteral("V-2"), 10);
        ASSERT_EQ(PurchaseBatch::Load(db()), 2);
        // This must follow Load: the list still holds V-2 as it was, and only the run can discover
        // the change.
        c.spoil(second);
        // Taken after the damage, so that any difference found later comes from the run itself.
        const QStringList before = purchaseWorld();
        const PurchaseBatch::RunResult r = PurchaseBatch::Run(db());
        EXPECT_EQ(r.outcome, PurchaseBatch::RunResult::Outcome::StoppedInCheck);
        EXPECT_EQ(texts(r.notices), QStringList{c.message});
        // V-1 is sound and stands first in the list, so unchanged tables show that the check pass
        // goes through the documents before the first one is posted.
        EXPECT_EQ(purchaseWorld(), before);
    }
}

TEST_P(PurchaseBatchTest, ADocumentPostedElsewhereAfterTheListWasBuiltIsNotPostedAgain)
{
    const int doc = simpleVoucher(QStringLiteral("V-1"), 10);
    ASSERT_EQ(PurchaseBatch::Load(db()), 1);
    // Posts directly, past the batch, so the list built above still offers the voucher as
    // unposted.
    ASSERT_TRUE(post(Kind::Voucher, doc));
    const PurchaseBatch::RunResult r = PurchaseBatch::Run(db());
    // The run looks at the document's present state and not at the list; the single transaction
    // counted next is the one from the direct posting.
    EXPECT_EQ(statuses(r), QStringList{QStringLiteral("Voucher V-1=Already Posted")});
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 1);

    // The finished run leaves its rows in the list, so the ticks must come off before a run can
    // find nothing selected.
    for (const PurchaseBatch::Item& i : PurchaseBatch::Rows(db()))
        PurchaseBatch::SetTick(db(), i.rowId, false);
    EXPECT_EQ(PurchaseBatch::Run(db()).outcome, PurchaseBatch::RunResult::Outcome::NothingSelected);
}

// A voucher open for editing at another workstation is listed as in use and left unposted.
TEST_P(PurchaseBatchTest, AVoucherOpenAtAnotherWorkstationIsLeftUnposted)
{
    const int open = simpleVoucher(QStringLiteral("V-1"), 10);
    const int free = simpleVoucher(QStringLiteral("V-2"), 20);
    const auto desk = company_->openSecondConnection();
    // A false answer here means the second connection got the lease; the rest of the test depends
    // on it being held there.
    ASSERT_FALSE(DocumentLeases::take(*desk, QStringLiteral("AP Purchase"), open));
    ASSERT_EQ(PurchaseBatch::Load(db()), 2);
    // With true, Rows gives the ticked rows only. Load counted both vouchers but left the one in
    // use without a tick.
    EXPECT_EQ(PurchaseBatch::Rows(db(), true).size(), 1);
    // Ticks both by hand, so that the run itself has to meet the voucher in use instead of being
    // spared it by the missing tick.
    for (const PurchaseBatch::Item& i : PurchaseBatch::Rows(db()))
        PurchaseBatch::SetTick(db(), i.rowId, true);
    EXPECT_EQ(statuses(PurchaseBatch::Run(db())), (QStringList{"Voucher V-1=In Use", "Voucher V-2=Posted"}));
    EXPECT_FALSE(purchasePosted(open));
    EXPECT_TRUE(purchasePosted(free));
}

// An account missing from the purchasing settings refuses every document that needs it; the run says so
// once, naming the box the bookkeeper fills and the window it is in, and names the refused documents.
TEST_P(PurchaseBatchTest, AMissingSettingsAccountIsSaidOnceNamingItsBox)
{
    // A null value clears the account that SetUp put there.
    setCompany(CompanySettings::Col::PurchaseAPAcct, QVariant());
    simpleVoucher(QStringLiteral("V-1"), 10);
    simpleVoucher(QStringLiteral("V-2"), 20);
    ASSERT_EQ(PurchaseBatch::Load(db()), 2);
    const PurchaseBatch::RunResult r = PurchaseBatch::Run(db());
    EXPECT_EQ(statuses(r), (QStringList{"Voucher V-1=Error", "Voucher V-2=Error"}));
    // Two refusals with the same cause give a single notice.
    EXPECT_EQ(texts(r.notices), QStringList{QStringLiteral("No account is set in the box \"GL Purchase AP Account\" of Setup Purchasing "
                                                           "(Setup > Purchasing).")});
}

// A voucher whose stored header ($25.00) was left behind its line ($15.00): the batch books neither
// figure, names the voucher among its refusals and posts the others.
TEST_P(PurchaseBatchTest, AHeaderThatDisagreesWithItsLinesIsRefusedAndNamed)
{
    // simpleVoucher writes header and line with the same 25.00; the update below lowers only the
    // line to 15.00, which makes the two disagree.
    const int behind = simpleVoucher(QStringLiteral("V-BEHIND"), 25);
    db().exec(QStringLiteral("UPDATE [AP Purchase Detail] SET [AP POD Item Total] = ? WHERE [AP POD Document No] = ?"),
              {money(15), behind});
    const int good = simpleVoucher(QStringLiteral("V-OK"), 10);
    ASSERT_EQ(PurchaseBatch::Load(db()), 2);

    const PurchaseBatch::RunResult r = PurchaseBatch::Run(db());
    EXPECT_EQ(statuses(r), (QStringList{"Voucher V-BEHIND=Error", "Voucher V-OK=Posted"}));
    // The first check ties the notice to the shared function that words it; the second spells the
    // opening out, so a change inside that function is noticed too.
    EXPECT_EQ(texts(r.notices), QStringList{DocumentPosting::linesRefusal(QStringLiteral("Voucher V-BEHIND"), usd(25), {usd(15)})});
    EXPECT_TRUE(texts(r.notices).first().startsWith(QStringLiteral("Voucher V-BEHIND was not posted: its stored subtotal ($25.00) is "
                                                                   "not the sum of its lines ($15.00).")));
    EXPECT_FALSE(purchasePosted(behind));
    EXPECT_TRUE(purchasePosted(good));
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), 1);
}

// Parameterized tests run only once their suite is instantiated, so this line has to stay for the
// tests above to run.
TORVIK_ON_EVERY_BACKEND(PurchaseBatchTest);
