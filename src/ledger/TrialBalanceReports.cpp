#include "ledger/TrialBalanceReports.h"

#include "ledger/GL_Module.h"
#include "posting/FiscalPeriods.h"
#include "posting/LedgerSchema.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace TrialBalanceReports {

namespace {

// Accounts a trial balance lists: all but the heading rows (a missing type is no heading).
const QString kListed = QStringLiteral("COALESCE(c.[GL COA Asset Type], '') <> 'Report Title'");

} // namespace

void FillTrialBalanceDetail(Database& db)
{
    // Lines dated before period 1 are in the beginning amount, which [Beg Balance] shows: listing them
    // as well would count them twice. They are left out, and their account keeps its row.
    const auto periods = FiscalPeriods::load(db);
    const auto listedLines = [&](QVariantList& params) {
        return QStringLiteral("t.[GL TRANS Posted YN] <> 0 AND %1")
            .arg(periods ? periods->pastBeginningSql(QStringLiteral("t.[GL TRANS Date]"), params) : QStringLiteral("1 = 1"));
    };
    // The posted lines in one pass over the ledger, each finding its entry and its account by their keys:
    // no copy of the ledger in between, no ledger-sized join or sort.
    QVariantList lineParams;
    const QString lineFilter = listedLines(lineParams);
    db.exec(QStringLiteral(
                "INSERT INTO [rptTrialBalanceDetail] ([GL COA Account No], [GL COA Balance Type], [GL COA Account Name], [Start Period], "
                "[End Period], [GL TRANS Number], [GL TRANS Document #], [GL TRANS Type], [GL TRANS Description], [GL TRANS Reference], "
                "[GL TRANS Amount], [GL TRANS Undistributed], [GL TRANS Balance], [GL TRANS Posted YN], [GL TRANS Source], "
                "[GL TRANS System Generated], [GL TRANS Unposted], [GL TRANS Recurring YN], [GL TRANSD Number], [GL TRANSD Account], "
                "[GL TRANSD Department], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount], [GL TRANSD Project], [Set1], "
                "[Beg Balance], [End Balance]) "
                "SELECT c.[GL COA Account No], c.[GL COA Balance Type], c.[GL COA Account Name], 0, 0, t.[GL TRANS Number], "
                "t.[GL TRANS Document #], t.[GL TRANS Type], t.[GL TRANS Description], t.[GL TRANS Reference], t.[GL TRANS Amount], "
                "t.[GL TRANS Undistributed], t.[GL TRANS Balance], t.[GL TRANS Posted YN], t.[GL TRANS Source], "
                "t.[GL TRANS System Generated], t.[GL TRANS Unposted], t.[GL TRANS Recurring YN], d.[GL TRANSD Number], "
                "d.[GL TRANSD Account], d.[GL TRANSD Department], COALESCE(d.[GL TRANSD Debit Amount], 0), "
                "COALESCE(d.[GL TRANSD Credit Amount], 0), d.[GL TRANSD Project], t.[GL TRANS Date], "
                "COALESCE(c.[GL COA CY Beginning Amt], 0), "
                "CASE WHEN c.[GL COA Balance Type] = 'Debit' "
                "THEN COALESCE(d.[GL TRANSD Debit Amount], 0) - COALESCE(d.[GL TRANSD Credit Amount], 0) "
                "ELSE COALESCE(d.[GL TRANSD Credit Amount], 0) - COALESCE(d.[GL TRANSD Debit Amount], 0) END "
                "FROM [GL Transaction Detail] d "
                "INNER JOIN [GL Transaction] t ON t.[GL TRANS Number] = d.[GL TRANSD Number] "
                "INNER JOIN [GL Chart Of Accounts] c ON c.[GL COA Account No] = d.[GL TRANSD Account] WHERE %1 AND %2")
                .arg(lineFilter, kListed),
            lineParams);
    // Each account's ending balance, summed once here so that the page need not window every line.
    db.createTempTable(kDetailEnding, QStringLiteral("[GL COA Account No] VARCHAR(255) PRIMARY KEY, [Ending Balance] BIGINT"));
    db.exec(QStringLiteral(
        "INSERT INTO [rptTrialBalanceEnding] ([GL COA Account No], [Ending Balance]) "
        "SELECT w.[GL COA Account No], MAX(w.[Beg Balance]) + SUM(COALESCE(w.[GL TRANSD Debit Amount], 0) - COALESCE(w.[GL TRANSD Credit Amount], 0)) "
        "FROM [rptTrialBalanceDetail] w WHERE w.[GL COA Account No] IS NOT NULL GROUP BY w.[GL COA Account No]"));
    // Then the accounts without a listed line, with empty ledger columns, ending where they begin. The
    // balances just summed say which accounts have a line: a look-up per account, not a pass over the lines.
    const QString withoutLines = QStringLiteral("FROM [GL Chart Of Accounts] c WHERE %1 AND c.[GL COA Account No] NOT IN "
                                                "(SELECT e.[GL COA Account No] FROM [rptTrialBalanceEnding] e)")
                                     .arg(kListed);
    db.exec(QStringLiteral(
                "INSERT INTO [rptTrialBalanceDetail] ([GL COA Account No], [GL COA Balance Type], [GL COA Account Name], [Start Period], "
                "[End Period], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount], [Beg Balance], [End Balance]) "
                "SELECT c.[GL COA Account No], c.[GL COA Balance Type], c.[GL COA Account Name], 0, 0, 0, 0, "
                "COALESCE(c.[GL COA CY Beginning Amt], 0), 0 %1")
                .arg(withoutLines));
    db.exec(QStringLiteral("INSERT INTO [rptTrialBalanceEnding] ([GL COA Account No], [Ending Balance]) "
                           "SELECT c.[GL COA Account No], COALESCE(c.[GL COA CY Beginning Amt], 0) %1")
                .arg(withoutLines));
}

void BuildTrialBalanceDetail(Database& db)
{
    Transaction tx(db);
    GL_Module::CreateTrialBalanceDetailTable(db);
    FillTrialBalanceDetail(db);
    tx.commit();
}

void BuildTrialBalanceSummary(Database& db)
{
    Transaction tx(db);
    LedgerSchema::ensure(db);
    db.createTempTable(kSummary, QStringLiteral("[GL COA Account No] VARCHAR(255), [GL COA Balance Type] VARCHAR(255), "
                                                "[GL COA Account Name] VARCHAR(255), [Beg Balance] BIGINT DEFAULT 0, "
                                                "[GL TRANSD Debit Amount] BIGINT DEFAULT 0, [GL TRANSD Credit Amount] BIGINT DEFAULT 0, "
                                                "[End Balance] BIGINT DEFAULT 0"));
    // The posted debits and credits of periods 1 to 13 from the totals the postings keep: one statement,
    // however long the ledger. The totals are summed once, grouped by account, and joined to the chart: a
    // sum per account row would be a correlated subquery, which PostgreSQL compiles afresh on each run.
    db.exec(QStringLiteral(
                "INSERT INTO [rptTrialBalanceSummary] ([GL COA Account No], [GL COA Balance Type], [GL COA Account Name], "
                "[Beg Balance], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount], [End Balance]) "
                "SELECT s.acct_no, s.acct_side, s.acct_name, s.beg_amt, s.dr_amt, s.cr_amt, "
                "CASE WHEN s.acct_side = 'Debit' THEN s.dr_amt - s.cr_amt ELSE s.cr_amt - s.dr_amt END FROM "
                "(SELECT c.[GL COA Account No] AS acct_no, c.[GL COA Balance Type] AS acct_side, c.[GL COA Account Name] AS acct_name, "
                "COALESCE(c.[GL COA CY Beginning Amt], 0) AS beg_amt, COALESCE(g.dr_sum, 0) AS dr_amt, COALESCE(g.cr_sum, 0) AS cr_amt "
                "FROM [GL Chart Of Accounts] c LEFT JOIN "
                "(SELECT t.[GL ACT Account] AS acct, SUM(t.[GL ACT Debit Amount]) AS dr_sum, SUM(t.[GL ACT Credit Amount]) AS cr_sum "
                "FROM [GL Account Totals] t WHERE t.[GL ACT Period] BETWEEN 1 AND 13 GROUP BY t.[GL ACT Account]) g "
                "ON g.acct = c.[GL COA Account No] WHERE %1) s")
                .arg(kListed));
    tx.commit();
}

bool RunTrialBalanceDetail(Database& db, const ReportRunner& runReport)
{
    return ReportBuildRun::run("mnuTrialBalanceDetail",
               [&] { BuildTrialBalanceDetail(db); },
               QStringLiteral("Trial_Balance_Detail.htm"), runReport);
}

bool RunTrialBalanceSummary(Database& db, const ReportRunner& runReport)
{
    return ReportBuildRun::run("mnuTrialBalanceSummary", [&] { BuildTrialBalanceSummary(db); }, QStringLiteral("Trial_Balance_Summary.htm"), runReport);
}

} // namespace TrialBalanceReports
