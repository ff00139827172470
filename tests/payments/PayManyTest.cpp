// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payments/PayManyFixture.h"

#include "platform/db/FaultSeam.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

using PayManyRun::Result;

namespace {

// V100 owes two vouchers: A (100.00 on 2% 10 days, dated 10 June, due 10 July: 2.00 off on a check of
// 14 June) and B (50.00, due 20 July).
class PayManySelectionTest : public PayManyTest {
protected:
    void SetUp() override
    {
        PayManyTest::SetUp();
        a = addDue(QStringLiteral("V100"), QStringLiteral("A"), 100, june(10), QDate(2024, 7, 10),
                   {{"AP PO Payment Terms", "2% 10 Net 30"}});
        b = addDue(QStringLiteral("V100"), QStringLiteral("B"), 50, june(12), QDate(2024, 7, 20));
    }
    // 1,500 more vouchers of V200 and V300 (10.00 each, on 2% 10 days, dated 10 June, due 30 June), every
    // third without a vendor number.
    void addManyVouchers()
    {
        db().exec(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                "INSERT INTO [AP Purchase] ([AP PO Document Type], [AP PO Ext Document No], [AP PO Vendor ID], [AP PO Vendor Invoice No], "
                "[AP PO Posted YN], [AP PO Date], [AP PO Due Date], [AP PO Total Amount], [AP PO Amount Paid], [AP PO Balance Due], "
                "[AP PO Payment Terms]) "
                "SELECT 'Voucher', 'M' || CAST(i AS VARCHAR(10)), CASE WHEN i % 2 = 0 THEN 'V200' ELSE 'V300' END, "
                "CASE WHEN i % 3 = 0 THEN NULL ELSE 'N' || CAST(i AS VARCHAR(10)) END, 1, ?, ?, ?, 0, ?, '2% 10 Net 30' FROM n"),
            {june(10), june(30), money(10), money(10)});
    }
    int a = 0, b = 0;
};

TEST_P(PayManySelectionTest, ListsOpenDocumentsWithTheirDiscountsAndTheVendorSelectedForAllItOwes)
{
    PayMany::BuildPayManyTables(db(), {}, june(14));
    EXPECT_EQ(vendorRows(), QStringList{"V100 148.00 148.00 Yes 2024-07-20"});
    EXPECT_EQ(documentRows(QStringLiteral("V100")), (QStringList{"INV-A 2.00/98.00/0.00", "INV-B 0.00/50.00/0.00"}));
    EXPECT_EQ(PayMany::CheckTotal(db()), Money::fromUnits(1480000));
    // Past the terms' ten days no discount is earned.
    PayMany::BuildPayManyTables(db(), {}, QDate(2024, 6, 30));
    EXPECT_EQ(documentRows(QStringLiteral("V100")), (QStringList{"INV-A 0.00/100.00/0.00", "INV-B 0.00/50.00/0.00"}));
}

TEST_P(PayManySelectionTest, LeavesOutWhatNoCheckPaysAndListsUndatedDocumentsAsDue)
{
    addPurchase(QStringLiteral("Voucher"), QStringLiteral("unposted"),
                {{"AP PO Vendor ID", "V200"}, {"AP PO Total Amount", money(10)}, {"AP PO Balance Due", money(10)}});
    addDue(QStringLiteral("V200"), QStringLiteral("paid"), 20, june(1), june(30),
           {{"AP PO Balance Due", money(0)}, {"AP PO Amount Paid", money(20)}});
    addPurchase(QStringLiteral("Credit Memo"), QStringLiteral("credit"),
                {{"AP PO Vendor ID", "V200"}, {"AP PO Posted YN", 1}, {"AP PO Total Amount", money(30)}, {"AP PO Balance Due", money(30)}});
    // Partly paid: no early-payment discount although its terms would give one; no vendor number.
    addDue(QStringLiteral("V200"), QStringLiteral("part"), 200, june(10), june(30),
           {{"AP PO Payment Terms", "2% 10 Net 30"},
            {"AP PO Amount Paid", money(50)},
            {"AP PO Balance Due", money(150)},
            {"AP PO Vendor Invoice No", ""}});
    addDue(QStringLiteral("V300"), QStringLiteral("undated"), 40, june(1), {});

    PayMany::BuildPayManyTables(db(), {}, june(14));
    EXPECT_EQ(vendorRows(),
              (QStringList{"V100 148.00 148.00 Yes 2024-07-20", "V200 150.00 150.00 Yes 2024-06-30", "V300 40.00 40.00 Yes "}));
    EXPECT_EQ(documentRows(QStringLiteral("V200")), QStringList{"Not Known 0.00/150.00/0.00"});

    // Due by 10 July: B (due 20 July) goes, the undated document stays.
    PayMany::BuildPayManyTables(db(), QDate(2024, 7, 10), june(14));
    EXPECT_EQ(documentRows(QStringLiteral("V100")), QStringList{"INV-A 2.00/98.00/0.00"});
    EXPECT_EQ(documentRows(QStringLiteral("V300")), QStringList{"INV-undated 0.00/40.00/0.00"});
    // A vendor whose listed documents come to nothing gets no row.
    PayMany::BuildPayManyTables(db(), QDate(2024, 5, 1), june(14));
    EXPECT_EQ(vendorRows(), QStringList{"V300 40.00 40.00 Yes "});
}

TEST_P(PayManySelectionTest, ATypedPaymentIsSpreadEarliestDueFirstAndNeverAboveWhatTheDocumentsTake)
{
    PayMany::BuildPayManyTables(db(), {}, june(14));
    const QString v = QStringLiteral("V100");
    struct Case {
        double typed;
        const char* payment;
        QStringList documents;
        const char* applied;
        const char* unapplied;
    };
    const Case cases[] = {
        {120, "120.00", {"INV-A 2.00/98.00/0.00", "INV-B 0.00/22.00/28.00"}, "120.00", "28.00"},
        {200, "148.00", {"INV-A 2.00/98.00/0.00", "INV-B 0.00/50.00/0.00"}, "148.00", "0.00"},
        {0, "0.00", {"INV-A 2.00/0.00/98.00", "INV-B 0.00/0.00/50.00"}, "0.00", "148.00"},
        {98, "98.00", {"INV-A 2.00/98.00/0.00", "INV-B 0.00/0.00/50.00"}, "98.00", "50.00"},
        // Paid in part, A earns the terms' share of its discount: 2.00 x 60.50 / 98.00 = 1.23.
        {60.5, "60.50", {"INV-A 1.23/60.50/38.27", "INV-B 0.00/0.00/50.00"}, "60.50", "88.27"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(PayMany::SetPayment(db(), v, Money::fromDouble(c.typed)), QString());
        EXPECT_EQ(PayMany::Vendors(db()).value(0).payment.toPlainString(2), QString::fromLatin1(c.payment));
        EXPECT_EQ(documentRows(v), c.documents);
        const PayMany::VendorTotals t = PayMany::CalcVendorTotals(db(), v);
        EXPECT_EQ(t.applied.toPlainString(2), QString::fromLatin1(c.applied));
        EXPECT_EQ(t.unapplied.toPlainString(2), QString::fromLatin1(c.unapplied));
    }
    // A negative payment is refused and changes nothing.
    EXPECT_FALSE(PayMany::SetPayment(db(), v, Money::fromDouble(-5)).isEmpty());
    EXPECT_EQ(PayMany::Vendors(db()).value(0).payment.toPlainString(2), QStringLiteral("60.50"));
    // A vendor not selected, or paying nothing, is out of the run's total.
    EXPECT_EQ(PayMany::CheckTotal(db()).toPlainString(2), QStringLiteral("60.50"));
    PayMany::SetSelected(db(), v, false);
    EXPECT_EQ(PayMany::CheckTotal(db()), Money());
    EXPECT_FALSE(PayMany::AnyCheckToPrint(db()));
}

// The list built again for another check date keeps what the user chose on the one before.
TEST_P(PayManySelectionTest, AListBuiltAgainKeepsTheChoicesOfTheOneBefore)
{
    addDue(QStringLiteral("V200"), QStringLiteral("C"), 80, june(10), june(30));
    addDue(QStringLiteral("V300"), QStringLiteral("D"), 40, june(10), june(30));
    PayMany::BuildPayManyTables(db(), {}, june(14));
    ASSERT_EQ(PayMany::SetPayment(db(), QStringLiteral("V100"), Money::fromWhole(120)), QString());
    PayMany::SetSelected(db(), QStringLiteral("V200"), false);
    QList<PayMany::VendorRow> before = PayMany::Vendors(db());
    // A vendor listed before that is gone from the new list (paid meanwhile, say).
    before.append(
        PayMany::VendorRow{QStringLiteral("V900"), QStringLiteral("Gone"), Money::fromWhole(5), Money::fromWhole(1), false, {}, {}});

    // Past the terms' ten days: V100 owes 150.00 now, and the 120.00 typed stays.
    PayMany::BuildPayManyTables(db(), {}, QDate(2024, 6, 30));
    PayMany::KeepChoices(db(), before);
    EXPECT_EQ(vendorRows(),
              (QStringList{"V100 150.00 120.00 Yes 2024-07-20", "V200 80.00 80.00 No 2024-06-30", "V300 40.00 40.00 Yes 2024-06-30"}));
    EXPECT_EQ(documentRows(QStringLiteral("V100")), (QStringList{"INV-A 0.00/100.00/0.00", "INV-B 0.00/20.00/30.00"}));
}

TEST_P(PayManySelectionTest, AVendorTotalBeyondTheMoneyRangeIsRefusedNotWrapped)
{
    const QVariant huge = Money::fromUnits(std::numeric_limits<std::int64_t>::max() / 2 + 10).toVariant();
    for (const char* ext : {"H1", "H2"})
        addDue(QStringLiteral("V200"), QString::fromLatin1(ext), 1, june(1), june(30),
               {{"AP PO Total Amount", huge}, {"AP PO Balance Due", huge}});
    EXPECT_THROW(PayMany::BuildPayManyTables(db(), {}, june(14)), std::range_error);
}

// A vendor's documents in the order a payment fills them, each with the discount its own terms and date
// give and its vendor number ("Not Known" when blank), under the vendor however its ID is typed on them.
TEST_P(PayManySelectionTest, ListsEachDocumentInFillingOrderWithItsOwnDiscountAndNumber)
{
    const Row discounted{{"AP PO Payment Terms", "2% 10 Net 30"}};
    addDue(QStringLiteral("V200"), QStringLiteral("late"), 10, june(1), QDate(2024, 7, 30));
    addDue(QStringLiteral("V200"), QStringLiteral("same-1"), 20, june(5), QDate(2024, 7, 5));
    addDue(QStringLiteral("V200"), QStringLiteral("same-2"), 30, june(5), QDate(2024, 7, 5), discounted);
    addDue(QStringLiteral("V200"), QStringLiteral("earlier"), 40, june(3), QDate(2024, 7, 5), discounted);
    addDue(QStringLiteral("v200"), QStringLiteral("undated"), 50, june(1), {});
    // Blank vendor numbers of every kind, one of them earning its discount too.
    addDue(QStringLiteral("V300"), QStringLiteral("empty"), 100, june(10), june(30),
           {{"AP PO Vendor Invoice No", ""}, {"AP PO Payment Terms", "2% 10 Net 30"}});
    addDue(QStringLiteral("V300"), QStringLiteral("null"), 10, june(10), QDate(2024, 7, 1), {{"AP PO Vendor Invoice No", QVariant()}});
    addDue(QStringLiteral("V300"), QStringLiteral("tab"), 10, june(10), QDate(2024, 7, 2), {{"AP PO Vendor Invoice No", "\t "}});
    addDue(QStringLiteral("V300"), QStringLiteral("spaces"), 10, june(10), QDate(2024, 7, 3), {{"AP PO Vendor Invoice No", "   "}});

    PayMany::BuildPayManyTables(db(), {}, june(14));
    auto listed = [this](const QString& vendor) {
        QStringList out;
        for (const PayMany::DocumentRow& d : PayMany::Documents(db(), vendor))
            out << QStringLiteral("%1 %2 %3/%4").arg(d.reference, d.invoiceNo, d.discount.toPlainString(2), d.applied.toPlainString(2));
        return out;
    };
    // On 14 June "earlier" (3 June) is past its ten days, "same-2" (5 June) within them.
    EXPECT_EQ(listed(QStringLiteral("V200")),
              (QStringList{"undated INV-undated 0.00/50.00", "earlier INV-earlier 0.00/40.00", "same-1 INV-same-1 0.00/20.00",
                           "same-2 INV-same-2 0.60/29.40", "late INV-late 0.00/10.00"}));
    EXPECT_EQ(listed(QStringLiteral("V300")), (QStringList{"empty Not Known 2.00/98.00", "null Not Known 0.00/10.00",
                                                           "tab Not Known 0.00/10.00", "spaces Not Known 0.00/10.00"}));
    EXPECT_EQ(vendorRows(),
              (QStringList{"V100 148.00 148.00 Yes 2024-07-20", "V200 149.40 149.40 Yes 2024-07-30", "V300 128.00 128.00 Yes 2024-07-03"}));
}

// The list takes the same statements for a few documents as for many: none of them a row at a time.
TEST_P(PayManySelectionTest, TakesTheSameRequestsForAnyNumberOfDocuments)
{
    auto requestsOfBuild = [this] {
        const quint64 before = db().requestsSent();
        PayMany::BuildPayManyTables(db(), {}, june(14));
        return db().requestsSent() - before;
    };
    requestsOfBuild(); // prepares the statements once
    const quint64 few = requestsOfBuild();
    addManyVouchers();
    EXPECT_EQ(requestsOfBuild(), few);
    // 750 documents of 10.00 less 0.20 each.
    EXPECT_EQ(vendorRows(), (QStringList{"V100 148.00 148.00 Yes 2024-07-20", "V200 7350.00 7350.00 Yes 2024-06-30",
                                         "V300 7350.00 7350.00 Yes 2024-06-30"}));
    const QList<PayMany::DocumentRow> v300 = PayMany::Documents(db(), QStringLiteral("V300"));
    ASSERT_EQ(v300.size(), 750);
    EXPECT_EQ(std::count_if(v300.begin(), v300.end(),
                            [](const PayMany::DocumentRow& d) { return d.invoiceNo == QStringLiteral("Not Known"); }),
              250);
    EXPECT_TRUE(std::all_of(v300.begin(), v300.end(), [](const PayMany::DocumentRow& d) { return d.discount == Money::fromCents(20); }));
}

// The server never vacuums a session's own tables: a list built again, or emptied and built again, takes
// the room of one list, not of every list before it.
TEST_P(PayManySelectionTest, AListBuiltAgainTakesTheRoomOfOneList)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a server's work tables";
    addManyVouchers();
    auto room = [this] {
        return db()
            .scalar(QStringLiteral("SELECT pg_relation_size('\"ap pay many detail\"') + pg_relation_size('\"ap pay many header\"')"))
            .toLongLong();
    };
    PayMany::BuildPayManyTables(db(), {}, june(14));
    const qint64 once = room();
    for (int i = 0; i < 4; ++i)
        PayMany::BuildPayManyTables(db(), {}, june(14));
    EXPECT_EQ(room(), once);
    PayMany::Clear(db());
    EXPECT_EQ(room(), 0);
    PayMany::BuildPayManyTables(db(), {}, june(14));
    EXPECT_EQ(room(), once);
    EXPECT_EQ(PayMany::Documents(db(), QStringLiteral("V200")).size(), 750);
}

TORVIK_ON_EVERY_BACKEND(PayManySelectionTest);

TEST_P(PayManyRunTest, IsRefusedBeforeAnythingIsWrittenOrPrinted)
{
    struct Case {
        const char* what;
        std::function<void(PayManyRun::Inputs&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"blank number", [](PayManyRun::Inputs& in) { in.firstCheckNo = QStringLiteral("  "); },
         "Transaction cancel! Please Enter Check Number"},
        {"no vendor selected",
         [this](PayManyRun::Inputs&) {
             for (const char* v : {"V100", "V200", "V300"})
                 PayMany::SetSelected(db(), QString::fromLatin1(v), false);
         },
         "There are no checks to print!"},
        {"no such bank", [](PayManyRun::Inputs& in) { in.bankAccount = QStringLiteral("10'10"); }, "Bank account is not valid!"},
        {"not a number", [](PayManyRun::Inputs& in) { in.firstCheckNo = QStringLiteral("10a1"); }, "Please enter a valid check number!"},
        {"signed number", [](PayManyRun::Inputs& in) { in.firstCheckNo = QStringLiteral("-5"); }, "Please enter a valid check number!"},
        {"bank of no cash account",
         [this](PayManyRun::Inputs&) {
             db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA Asset Type] = 'Bank' WHERE [GL COA Account No] = '1010'"));
         },
         "Not a valid Cash Account!"},
        {"closed period", [this](PayManyRun::Inputs&) { CompanyRows::setMonthlyPeriods(db(), 2024, {6}); }, nullptr},
    };
    const QStringList before = paymentWorld();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case's change is taken back with this transaction.
        Transaction tx(db());
        PayManyRun::Inputs in = inputs();
        k.change(in);
        PayManyRun::Hooks h = hooks();
        bool asked = false;
        h.printerReady = [&asked] { return asked = true; };
        const PayManyRun::Outcome out = PayManyRun::Run(db(), in, h);
        EXPECT_EQ(out.result, Result::Refused);
        ASSERT_EQ(out.notices.size(), 1);
        if (k.message)
            EXPECT_EQ(out.notices[0].text, QString::fromLatin1(k.message));
        else
            EXPECT_FALSE(out.notices[0].text.isEmpty());
        EXPECT_FALSE(asked);
        EXPECT_EQ(checksShown, 0);
        EXPECT_EQ(paymentWorld(), before);
    }
}

TEST_P(PayManyRunTest, NumbersTheChecksPastUsedNumbersOfThisBankOnly)
{
    addPayment(QStringLiteral("1002"), 10);                                    // used on this bank
    addPayment(QStringLiteral("1001"), 10, {{"AP PAY Bank Account", "1020"}}); // another bank's number is free here
    QStringList asked;
    QStringList answers{QStringLiteral("abc"), QStringLiteral("1010")};
    PayManyRun::Hooks h = hooks();
    h.askNumber = [&](const QString& used) -> std::optional<QString> {
        asked << used;
        return answers.takeFirst();
    };
    PayManyRun::Inputs in = inputs();
    in.order = PayManyRun::Order::ZipCode;
    const std::optional<QList<PayManyRun::Check>> checks = PayManyRun::NumberChecks(db(), in, h);
    ASSERT_TRUE(checks);
    QStringList numbered;
    for (const PayManyRun::Check& k : *checks)
        numbered << k.vendorId + QLatin1Char(' ') + k.checkNo;
    // Postal order: V200 (10000), V300 (20000), V100 (30000); a non-number answer is asked again.
    EXPECT_EQ(numbered, (QStringList{"V200 1001", "V300 1010", "V100 1011"}));
    EXPECT_EQ(asked, (QStringList{"1002", "1002"}));

    // Giving up at the question writes nothing.
    h.askNumber = [](const QString&) { return std::optional<QString>(); };
    const QStringList before = paymentWorld();
    EXPECT_EQ(PayManyRun::Run(db(), inputs(), h).result, Result::Cancelled);
    EXPECT_EQ(paymentWorld(), before);
    EXPECT_EQ(checksShown, 0);
}

TEST_P(PayManyRunTest, APostedRunPaysTheSelectedVendorsWithOneLedgerEntryPerCheck)
{
    PayMany::SetSelected(db(), QStringLiteral("V300"), false);
    PayMany::SetPayment(db(), QStringLiteral("V200"), Money::fromDouble(310));
    const QString v300Before = vendorFigures(QStringLiteral("V300"));
    PayManyRun::Hooks h = hooks();
    bool answered = false;
    h.printedCorrectly = [&] { return answered = true; };
    // Told each check before it posts, once the question is answered; a check run posts all its printed
    // checks, so an answer to stop is not taken.
    QStringList told;
    h.posting = [&](int done, int total) {
        told << QStringLiteral("%1/%2 answered=%3 posted=%4")
                    .arg(done)
                    .arg(total)
                    .arg(answered)
                    .arg(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AP Payment Header] WHERE [AP PAY Posted YN] = 1")).toInt());
        return false;
    };
    const PayManyRun::Outcome out = PayManyRun::Run(db(), inputs(), h);
    ASSERT_EQ(out.result, Result::Posted);
    EXPECT_EQ(told, (QStringList{"0/2 answered=1 posted=0", "1/2 answered=1 posted=1"}));
    EXPECT_EQ(checksShown, 1);
    ASSERT_EQ(out.notices.size(), 1);
    EXPECT_EQ(out.notices[0].text, QStringLiteral("Transaction Posted!"));
    // Vendor-name order: Acme Tools (V200), then Vendor V100.
    EXPECT_EQ(payments(), (QStringList{"V200 1001 310.00 1 0", "V100 1002 148.00 1 0"}));
    EXPECT_EQ(document(a), QStringLiteral("100.00/0.00"));
    EXPECT_EQ(document(b), QStringLiteral("50.00/0.00"));
    EXPECT_EQ(document(c), QStringLiteral("300.00/0.00"));
    EXPECT_EQ(document(d), QStringLiteral("10.00/10.00"));
    EXPECT_EQ(document(e), QStringLiteral("0.00/75.00"));
    // Bank 1010 pays 458.00; payables fall by that and the 2.00 discount.
    EXPECT_EQ(balances(), QStringLiteral("-458.00 460.00 -2.00"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [GL Transaction]")).toInt(), 2);
    EXPECT_EQ(vendorFigures(QStringLiteral("V300")), v300Before);
    // Each paid vendor has one payment more, and owes the amount and the discount less.
    EXPECT_EQ(vendorFigures(QStringLiteral("V200")), QStringLiteral("P0.00/0 L0.00/0 Pay310.00/1 L310.00/1 Owed-310.00"));
    EXPECT_EQ(vendorFigures(QStringLiteral("V100")), QStringLiteral("P0.00/0 L0.00/0 Pay148.00/1 L148.00/1 Owed-150.00"));
    EXPECT_EQ(nextCheckNo(), QStringLiteral("1003"));
    EXPECT_EQ(out.nextCheckNo, QStringLiteral("1003"));
    // The next selection lists only what stays open.
    PayMany::BuildPayManyTables(db(), {}, june(14));
    EXPECT_EQ(vendorRows(), (QStringList{"V200 10.00 10.00 Yes 2024-07-03", "V300 75.00 75.00 Yes 2024-07-04"}));
}

TEST_P(PayManyRunTest, AVoidedRunLeavesTheDocumentsAndSpendsTheNumbersItPrinted)
{
    addPayment(QStringLiteral("2002"), 10);
    PayManyRun::Hooks h = hooks(false);
    h.askNumber = [](const QString&) { return std::optional<QString>(QStringLiteral("2010")); };
    const QStringList documentsBefore = CompanyRows::tableRows(db(), {"AP Purchase", "AP Vendor", "GL Transaction", "GL Account Totals"});
    const PayManyRun::Outcome out = PayManyRun::Run(db(), inputs(QStringLiteral("2001")), h);
    ASSERT_EQ(out.result, Result::Voided);
    ASSERT_EQ(out.notices.size(), 1);
    EXPECT_EQ(out.notices[0].text, QStringLiteral("Your Checks have been Voided"));
    EXPECT_EQ(payments(), (QStringList{"V100 2002 10.00 0 0", "V200 2001 320.00 0 1", "V100 2010 148.00 0 1", "V300 2011 75.00 0 1"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [AP Payment Invoice Cross Reference]")).toInt(), 0);
    EXPECT_EQ(CompanyRows::tableRows(db(), {"AP Purchase", "AP Vendor", "GL Transaction", "GL Account Totals"}), documentsBefore);
    // Past the last number printed, the one typed at the question.
    EXPECT_EQ(nextCheckNo(), QStringLiteral("2012"));
    // The selection stays as it was, with the numbers given.
    EXPECT_EQ(PayMany::Vendors(db()).value(0).checkNo, QStringLiteral("2010"));
}

TEST_P(PayManyRunTest, APaymentThatFailsToPostLeavesTheOthersPostedAndItselfUntouched)
{
    // The second check's posting fails after its writes, as the database would.
    FaultSeam::failAt(PayManyRun::kFaultPoint, 2);
    const PayManyRun::Outcome out = PayManyRun::Run(db(), inputs(), hooks());
    ASSERT_EQ(out.result, Result::Posted);
    // Acme Tools (V200) 1001 posted, Vendor V100 1002 failed, Zenith Paper (V300) 1003 posted.
    EXPECT_EQ(payments(), (QStringList{"V200 1001 320.00 1 0", "V100 1002 148.00 0 0", "V300 1003 75.00 1 0"}));
    EXPECT_EQ(document(a), QStringLiteral("0.00/100.00"));
    EXPECT_EQ(document(b), QStringLiteral("0.00/50.00"));
    EXPECT_EQ(document(c), QStringLiteral("300.00/0.00"));
    EXPECT_EQ(document(e), QStringLiteral("75.00/0.00"));
    EXPECT_EQ(balances(), QStringLiteral("-395.00 395.00 0.00"));
    EXPECT_EQ(vendorFigures(QStringLiteral("V100")), QStringLiteral("P0.00/0 L0.00/0 Pay0.00/0 L0.00/0 Owed0.00"));
    QStringList texts;
    for (const Notice& m : out.notices.list)
        texts << m.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Error in Postpayments")));
    EXPECT_TRUE(texts.filter(QStringLiteral("V100 (check 1002)")).size() == 1) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts.last(), QStringLiteral("Transaction Posted!"));
    // The printed checks are spent, the failed one too.
    EXPECT_EQ(nextCheckNo(), QStringLiteral("1004"));
}

TEST_P(PayManyRunTest, TwoWorkstationsNeverGiveOneCheckNumberTwice)
{
    std::unique_ptr<Database> other = company_->openSecondConnection();
    PayMany::BuildPayManyTables(*other, {}, june(14));
    PayMany::SetSelected(*other, QStringLiteral("V100"), false);
    PayMany::SetSelected(*other, QStringLiteral("V200"), false);
    // While this workstation waits at the printer, the other one runs its checks with the same numbers.
    PayManyRun::Hooks h = hooks();
    PayManyRun::Outcome theirs;
    h.printerReady = [&] {
        theirs = PayManyRun::Run(*other, inputs(), hooks());
        return true;
    };
    const PayManyRun::Outcome ours = PayManyRun::Run(db(), inputs(), h);
    ASSERT_EQ(theirs.result, Result::Posted);
    EXPECT_EQ(ours.result, Result::Refused);
    ASSERT_EQ(ours.notices.size(), 1);
    EXPECT_TRUE(ours.notices[0].text.startsWith(QStringLiteral("Check 1001 was written on this bank account meanwhile")))
        << ours.notices[0].text.toStdString();
    EXPECT_EQ(payments(), QStringList{"V300 1001 75.00 1 0"});
    // Started again on the stale selection, which still holds V300's document paid by the other: refused
    // before a check is printed, nothing written.
    checksShown = 0;
    const PayManyRun::Outcome stale = PayManyRun::Run(db(), inputs(nextCheckNo()), hooks());
    EXPECT_EQ(stale.result, Result::Refused);
    EXPECT_TRUE(stale.listStale);
    ASSERT_EQ(stale.notices.size(), 1);
    EXPECT_TRUE(stale.notices[0].text.contains(QStringLiteral("V300 (E)"))) << stale.notices[0].text.toStdString();
    EXPECT_EQ(checksShown, 0);
    EXPECT_EQ(payments(), QStringList{"V300 1001 75.00 1 0"});
    // On the list made afresh the run numbers past the other's check and pays what is still open.
    PayMany::BuildPayManyTables(db(), {}, june(14));
    const PayManyRun::Outcome again = PayManyRun::Run(db(), inputs(nextCheckNo()), hooks());
    EXPECT_EQ(again.result, Result::Posted);
    EXPECT_EQ(document(e), QStringLiteral("75.00/0.00"));
    EXPECT_EQ(payments(), (QStringList{"V300 1001 75.00 1 0", "V200 1002 320.00 1 0", "V100 1003 148.00 1 0"}));
    EXPECT_EQ(balances().section(QLatin1Char(' '), 0, 0), QStringLiteral("-543.00"));
}

TEST_P(PayManyRunTest, AVoidedRunLeavesACheckPostedMeanwhileByAnotherWorkstation)
{
    std::unique_ptr<Database> other = company_->openSecondConnection();
    PayManyRun::Hooks h = hooks(false);
    // While the question waits, the other workstation posts V100's printed check from Cash Payments.
    h.printedCorrectly = [&] {
        const int id = db().scalar(QStringLiteral("SELECT [AP PAY ID] FROM [AP Payment Header] WHERE [AP PAY Vendor No] = 'V100'")).toInt();
        EXPECT_TRUE(Purchasing_Module::PostPayments(*other, QStringLiteral("V100"), QStringLiteral("1002"), QStringLiteral("1010"),
                                                    Purchasing_Module::ApplicationsOf(*other, id)));
        return false;
    };
    const PayManyRun::Outcome out = PayManyRun::Run(db(), inputs(), h);
    ASSERT_EQ(out.result, Result::Voided);
    EXPECT_EQ(payments(), (QStringList{"V200 1001 320.00 0 1", "V100 1002 148.00 1 0", "V300 1003 75.00 0 1"}));
    EXPECT_EQ(applications(
                  db().scalar(QStringLiteral("SELECT [AP PAY ID] FROM [AP Payment Header] WHERE [AP PAY Check No] = '1002'")).toInt()),
              (QStringList{"A:98.00:2.00", "B:50.00:0.00"}));
    EXPECT_EQ(document(a), QStringLiteral("100.00/0.00"));
    EXPECT_EQ(document(c), QStringLiteral("0.00/300.00"));
    ASSERT_EQ(out.notices.size(), 2);
    EXPECT_TRUE(out.notices[0].text.startsWith(QStringLiteral("Check 1002 was posted meanwhile"))) << out.notices[0].text.toStdString();
    EXPECT_EQ(out.notices[1].text, QStringLiteral("These checks were voided: V200 (check 1001), V300 (check 1003)."));
    EXPECT_TRUE(out.listStale) << "the list still offers the documents the check posted meanwhile paid";
}

// The question waited so long that another workstation found the run cut off and answered it: the
// answer given here then does nothing, and says so, whichever it is.
TEST_P(PayManyRunTest, ARunAnsweredElsewhereWhileItsQuestionWaitedIsNotAnsweredAgain)
{
    for (const bool printed : {false, true}) {
        SCOPED_TRACE(printed ? "printed" : "not printed");
        std::unique_ptr<Database> other = company_->openSecondConnection();
        PayManyRun::Hooks h = hooks(printed);
        QStringList left;
        h.printedCorrectly = [&] {
            // What the other workstation's No leaves: the run's checks void, paying nothing, the run gone.
            other->exec(QStringLiteral("DELETE FROM [AP Payment Invoice Cross Reference] WHERE [AP CROSS Payment ID] IN "
                                       "(SELECT [AP CR Payment ID] FROM [AP Check Run])"));
            other->exec(QStringLiteral("UPDATE [AP Payment Header] SET [AP PAY Void] = 1 WHERE [AP PAY ID] IN "
                                       "(SELECT [AP CR Payment ID] FROM [AP Check Run])"));
            other->exec(QStringLiteral("DELETE FROM [AP Check Run]"));
            left = payments();
            return printed;
        };
        const QStringList ledgerBefore = CompanyRows::tableRows(db(), {"GL Transaction", "GL Account Totals", "AP Purchase"});
        const PayManyRun::Outcome out = PayManyRun::Run(db(), inputs(), h);
        EXPECT_EQ(out.result, Result::Refused);
        EXPECT_TRUE(out.written) << "the list is built afresh";
        ASSERT_EQ(out.notices.size(), 1);
        EXPECT_TRUE(out.notices[0].text.startsWith(QStringLiteral("This check run was answered at another workstation")))
            << out.notices[0].text.toStdString();
        EXPECT_EQ(payments(), left);
        EXPECT_EQ(CompanyRows::tableRows(db(), {"GL Transaction", "GL Account Totals", "AP Purchase"}), ledgerBefore);
        db().exec(QStringLiteral("DELETE FROM [AP Payment Header]"));
    }
}

TORVIK_ON_EVERY_BACKEND(PayManyRunTest);

} // namespace
