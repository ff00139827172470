// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/engine/TrialBalanceReports.h"

#include "ledger/engine/GL_Module.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "posting/FiscalPeriods.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace TrialBalanceReports {

namespace {

// Accounts a trial balance lists: all but the heading rows (a missing type is no heading).
const QString kListed = QStringLiteral("COALESCE(c.[GL COA Asset Type], '') <> 'Report Title'");

} // namespace

void FillTrialBalanceDetail(Database& db)
{
    // The listed accounts first, with what each of their rows repeats and their ending balance: the
    // balance the ledger keeps (the beginning amount and the 13 period amounts, as GetAccountBalance
    // answers), which the posted lines of periods 1 to 13 sum to. Kept by account number, so that each
    // line finds its account with one search.
    db.createTempTable(kDetailEnding,
                       QStringLiteral("[GL COA Account No] VARCHAR(255) PRIMARY KEY, [GL COA Balance Type] VARCHAR(255), "
                                      "[GL COA Account Name] VARCHAR(255), [Beg Balance] BIGINT, [Ending Balance] BIGINT"),
                       {.checkLengths = false, .storedByKey = true});
    db.exec(QStringLiteral("INSERT INTO [rptTrialBalanceEnding] ([GL COA Account No], [GL COA Balance Type], [GL COA Account Name], "
                           "[Beg Balance], [Ending Balance]) "
                           "SELECT c.[GL COA Account No], c.[GL COA Balance Type], c.[GL COA Account Name], "
                           "COALESCE(c.[GL COA CY Beginning Amt], 0), %1 FROM [GL Chart Of Accounts] c WHERE %2")
                .arg(GL_Module::AccountBalanceSql(QStringLiteral("c")), kListed));

    // Lines dated before period 1 are in the beginning amount, which [Beg Balance] shows: listing them
    // as well would count them twice. They are left out, and their account keeps its row.
    const auto periods = FiscalPeriods::load(db);
    QVariantList params;
    const QString listed = QStringLiteral("t.[GL TRANS Posted YN] <> 0 AND %1")
                               .arg(periods ? periods->pastBeginningSql(QStringLiteral("t.[GL TRANS Date]"), params)
                                            : QStringLiteral("1 = 1"));
    // The posted lines in one pass over the ledger, each finding its entry and its account by their keys.
    // The line's entry number ([GL TRANSD Number]) is left empty, as on an account's row without lines.
    const QString linesSql =
        QStringLiteral(
            "INSERT INTO [rptTrialBalanceDetail] ([GL COA Account No], [GL COA Balance Type], [GL COA Account Name], [Start Period], "
            "[End Period], [GL TRANS Number], [GL TRANS Document #], [GL TRANS Type], [GL TRANS Description], [GL TRANS Reference], "
            "[GL TRANS Amount], [GL TRANS Undistributed], [GL TRANS Balance], [GL TRANS Posted YN], [GL TRANS Source], "
            "[GL TRANS System Generated], [GL TRANS Unposted], [GL TRANS Recurring YN], [GL TRANSD Account], "
            "[GL TRANSD Department], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount], [GL TRANSD Project], [Set1], "
            "[Beg Balance], [End Balance]) "
            "SELECT a.[GL COA Account No], a.[GL COA Balance Type], a.[GL COA Account Name], 0, 0, t.[GL TRANS Number], "
            "t.[GL TRANS Document #], t.[GL TRANS Type], t.[GL TRANS Description], t.[GL TRANS Reference], t.[GL TRANS Amount], "
            "t.[GL TRANS Undistributed], t.[GL TRANS Balance], t.[GL TRANS Posted YN], t.[GL TRANS Source], "
            "t.[GL TRANS System Generated], t.[GL TRANS Unposted], t.[GL TRANS Recurring YN], "
            "d.[GL TRANSD Account], d.[GL TRANSD Department], COALESCE(d.[GL TRANSD Debit Amount], 0), "
            "COALESCE(d.[GL TRANSD Credit Amount], 0), d.[GL TRANSD Project], t.[GL TRANS Date], a.[Beg Balance], "
            "CASE WHEN a.[GL COA Balance Type] = 'Debit' "
            "THEN COALESCE(d.[GL TRANSD Debit Amount], 0) - COALESCE(d.[GL TRANSD Credit Amount], 0) "
            "ELSE COALESCE(d.[GL TRANSD Credit Amount], 0) - COALESCE(d.[GL TRANSD Debit Amount], 0) END "
            "FROM [GL Transaction Detail] d "
            "INNER JOIN [GL Transaction] t ON t.[GL TRANS Number] = d.[GL TRANSD Number] "
            "INNER JOIN [rptTrialBalanceEnding] a ON a.[GL COA Account No] = d.[GL TRANSD Account] WHERE %1")
            .arg(listed);

    // Then the accounts without a listed line, with empty ledger columns.
    const QString withoutSql = QStringLiteral(
        "INSERT INTO [rptTrialBalanceDetail] ([GL COA Account No], [GL COA Balance Type], [GL COA Account Name], [Start Period], "
        "[End Period], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount], [Beg Balance], [End Balance]) "
        "SELECT a.[GL COA Account No], a.[GL COA Balance Type], a.[GL COA Account Name], 0, 0, 0, 0, a.[Beg Balance], 0 "
        "FROM [rptTrialBalanceEnding] a WHERE %1");
    if (db.backend() == Backend::SQLite) {
        db.exec(linesSql, params);
        // The ledger's index on the account, newest line first: the old lines of a long ledger are
        // passed only for an account idle since.
        db.exec(
            withoutSql.arg(
                QStringLiteral(
                    "(SELECT 1 FROM [GL Transaction Detail] d INNER JOIN [GL Transaction] t ON t.[GL TRANS Number] = d.[GL TRANSD Number] "
                    "WHERE d.[GL TRANSD Account] = a.[GL COA Account No] AND %1 ORDER BY d.[GL TRANSD ID] DESC LIMIT 1) IS NULL")
                    .arg(listed)),
            params);
    } else {
        // One statement: the accounts the lines were written for come back from their insert, so that
        // the rows just written are not read again (a work table of a whole ledger is read from disk).
        db.exec(QStringLiteral("WITH l AS (%1 RETURNING [GL COA Account No]) %2")
                    .arg(linesSql,
                         withoutSql.arg(QStringLiteral("a.[GL COA Account No] NOT IN (SELECT DISTINCT [GL COA Account No] FROM l)"))),
                params);
    }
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

} // namespace TrialBalanceReports
