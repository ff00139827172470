// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/engine/TrialBalanceReports.h"

#include "ledger/engine/GL_Module.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "posting/FiscalPeriods.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace TrialBalanceReports {

namespace {

// Accounts a trial balance lists: all but the heading rows (a missing type is no heading).
const QString kListed = QStringLiteral("COALESCE(c.[GL COA Asset Type], '') <> 'Report Title'");

} // namespace

namespace {

// What the detail's rows need before their lines: the listed accounts, with what each of their rows
// repeats and their ending balance (the balance the ledger keeps: the beginning amount and the 13 period
// amounts, as GetAccountBalance answers, which the posted lines of periods 1 to 13 sum to). Kept by
// account number, so that each line finds its account with one search.
void writeEnding(Database& db)
{
    db.createTempTable(kDetailEnding,
                       QStringLiteral("[GL COA Account No] VARCHAR(255) PRIMARY KEY, [GL COA Balance Type] VARCHAR(255), "
                                      "[GL COA Account Name] VARCHAR(255), [Beg Balance] BIGINT, [Ending Balance] BIGINT"),
                       {.checkLengths = false, .storedByKey = true});
    db.exec(QStringLiteral("INSERT INTO [rptTrialBalanceEnding] ([GL COA Account No], [GL COA Balance Type], [GL COA Account Name], "
                           "[Beg Balance], [Ending Balance]) "
                           "SELECT c.[GL COA Account No], c.[GL COA Balance Type], c.[GL COA Account Name], "
                           "COALESCE(c.[GL COA CY Beginning Amt], 0), %1 FROM [GL Chart Of Accounts] c WHERE %2")
                .arg(GL_Module::AccountBalanceSql(QStringLiteral("c")), kListed));
}

// The posted lines the detail lists. Lines dated before period 1 are in the beginning amount, which
// [Beg Balance] shows: listing them as well would count them twice. They are left out, and their
// account keeps its row.
QString listedLines(Database& db, QVariantList& params)
{
    const auto periods = FiscalPeriods::load(db);
    QString listed = QStringLiteral("t.[GL TRANS Posted YN] <> 0 AND %1")
                         .arg(periods ? periods->pastBeginningSql(QStringLiteral("t.[GL TRANS Date]"), params) : QStringLiteral("1 = 1"));
    // The earliest date that test keeps, apart, so that the ledger's index on the date finds the first
    // listed entries without passing the years before them.
    if (periods && periods->periodsInUse() > 1) {
        QDate from = periods->start(1);
        if (const QDate end = periods->fiscalEnd(); end.isValid() && (!from.isValid() || end < from))
            from = end;
        if (from.isValid()) {
            listed += QStringLiteral(" AND t.[GL TRANS Date] >= ?");
            params << from;
        }
    }
    return listed;
}

// The detail's insert of the lines the condition keeps, each finding its entry and its account by their
// keys. The line's entry number ([GL TRANSD Number]) is left empty, as on an account's row without lines.
QString linesInsert(const QString& from, const QString& where)
{
    return QStringLiteral(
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
               "FROM %1 INNER JOIN [rptTrialBalanceEnding] a ON a.[GL COA Account No] = d.[GL TRANSD Account] WHERE %2")
        .arg(from, where);
}

// The ledger read line by line, each line finding its entry.
const QString kByLine = QStringLiteral(
    "[GL Transaction Detail] d INNER JOIN [GL Transaction] t ON t.[GL TRANS Number] = d.[GL TRANSD Number]");
// The ledger read entry by entry in date order, each entry finding its lines: an account's first lines
// by date are found without reading the rest. SQLite keeps that order for a CROSS JOIN, and is kept off
// the account's index by the '+' before the account.
QString byDate(Database& db)
{
    return db.backend() == Backend::SQLite
               ? QStringLiteral("[GL Transaction] t CROSS JOIN [GL Transaction Detail] d ON d.[GL TRANSD Number] = t.[GL TRANS Number]")
               : QStringLiteral("[GL Transaction] t INNER JOIN [GL Transaction Detail] d ON d.[GL TRANSD Number] = t.[GL TRANS Number]");
}

// The line's account as a plain value, read through no index (on SQLite '+'; the server plans alone).
QString plainAccount(Database& db)
{
    return db.backend() == Backend::SQLite ? QStringLiteral("+d.[GL TRANSD Account]") : QStringLiteral("d.[GL TRANSD Account]");
}

// The accounts of `where` without a listed line, with empty ledger columns.
QString withoutInsert(const QString& where)
{
    return QStringLiteral(
               "INSERT INTO [rptTrialBalanceDetail] ([GL COA Account No], [GL COA Balance Type], [GL COA Account Name], [Start Period], "
               "[End Period], [GL TRANSD Debit Amount], [GL TRANSD Credit Amount], [Beg Balance], [End Balance]) "
               "SELECT a.[GL COA Account No], a.[GL COA Balance Type], a.[GL COA Account Name], 0, 0, 0, 0, a.[Beg Balance], 0 "
               "FROM [rptTrialBalanceEnding] a WHERE %1")
        .arg(where);
}

// Whether the account has no listed line: the ledger's index on the account, newest line first, so that
// the old lines of a long ledger are passed only for an account idle since.
QString noLineOf(const QString& listed)
{
    return QStringLiteral(
               "(SELECT 1 FROM [GL Transaction Detail] d INNER JOIN [GL Transaction] t ON t.[GL TRANS Number] = d.[GL TRANSD Number] "
               "WHERE d.[GL TRANSD Account] = a.[GL COA Account No] AND %1 ORDER BY d.[GL TRANSD ID] DESC LIMIT 1) IS NULL")
        .arg(listed);
}

// A line without a date is ordered as the template's read orders it: first on SQLite, last on the server.
bool undatedFirst(Database& db)
{
    return db.backend() == Backend::SQLite;
}

// Every row after `after` (every row at all without it): the ledger read in one pass, as the whole detail is.
void fillFrom(Database& db, const std::optional<DetailBound>& after)
{
    const bool server = db.backend() == Backend::PostgreSQL;
    QVariantList params;
    QString listed = listedLines(db, params);
    const QVariantList listedParams = params;
    QString lines = listed, accounts = QStringLiteral("1 = 1");
    QVariantList accountParams;
    if (after) {
        // A plain test of the account, not through its index: the pass stays one pass.
        const QString account = plainAccount(db);
        if (!after->date.isNull()) {
            lines += QStringLiteral(" AND (%1 > ? OR (d.[GL TRANSD Account] = ? AND (t.[GL TRANS Date] > ?%2)))")
                         .arg(account, undatedFirst(db) ? QString() : QStringLiteral(" OR t.[GL TRANS Date] IS NULL"));
            params << after->account << after->account << after->date;
        } else {
            lines += QStringLiteral(" AND %1 > ?").arg(account);
            params << after->account;
        }
        accounts = QStringLiteral("a.[GL COA Account No] > ?");
        accountParams << after->account;
    }
    if (!server) {
        db.exec(linesInsert(kByLine, lines), params);
        db.exec(withoutInsert(accounts + QStringLiteral(" AND ") + noLineOf(listed)), accountParams + listedParams);
        return;
    }
    // One statement: the accounts the lines were written for come back from their insert, so that the
    // rows just written are not read again (a work table of a whole ledger is read from disk).
    db.exec(QStringLiteral("WITH l AS (%1 RETURNING [GL COA Account No]) %2")
                .arg(linesInsert(kByLine, lines),
                     withoutInsert(accounts
                                   + QStringLiteral(" AND a.[GL COA Account No] NOT IN (SELECT DISTINCT [GL COA Account No] FROM l)"))),
            params + accountParams);
}

} // namespace

void FillTrialBalanceDetail(Database& db)
{
    writeEnding(db);
    fillFrom(db, std::nullopt);
}

void BuildTrialBalanceDetail(Database& db)
{
    Transaction tx(db);
    GL_Module::CreateTrialBalanceDetailTable(db);
    FillTrialBalanceDetail(db);
    tx.commit();
}

std::optional<DetailBound> DetailBatches::writeFirst()
{
    QVariantList listedParams;
    const QString listed = listedLines(db_, listedParams);
    const bool sqlite = db_.backend() == Backend::SQLite;
    // An account of more lines than this is read entry by entry over the listed dates on SQLite, which
    // plans without the sizes: its old lines would be passed one by one.
    const qint64 few = WorkTableBatches::kFirstRows * 4;
    // Each account's rows are written while they fit (one at least); the account they overflow in is cut
    // at the date of its last line that fits (with the rest of that day's lines).
    qint64 room = WorkTableBatches::kFirstRows;
    QStringList empty;
    std::optional<QString> last;
    std::optional<DetailBound> bound;
    while (!bound) {
        if (room <= 0) {
            bound = DetailBound{*last, QVariant()};
            break;
        }
        const QVariant next = db_.scalar(last ? QStringLiteral("SELECT MIN([GL COA Account No]) FROM [rptTrialBalanceEnding] "
                                                               "WHERE [GL COA Account No] > ?")
                                              : QStringLiteral("SELECT MIN([GL COA Account No]) FROM [rptTrialBalanceEnding]"),
                                         last ? QVariantList{*last} : QVariantList{});
        if (next.isNull())
            break;
        const QString account = next.toString();
        last = account;
        const QVariantList one = QVariantList{account} + listedParams;
        // Its listed lines, as many as overflow the room at most; on SQLite, of a long account, an estimate
        // from its newest lines (the listed ones are the newest).
        bool throughIndex = true;
        qint64 lines = 0;
        if (sqlite) {
            throughIndex = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM [GL Transaction Detail] d "
                                                     "WHERE d.[GL TRANSD Account] = ? LIMIT ?) n"),
                                      {account, few + 1})
                               .toLongLong()
                           <= few;
            lines = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT d.[GL TRANSD Number] AS [no] FROM [GL Transaction Detail] d "
                                              "WHERE d.[GL TRANSD Account] = ? ORDER BY d.[GL TRANSD ID] DESC LIMIT ?) w "
                                              "INNER JOIN [GL Transaction] t ON t.[GL TRANS Number] = w.[no] WHERE %1")
                                   .arg(listed),
                               QVariantList{account, few} + listedParams)
                        .toLongLong();
        } else {
            lines = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE d.[GL TRANSD Account] = ? AND %2 LIMIT ?) n")
                                   .arg(kByLine, listed),
                               one + QVariantList{room + 1})
                        .toLongLong();
        }
        if (lines > room) {
            const QVariant date = db_.scalar(QStringLiteral("SELECT t.[GL TRANS Date] FROM %1 WHERE %2 = ? AND %3 "
                                                            "AND t.[GL TRANS Date] IS NOT NULL ORDER BY t.[GL TRANS Date] LIMIT 1 OFFSET ?")
                                                 .arg(byDate(db_), plainAccount(db_), listed),
                                             one + QVariantList{room - 1});
            if (!date.isNull()) {
                db_.exec(linesInsert(byDate(db_),
                                     QStringLiteral("%1 = ? AND t.[GL TRANS Date] <= ? AND %2").arg(plainAccount(db_), listed)),
                         QVariantList{account, date} + listedParams);
                // Apart, so that the date above bounds the entries read.
                if (undatedFirst(db_))
                    db_.exec(linesInsert(kByLine,
                                         QStringLiteral("d.[GL TRANSD Account] = ? AND t.[GL TRANS Date] IS NULL AND %1").arg(listed)),
                             one);
                bound = DetailBound{account, date};
                break;
            }
        }
        // The account whole; one whose lines were all counted, none of them listed, is not read again.
        const qint64 written = lines == 0 && throughIndex ? 0
                               : throughIndex
                                   ? db_.exec(linesInsert(kByLine, QStringLiteral("d.[GL TRANSD Account] = ? AND %1").arg(listed)), one)
                                   : db_.exec(linesInsert(byDate(db_), QStringLiteral("%1 = ? AND %2").arg(plainAccount(db_), listed)),
                                              one);
        if (written == 0)
            empty << account;
        room -= std::max<qint64>(written, 1);
    }
    if (!empty.isEmpty()) {
        QVariantList params;
        QStringList marks;
        for (const QString& a : empty) {
            marks << QStringLiteral("?");
            params << a;
        }
        db_.exec(withoutInsert(QStringLiteral("a.[GL COA Account No] IN (%1)").arg(marks.join(QStringLiteral(", ")))), params);
    }
    return bound;
}

void DetailBatches::start()
{
    Transaction tx(db_);
    GL_Module::CreateTrialBalanceDetailTable(db_);
    writeEnding(db_);
    written_ = writeFirst();
    tx.commit();
}

bool DetailBatches::next()
{
    if (!written_)
        return false;
    Transaction tx(db_);
    db_.emptyWorkTable(GL_Module::kTrialBalanceDetail);
    fillFrom(db_, written_);
    tx.commit();
    written_.reset();
    return true;
}

void DetailBatches::whole()
{
    Transaction tx(db_);
    db_.emptyWorkTable(GL_Module::kTrialBalanceDetail);
    fillFrom(db_, std::nullopt);
    tx.commit();
    written_.reset();
}

WorkTableBatches DetailBatches::reading()
{
    return {GL_Module::kTrialBalanceDetail, {QStringLiteral("GL COA Account No")}, [this] { return next(); }, [this] { whole(); }};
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
