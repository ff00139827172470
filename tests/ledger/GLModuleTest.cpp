// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LedgerFixture.h"
#include "ledger/engine/GL_Module.h"
#include "posting/GLPosting.h"
#include "posting/LedgerSources.h"

#include <gtest/gtest.h>

// Checks GL_Module against a company database on each backend: the balance of an account, and the
// two work tables behind a trial balance. Amounts come in through real postings: post() stages a
// debit and an equal credit and GLPosting writes header, lines and period amounts, which the
// assertions then read through GL_Module. PrepareTrialBalanceDetail has to run before the work
// tables are read, and what they hold stands as of that call.
class GLModuleTest : public LedgerTest {
protected:
    void post(const QString& debitAccount, const QString& creditAccount, Money amount, const QDate& date)
    {
        GLPosting p;
        p.debit(debitAccount, amount);
        p.credit(creditAccount, amount);
        // The date doubles as the document number, so 10 March becomes "VOU 2024-03-10"; a test
        // that posts several times uses a different date for each.
        const GLPosting::Outcome out = p.post(db(), LedgerSources::Voucher.header(date.toString(Qt::ISODate)), date);
        // ASSERT_TRUE returns from this helper alone: a refused posting is recorded as a failure,
        // but the calling test runs on.
        ASSERT_TRUE(out) << out.message.toStdString();
    }
};

TEST_P(GLModuleTest, PeriodColumnsStandAtTheirOrdinalPositions)
{
    const QList<ColumnInfo>& cols = db().columns(QStringLiteral("GL Chart Of Accounts"));
    // The highest index read below is 8 + 13 = 21, so 22 columns are the least that keep the loop
    // inside the list.
    ASSERT_GE(cols.size(), 22);
    for (int n = 1; n <= 13; ++n)
        EXPECT_EQ(cols[8 + n].name.toLower(), QStringLiteral("gl coa cy period %1 amt").arg(n));
    for (const ColumnInfo& c : cols) {
        if (c.name.toLower().endsWith(QLatin1String(" amt")) || c.name.toLower() == QLatin1String("gl coa account balance")) {
            EXPECT_EQ(c.kind, ColumnInfo::Kind::Money) << c.name.toStdString();
        }
    }
}

TEST_P(GLModuleTest, AccountBalanceIsTheBeginningAmountPlusThePeriods)
{
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA CY Beginning Amt] = ? WHERE [GL COA Account No] = '600000'"),
              {QVariant::fromValue(usd(100))});
    post(QStringLiteral("600000"), QStringLiteral("110000"), usd(50), QDate(2024, 2, 10));
    post(QStringLiteral("110000"), QStringLiteral("600000"), usd(20), QDate(2025, 1, 5)); // period 13
    // 100 beginning + 50 in February - 20 in period 13 = 130. The other account has no beginning
    // amount and comes to -50 + 20 = -30.
    EXPECT_EQ(GL_Module::GetAccountBalance(QStringLiteral("600000")), usd(130));
    EXPECT_EQ(GL_Module::GetAccountBalance(QStringLiteral("110000")), usd(-30));
    EXPECT_EQ(GL_Module::GetAccountBalance(QStringLiteral("400000")), Money());
    // An unknown account gives 0, just like an account without amounts, so the result does not
    // tell a caller which of the two it met.
    EXPECT_EQ(GL_Module::GetAccountBalance(QStringLiteral("no such")), Money());

    // An empty amount counts as 0.
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA CY Period 5 Amt] = NULL, [GL COA CY Beginning Amt] = NULL "
                             "WHERE [GL COA Account No] = '600000'"));
    // With the beginning 100 gone, 50 - 20 = 30 is left. A NULL carried through the sum would lose
    // these two periods as well.
    EXPECT_EQ(GL_Module::GetAccountBalance(QStringLiteral("600000")), usd(30));
}

TEST_P(GLModuleTest, TrialBalanceLinesHoldThePostedLinesOnly)
{
    post(QStringLiteral("600000"), QStringLiteral("110000"), usd(50), QDate(2024, 2, 10));
    post(QStringLiteral("120000"), QStringLiteral("400000"), usd(80), QDate(2024, 3, 10));
    // Entry 9000 is unposted and one-sided, a debit of 7,000,000 units or 700 dollars: if it
    // slipped in, the row count, the zero sum and the query for its number would all show it.
    db().exec(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Number], [GL TRANS Posted YN]) VALUES (9000, 0)"));
    db().exec(QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], [GL TRANSD Debit Amount], "
                             "[GL TRANSD Credit Amount]) VALUES (9000, '600000', 7000000, 0)"));

    GL_Module::PrepareTrialBalanceDetail();
    EXPECT_EQ(count(GL_Module::kTrialBalanceLines), 4);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM([GL TRANSD Debit Amount] - [GL TRANSD Credit Amount]) FROM [111]")).toLongLong(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [111] WHERE [GL TRANS Number] = 9000")).toInt(), 0);
    const QSqlRecord r = db().recordOf(
        QStringLiteral("SELECT [GL TRANS Document #], [GL TRANS Type], [GL TRANS Date], [GL TRANS Posted YN], "
                       "[GL TRANSD Number], [GL TRANS Number] FROM [111] WHERE [GL TRANSD Account] = '400000'"));
    EXPECT_EQ(r.value(0).toString(), QStringLiteral("VOU 2024-03-10"));
    EXPECT_EQ(r.value(1).toString(), QStringLiteral("Voucher"));
    EXPECT_EQ(DbValue::toDate(r.value(2)), QDate(2024, 3, 10));
    EXPECT_TRUE(DbValue::toFlag(r.value(3)));
    // The entry number stands in a row twice, from the line and from the header; a difference
    // would mean a line joined to another entry's header.
    EXPECT_EQ(r.value(4).toInt(), r.value(5).toInt());

    // Money and flags keep their kinds, so the report layer reads them as such.
    const QList<ColumnInfo>& lineCols = db().columns(GL_Module::kTrialBalanceLines);
    ASSERT_EQ(lineCols.size(), 20);
    EXPECT_EQ(lineCols[3].kind, ColumnInfo::Kind::Money);
    EXPECT_EQ(lineCols[6].kind, ColumnInfo::Kind::Date);
    EXPECT_EQ(lineCols[7].kind, ColumnInfo::Kind::Flag);

    const QList<ColumnInfo>& detailCols = db().columns(GL_Module::kTrialBalanceDetail);
    ASSERT_EQ(detailCols.size(), 27);
    EXPECT_EQ(detailCols[0].name.toLower(), QStringLiteral("gl coa account no"));
    EXPECT_EQ(detailCols[25].name.toLower(), QStringLiteral("beg balance"));
    EXPECT_EQ(detailCols[26].kind, ColumnInfo::Kind::Money);
    // Preparing gives the detail table its 27 columns but no rows.
    EXPECT_EQ(count(GL_Module::kTrialBalanceDetail), 0);
}

TEST_P(GLModuleTest, EachPreparationReplacesBothTables)
{
    GL_Module::PrepareTrialBalanceDetail();
    EXPECT_EQ(count(GL_Module::kTrialBalanceLines), 0); // exists, and empty without postings
    // A stray row in the detail table shows whether the next call clears that table too, instead
    // of adding to what is there.
    db().exec(QStringLiteral("INSERT INTO [rptTrialBalanceDetail] ([GL COA Account No]) VALUES ('left over')"));
    post(QStringLiteral("600000"), QStringLiteral("110000"), usd(50), QDate(2024, 2, 10));
    EXPECT_EQ(count(GL_Module::kTrialBalanceLines), 0); // a snapshot: new postings come with the next call

    GL_Module::PrepareTrialBalanceDetail();
    EXPECT_EQ(count(GL_Module::kTrialBalanceLines), 2);
    EXPECT_EQ(count(GL_Module::kTrialBalanceDetail), 0);
}

TEST_P(GLModuleTest, WorkTablesArePrivateToTheConnection)
{
    post(QStringLiteral("600000"), QStringLiteral("110000"), usd(50), QDate(2024, 2, 10));
    GL_Module::PrepareTrialBalanceDetail();
    auto other = company_->openSecondConnection();
    // The first connection has its table by now, so a table shared through the database would be
    // visible here.
    EXPECT_FALSE(other->relationExists(GL_Module::kTrialBalanceLines));
    post(QStringLiteral("600000"), QStringLiteral("110000"), usd(5), QDate(2024, 5, 10));
    GL_Module::PrepareTrialBalanceDetail(*other, QDate(2024, 3, 1), QDate());
    // Both counts are 2, for different entries: the range from 1 March gives the other connection
    // the May entry, while the first still holds its February snapshot.
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM [111]")).toInt(), 2);
    EXPECT_EQ(count(GL_Module::kTrialBalanceLines), 2);
}

TEST_P(GLModuleTest, ADateRangeKeepsOnlyItsLines)
{
    post(QStringLiteral("600000"), QStringLiteral("110000"), usd(50), QDate(2024, 2, 10));
    post(QStringLiteral("600000"), QStringLiteral("110000"), usd(60), QDate(2024, 3, 1));
    post(QStringLiteral("600000"), QStringLiteral("110000"), usd(70), QDate(2024, 3, 31));
    post(QStringLiteral("600000"), QStringLiteral("110000"), usd(80), QDate(2024, 4, 1));
    GL_Module::PrepareTrialBalanceDetail(db(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Both ends of the range belong to it: 60 on 1 March + 70 on 31 March = 130, without the 50
    // before and the 80 after.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM([GL TRANSD Debit Amount]) FROM [111]")).toLongLong(), usd(130).units());
    // A null date leaves its side of the range open.
    GL_Module::PrepareTrialBalanceDetail(db(), QDate(), QDate(2024, 2, 29));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM([GL TRANSD Debit Amount]) FROM [111]")).toLongLong(), usd(50).units());
}

TORVIK_ON_EVERY_BACKEND(GLModuleTest);
