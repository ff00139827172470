// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/engine/GL_Module.h"

#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "posting/FiscalPeriods.h"
#include "posting/Utility_Module.h"

#include <QSqlRecord>
#include <QStringList>

namespace GL_Module {

namespace {

// Columns of [111]: the line's, then its header's, with the kinds of the ledger tables.
const char* const kLineColumns[][2] = {
    {"GL TRANSD Number", "INTEGER"},
    {"GL TRANSD Account", "VARCHAR(255)"},
    {"GL TRANSD Department", "VARCHAR(255)"},
    {"GL TRANSD Debit Amount", "BIGINT"},
    {"GL TRANSD Credit Amount", "BIGINT"},
    {"GL TRANSD Project", "VARCHAR(255)"},
    {"GL TRANS Date", "DATE"},
    {"GL TRANS Posted YN", "SMALLINT"},
    {"GL TRANS Number", "INTEGER"},
    {"GL TRANS Document #", "VARCHAR(255)"},
    {"GL TRANS Type", "VARCHAR(255)"},
    {"GL TRANS Description", "VARCHAR(255)"},
    {"GL TRANS Reference", "VARCHAR(255)"},
    {"GL TRANS Amount", "BIGINT"},
    {"GL TRANS Undistributed", "SMALLINT"},
    {"GL TRANS Balance", "SMALLINT"},
    {"GL TRANS Source", "VARCHAR(255)"},
    {"GL TRANS System Generated", "SMALLINT"},
    {"GL TRANS Unposted", "SMALLINT"},
    {"GL TRANS Recurring YN", "SMALLINT"},
};

// An insert that leaves out columns gets null for the two detail amounts but 0 for [Beg Balance]
// and [End Balance], so sums over the balances need no null handling.
const QString kDetailColumns = QStringLiteral(
    "[GL COA Account No] VARCHAR(255), [GL COA Balance Type] VARCHAR(255), [GL COA Account Name] VARCHAR(255), "
    "[Start Period] INTEGER, [End Period] INTEGER, [GL TRANS Number] INTEGER, [GL TRANS Document #] VARCHAR(255), "
    "[GL TRANS Type] VARCHAR(255), [GL TRANS Description] VARCHAR(255), [GL TRANS Reference] VARCHAR(255), "
    "[GL TRANS Amount] BIGINT, [GL TRANS Undistributed] SMALLINT, [GL TRANS Balance] SMALLINT, "
    "[GL TRANS Posted YN] SMALLINT, [GL TRANS Source] VARCHAR(255), [GL TRANS System Generated] SMALLINT, "
    "[GL TRANS Unposted] SMALLINT, [GL TRANS Recurring YN] SMALLINT, [GL TRANSD Number] INTEGER, "
    "[GL TRANSD Account] VARCHAR(255), [GL TRANSD Department] VARCHAR(255), [GL TRANSD Debit Amount] BIGINT DEFAULT NULL, "
    "[GL TRANSD Credit Amount] BIGINT DEFAULT NULL, [GL TRANSD Project] VARCHAR(255), [Set1] TIMESTAMP, "
    "[Beg Balance] BIGINT DEFAULT 0, [End Balance] BIGINT DEFAULT 0");

// Money columns of the account row, beginning amount first: index n is period n.
const QString& periodAmountsSql()
{
    // The statement is put together on the first call and kept, since its text depends on nothing
    // but the column names; the account number is bound on each call.
    static const QString sql = [] {
        QStringList cols;
        for (int p = 0; p <= 13; ++p)
            cols << QStringLiteral("[%1]").arg(FiscalPeriods::amountColumn(p));
        return QStringLiteral("SELECT %1 FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?").arg(cols.join(QStringLiteral(", ")));
    }();
    return sql;
}

// Sum of the beginning amount and the period amounts up to `lastPeriod`.
Money sumThrough(Database& db, const QString& accountNo, int lastPeriod)
{
    // An account number missing from the chart gives an empty record, and the total stays at 0.
    const QSqlRecord r = db.recordOf(periodAmountsSql(), {accountNo});
    Money total;
    if (r.isEmpty())
        return total;
    // The cap at 13 keeps the index inside the fourteen selected columns. With `lastPeriod` 2 the
    // loop adds indexes 0, 1 and 2: the beginning amount and two periods.
    for (int p = 0; p <= lastPeriod && p <= 13; ++p)
        total += Money::fromStored(r.value(p));
    return total;
}

} // namespace

Money GetAccountBalance(Database& db, const QString& accountNo)
{
    return sumThrough(db, accountNo, 13);
}

// Builds a scalar subquery that turns the fourteen amount columns of one chart row into fourteen
// one-column rows and sums them. UNION ALL matters: a plain UNION drops duplicates, so two periods
// of 500 each would count as 500, not 1000. COALESCE makes a row with only empty amounts give 0
// instead of null. `alias` goes into the text as it is and must be the name the outer statement
// gives the chart.
QString AccountBalanceSql(const QString& alias)
{
    // Summed by SUM, not by "+": a total beyond the money range is refused (SQLite's "+" would turn it
    // into an inexact real number).
    QStringList amounts;
    for (int p = 0; p <= 13; ++p)
        amounts << QStringLiteral("SELECT COALESCE(%1.[%2], 0) AS amt").arg(alias, FiscalPeriods::amountColumn(p));
    return QStringLiteral("(SELECT SUM(a.amt) FROM (%1) a)").arg(amounts.join(QStringLiteral(" UNION ALL ")));
}

Money GetAccountBalance(const QString& accountNo)
{
    return GetAccountBalance(CompanyDb::db(), accountNo);
}

void PrepareTrialBalanceDetail(Database& db, const QDate& from, const QDate& to)
{
    // The three lists grow in step, so the n-th target name always meets the n-th source column in
    // the INSERT.
    QStringList defs, names, sources;
    for (const auto& c : kLineColumns) {
        const QString name = QString::fromLatin1(c[0]);
        defs << QStringLiteral("[%1] %2").arg(name, QString::fromLatin1(c[1]));
        names << QStringLiteral("[%1]").arg(name);
        // The prefix picks the side of the join. "GL TRANSD Project" comes from the detail line;
        // "GL TRANS Date" has a blank before its D, does not match, and comes from the header.
        sources << (name.startsWith(QLatin1String("GL TRANSD")) ? QStringLiteral("d.[%1]") : QStringLiteral("t.[%1]")).arg(name);
    }
    // The inner join leaves out headers without lines. A null posted flag does not satisfy `<> 0`,
    // so such an entry is left out too.
    QString sql = QStringLiteral("INSERT INTO [%1] (%2) SELECT %3 FROM [GL Transaction] t INNER JOIN [GL Transaction Detail] d "
                                 "ON t.[GL TRANS Number] = d.[GL TRANSD Number] WHERE t.[GL TRANS Posted YN] <> 0")
                      .arg(kTrialBalanceLines, names.join(QStringLiteral(", ")), sources.join(QStringLiteral(", ")));
    // Dates are bound in the order their conditions are appended. Once either bound is given, an
    // entry without a date drops out, since a comparison with null is never true.
    QVariantList params;
    if (from.isValid()) {
        sql += QStringLiteral(" AND t.[GL TRANS Date] >= ?");
        params << from;
    }
    if (to.isValid()) {
        sql += QStringLiteral(" AND t.[GL TRANS Date] <= ?");
        params << to;
    }

    // Both tables are rebuilt in one transaction, so a failure in the second step also undoes the
    // first. The lines table must exist before the INSERT that names it.
    Transaction tx(db);
    // Filled from the ledger's own columns, none longer than its: no length checks.
    db.createTempTable(kTrialBalanceLines, defs.join(QStringLiteral(", ")), {.checkLengths = false});
    db.exec(sql, params);
    CreateTrialBalanceDetailTable(db);
    tx.commit();
}

void CreateTrialBalanceDetailTable(Database& db)
{
    // Filled from the chart's and the ledger's columns, none longer than its own: no length checks.
    db.createTempTable(kTrialBalanceDetail, kDetailColumns, {.checkLengths = false});
}

// Two invalid dates add no date condition, so every posted entry is taken.
void PrepareTrialBalanceDetail(Database& db)
{
    PrepareTrialBalanceDetail(db, QDate(), QDate());
}

void PrepareTrialBalanceDetail()
{
    PrepareTrialBalanceDetail(CompanyDb::db());
}

} // namespace GL_Module
