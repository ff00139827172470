// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The vendor's running figures: Re&Calculate from the posted history as of a fixed day, and every change
// applied by a posting leaving them as Re&Calculate would.
#include "VendorsFixture.h"

#include "platform/db/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "vendors/engine/VendorStatistics.h"

#include <thread>

namespace {

using VendorStatistics::Change;
using VendorStatistics::Figures;
using VendorStatistics::PeriodFigures;

// Checks a vendor's purchase and payment figures along two paths that must agree: compute and
// recalculate, which derive them from the posted documents, and apply, which adds one posting's
// Change to what is stored. Figures hold this year, last year and lifetime, each with purchase
// amount, payment amount and the two counts. A Change lists purchase amount and count, payment
// amount and count, and then the change in what is owed. The later tests cover the aging total, a
// missing vendor and two connections at once.
Money usd(double v)
{
    return Money::fromDouble(v);
}

class VendorStatisticsTest : public VendorsTest {
protected:
    void SetUp() override
    {
        VendorsTest::SetUp();
        Clock::setToday(kToday);
    }
    // Releases the fixed day, which would otherwise stay in force for tests that follow.
    void TearDown() override
    {
        Clock::setToday(std::nullopt);
        VendorsTest::TearDown();
    }
    // Throws when the vendor does not exist, so tests for a missing vendor call stored() directly.
    Figures storedOf(const QString& id) { return VendorStatistics::stored(db(), id).value(); }
    const QDate kToday{2026, 6, 15};
};

TEST_P(VendorStatisticsTest, RecalculateTakesPostedDocumentsAndPaymentsByPeriod)
{
    addVendor("V1");
    addVendor("V2");
    addPurchase("V1", "Receiving", QDate(2026, 1, 1), 500);
    addPurchase("V1", "Credit Memo", QDate(2026, 3, 1), 120);
    addPurchase("V1", "RMA", QDate(2026, 2, 1), 30, true, 30); // refunded: lowers purchases and payments
    addPurchase("V1", "Voucher", QDate(2027, 1, 5), 5);        // later years count in YTD too
    addPurchase("V1", "Voucher", QDate(2025, 12, 31), 200);
    addPurchase("V1", "Beginning Balance", QDate(2025, 1, 1), 40);
    addPurchase("V1", "RMA", QDate(2025, 6, 1), 10);               // no refund
    addPurchase("V1", "Receiving", QDate(2026, 2, 2), 999, false); // not posted
    addPurchase("V1", "PO", QDate(2026, 2, 3), 300);               // an order is no purchase
    addPurchase("v1", "Receiving", QDate(2024, 5, 5), 7);          // the same vendor, other letter case
    addPurchase("V1", "Receiving", QDate(), 3);                    // undated: lifetime only
    addPurchase("V2", "Receiving", QDate(2026, 2, 2), 500);
    addPayment("V1", "Check", QDate(2026, 4, 1), 60);
    addPayment("V1", "Check", QDate(2026, 4, 2), 70, true, true); // void
    addPayment("V1", "Credit Memo", QDate(2026, 4, 3), 25);       // a credit, not a payment
    addPayment("V1", "Cash", QDate(2025, 5, 5), 80);
    addPayment("V1", "Check", QDate(2026, 5, 1), 9, false);

    // This year: 500 - 120 - 30 + 5 = 355 purchased and 60 - 30 = 30 paid. Last year: 200 + 40 -
    // 10 = 230 and 80. Lifetime adds the 7 from 2024 and the undated 3, giving 595 and 110. Credit
    // memos and RMAs lower amounts but not counts, so six purchases are counted, not ten.
    const Figures want{PeriodFigures{usd(355), usd(30), 2, 1}, PeriodFigures{usd(230), usd(80), 2, 1},
                       PeriodFigures{usd(595), usd(110), 6, 2}};
    EXPECT_EQ(VendorStatistics::compute(db(), "V1", kToday), want);
    // The second run must give the same result: figures are replaced, not added to. The lower case
    // ID has to reach V1.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(VendorStatistics::recalculate(db(), "v1", kToday));
        EXPECT_EQ(storedOf("V1"), want);
    }
    // V2 has a posted purchase of 500, yet its stored figures stay zero because only the named
    // vendor is recalculated.
    EXPECT_EQ(storedOf("V2"), Figures{});

    // Nothing posted: zeros everywhere, also over figures that were wrong before.
    addVendor("V3");
    db().exec("UPDATE [AP Vendor] SET [AP VEN Purchase Last Year] = 999, [AP VEN Payment Number YTD] = 4 WHERE [AP VEN ID] = 'V3'");
    ASSERT_TRUE(VendorStatistics::recalculate(db(), "V3", kToday));
    EXPECT_EQ(storedOf("V3"), Figures{});

    EXPECT_FALSE(VendorStatistics::recalculate(db(), "nobody", kToday));
    EXPECT_FALSE(VendorStatistics::stored(db(), "nobody"));
}

// Each event as its posting applies it; after every one the stored figures equal Re&Calculate's.
TEST_P(VendorStatisticsTest, AppliedChangesMatchRecalculateAfterEachEvent)
{
    addVendor("V1");
    // One posting: record writes the documents, while date and change are what the posting hands
    // to apply.
    struct Event {
        const char* what;
        std::function<void()> record;
        QDate date;
        Change change;
    };
    // Set by the "payment" event and read by the void after it, so those two must keep their
    // order.
    qlonglong payment = 0;
    // Owed moves only by what stays open: a receiving of 80 paid at entry changes purchases and
    // payments but not owed. A void takes back both the amount and the count of its payment, under
    // the payment's own date.
    const Event events[] = {
        {"receiving this year", [&] { addPurchase("V1", "Receiving", QDate(2026, 2, 1), 500); }, QDate(2026, 2, 1),
         Change{usd(500), 1, {}, 0, usd(500)}},
        {"receiving paid at entry",
         [&] {
             addPurchase("V1", "Receiving", QDate(2026, 2, 2), 80, true, 80);
             addPayment("V1", "Check", QDate(2026, 2, 2), 80);
         },
         QDate(2026, 2, 2), Change{usd(80), 1, usd(80), 1, {}}},
        {"opening invoice last year", [&] { addPurchase("V1", "Beginning Balance", QDate(2025, 3, 1), 40); }, QDate(2025, 3, 1),
         Change{usd(40), 1, {}, 0, usd(40)}},
        {"credit memo", [&] { addPurchase("V1", "Credit Memo", QDate(2026, 3, 1), 120); }, QDate(2026, 3, 1),
         Change{-usd(120), 0, {}, 0, -usd(120)}},
        {"RMA with refund", [&] { addPurchase("V1", "RMA", QDate(2026, 3, 2), 30, true, 30); }, QDate(2026, 3, 2),
         Change{-usd(30), 0, -usd(30), 0, {}}},
        {"RMA without refund, last year", [&] { addPurchase("V1", "RMA", QDate(2025, 7, 2), 10); }, QDate(2025, 7, 2),
         Change{-usd(10), 0, {}, 0, -usd(10)}},
        {"payment", [&] { payment = addPayment("V1", "Check", QDate(2026, 4, 1), 60); }, QDate(2026, 4, 1),
         Change{{}, 0, usd(60), 1, -usd(60)}},
        {"void of that payment", [&] { db().exec("UPDATE [AP Payment Header] SET [AP PAY Void] = 1 WHERE [AP PAY ID] = ?", {payment}); },
         QDate(2026, 4, 1), Change{{}, 0, -usd(60), -1, usd(60)}},
        {"opening payment two years back", [&] { addPayment("V1", "Beg Balance Payment", QDate(2024, 1, 1), 15); }, QDate(2024, 1, 1),
         Change{{}, 0, usd(15), 1, -usd(15)}},
        {"voucher next year", [&] { addPurchase("V1", "Voucher", QDate(2027, 1, 2), 5); }, QDate(2027, 1, 2),
         Change{usd(5), 1, {}, 0, usd(5)}},
        {"undated voucher", [&] { addPurchase("V1", "Voucher", QDate(), 3); }, QDate(), Change{usd(3), 1, {}, 0, usd(3)}},
    };
    Money owed;
    for (const Event& e : events) {
        // The documents and the figures go into one transaction, so neither is stored without the
        // other.
        Transaction t(db());
        e.record();
        VendorStatistics::apply(db(), "v1", e.date, e.change);
        t.commit();
        owed += e.change.owed;
        // Comparing after each event names the one that broke the match; a single check at the end
        // could let two errors cancel out.
        EXPECT_EQ(storedOf("V1"), VendorStatistics::compute(db(), "V1", kToday)) << e.what;
    }
    // Each change in owed lands in this one column whatever its date, also for last year's and
    // undated documents; here they add up to 403.
    EXPECT_EQ(money("SELECT [AP VEN Financial Period 1] FROM [AP Vendor]"), owed);
    const Figures before = storedOf("V1");
    ASSERT_TRUE(VendorStatistics::recalculate(db(), "V1", kToday));
    EXPECT_EQ(storedOf("V1"), before);
    // Purchases: 500 + 80 + 40 - 120 - 30 - 10 + 5 + 3 = 468. Payments: 80 - 30 + 60 - 60 + 15 =
    // 65. The voided payment drops out of the count, which leaves two.
    EXPECT_EQ(before.lifetime, (PeriodFigures{usd(468), usd(65), 5, 2}));
}

// The financials window shows the aging columns beside their total: the two agree after every change,
// also on a row whose total was never kept (a company made before), and after Re&Calculate.
TEST_P(VendorStatisticsTest, TheAgingTotalIsTheSumOfTheAgingColumns)
{
    addVendor("V1");
    addVendor("V2");
    // No WHERE clause: both vendors get columns adding up to -27.50 beside a total of 0.
    db().exec("UPDATE [AP Vendor] SET [AP VEN Financial Period 1] = ?, [AP VEN Financial Period 3] = ?, "
              "[AP VEN Financial Total] = 0",
              {usd(-40).toVariant(), usd(12.5).toVariant()});
    auto total = [&](const char* id) {
        return money(QStringLiteral("SELECT [AP VEN Financial Total] FROM [AP Vendor] WHERE [AP VEN ID] = '%1'").arg(id));
    };
    const std::pair<const char*, Money> changes[] = {{"voucher", usd(100)},
                                                     {"payment", usd(-75)},
                                                     {"void", usd(75)},
                                                     {"credit memo", usd(-20)}};
    Money owed = usd(-40);
    for (const auto& [what, by] : changes) {
        VendorStatistics::apply(db(), "V1", QDate(2026, 5, 1), Change{{}, 0, {}, 0, by});
        owed += by;
        // The total is summed anew from the columns. After the first change it is -40 + 100 +
        // 12.50 = 72.50; adding the change to the stored 0 would have given 100.
        EXPECT_EQ(total("V1"), owed + usd(12.5)) << what;
    }
    // Changes to V1 must not touch V2, whose total stays at 0 until its own recalculation brings
    // it to -27.50.
    EXPECT_TRUE(total("V2").isZero());
    ASSERT_TRUE(VendorStatistics::recalculate(db(), "V2", kToday));
    EXPECT_EQ(total("V2"), usd(-27.5));
}

// The purchase is already written when apply finds no vendor to update. The exception is the
// caller's signal to roll back, and the final count shows the purchase went with it.
TEST_P(VendorStatisticsTest, ApplyToAMissingVendorFailsSoThePostingRollsBack)
{
    addVendor("V1");
    Transaction t(db());
    addPurchase("V9", "Receiving", QDate(2026, 2, 1), 500);
    EXPECT_THROW(VendorStatistics::apply(db(), "V9", QDate(2026, 2, 1), Change{usd(500), 1, {}, 0, usd(500)}), DbError);
    t.rollback();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [AP Purchase]").toInt(), 0);
}

TEST_P(VendorStatisticsTest, TwoConnectionsApplyingAtOnceAddUp)
{
    addVendor("V1");
    constexpr int kEach = 100;
    // One short transaction per change, so the two connections can interleave and an update based
    // on an outdated read would lose an amount.
    auto work = [&](Database& d) {
        for (int i = 0; i < kEach; ++i) {
            Transaction t(d);
            VendorStatistics::apply(d, "V1", QDate(2026, 5, 1), Change{usd(1.25), 1, usd(2), 1, usd(0.01)});
            t.commit();
        }
    };
    std::thread other([&] {
        // The second connection is opened inside the thread that uses it; the main thread works on
        // the fixture's own.
        auto d = company_->openSecondConnection();
        work(*d);
    });
    work(db());
    // The figures may be read only once the other thread has committed its last change.
    other.join();
    const Figures f = storedOf("V1");
    // 200 changes in all: 200 x 1.25 = 250 and 200 x 2 = 400, while the cents owed add up to
    // exactly 2. One lost update would show in both amounts and counts.
    EXPECT_EQ(f.ytd, (PeriodFigures{usd(250), usd(400), 2 * kEach, 2 * kEach}));
    EXPECT_EQ(f.lifetime, f.ytd);
    EXPECT_EQ(money("SELECT [AP VEN Financial Period 1] FROM [AP Vendor]"), usd(2));
}

TORVIK_ON_EVERY_BACKEND(VendorStatisticsTest);

} // namespace
