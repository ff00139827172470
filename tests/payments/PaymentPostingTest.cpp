// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payments/PaymentsFixture.h"

#include "platform/db/DbError.h"
#include "posting/LedgerMessages.h"
#include "receivables/engine/MonthEnd.h"

#include <thread>

using Purchasing_Module::Application;

// Runs vendor payments through posting, refusal and voiding against a real database, and checks
// the early payment discount and the uniqueness of check numbers as well. A posting test seeds
// open documents and payment rows through the fixture, calls PostPayments (directly or through
// pay) or PostVoid, then compares the ledger, the documents, the payment and the vendor's figures
// as short strings. Refusal tests take a snapshot with paymentWorld once the seeding is done and
// expect it unchanged afterwards. The two workstation tests give each worker its own Database and
// judge the sums after both have finished.
class PaymentPostingTest : public PaymentsTest {
protected:
    // The payments and their count, this year and over the lifetime (the documents here were never
    // posted, so their purchases are not in the stored figures).
    static QString paymentFigures(const VendorStatistics::Figures& f)
    {
        // One string holds all four figures, for example "1000.00/1 1000.00/1", so a single
        // comparison covers them and a failure prints both sides whole.
        return QStringLiteral("%1/%2 %3/%4")
            .arg(f.ytd.payments.toPlainString(2))
            .arg(f.ytd.paymentCount)
            .arg(f.lifetime.payments.toPlainString(2))
            .arg(f.lifetime.paymentCount);
    }
};

TEST_P(PaymentPostingTest, EarlyPaymentDiscountFollowsTheTermsAndTheDates)
{
    // These terms join "2% 10 Net 30", which the cases use too and which has to be in the list
    // already.
    insert(QStringLiteral("LIST Payment Terms"),
           {{"LIST PAY Description", "Same day"}, {"LIST PAY Discount", 1.0}, {"LIST PAY Discount Days", 0}});
    // The rate is 0 but the window is 10 days, so a payment on the next day is in time and the 0
    // it earns comes from the rate alone.
    insert(QStringLiteral("LIST Payment Terms"),
           {{"LIST PAY Description", "Net 30"}, {"LIST PAY Discount", 0.0}, {"LIST PAY Discount Days", 10}});
    // The days are left out on purpose. Paid a day after the document's date, 2% of 100 would be
    // 2.00 if missing days meant no limit; the expected 0 pins them to a window of 0 days.
    insert(QStringLiteral("LIST Payment Terms"), {{"LIST PAY Description", "No days"}, {"LIST PAY Discount", 2.0}});
    insert(QStringLiteral("LIST Payment Terms"),
           {{"LIST PAY Description", "1.5% 10 Net 30"}, {"LIST PAY Discount", 1.5}, {"LIST PAY Discount Days", 10}});
    struct Case {
        const char* what;
        QVariant terms;
        QVariant date;
        double total;
        QVariant paidOn;
        double discount;
    };
    const QVariant none;
    // The window includes its last day: March 1 plus 10 days is March 11, and 2% of 1,234.56 is
    // 24.6912, so 24.69. Halves go up: 2% of 0.25 is 0.005 and gives 0.01, while 1.5% of 0.29 is
    // 0.00435 and gives nothing. The cases that fall back on today need a current date no later
    // than June 20, 2024 for the June 10 documents, and one after March 11 for the text "soon" to
    // earn 0.
    const Case cases[] = {
        {"paid on the last discount day", "2% 10 Net 30", QDate(2024, 3, 1), 1234.56, QDate(2024, 3, 11), 24.69},
        {"paid a day late", "2% 10 Net 30", QDate(2024, 3, 1), 1234.56, QDate(2024, 3, 12), 0},
        {"paid on the document's date", "2% 10 Net 30", QDate(2024, 3, 1), 1234.56, QDate(2024, 3, 1), 24.69},
        {"paid before the document's date", "2% 10 Net 30", QDate(2024, 3, 1), 1234.56, QDate(2024, 2, 20), 24.69},
        {"a half cent rounds up", "2% 10 Net 30", QDate(2024, 3, 1), 0.25, QDate(2024, 3, 2), 0.01},
        {"one and a half cents round up", "2% 10 Net 30", QDate(2024, 3, 1), 0.75, QDate(2024, 3, 2), 0.02},
        {"no payment date is today", "2% 10 Net 30", QDate(2024, 6, 10), 100, none, 2.00},
        {"an empty payment date is today", "2% 10 Net 30", QDate(2024, 6, 10), 100, QString(), 2.00},
        {"a payment date that is no date is today", "2% 10 Net 30", QDate(2024, 3, 1), 100, QStringLiteral("soon"), 0},
        {"a date given as text", "2% 10 Net 30", QDate(2024, 3, 1), 100, QStringLiteral("03/05/2024"), 2.00},
        {"0 days: on the document's date", "Same day", QDate(2024, 3, 1), 100, QDate(2024, 3, 1), 1.00},
        {"0 days: the day after", "Same day", QDate(2024, 3, 1), 100, QDate(2024, 3, 2), 0},
        {"a rate of 0", "Net 30", QDate(2024, 3, 1), 100, QDate(2024, 3, 2), 0},
        {"terms that are not in the list", "2% 15", QDate(2024, 3, 1), 100, QDate(2024, 3, 2), 0},
        {"no terms", none, QDate(2024, 3, 1), 100, QDate(2024, 3, 2), 0},
        {"no document date", "2% 10 Net 30", none, 100, QDate(2024, 3, 2), 0},
        {"terms without days count 0 days", "No days", QDate(2024, 3, 1), 100, QDate(2024, 3, 2), 0},
        // 1.5% is the decimal typed, not the binary fraction below it: 0.00495 held to four places is 0.0050.
        {"1.5% of 0.33 earns a cent", "1.5% 10 Net 30", QDate(2024, 3, 1), 0.33, QDate(2024, 3, 2), 0.01},
        {"1.5% of 0.29 stays below the half", "1.5% 10 Net 30", QDate(2024, 3, 1), 0.29, QDate(2024, 3, 2), 0},
        {"1.5% of 9,000,000,000.33", "1.5% 10 Net 30", QDate(2024, 3, 1), 9000000000.33, QDate(2024, 3, 2), 135000000.01},
    };
    for (const Case& c : cases) {
        // Each case gets a document of its own, named after the case and cut to 40 characters.
        // Terms and date go in as extra fields, where an invalid QVariant stands for a missing
        // value.
        const int doc = addOpenDocument(QString::fromLatin1(c.what).left(40), c.total, QDate(),
                                        {{"AP PO Payment Terms", c.terms}, {"AP PO Date", c.date}});
        EXPECT_EQ(Purchasing_Module::GetAPInvoiceDiscount(db(), doc, c.paidOn), usd(c.discount)) << c.what;
    }
    // An unknown document number is not an error: the result is a zero amount, the same as for a
    // document that earns no discount.
    EXPECT_EQ(Purchasing_Module::GetAPInvoiceDiscount(db(), 99999, QDate(2024, 3, 2)), Money()) << "no such document";
}

// A check of 1,000.00 pays 600.00 of one voucher with a discount of 12.00 and 300.00 of another; 100.00
// pays no document yet. The void takes it all back.
TEST_P(PaymentPostingTest, PostingAndVoidingACheckMoveTheBooksTheDocumentsAndTheVendor)
{
    // 600.00 and the 12.00 discount settle this document exactly, while 300.00 leaves the second
    // one owing 200.00, so full and partial payment are both covered by one check.
    const int a = addOpenDocument(QStringLiteral("V-1"), 612);
    const int b = addOpenDocument(QStringLiteral("V-2"), 500);
    const int id = addPayment(QStringLiteral("1001"), 1000);
    // Taken before the posting, because the void further down must bring the vendor back to
    // exactly these figures.
    const QString before = vendorFigures();

    const auto posted = pay(QStringLiteral("1001"), {{a, "V-1", usd(600), usd(12)}, {b, "V-2", usd(300), Money()}});
    ASSERT_TRUE(posted) << posted.notices.list.value(0).text.toStdString();
    // Cash is credited with the check's 1,000.00 and 5300 with the 12.00 discount; payables take
    // the sum, 1,012.00. The 100.00 that pays no document is part of that debit, so the entry
    // balances whatever has been applied.
    EXPECT_EQ(ledgerLines(), QStringList({"1010 D0.00 C1000.00", "2000 D1012.00 C0.00", "5300 D0.00 C12.00"}));
    const QSqlRecord h = header();
    EXPECT_EQ(h.value("GL TRANS Document #").toString(), QStringLiteral("CASH PAY 1001-1010"));
    EXPECT_EQ(h.value("GL TRANS Type").toString(), QStringLiteral("Cash Payment"));
    EXPECT_EQ(h.value("GL TRANS Reference").toString(), QStringLiteral("Vendor V100"));
    EXPECT_EQ(h.value("GL TRANS Source").toString(), QStringLiteral("CASH PAY 1001"));
    // The string reads paid, then still owed. The discount counts as paid, which is why 612.00
    // stands here and not 600.00.
    EXPECT_EQ(document(a), QStringLiteral("612.00/0.00"));
    EXPECT_EQ(document(b), QStringLiteral("300.00/200.00"));
    // The fields are the posted flag, the void flag, the status and the amount not applied:
    // 1,000.00 less 600.00 and 300.00. The discount takes nothing from the check, so it does not
    // lower the 100.00.
    EXPECT_EQ(paymentState(id), QStringLiteral("1 0 Posted 100.00"));
    EXPECT_EQ(applications(id), QStringList({"V-1:600.00:12.00", "V-2:300.00:0.00"}));
    // Owed falls by the whole payables debit: the check and the discount.
    EXPECT_EQ(vendorFigures(), QStringLiteral("P0.00/0 L0.00/0 Pay1000.00/1 L1000.00/1 Owed-1012.00"));
    // Balances are debits less credits for cash, payables and discounts, in that order.
    EXPECT_EQ(balances(), QStringLiteral("-1000.00 1012.00 -12.00"));
    // Posting moves the stored figures by the payment, while compute works them out again from the
    // records as of June 14, 2024. Both ways must agree, or a recalculation would change a vendor
    // nobody had touched.
    EXPECT_EQ(paymentFigures(*VendorStatistics::stored(db(), QStringLiteral("V100"))),
              paymentFigures(VendorStatistics::compute(db(), QStringLiteral("V100"), QDate(2024, 6, 14))))
        << "the payment figures are what a recalculation writes";

    const auto again = pay(QStringLiteral("1001"), {{a, "V-1", usd(600), usd(12)}});
    EXPECT_FALSE(again) << "a posted payment is never posted twice";
    // The refusal alone would not show that nothing was booked; unchanged balances do.
    EXPECT_EQ(balances(), QStringLiteral("-1000.00 1012.00 -12.00"));

    const auto voided = Purchasing_Module::PostVoid(db(), QStringLiteral("V100"), QStringLiteral("1001"), QStringLiteral("1010"));
    ASSERT_TRUE(voided) << voided.notices.list.value(0).text.toStdString();
    // After the void, header() gives the void's own entry. It points back to the payment through
    // its description, which repeats the source of the first entry, without the bank that the
    // document number carries.
    EXPECT_EQ(header().value("GL TRANS Document #").toString(), QStringLiteral("VOID 1001"));
    EXPECT_EQ(header().value("GL TRANS Type").toString(), QStringLiteral("Void Check"));
    EXPECT_EQ(header().value("GL TRANS Description").toString(), QStringLiteral("CASH PAY 1001"));
    EXPECT_EQ(balances(), QStringLiteral("0.00 0.00 0.00"));
    EXPECT_EQ(document(a), QStringLiteral("0.00/612.00"));
    EXPECT_EQ(document(b), QStringLiteral("0.00/500.00"));
    // Only the void flag changes. The payment stays posted and keeps its unapplied 100.00 as a
    // record of what it was.
    EXPECT_EQ(paymentState(id), QStringLiteral("1 1 Posted 100.00"));
    EXPECT_EQ(vendorFigures(), before);
    EXPECT_EQ(paymentFigures(*VendorStatistics::stored(db(), QStringLiteral("V100"))),
              paymentFigures(VendorStatistics::compute(db(), QStringLiteral("V100"), QDate(2024, 6, 14))));

    const QStringList world = paymentWorld();
    EXPECT_FALSE(Purchasing_Module::PostVoid(db(), QStringLiteral("V100"), QStringLiteral("1001"), QStringLiteral("1010")))
        << "a void check is not voided twice";
    // The list of applications is empty, so no document can be the cause of this refusal; it has
    // to come from the state of the payment itself.
    EXPECT_FALSE(pay(QStringLiteral("1001"), {})) << "a void check is not posted again";
    EXPECT_EQ(paymentWorld(), world);
}

// A check that paid one voucher in full and another in part, the month close, then the check is voided:
// the paid voucher owes again and loses its cleared mark, as does the check; the next close leaves them.
TEST_P(PaymentPostingTest, AVoidedCheckAfterTheCloseOpensItsDocumentsAgain)
{
    const int a = addOpenDocument(QStringLiteral("V-1"), 612);
    const int b = addOpenDocument(QStringLiteral("V-2"), 500);
    // Paid in full, but by no application of check 1001. It shows that the void clears marks just
    // on the documents the check paid, not on all of the vendor's.
    const int settled = addOpenDocument(QStringLiteral("V-3"), 40, QDate(2024, 6, 1),
                                        {{"AP PO Amount Paid", money(40)}, {"AP PO Balance Due", money(0)}});
    // 912.00 is 600.00 and 312.00 with nothing left over. V-2 still owes 188.00 afterwards, so the
    // close must not mark it.
    const int id = addPayment(QStringLiteral("1001"), 912);
    ASSERT_TRUE(pay(QStringLiteral("1001"), {{a, "V-1", usd(600), usd(12)}, {b, "V-2", usd(312), Money()}}));
    // Reads the marks afresh at each call, in a fixed order: V-1, V-2, V-3, then the check.
    const auto marks = [&] {
        QStringList out;
        for (int doc : {a, b, settled})
            out << db().scalar(QStringLiteral("SELECT [AP PO Cleared YN] FROM [AP Purchase] WHERE [AP PO Document No] = ?"), {doc})
                       .toString();
        out << db().scalar(QStringLiteral("SELECT [AP PAY Cleared] FROM [AP Payment Header] WHERE [AP PAY ID] = ?"), {id}).toString();
        return out.join(QLatin1Char(' '));
    };
    ASSERT_TRUE(MonthEnd::MonthEndPurchases(db()).ok());
    EXPECT_EQ(marks(), QStringLiteral("1 0 1 1"));

    ASSERT_TRUE(Purchasing_Module::PostVoid(db(), QStringLiteral("V100"), QStringLiteral("1001"), QStringLiteral("1010")));
    EXPECT_EQ(document(a), QStringLiteral("0.00/612.00"));
    EXPECT_EQ(marks(), QStringLiteral("0 0 1 0")) << "a document the void left alone keeps its mark";
    // A second close must not bring the marks back: V-1 owes 612.00 again, and the check is void
    // although still posted.
    ASSERT_TRUE(MonthEnd::MonthEndPurchases(db()).ok());
    EXPECT_EQ(marks(), QStringLiteral("0 0 1 0"));
}

TEST_P(PaymentPostingTest, APaymentWithoutApplicationsPaysNoDocumentAndStillReachesTheBooks)
{
    addPayment(QStringLiteral("1001"), 250);
    ASSERT_TRUE(pay(QStringLiteral("1001"), {}));
    // With no discount there is no line for 5300, and the whole 250.00 is debited to payables.
    EXPECT_EQ(ledgerLines(), QStringList({"1010 D0.00 C250.00", "2000 D250.00 C0.00"}));
    EXPECT_EQ(vendorMoney(QStringLiteral("AP VEN Financial Period 1")), usd(-250));
}

TEST_P(PaymentPostingTest, ARefusedPaymentOrVoidWritesNothing)
{
    const int doc = addOpenDocument(QStringLiteral("V-1"), 100);
    // Posted and open for 50.00, so its vendor is the one thing that can get it refused in the
    // cases below.
    const int other = addPurchase(
        QStringLiteral("Voucher"), QStringLiteral("W-1"),
        {{"AP PO Vendor ID", "V200"}, {"AP PO Posted YN", 1}, {"AP PO Total Amount", money(50)}, {"AP PO Balance Due", money(50)}});
    addPayment(QStringLiteral("1001"), 100);
    addPayment(QStringLiteral("1002"), 100, {{"AP PAY Posted YN", 1}, {"AP PAY Status", "Posted"}});
    addPayment(QStringLiteral("1003"), 0);
    addPayment(QStringLiteral("1004"), 100, {{"AP PAY Vendor No", "V999"}});
    addPayment(QStringLiteral("1005"), 100, {{"AP PAY Transaction Date", QDate(2024, 2, 10)}});
    // Two rows of one vendor, check number and bank (an opening payment is outside the bank's register).
    addPayment(QStringLiteral("1006"), 100);
    addPayment(QStringLiteral("1006"), 100, {{"AP PAY Type", "Beg Balance Receipt"}});
    insert(QStringLiteral("BANK Accounts"), {{"BANK ACCT ID", "1200"}, {"BANK ACCT Name", "Cash Receivable"}});
    addPayment(QStringLiteral("1007"), 100, {{"AP PAY Bank Account", "1200"}});
    addPayment(QStringLiteral("1008"), 200);
    // Posted already, so that its void is refused for being a credit memo and not for being
    // unposted.
    addPayment(QStringLiteral("CM 7"), 100, {{"AP PAY Type", "Credit Memo"}, {"AP PAY Posted YN", 1}, {"AP PAY Bank Account", "None"}});
    // Closes period 2, where payment 1005 with its date of February 10 falls. All seeding has to
    // come before the snapshot on the next line, which every case is compared with.
    setPeriods({2});
    const QStringList world = paymentWorld();

    // The defaults fit most rows: a posting for V100. A row spells out the last two members just
    // where it voids or names another vendor.
    struct Case {
        const char* what;
        QString check;
        QList<Application> apps;
        bool isVoid = false;
        QString vendor = QStringLiteral("V100");
    };
    // Amounts are chosen to hit one limit where possible. 95.00 fits check 1001, but with the
    // 10.00 discount it asks 105.00 of a document owing 100.00. Check 1008 is for 200.00, so 60.00
    // and 50.00 fit the check and together exceed the document. In the mixed case the good
    // document comes first, so its part must be undone when the second is refused.
    const Case cases[] = {
        {"no such check", "9999", {}},
        {"posted already", "1002", {}},
        {"nothing to pay", "1003", {}},
        {"more applied than the amount", "1001", {{doc, "V-1", usd(60), Money()}, {doc, "V-1", usd(50), Money()}}},
        {"more than the document owes", "1001", {{doc, "V-1", usd(95), usd(10)}}},
        {"a document listed twice, together more than it owes", "1008", {{doc, "V-1", usd(60), Money()}, {doc, "V-1", usd(50), Money()}}},
        {"a good document, then another vendor's", "1008", {{doc, "V-1", usd(50), Money()}, {other, "W-1", usd(50), Money()}}},
        {"a negative amount", "1001", {{doc, "V-1", usd(-5), Money()}}},
        {"another vendor's document", "1001", {{other, "W-1", usd(50), Money()}}},
        {"a vendor not in the list", "1004", {}, false, "V999"},
        {"a closed period", "1005", {}},
        {"a bank account that is no cash account", "1007", {}},
        {"several payments match", "1006", {}},
        {"the void of an unposted payment", "1001", {}, true},
        {"the void of a credit memo", "CM 7", {}, true},
    };
    // The refusal's words where a document is refused.
    const QString notOpen = QStringLiteral("Document V-1 no longer has %1 open for this payment: it was changed or paid meanwhile. "
                                           "Choose the vendor again to list its documents afresh. Nothing was posted.");
    const QString notTheVendors = QStringLiteral("Document W-1 is not a posted document of this vendor. Nothing was posted.");
    // The amount quoted is what the refused application asks for, discount included: 95.00 and
    // 10.00 make $105.00. For the document listed twice it is the second part, $50.00, since the
    // first 60.00 leaves 40.00 open. Keys must match a case's text word for word, because a case
    // not found here is checked just for giving a notice.
    const std::map<QString, QString> said{
        {"more than the document owes", notOpen.arg("$105.00")},
        {"a document listed twice, together more than it owes", notOpen.arg("$50.00")},
        {"a good document, then another vendor's", notTheVendors},
        {"another vendor's document", notTheVendors},
    };
    for (const Case& c : cases) {
        // The bank must be the one the payment was seeded with; otherwise the call would find no
        // payment and be refused for the wrong reason.
        const QString bank = c.check.startsWith(QLatin1String("CM")) ? QStringLiteral("None")
                             : c.check == QLatin1String("1007")      ? QStringLiteral("1200")
                                                                     : QStringLiteral("1010");
        const auto out = c.isVoid ? Purchasing_Module::PostVoid(db(), c.vendor, c.check, bank)
                                  : Purchasing_Module::PostPayments(db(), c.vendor, c.check, bank, c.apps);
        EXPECT_FALSE(out) << c.what;
        EXPECT_FALSE(out.notices.isEmpty()) << c.what << ": a refusal says why";
        // The last notice carries the refusal. The check for an empty list keeps the index from
        // going to -1 when the expectation above has already failed.
        if (const auto words = said.find(QString::fromLatin1(c.what)); words != said.end() && !out.notices.isEmpty()) {
            EXPECT_EQ(out.notices[out.notices.size() - 1].text, words->second) << c.what;
        }
        EXPECT_EQ(paymentWorld(), world) << c.what;
    }
}

// A payment that would carry the vendor's payments past the books' range is refused with the ledger's
// message, as a rule and not a database failure, and writes nothing.
TEST_P(PaymentPostingTest, APaymentPastTheRangeOfTheVendorsFiguresIsRefused)
{
    addPayment(QStringLiteral("1001"), 250);
    // Leaves room for 249.00 below the largest amount, so the payment of 250.00 goes over by
    // exactly 1.00.
    db().exec(QStringLiteral("UPDATE [AP Vendor] SET [AP VEN Payments Lifetime] = ?"),
              {qlonglong(Money::max().units() - usd(249).units())});
    const QStringList world = paymentWorld();
    const auto out = pay(QStringLiteral("1001"), {});
    EXPECT_FALSE(out);
    EXPECT_FALSE(out.databaseError);
    ASSERT_FALSE(out.notices.isEmpty());
    EXPECT_EQ(out.notices.list.last().text, LedgerMessages::kAmountOutOfRange);
    EXPECT_EQ(paymentWorld(), world);
}

// A check paying more documents than one statement takes, one of them in two parts: each document is
// paid what its applications say, in their order, and the void gives every one back.
TEST_P(PaymentPostingTest, ACheckPayingManyDocumentsPaysAndGivesBackEachOne)
{
    constexpr int kDocuments = 205;
    QList<int> docs;
    QList<Application> apps;
    for (int i = 0; i < kDocuments; ++i) {
        const QString ext = QStringLiteral("M-%1").arg(i);
        docs << addOpenDocument(ext, 10 + i);
        // Document i owes 10 + i and is settled by 9 + i with a discount of 1.00, so every amount
        // differs and a mix-up between documents would show.
        apps << Application{docs.last(), ext, usd(9 + i), usd(1)};
    }
    // The first document twice: 4.00 and then 6.00 with its discount, 10.00 in all.
    apps[0].applied = usd(4);
    // The discount moves to the second part, which keeps the total at 1.00 per document and the
    // sum of discounts at 205.00.
    apps[0].discount = Money();
    // Appended at the very end, far from the first part, so the two can land in different
    // statements and must still add up on one document.
    apps << Application{docs[0], QStringLiteral("M-0"), usd(5), usd(1)};
    Money applied;
    for (const Application& a : apps)
        applied += a.applied;
    // The extra 25.00 stays unapplied. The applications add up to 22,755.00, so the check is for
    // 22,780.00 and payables are debited with 22,985.00.
    const int id = addPayment(QStringLiteral("1001"), applied.toDouble() + 25);

    const auto posted = pay(QStringLiteral("1001"), apps);
    ASSERT_TRUE(posted) << posted.notices.list.value(0).text.toStdString();
    for (int i = 0; i < kDocuments; ++i)
        EXPECT_EQ(document(docs[i]), QStringLiteral("%1.00/0.00").arg(10 + i)) << i;
    const QStringList stored = applications(id);
    // One row per application and not per document: 205 and the second part of M-0.
    ASSERT_EQ(stored.size(), kDocuments + 1);
    EXPECT_EQ(stored.first(), QStringLiteral("M-0:4.00:0.00"));
    EXPECT_EQ(stored[200], QStringLiteral("M-200:209.00:1.00")) << "the second part keeps the order";
    EXPECT_EQ(stored.last(), QStringLiteral("M-0:5.00:1.00"));
    const Money discounts = usd(kDocuments);
    EXPECT_EQ(ledgerLines(), QStringList({QStringLiteral("1010 D0.00 C%1").arg((applied + usd(25)).toPlainString(2)),
                                          QStringLiteral("2000 D%1 C0.00").arg((applied + usd(25) + discounts).toPlainString(2)),
                                          QStringLiteral("5300 D0.00 C%1").arg(discounts.toPlainString(2))}));
    EXPECT_EQ(paymentState(id), QStringLiteral("1 0 Posted 25.00"));

    ASSERT_TRUE(Purchasing_Module::PostVoid(db(), QStringLiteral("V100"), QStringLiteral("1001"), QStringLiteral("1010")));
    for (int i = 0; i < kDocuments; ++i)
        EXPECT_EQ(document(docs[i]), QStringLiteral("0.00/%1.00").arg(10 + i)) << i;
    EXPECT_EQ(balances(), QStringLiteral("0.00 0.00 0.00"));
}

// The rule is kept by the database: the insert itself throws, before any posting is tried. A void
// check still holds its number.
TEST_P(PaymentPostingTest, ACheckNumberIsSpentOncePerBankVoidChecksIncluded)
{
    addPayment(QStringLiteral("1001"), 10, {{"AP PAY Void", 1}});
    EXPECT_THROW(addPayment(QStringLiteral("1001"), 20), DbError);
    EXPECT_NO_THROW(addPayment(QStringLiteral("1001"), 20, {{"AP PAY Bank Account", "1020"}})) << "another bank's checkbook";
    EXPECT_NO_THROW(addPayment(QStringLiteral("1001"), 20, {{"AP PAY Type", "Payroll"}})) << "payroll checks keep their own register";
    // Inserted twice on purpose, since only the second row could clash with the first.
    for (int i = 0; i < 2; ++i)
        EXPECT_NO_THROW(addPayment(QStringLiteral("CM 5"), 20, {{"AP PAY Type", "Credit Memo"}, {"AP PAY Bank Account", "None"}}));
    for (int i = 0; i < 2; ++i)
        EXPECT_NO_THROW(addPayment(QString(), 20, {{"AP PAY Type", "Charge"}})) << "charges without a check number";
}

// Two workstations pay the same vendor at once: the same check posts once, and two checks paying one
// document never take more than it owes.
TEST_P(PaymentPostingTest, TwoWorkstationsPayingOneVendorAddUp)
{
    constexpr int kChecks = 12;
    // 12 checks of 100.00 compete for a document of 600.00, so exactly half of them can be posted.
    const int doc = addOpenDocument(QStringLiteral("V-1"), 100 * kChecks / 2);
    for (int i = 0; i < kChecks; ++i)
        addPayment(QString::number(2000 + i), 100);
    // Each worker counts in its own element, so no lock is needed; the counts are read after both
    // are done.
    int posted[2] = {0, 0};
    auto work = [&](Database& d, int w) {
        for (int i = 0; i < kChecks; ++i) {
            // The second worker goes through the checks backwards, from 2011 down to 2000, so the
            // two start apart, meet in the same numbers and then try what the other has already
            // posted.
            const QString check = QString::number(2000 + (w == 0 ? i : kChecks - 1 - i));
            if (Purchasing_Module::PostPayments(d, QStringLiteral("V100"), check, QStringLiteral("1010"),
                                                {{doc, "V-1", usd(100), Money()}}))
                ++posted[w];
        }
    };
    onTwoWorkstations(work);

    // Six checks pay the document off; the other six find it paid and are refused.
    EXPECT_EQ(posted[0] + posted[1], kChecks / 2);
    EXPECT_EQ(document(doc), QStringLiteral("600.00/0.00"));
    EXPECT_EQ(count(QStringLiteral("GL Transaction")), kChecks / 2);
    EXPECT_EQ(balances(), QStringLiteral("-600.00 600.00 0.00"));
    EXPECT_EQ(vendorFigures(), QStringLiteral("P0.00/0 L0.00/0 Pay600.00/6 L600.00/6 Owed-600.00"));
}

// Two workstations post checks that pay the same two documents, one listing them the other way round:
// the documents are held in one order whatever the list's, so neither waits on the other for good.
TEST_P(PaymentPostingTest, TwoWorkstationsPayingTheSameDocumentsInEitherOrderBothPost)
{
    constexpr int kChecks = 10;
    // 200.00 is exactly what 20 checks paying 10.00 each will take, so no posting can be refused
    // for lack of an open amount.
    const int a = addOpenDocument(QStringLiteral("V-1"), 10 * 2 * kChecks);
    const int b = addOpenDocument(QStringLiteral("V-2"), 10 * 2 * kChecks);
    for (int i = 0; i < 2 * kChecks; ++i)
        addPayment(QString::number(3000 + i), 20);
    int posted[2] = {0, 0};
    auto work = [&](Database& d, int w) {
        const Application first{w == 0 ? a : b, {}, usd(10), Money()};
        const Application second{w == 0 ? b : a, {}, usd(10), Money()};
        // The workers use separate checks, 3000 to 3009 and 3010 to 3019, which leaves the
        // documents and the vendor as what they contend for.
        for (int i = 0; i < kChecks; ++i)
            if (Purchasing_Module::PostPayments(d, QStringLiteral("V100"), QString::number(3000 + w * kChecks + i), QStringLiteral("1010"),
                                                {first, second}))
                ++posted[w];
    };
    onTwoWorkstations(work);

    // Each count must be full: a posting given up because of a deadlock would be missing here.
    EXPECT_EQ(posted[0], kChecks);
    EXPECT_EQ(posted[1], kChecks);
    EXPECT_EQ(document(a), QStringLiteral("200.00/0.00"));
    EXPECT_EQ(document(b), QStringLiteral("200.00/0.00"));
    EXPECT_EQ(balances(), QStringLiteral("-400.00 400.00 0.00"));
}

// A TEST_P body runs only once its suite is instantiated, so this line is what makes the tests
// above run at all.
TORVIK_ON_EVERY_BACKEND(PaymentPostingTest);
