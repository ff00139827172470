// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payments/PaymentsFixture.h"

#include "companydata/Primary_Function.h"
#include "purchasing/engine/VendorCheck.h"
#include "support/ShippedReports.h"

using Purchasing_Module::Application;

class CheckStubTest : public PaymentsTest {
protected:
    // A check of V100 on bank 1010 paying `documents` vouchers of 10.00 each (1.00 discount on each),
    // dated one day apart, the newest last.
    int checkPaying(const QString& checkNo, int documents, const QString& vendor = QStringLiteral("V100"))
    {
        const int id = addPayment(checkNo, 9.0 * documents, {{"AP PAY Vendor No", vendor}});
        for (int i = 0; i < documents; ++i) {
            const int doc = addOpenDocument(checkNo + QLatin1Char('-') + QString::number(i + 1), 10, QDate(2024, 5, 1).addDays(i),
                                            {{"AP PO Vendor ID", vendor}});
            insert(QStringLiteral("AP Payment Invoice Cross Reference"), {{"AP CROSS Payment ID", id},
                                                                          {"AP CROSS Payed ID", doc},
                                                                          {"AP CROSS Applied Amount", money(9)},
                                                                          {"AP CROSS Discount Taken", money(1)}});
        }
        return id;
    }
    bool print(const QString& checkNo, bool emptyFirst = true, const QString& vendor = QStringLiteral("V100"))
    {
        return VendorCheck::PrintCheck(db(), vendor, checkNo, QStringLiteral("1010"), QDate(2024, 6, 14), emptyFirst);
    }
    // The stub lines of this workstation as "order:visible:reference:paid:discount:net", by order.
    QStringList stub(const QString& checkNo)
    {
        QStringList out;
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [Order], [Visible], [Reference #], [Amount Paid], [Discount], [Net Amt], [Invoice Amt] "
                                      "FROM [Print Check Work] WHERE [Workstation] = ? AND [Check Number] = ? "
                                      "ORDER BY [Order], [Print Check Work ID]"),
                       {VendorCheck::workstation(), checkNo}))
            out << QStringLiteral("%1:%2:%3:%4:%5:%6")
                       .arg(r.value(0).toInt())
                       .arg(r.value(1).toInt())
                       .arg(r.value(2).toString(), Money::fromVariant(r.value(3)).toPlainString(2),
                            Money::fromVariant(r.value(4)).toPlainString(2), Money::fromVariant(r.value(5)).toPlainString(2));
        return out;
    }
};

TEST_P(CheckStubTest, TheStubShowsTheElevenNewestDocumentsAndCarriesTheRestForward)
{
    struct Case {
        int documents;
        QStringList lines; // the first lines by order, then how many
        int count;
    };
    const Case cases[] = {
        {1, {"11:1:C1-1:9.00:1.00:10.00"}, 1},
        {10, {"2:1:C10-1:9.00:1.00:10.00", "3:1:C10-2:9.00:1.00:10.00"}, 10},
        // Eleven: all shown, and a Balance Forward line of nothing.
        {11, {"0:1:Balance Forward:0.00:0.00:0.00", "1:1:C11-1:9.00:1.00:10.00"}, 12},
        // Fifteen: the four oldest hidden and summed forward.
        {15,
         {"-1:0:C15-4:9.00:1.00:10.00", "-1:0:C15-3:9.00:1.00:10.00", "-1:0:C15-2:9.00:1.00:10.00", "-1:0:C15-1:9.00:1.00:10.00",
          "0:1:Balance Forward:36.00:4.00:40.00", "1:1:C15-5:9.00:1.00:10.00"},
         16},
        // More lines than one statement writes: every one is there, in order.
        {60, {"-1:0:C60-49:9.00:1.00:10.00", "-1:0:C60-48:9.00:1.00:10.00"}, 61},
    };
    for (const Case& c : cases) {
        const QString check = QStringLiteral("C%1").arg(c.documents);
        checkPaying(check, c.documents);
        ASSERT_TRUE(print(check)) << c.documents;
        const QStringList lines = stub(check);
        EXPECT_EQ(lines.size(), c.count) << c.documents;
        EXPECT_EQ(lines.mid(0, c.lines.size()).join(u' '), c.lines.join(u' ')) << c.documents;
        EXPECT_EQ(lines.last(), QStringLiteral("11:1:%1-%2:9.00:1.00:10.00").arg(check).arg(c.documents)) << "the newest comes last";
    }
}

TEST_P(CheckStubTest, ACheckWithNothingAppliedHasOneHiddenLineAndAMissingCheckNone)
{
    addPayment(QStringLiteral("2001"), 75);
    ASSERT_TRUE(print(QStringLiteral("2001")));
    EXPECT_EQ(stub(QStringLiteral("2001")), QStringList({"-1:0::0.00:0.00:0.00"}));
    EXPECT_FALSE(print(QStringLiteral("2002")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Print Check Work] WHERE [Workstation] = ?"), {VendorCheck::workstation()})
                  .toInt(),
              0)
        << "the Cash Payments check empties the stub lines first";
}

// A check run appends its checks and makes the report table once: each row carries its own check's
// amount in words, each Balance Forward only its own check's hidden lines, and a payee that is not a
// vendor prints nothing.
TEST_P(CheckStubTest, TheReportTableHoldsEveryCheckOfARunWithItsAmountInWords)
{
    addVendor(QStringLiteral("V200"));
    checkPaying(QStringLiteral("3001"), 12);
    checkPaying(QStringLiteral("3002"), 13, QStringLiteral("V200"));
    checkPaying(QStringLiteral("3003"), 1, QStringLiteral("NOBODY"));
    VendorCheck::ClearCheckWork(db());
    EXPECT_TRUE(print(QStringLiteral("3001"), false));
    EXPECT_TRUE(print(QStringLiteral("3002"), false, QStringLiteral("V200")));
    EXPECT_TRUE(print(QStringLiteral("3003"), false, QStringLiteral("NOBODY")));
    VendorCheck::BuildCheckReportTable(db());

    const QList<QSqlRecord> rows = db().rows(
        QStringLiteral("SELECT [Check Number], [Total Amount], [TextPrice], [AP VEN Name], [Amount Paid] "
                       "FROM [rptReceivingEntryCheck] WHERE [Order] = 0 ORDER BY [Check Number]"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(Money::fromVariant(rows[0].value(4)), usd(9)) << "one hidden line of check 3001";
    EXPECT_EQ(Money::fromVariant(rows[1].value(4)), usd(18)) << "two hidden lines of check 3002";
    EXPECT_EQ(rows[1].value(3).toString(), QStringLiteral("Vendor V200"));
    for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [Total Amount], [TextPrice] FROM [rptReceivingEntryCheck]")))
        EXPECT_EQ(r.value(1).toString(), Primary_Function::AmountInWords(Money::fromVariant(r.value(0))));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [rptReceivingEntryCheck] WHERE [Check Number] = '3003'")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [rptReceivingEntryCheck]")).toInt(), 13 + 14);
}

// A check run prints a page a check, and the viewer lists each check by its number, in the order of the
// numbers (999 before 1000); a link goes to its check's number on the page. Numbers not written in
// plain digits are listed as they are written.
TEST_P(CheckStubTest, TheChecksOfARunArePagesOfTheirOwnListedByTheirNumbers)
{
    addVendor(QStringLiteral("V200"));
    const QList<QStringList> runs{{QStringLiteral("1000"), QStringLiteral("999")}, {QStringLiteral("M-5"), QStringLiteral("1001")}};
    const QList<QStringList> listed{{QStringLiteral("999"), QStringLiteral("1000")}, {QStringLiteral("1001"), QStringLiteral("M-5")}};
    for (int i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(runs[i].join(QLatin1Char(' ')).toStdString());
        VendorCheck::ClearCheckWork(db());
        checkPaying(runs[i][0], 2);
        checkPaying(runs[i][1], 1, QStringLiteral("V200"));
        ASSERT_TRUE(print(runs[i][0], false));
        ASSERT_TRUE(print(runs[i][1], false, QStringLiteral("V200")));
        VendorCheck::BuildCheckReportTable(db());
        QStringList navigation;
        const QString page = ShippedReports::expand(db(), VendorCheck::kReport, {{}, {}, false, &navigation});
        EXPECT_EQ(navigation, listed[i]);
        EXPECT_EQ(page.count(QStringLiteral("page-break-after: always")), 2) << "a page a check";
        for (const QString& number : listed[i])
            EXPECT_TRUE(page.contains(QStringLiteral("<a name=\"%1\">%1</a>").arg(number))) << number.toStdString();
        // The first check's page is V100's, the second V200's.
        const qsizetype second = page.indexOf(QStringLiteral("page-break-after"), page.indexOf(QStringLiteral("page-break-after")) + 1);
        EXPECT_EQ(page.left(second).contains(QStringLiteral("Vendor V200")), listed[i][0] == runs[i][1]);
    }
}

TORVIK_ON_EVERY_BACKEND(CheckStubTest);
