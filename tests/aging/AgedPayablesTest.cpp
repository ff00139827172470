// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgingFixture.h"

#include "purchasing/engine/AgedPayables.h"

namespace {

// Checks the work table that BuildAgedPayables writes from posted purchases and payments. Each
// test seeds vendors, documents and checks through the fixture's helpers, runs the build and
// compares what it wrote. The first test also sets the rows' sum against an amount taken straight
// from the source tables, the second compares whole rows as text, and the third takes a needed
// setting away and expects a refusal.
const QString kPayablesWork = Purchasing_Module::kAgedPayablesWork;

// Adds the payables side to the shared aging fixture: running the build and reading its rows, and
// working out a vendor's debt without the work table.
class AgedPayablesTest : public AgingTest {
protected:
    // A failed build is recorded with its first notice, but the rows are still read, so the
    // caller's comparison runs as well. Tests that expect a failure call the engine directly.
    std::vector<Row> build()
    {
        const AgedBalances::Outcome out = Purchasing_Module::BuildAgedPayables(db());
        EXPECT_TRUE(out.ok) << (out.notices.isEmpty() ? std::string() : out.notices[0].text.toStdString());
        return rows(kPayablesWork, QStringLiteral("Vendor ID"));
    }

    // Reads the documents and payment headers themselves, so the tested total has a second source
    // that shares nothing with the build's output.
    Money owed(const QString& vendor)
    {
        // Credit memo and return documents are left out because their credit is counted below
        // through payment records; taking both would count it twice.
        const Money due = Money::fromVariant(
            db().scalar(QStringLiteral(
                            "SELECT SUM([AP PO Balance Due]) FROM [AP Purchase] WHERE [AP PO Vendor ID] = ? AND [AP PO Posted YN] = 1 "
                            "AND [AP PO Document Type] IN ('Receiving', 'Voucher', 'Beginning Balance')"),
                        {vendor}));
        // A voided check keeps its unapplied amount in the table, such as the 10.00 of check 99,
        // and must not lower the debt.
        const Money credits = Money::fromVariant(
            db().scalar(QStringLiteral("SELECT SUM([AP PAY UnApplied Amount]) FROM [AP Payment Header] WHERE [AP PAY Vendor No] = ? "
                                       "AND [AP PAY Posted YN] = 1 AND [AP PAY Void] = 0"),
                        {vendor}));
        return due - credits;
    }
};

// A vendor's book on 06/30/2024, aged by the purchase periods (10, 20, 30 days by document date): an
// opening balance, a receiving paid in part with a discount, a voucher paid in full (a voided check
// against it too), an open voucher, a credit memo's and a return's credit records and an unapplied
// check; a purchase order, the credit memo and return documents and unposted work never show.
TEST_P(AgedPayablesTest, ASeededBookAgesEveryVendorToWhatItIsOwed)
{
    addVendor(QStringLiteral("V100"));
    addVendor(QStringLiteral("V200"));
    const QString v = QStringLiteral("V100");
    addPurchase(
        {.type = "Beginning Balance", .ext = "BB-V", .party = v, .date = {2024, 5, 1}, .total = usd(400), .description = "Opening"});
    // The due date lies before the document date on purpose: by document date this is 5 days old
    // and falls in column 1, by due date 41 days old and in column 4. The paid 102.50 is check
    // 101's 100.00 with its 2.50 discount.
    const int rec = addPurchase({.type = "Receiving",
                                 .ext = "REC-1",
                                 .party = v,
                                 .date = {2024, 6, 25},
                                 .due = {2024, 5, 20},
                                 .total = usd(250),
                                 .paid = usd(102, 50)});
    const int vou1 = addPurchase(
        {.type = "Voucher", .ext = "VOU-1", .party = v, .date = {2024, 6, 12}, .total = usd(600), .paid = usd(600)});
    addPurchase({.type = "Voucher", .ext = "VOU-2", .party = v, .date = {2024, 6, 5}, .total = usd(90)});
    addPurchase({.type = "PO", .ext = "PO-1", .party = v, .date = {2024, 6, 1}, .total = usd(999)});
    addPurchase({.type = "Credit Memo", .ext = "POCM-1", .party = v, .date = {2024, 6, 20}, .total = usd(30)});
    addPurchase({.type = "RMA", .ext = "RMA-1", .party = v, .date = {2024, 5, 15}, .total = usd(45)});
    addPurchase({.type = "Voucher", .ext = "VOU-U", .party = v, .date = {2024, 6, 20}, .total = usd(70), .posted = false});

    applyVendorPayment(addVendorPayment({.checkNo = "101", .party = v, .date = {2024, 6, 28}, .amount = usd(100)}), rec, usd(100),
                       usd(2, 50));
    applyVendorPayment(addVendorPayment({.checkNo = "102", .party = v, .date = {2024, 6, 29}, .amount = usd(600)}), vou1, usd(600));
    // The void check carries both an applied part (290.00) and an unapplied one (10.00), so a
    // build that forgot the void in either place would show an extra row.
    applyVendorPayment(
        addVendorPayment({.checkNo = "99", .party = v, .date = {2024, 6, 14}, .amount = usd(300), .unapplied = usd(10), .cancelled = true}),
        vou1, usd(290));
    applyVendorPayment(addVendorPayment({.checkNo = "104", .party = v, .date = {2024, 6, 29}, .amount = usd(90), .posted = false}), vou1,
                       usd(90));
    // Exactly 10 days old, which still belongs to the first column: a limit is part of the column
    // it closes.
    addVendorPayment(
        {.type = "Credit Memo", .checkNo = "CM POCM-1", .party = v, .date = {2024, 6, 20}, .amount = usd(30), .unapplied = usd(30)});
    addVendorPayment(
        {.type = "Credit Memo", .checkNo = "RMA R-77", .party = v, .date = {2024, 5, 15}, .amount = usd(45), .unapplied = usd(45)});
    addVendorPayment({.checkNo = "103", .party = v, .date = {2024, 6, 30}, .amount = usd(50), .unapplied = usd(50)});

    const std::vector<Row> got = build();
    // Documents come by date, each followed by what was applied to it, and the unapplied credits
    // come last by their own dates. Applied rows take the document's column: check 102 is one day
    // old but stands in column 2 with VOU-1, which is 18 days old.
    const std::vector<Expected> expected{
        {"V100", "Beginning Balance", "BB-V", "Opening", "", {2024, 5, 1}, 4, usd(400)},
        {"V100", "Voucher", "VOU-2", "", "", {2024, 6, 5}, 3, usd(90)},
        {"V100", "Voucher", "VOU-1", "", "", {2024, 6, 12}, 2, usd(600)},
        {"V100", "Payment", "102", "Applied to VOU-1", "VOU-1", {2024, 6, 29}, 2, -usd(600)},
        {"V100", "Receiving", "REC-1", "", "", {2024, 6, 25}, 1, usd(250)},
        {"V100", "Payment", "101", "Applied to REC-1", "REC-1", {2024, 6, 28}, 1, -usd(100)},
        {"V100", "Discount", "101", "Applied to REC-1", "REC-1", {2024, 6, 28}, 1, -usd(2, 50)},
        {"V100", "Credit Memo", "RMA R-77", "Unapplied", "", {2024, 5, 15}, 4, -usd(45)},
        {"V100", "Credit Memo", "CM POCM-1", "Unapplied", "", {2024, 6, 20}, 1, -usd(30)},
        {"V100", "Payment", "103", "Unapplied", "", {2024, 6, 30}, 1, -usd(50)},
    };
    expectRows(got, expected);
    // V200 has no documents or payments and so no rows, which lets the sum over all rows stand for
    // V100.
    Money aged;
    for (const Row& r : got)
        aged += r.balance;
    EXPECT_EQ(aged, owed(v));
    // By hand: 400.00 + 147.50 + 90.00 still due makes 637.50, less the credits 30.00 + 45.00 +
    // 50.00, gives 512.50.
    EXPECT_EQ(aged, usd(512, 50));

    // By due date: the receiving shows and ages by its due date; the vouchers without one from 1990.
    setCompany(CompanySettings::Col::PurchaseAgeInvoicesBy, 2);
    const std::vector<Row> byDue = build();
    // The basis changes dates, columns and order but not which rows there are. The size is
    // asserted first because the checks below index into the rows.
    ASSERT_EQ(byDue.size(), expected.size());
    // The three documents without a due date sort first, and with the payment on VOU-1 they take
    // places 0 to 3, which puts the receiving at 4.
    EXPECT_EQ(byDue[4].id, QStringLiteral("REC-1"));
    EXPECT_EQ(byDue[4].date, QDate(2024, 5, 20));
    EXPECT_EQ(byDue[4].bucket, 4);
    EXPECT_EQ(byDue[1].date, QDate(1990, 1, 1));
}

// Every column of every row as text, for a book aged by due date (10, 20, 30 days): V100 has an undated
// opening balance, a receiving part paid with a discount and a write-off, a voucher paid in full by two
// checks (the later one applied first; a void and an unposted check against it show nothing), a voucher
// its clerk keyed as "v100" paid but a cent, the unapplied rest of a check and the credit records of a
// credit memo and a return; V200 a part paid voucher and an unapplied credit; V300 unapplied money alone,
// V400 nothing. What the build writes must not move by a cent or a place whichever way it is built.
TEST_P(AgedPayablesTest, ABookAgedByDueDateWritesTheseRows)
{
    setCompany(CompanySettings::Col::PurchaseAgeInvoicesBy, 2);
    for (const char* v : {"V100", "V200", "V300", "V400"})
        addVendor(QString::fromLatin1(v));
    const QString v1 = QStringLiteral("V100");
    addPurchase({.type = "Beginning Balance", .ext = "BB-V", .party = v1, .total = usd(400), .description = "Opening"});
    // The paid 103.50 is made up of check 101's 100.00, a 2.50 discount and a 1.00 write-off, and
    // each of the three must come out as a row of its own.
    const int rec = addPurchase({.type = "Receiving",
                                 .ext = "REC-1",
                                 .party = v1,
                                 .date = {2024, 6, 1},
                                 .due = {2024, 6, 25},
                                 .total = usd(250),
                                 .paid = usd(103, 50),
                                 .description = "Parts"});
    const int vou1 = addPurchase(
        {.type = "Voucher", .ext = "VOU-1", .party = v1, .date = {2024, 5, 10}, .due = {2024, 6, 9}, .total = usd(600), .paid = usd(600)});
    // The lower-case vendor must be gathered under V100. One cent stays open: 90.00 less 89.99.
    const int vou2 = addPurchase({.type = "Voucher",
                                  .ext = "VOU-2",
                                  .party = "v100",
                                  .date = {2024, 6, 12},
                                  .due = {2024, 6, 15},
                                  .total = usd(90),
                                  .paid = usd(89, 99)});
    addPurchase({.type = "PO", .ext = "PO-1", .party = v1, .date = {2024, 6, 1}, .total = usd(999)});
    addPurchase(
        {.type = "Voucher", .ext = "VOU-U", .party = v1, .date = {2024, 6, 20}, .due = {2024, 6, 30}, .total = usd(70), .posted = false});
    applyVendorPayment(addVendorPayment({.checkNo = "101", .party = v1, .date = {2024, 6, 28}, .amount = usd(100)}), rec, usd(100),
                       usd(2, 50), usd(1));
    // Applied before check 98 although dated after it. The rows expected below keep this order, so
    // payments under a document follow their application and not their dates.
    const int later = addVendorPayment({.checkNo = "102", .party = v1, .date = {2024, 6, 29}, .amount = usd(350)});
    applyVendorPayment(later, vou1, usd(350));
    // The 439.98 splits into 250.00 for VOU-1, 89.99 for VOU-2 and 99.99 unapplied. The three
    // parts land in different columns: 3 and 2 with their vouchers, and 4 for the rest, which ages
    // by the check's own date, 41 days back.
    const int earlier = addVendorPayment(
        {.checkNo = "98", .party = v1, .date = {2024, 5, 20}, .amount = usd(439, 98), .unapplied = usd(99, 99)});
    applyVendorPayment(earlier, vou1, usd(250));
    applyVendorPayment(earlier, vou2, usd(89, 99));
    applyVendorPayment(
        addVendorPayment(
            {.checkNo = "99", .party = v1, .date = {2024, 6, 14}, .amount = usd(300), .unapplied = usd(10), .cancelled = true}),
        vou1, usd(290));
    applyVendorPayment(addVendorPayment({.checkNo = "104", .party = v1, .date = {2024, 6, 29}, .amount = usd(90), .posted = false}), vou1,
                       usd(90));
    addVendorPayment(
        {.type = "Credit Memo", .checkNo = "CM POCM-1", .party = v1, .date = {2024, 6, 20}, .amount = usd(30), .unapplied = usd(30)});
    addVendorPayment(
        {.type = "Credit Memo", .checkNo = "RMA R-77", .party = v1, .date = {2024, 5, 15}, .amount = usd(45), .unapplied = usd(45)});

    const QString v2 = QStringLiteral("V200");
    const int vou4 = addPurchase(
        {.type = "Voucher", .ext = "VOU-4", .party = v2, .date = {2024, 6, 1}, .due = {2024, 6, 21}, .total = usd(210, 10)});
    applyVendorPayment(addVendorPayment({.checkNo = "201", .party = v2, .date = {2024, 6, 20}, .amount = usd(10, 10)}), vou4, usd(10, 10));
    addVendorPayment({.type = "Credit Memo",
                      .checkNo = "CM POCM-2",
                      .party = v2,
                      .date = {2024, 6, 21},
                      .amount = usd(33, 33),
                      .unapplied = usd(33, 33)});
    // With no document to lean on, the money ages by its own date: 29 days, so column 3.
    addVendorPayment({.checkNo = "301", .party = "V300", .date = {2024, 6, 1}, .amount = usd(9), .unapplied = usd(9)});

    // Asserted, so that a failed build ends the test here instead of comparing rows it never
    // wrote.
    ASSERT_TRUE(Purchasing_Module::BuildAgedPayables(db()).ok);
    // The fields are vendor, order, type, number, description, document applied to, date, the four
    // aging columns and the balance, with a dash for a column without an amount. The order runs on
    // across vendors: V100 ends at 12 and V200 begins at 13. V400 has nothing and gets no row.
    EXPECT_EQ(textRows(kPayablesWork, QStringLiteral("Vendor ID")),
              (QStringList{
                  QStringLiteral("V100|0|Beginning Balance|BB-V|Opening||1990-01-01|-|-|-|400.00|400.00"),
                  QStringLiteral("V100|1|Voucher|VOU-1|||2024-06-09|-|-|600.00|-|600.00"),
                  QStringLiteral("V100|2|Payment|102|Applied to VOU-1|VOU-1|2024-06-29|-|-|-350.00|-|-350.00"),
                  QStringLiteral("V100|3|Payment|98|Applied to VOU-1|VOU-1|2024-05-20|-|-|-250.00|-|-250.00"),
                  QStringLiteral("V100|4|Receiving|REC-1|Parts||2024-06-25|250.00|-|-|-|250.00"),
                  QStringLiteral("V100|5|Payment|101|Applied to REC-1|REC-1|2024-06-28|-100.00|-|-|-|-100.00"),
                  QStringLiteral("V100|6|Discount|101|Applied to REC-1|REC-1|2024-06-28|-2.50|-|-|-|-2.50"),
                  QStringLiteral("V100|7|Write Off|101|Applied to REC-1|REC-1|2024-06-28|-1.00|-|-|-|-1.00"),
                  QStringLiteral("V100|8|Voucher|VOU-2|||2024-06-15|-|90.00|-|-|90.00"),
                  QStringLiteral("V100|9|Payment|98|Applied to VOU-2|VOU-2|2024-05-20|-|-89.99|-|-|-89.99"),
                  QStringLiteral("V100|10|Credit Memo|RMA R-77|Unapplied||2024-05-15|-|-|-|-45.00|-45.00"),
                  QStringLiteral("V100|11|Payment|98|Unapplied||2024-05-20|-|-|-|-99.99|-99.99"),
                  QStringLiteral("V100|12|Credit Memo|CM POCM-1|Unapplied||2024-06-20|-30.00|-|-|-|-30.00"),
                  QStringLiteral("V200|13|Voucher|VOU-4|||2024-06-21|210.10|-|-|-|210.10"),
                  QStringLiteral("V200|14|Payment|201|Applied to VOU-4|VOU-4|2024-06-20|-10.10|-|-|-|-10.10"),
                  QStringLiteral("V200|15|Credit Memo|CM POCM-2|Unapplied||2024-06-21|-33.33|-|-|-|-33.33"),
                  QStringLiteral("V300|16|Payment|301|Unapplied||2024-06-01|-|-|-9.00|-|-9.00"),
              }));
}

TEST_P(AgedPayablesTest, MissingPurchasePeriodsStopTheBuild)
{
    addVendor(QStringLiteral("V1"));
    // An integer null, the state of a company whose first purchase period was never filled in.
    setCompany(CompanySettings::Col::PurchasePeriod1, QVariant(QMetaType::fromType<int>()));
    const AgedBalances::Outcome out = Purchasing_Module::BuildAgedPayables(db());
    EXPECT_FALSE(out.ok);
    // Asserted before the notice is read by its index.
    ASSERT_EQ(out.notices.size(), 1);
    EXPECT_TRUE(out.notices[0].text.contains(QStringLiteral("Purchase Setup")));
    // No build has succeeded on this connection, so a refused one must not leave even an empty
    // work table behind.
    EXPECT_FALSE(db().relationExists(kPayablesWork));
}

} // namespace

TORVIK_ON_EVERY_BACKEND(AgedPayablesTest);
