// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The trial balances: which accounts they list, their figures, and that they sum to zero.
#include "ledger/engine/TrialBalanceReports.h"
#include "LedgerReportsFixture.h"
#include "ledger/GL_ModuleShown.h"
#include "ledger/TrialBalanceRun.h"
#include "ledger/engine/GL_Module.h"

#include "frame/FrameGlobals.h"
#include "platform/db/DbError.h"
#include "platform/db/SchemaUpgrade.h"
#include "platform/db/Transaction.h"
#include "posting/LedgerSchema.h"
#include "support/ShippedReports.h"

#include <algorithm>
#include <functional>

// Checks the summary and detail work tables against figures worked out by hand, against the
// ledger's own account balances and against each other. The expected summary rows are kept as text
// in account order, and tests pick some of them by index, so their order matters. Their last
// column leaves out the beginning amount: cash shows 10,000 - 1,350 = 8,650, while its balance is
// 500 + 8,650 = 9,150. Work tables belong to the connection that built them, so helpers that take
// a database rebuild the table there before reading it.
class TrialBalanceReportsTest : public LedgerReportsTest {
protected:
    // Account, beginning amount, posted debits, posted credits, net in the direction of the balance type.
    const QStringList kSummaryRows{
        QStringLiteral("111000 500.00 10000.00 1350.00 8650.00"),
        QStringLiteral("111500 0.00 50.00 0.00 50.00"),
        QStringLiteral("131000 0.00 3000.00 200.00 2800.00"),
        QStringLiteral("141000 0.00 2000.00 1200.00 800.00"),
        QStringLiteral("161000 0.00 0.00 0.00 0.00"),
        QStringLiteral("162000 0.00 6000.00 0.00 6000.00"),
        QStringLiteral("169000 0.00 0.00 100.00 100.00"),
        QStringLiteral("211000 0.00 0.00 2000.00 2000.00"),
        QStringLiteral("261000 0.00 0.00 5000.00 5000.00"),
        QStringLiteral("311000 -500.00 0.00 10000.00 10000.00"),
        QStringLiteral("401000 0.00 0.00 3000.00 3000.00"),
        QStringLiteral("407000 0.00 200.00 0.00 200.00"),
        QStringLiteral("511000 0.00 1200.00 0.00 1200.00"),
        QStringLiteral("531000 0.00 100.00 0.00 100.00"),
        QStringLiteral("533000 0.00 300.00 0.00 300.00"),
        QStringLiteral("900000 0.00 0.00 0.00 0.00"),
    };

    // Rebuilds the summary on the given connection and returns its rows in the format of
    // kSummaryRows, so that entries posted since the last call are counted.
    QStringList summaryRows(Database& on)
    {
        TrialBalanceReports::BuildTrialBalanceSummary(on);
        QStringList rows;
        for (const QSqlRecord& r : on.rows(QStringLiteral("SELECT [GL COA Account No], [Beg Balance], [GL TRANSD Debit Amount], "
                                                          "[GL TRANSD Credit Amount], [End Balance] FROM [rptTrialBalanceSummary] "
                                                          "ORDER BY [GL COA Account No]")))
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(r.value(0).toString(), fig(r.value(1)), fig(r.value(2)), fig(r.value(3)), fig(r.value(4)));
        return rows;
    }

    // Every listed account's ending figure, as the detail and the summary templates work it out (the
    // beginning balance plus debits less credits), against its balance.
    void expectEndingFiguresAreTheBalances()
    {
        // Both tables are built from the same ledger state before any comparison, so a difference
        // comes from the reports and not from a posting in between.
        buildDetail();
        TrialBalanceReports::BuildTrialBalanceSummary(db());
        int accounts = 0;
        // The COALESCE keeps account 900000, whose type is null: a plain comparison with null is
        // not true and would drop the row.
        for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [GL COA Account No] FROM [GL Chart Of Accounts] "
                                                            "WHERE COALESCE([GL COA Asset Type], '') <> 'Report Title'"))) {
            const QString no = r.value(0).toString();
            SCOPED_TRACE(no.toStdString());
            const Money balance = GL_Module::GetAccountBalance(db(), no);
            // Each detail row of an account repeats its beginning balance, so it is taken once
            // with MAX while the lines are summed. For cash that is 500 + 10,000 - 1,350 = 9,150.
            // Debits count as positive for every account, so accumulated depreciation comes to
            // -100 here.
            EXPECT_EQ(Money::fromVariant(db().scalar(
                          QStringLiteral("SELECT MAX([Beg Balance]) + SUM([GL TRANSD Debit Amount] - [GL TRANSD Credit Amount]) "
                                         "FROM [rptTrialBalanceDetail] WHERE [GL COA Account No] = ?"),
                          {no})),
                      balance);
            EXPECT_EQ(Money::fromVariant(
                          db().scalar(QStringLiteral("SELECT [Beg Balance] + [GL TRANSD Debit Amount] - [GL TRANSD Credit Amount] "
                                                     "FROM [rptTrialBalanceSummary] WHERE [GL COA Account No] = ?"),
                                      {no})),
                      balance);
            // The detail page's ending figure.
            EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("SELECT [Ending Balance] FROM [rptTrialBalanceEnding] "
                                                                    "WHERE [GL COA Account No] = ?"),
                                                     {no})),
                      balance);
            ++accounts;
        }
        // Guards against a loop that compared too few accounts: the fixture has 17, less the one
        // heading.
        EXPECT_EQ(accounts, 16);
    }

    Money sumOf(const QString& column, const QString& table)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text;
        // callers pass fixed names.
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT SUM([%1]) FROM [%2]").arg(column, table)));
    }
    void buildDetail()
    {
        // Filling relies on the table that the first call prepares, so the two stay in this order.
        GL_Module::PrepareTrialBalanceDetail(db());
        TrialBalanceReports::FillTrialBalanceDetail(db());
    }
};

TEST_P(TrialBalanceReportsTest, SummaryListsEveryAccountButHeadingsAndBalances)
{
    TrialBalanceReports::BuildTrialBalanceSummary(db());
    QStringList rows;
    for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT [GL COA Account No], [Beg Balance], [GL TRANSD Debit Amount], "
                                                        "[GL TRANSD Credit Amount], [End Balance] FROM [rptTrialBalanceSummary] "
                                                        "ORDER BY [GL COA Account No]")))
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(r.value(0).toString(), fig(r.value(1)), fig(r.value(2)), fig(r.value(3)), fig(r.value(4)));
    EXPECT_EQ(rows, kSummaryRows);
    const QString t = TrialBalanceReports::kSummary;
    // The debits of the eight posted entries: 10,000 + 6,000 + 2,000 + 4,200 + 200 + 100 + 300 +
    // 50. The 999 of JE 9 would show up here if unposted lines were counted.
    EXPECT_EQ(sumOf(QStringLiteral("GL TRANSD Debit Amount"), t), Money::fromWhole(22850));
    EXPECT_EQ(sumOf(QStringLiteral("GL TRANSD Debit Amount"), t), sumOf(QStringLiteral("GL TRANSD Credit Amount"), t));
    // The beginning amounts are 500 for cash and -500 for equity, so they cancel out.
    EXPECT_EQ(sumOf(QStringLiteral("Beg Balance"), t), Money());
}

TEST_P(TrialBalanceReportsTest, DetailHasOneRowPerPostedLineAndTheBeginningAmount)
{
    // This changes the chart but writes no ledger line, so the line count and the debit total
    // below stay as they were.
    setAmount("131000", "GL COA CY Period 2 Amt", 40); // a period amount is no beginning amount
    buildDetail();
    const QString t = GL_Module::kTrialBalanceDetail;
    // The eight entries have 2 + 3 + 2 + 4 + 2 + 2 + 2 + 2 = 19 lines. The two extra rows are for
    // 161000 and 900000.
    EXPECT_EQ(count(t), 19 + 2); // the posted lines and one row for each account without any
    EXPECT_EQ(sumOf(QStringLiteral("GL TRANSD Debit Amount"), t), Money::fromWhole(22850));
    EXPECT_EQ(sumOf(QStringLiteral("GL TRANSD Debit Amount"), t), sumOf(QStringLiteral("GL TRANSD Credit Amount"), t));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [rptTrialBalanceDetail] WHERE [GL COA Account No] = '100000'")).toInt(), 0);

    // Covers a positive, a zero and a negative beginning amount (500, 0 and -500). Every row of
    // the account must carry it, not just the first. Receivables must stay at 0 despite the 40 set
    // above.
    for (const char* account : {"111000", "131000", "311000"}) {
        SCOPED_TRACE(account);
        const Money beginning = Money::fromStored(
            db().scalar(QStringLiteral("SELECT [GL COA CY Beginning Amt] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?"),
                        {QString::fromLatin1(account)}));
        for (const QSqlRecord& r :
             db().rows(QStringLiteral("SELECT [Beg Balance] FROM [rptTrialBalanceDetail] WHERE [GL COA Account No] = ?"),
                       {QString::fromLatin1(account)}))
            EXPECT_EQ(Money::fromVariant(r.value(0)), beginning);
    }
    // Building the report must leave the chart's stored beginning amount unchanged.
    EXPECT_EQ(Money::fromStored(db().scalar(
                  QStringLiteral("SELECT [GL COA CY Beginning Amt] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = '111000'"))),
              Money::fromWhole(500));

    QStringList cash;
    for (const QSqlRecord& r :
         db().rows(QStringLiteral("SELECT [GL TRANS Document #], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount], "
                                  "[End Balance] FROM [rptTrialBalanceDetail] WHERE [GL COA Account No] = '111000' "
                                  "ORDER BY [GL TRANS Number]")))
        cash << QStringLiteral("%1 %2 %3 %4").arg(r.value(0).toString(), fig(r.value(1)), fig(r.value(2)), fig(r.value(3)));
    // The end balance of a row is the net of that line alone, not a running total: JE 2 gives
    // -1,000 and not 9,000.
    EXPECT_EQ(cash, (QStringList{QStringLiteral("JE 1 10000.00 0.00 10000.00"), QStringLiteral("JE 2 0.00 1000.00 -1000.00"),
                                 QStringLiteral("JE 7 0.00 300.00 -300.00"), QStringLiteral("JE 8 0.00 50.00 -50.00")}));
    // A credit-type account nets the other way; an account without lines has a zero row.
    EXPECT_EQ(workBalance(t, QStringLiteral("End Balance"), QStringLiteral("169000")), Money::fromWhole(100));
    const QSqlRecord land = db().recordOf(QStringLiteral("SELECT [GL TRANS Number], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount], "
                                                         "[End Balance], [Start Period], [GL TRANSD Number] FROM [rptTrialBalanceDetail] "
                                                         "WHERE [GL COA Account No] = '161000'"));
    EXPECT_TRUE(land.isNull(0));
    // Three amounts of "0.00" joined together. A null would appear as "-", so this also proves
    // that the columns hold real zeros.
    EXPECT_EQ(fig(land.value(1)) + fig(land.value(2)) + fig(land.value(3)), QStringLiteral("0.000.000.00"));
    EXPECT_EQ(land.value(4).toInt(), 0);
    EXPECT_TRUE(land.isNull(5));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [rptTrialBalanceDetail] WHERE [GL TRANSD Number] IS NOT NULL")).toInt(), 0);
}

TEST_P(TrialBalanceReportsTest, EndingFiguresAreTheBalancesWithEntriesBeforePeriodOneAndPastTheFiscalEnd)
{
    // Dated before the fiscal year, so it raises cash's beginning balance from 500 to 900 and must
    // not be listed as a line.
    post("JE 0", QDate(2023, 12, 20), {{"111000", 400}, {"311000", -400}}); // the beginning amount
    post("JE 10", QDate(2025, 1, 10), {{"162000", 10}, {"261000", -10}});   // period 13
    post("JE 00", QDate(2023, 11, 2), {{"161000", 70}, {"311000", -70}});   // an account with lines of earlier years only
    // The new entries reach the balances as well as the reports, so both must place them in a way
    // that gives the same ending figure.
    expectEndingFiguresAreTheBalances();
    // It keeps its row without ledger columns; an account with lines of both years lists only this year's.
    const QSqlRecord land = db().recordOf(
        QStringLiteral("SELECT COUNT(*), MAX([GL TRANS Number]), MAX([Beg Balance]) FROM [rptTrialBalanceDetail] "
                       "WHERE [GL COA Account No] = '161000'"));
    // One row with a null entry number and a beginning balance of 70: the 2023 line is carried
    // forward without being listed.
    EXPECT_EQ(land.value(0).toInt(), 1);
    EXPECT_TRUE(land.isNull(1));
    EXPECT_EQ(Money::fromVariant(land.value(2)), Money::fromWhole(70));
    // Equity has lines in both years, so it must not get the extra row meant for accounts that
    // have nothing to list.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [rptTrialBalanceDetail] WHERE [GL COA Account No] = '311000' "
                                         "AND [GL TRANS Number] IS NULL"))
                  .toInt(),
              0);
    // The fixture's 9,150 plus the 400 of JE 0.
    EXPECT_EQ(GL_Module::GetAccountBalance(db(), QStringLiteral("111000")), Money::fromWhole(9550));
    // The entry before period 1 is in the beginning balance and not among the lines.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [rptTrialBalanceDetail] WHERE [GL TRANS Document #] = 'JE 0'")).toInt(), 0);
    // An entry past the fiscal end is still listed, with both its lines; leaving it out would put
    // the ending figures off the balances by 10.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [rptTrialBalanceDetail] WHERE [GL TRANS Document #] = 'JE 10'")).toInt(), 2);
    EXPECT_EQ(workBalance(GL_Module::kTrialBalanceDetail, QStringLiteral("Beg Balance"), QStringLiteral("111000")), Money::fromWhole(900));
    // The 400 appears in the beginning column and not among the debits, which stay at 10,000. 900
    // + 10,000 - 1,350 gives the 9,550 checked above.
    EXPECT_EQ(summaryRows(db()).first(), QStringLiteral("111000 900.00 10000.00 1350.00 8650.00"));
}

TEST_P(TrialBalanceReportsTest, AReversedEntryCountsOnBothSidesAndEndsAtTheBalance)
{
    const int je7 = db().scalar(QStringLiteral("SELECT [GL TRANS Number] FROM [GL Transaction] WHERE [GL TRANS Document #] = 'JE 7'"))
                        .toInt();
    // Names the reversing entry and has to be set before the call; the test then finds the entry
    // by this number.
    gNewDocNumber = QStringLiteral("JE 7-1");
    ASSERT_EQ(GL_Module::ReverseGLEntry(db(), je7, false), GL_Module::ReverseOutcome::Reversed);
    const int reversal =
        db().scalar(QStringLiteral("SELECT [GL TRANS Number] FROM [GL Transaction] WHERE [GL TRANS Document #] = 'JE 7-1'")).toInt();
    // The reversal's lines are posted in a step of their own, and the figures below count them
    // only after it.
    ASSERT_TRUE(GLPosting::postStoredLines(db(), reversal, QDate(2024, 6, 3)));
    expectEndingFiguresAreTheBalances();
    const QStringList rows = summaryRows(db());
    // The 300 stays on the debit side and the reversal adds 300 on the credit side, for a net of
    // zero. Netting the two away would show 0.00 in both columns.
    EXPECT_TRUE(rows.contains(QStringLiteral("533000 0.00 300.00 300.00 0.00")));
    // Cash gets the 300 back as a debit: 10,300 - 1,350 = 8,950, with its credits unchanged.
    EXPECT_TRUE(rows.contains(QStringLiteral("111000 500.00 10300.00 1350.00 8950.00")));
}

TEST_P(TrialBalanceReportsTest, ACompanyWithoutPostedTotalsGetsThemFromItsLedger)
{
    // A company made before the totals were kept: opening it fills them from the posted lines, and an
    // amount posted without lines counts on its side.
    db().exec(QStringLiteral("DROP TABLE [GL Account Totals]"));
    // The company stands before the step that keeps the totals (step n leaves version n + 1).
    const std::vector<SchemaUpgrade::Step>& steps = SchemaUpgrade::steps();
    // The step is found by the start of its description, so steps added before or after it do not
    // upset the test.
    const auto totals = std::find_if(steps.begin(), steps.end(), [](const SchemaUpgrade::Step& s) {
        return QString::fromLatin1(s.what).startsWith(QLatin1String("the ledger's totals of posted debits and credits"));
    });
    // Stops the test here, because the end position would give a version number that belongs to no
    // step.
    ASSERT_NE(totals, steps.end());
    // The position counts from 0 and steps from 1. For the third step, at position 2, this stores
    // version 3, and running the step then leaves 4.
    db().exec(QStringLiteral("UPDATE [SYS Schema Version] SET [SYS SCH Version] = ?"), {int(totals - steps.begin()) + 1});
    // An amount in the chart with no ledger line behind it. It has to appear in the filled totals,
    // as a debit because it is positive.
    setAmount("131000", "GL COA CY Period 2 Amt", 40);
    auto other = company_->openSecondConnection();
    SchemaUpgrade::upgrade(*other);
    EXPECT_TRUE(other->relationExists(LedgerSchema::kAccountTotals));
    QStringList expected = kSummaryRows;
    // 3,000 of posted debits plus the 40 make 3,040, and less 200 of credits the net is 2,840.
    expected[2] = QStringLiteral("131000 0.00 3040.00 200.00 2840.00");
    EXPECT_EQ(summaryRows(*other), expected);
    // From then on the postings keep them.
    GLPosting p;
    // A small posting after the upgrade: the summary must move by exactly 5 on each side, with
    // nothing filled in again. Cash credits go from 1,350 to 1,355 and administration debits from
    // 300 to 305.
    p.debit(QStringLiteral("533000"), Money::fromWhole(5));
    p.credit(QStringLiteral("111000"), Money::fromWhole(5));
    ASSERT_TRUE(p.post(*other, GLPosting::Header{QStringLiteral("JE 11"), QStringLiteral("General Journal"), {}, {}, {}, false},
                       QDate(2024, 6, 1)));
    const QStringList after = summaryRows(*other);
    EXPECT_EQ(after.first(), QStringLiteral("111000 500.00 10000.00 1355.00 8645.00"));
    // Index 14 is account 533000 in the account order of kSummaryRows.
    EXPECT_EQ(after[14], QStringLiteral("533000 0.00 305.00 0.00 305.00"));
}

TEST_P(TrialBalanceReportsTest, ABalanceBeyondTheMoneyRangeStopsTheDetailInsteadOfBeingRounded)
{
    // Each amount fits by itself, but their sum is 1 above the largest Money value, so the
    // overflow arises only when the periods are added up.
    db().exec(QStringLiteral("UPDATE [GL Chart Of Accounts] SET [GL COA CY Period 1 Amt] = ?, [GL COA CY Period 2 Amt] = ? "
                             "WHERE [GL COA Account No] = '531000'"),
              {QVariant::fromValue(Money::max()), QVariant::fromValue(Money::fromWhole(1))});
    // Building throws to its caller, while the handler below turns the same failure into a false
    // result and a message.
    EXPECT_THROW(TrialBalanceReports::BuildTrialBalanceDetail(db()), DbError);
    QStringList ran;
    EXPECT_FALSE(TrialBalanceReports::RunTrialBalanceDetail(db(), [&](const QString& t, const WorkTableBatches&) { ran << t; }));
    // The template must not be run after a failed build, or it would show a page from an
    // incomplete table.
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_FALSE(messages.isEmpty()); // the failure is shown
}

TEST_P(TrialBalanceReportsTest, HandlersBuildAndRunTheirTemplates)
{
    QStringList ran;
    auto runner = [&](const QString& t) { ran << t; };
    // The detail's runner also receives the batches for reading the table piece by piece. This
    // wrapper drops them so that both handlers can record into one list.
    EXPECT_TRUE(TrialBalanceReports::RunTrialBalanceDetail(db(), [&](const QString& t, const WorkTableBatches&) { runner(t); }));
    EXPECT_TRUE(TrialBalanceReports::RunTrialBalanceSummary(db(), runner));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("Trial_Balance_Detail.htm"), QStringLiteral("Trial_Balance_Summary.htm")}));
    // The 19 posted lines and two rows for accounts without any; the summary has one row for each
    // of the 16 accounts that are not headings.
    EXPECT_EQ(count(GL_Module::kTrialBalanceDetail), 21);
    EXPECT_EQ(count(TrialBalanceReports::kSummary), 16);
    // Another workstation sees neither table.
    auto other = company_->openSecondConnection();
    EXPECT_FALSE(other->relationExists(GL_Module::kTrialBalanceDetail));
    EXPECT_FALSE(other->relationExists(TrialBalanceReports::kSummary));
    EXPECT_TRUE(messages.isEmpty());
}

namespace {

// Posts an entry straight into the ledger: a debit to cash and a credit to `other`, of `cents` each.
void postLines(Database& on, const QDate& date, const QString& other, qint64 cents)
{
    // Writes the rows directly instead of through GLPosting. The amount in cents goes into the
    // document number and description, so a single entry can be recognised on the page.
    const int no = on.insertReturning(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Date], "
                                                     "[GL TRANS Type], [GL TRANS Description], [GL TRANS Posted YN]) "
                                                     "VALUES (?, ?, 'General Journal', ?, 1) RETURNING [GL TRANS Number]"),
                                      {QStringLiteral("B %1").arg(cents), date, QStringLiteral("Batch line %1").arg(cents)})
                       .toInt();
    const QString line = QStringLiteral("INSERT INTO [GL Transaction Detail] ([GL TRANSD Number], [GL TRANSD Account], "
                                        "[GL TRANSD Debit Amount], [GL TRANSD Credit Amount]) VALUES (?, ?, ?, ?)");
    // The unused side is stored as a zero amount, not as null.
    const QVariant amount = QVariant::fromValue(Money::fromCents(cents)), none = QVariant::fromValue(Money());
    on.exec(line, {no, QStringLiteral("111000"), amount, none});
    on.exec(line, {no, other, none, amount});
}

} // namespace

// Written in two as the report reads it, the detail shows the page the whole table gives: cash has more
// lines than the first batch holds, so its lines (and its sums) are cut by date between the two, and a
// line posted at another workstation before the cut, while the report reads, is in neither. Without
// periods every line is listed, one without a date too: first of its account on SQLite, last on the
// server, as the template's read orders it.
TEST_P(TrialBalanceReportsTest, ReadBatchByBatchTheDetailShowsThePageOfTheWholeTable)
{
    // Each entry adds one line to cash, so cash alone has more lines than a first batch can hold.
    const int entries = int(WorkTableBatches::kFirstRows) + 300;
    {
        // One transaction for all the inserts spares a commit for each statement.
        Transaction tx(db());
        // The dates repeat every 360 days and so stay within 2024, with several entries on each
        // day; the cut by date therefore has to deal with lines that share a date. The other side
        // alternates between sales and receivables.
        for (int i = 0; i < entries; ++i)
            postLines(db(), QDate(2024, 1, 1).addDays(i % 360), i % 2 ? QStringLiteral("401000") : QStringLiteral("131000"), 100 + i);
        tx.commit();
    }
    const struct {
        const char* what;
        std::function<void()> prepare;
    } cases[] = {
        {"monthly periods", [] {}},
        {"no periods, a line without a date",
         [&] {
             // Runs on top of the first case, whose entries remain. It takes the periods away and
             // adds a receivables line without a date.
             setPeriods({}, QDate());
             postLines(db(), QDate(), QStringLiteral("131000"), 7);
         }},
    };
    auto other = company_->openSecondConnection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        // Made anew for each case, so no batches are set while the whole table is expanded and the
        // page to compare with is read in one go.
        ShippedReports::Run run;
        run.today = QDate(2024, 12, 31);
        run.noPrompts = true;
        const QString file = QStringLiteral("Trial_Balance_Detail.htm");
        TrialBalanceReports::BuildTrialBalanceDetail(db());
        const int rows = count(GL_Module::kTrialBalanceDetail);
        const QString whole = ShippedReports::expand(db(), file, run);
        // Entries are named by 100 + i, so this is i = 2299, the last one when a first batch is
        // 2,000 rows. It shows that the page reaches the end of the data.
        ASSERT_TRUE(whole.contains(QStringLiteral("Batch line 2399")));

        TrialBalanceReports::DetailBatches batches(db());
        // Writes the first batch in place of the whole table, which is why the row count and the
        // page were taken beforehand.
        batches.start();
        // The cut falls inside cash, after the accounts before it.
        const auto cash = [&] {
            return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [rptTrialBalanceDetail] WHERE [GL COA Account No] = '111000'")).toInt();
        };
        EXPECT_GE(cash(), WorkTableBatches::kFirstRows - 10);
        // Fewer cash lines than the entries added means the batch ended inside cash; the lower
        // bound above shows that it was nearly full.
        EXPECT_LT(cash(), entries);
        const int first = count(GL_Module::kTrialBalanceDetail);
        EXPECT_LT(first, rows);
        // Posts from the second connection while the page is being read. Debit and credit both go
        // to cash, so its balance does not change, but two extra lines would show if a later batch
        // picked them up.
        ShippedReports::CountedBatches counted(batches.reading(), [&] {
            postLines(*other, QDate(2024, 1, 1), QStringLiteral("111000"), 1); // both its lines before the cut
        });
        // The run keeps a pointer, so counted has to live until the expansion has finished.
        run.batches = &counted.batches;
        const QString batched = ShippedReports::expand(db(), file, run);
        // Compared as a bool so that a failure prints a short message and not two pages of
        // thousands of lines.
        EXPECT_TRUE(batched == whole) << "the pages differ";
        EXPECT_EQ(counted.nexts, 2); // the rest, then none
        EXPECT_EQ(counted.wholes, 0);
        // The second batch replaces the first in the table. The total also shows that the two
        // lines posted in between were not taken in.
        EXPECT_EQ(count(GL_Module::kTrialBalanceDetail), rows - first); // the rest, and no line of the first batch again
    }
}

// Instantiates the suite, without which its tests would not run; the fixture is then set up afresh
// for every test and parameter.
TORVIK_ON_EVERY_BACKEND(TrialBalanceReportsTest);
