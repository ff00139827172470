// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/engine/GL_Report_Module.h"

#include "ledger/engine/StatementAmounts.h"
#include "ledger/engine/Year_End_Module.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>

namespace GL_Report_Module {

namespace {

using namespace StatementAmounts;

// Used twice by the balance sheet: in the list of asset types and in the sign rule, where it is
// the exception. Both must see the same spelling as the chart's [GL COA Asset Type].
const QString kAccumDepreciation = QStringLiteral("Accum Depreciation");
// Only the income statement compares with this constant; the balance sheet's SQL spells 'Debit'
// out, so a change of the value has to be made in both places.
const QString kDebit = QStringLiteral("Debit");

// The copied columns of a chart row.
struct Account {
    // Kept as variants so that a null in the chart is written to the work table as null.
    QVariant no, name, level, balanceType, assetType;
    Amounts amounts;
};

// Reads the chart in whatever order the database gives it; rollUpRows puts the rows in account
// order later.
std::vector<Account> readChart(Database& db)
{
    std::vector<Account> out;
    // Five copied columns come before the amounts, which is why the amounts are read from index 5.
    // A column added in front must move that index.
    QSqlQuery q = db.query(QStringLiteral("SELECT [GL COA Account No], [GL COA Account Name], [GL COA Reporting Level], "
                                          "[GL COA Balance Type], [GL COA Asset Type], %1 FROM [GL Chart Of Accounts]")
                               .arg(selectList()));
    while (q.next()) {
        const QSqlRecord r = q.record();
        Account a{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), read(r, 5)};
        // A null level must not become 0: a row without a level is neither visible nor hidden,
        // while level 0 is visible at a reporting level of 0 or more.
        if (!a.level.isNull())
            a.level = a.level.toInt();
        out.push_back(std::move(a));
    }
    return out;
}

// Both amounts are in the same units, so the quotient needs no scaling: 2500 of 10000 gives 0.25.
// A zero whole gives 0 rather than a division by zero.
double ratio(Money part, Money whole)
{
    return whole.isZero() ? 0.0 : double(part.units()) / double(whole.units());
}

QVariant money(Money m)
{
    return QVariant::fromValue(m);
}

// A work row: the copied columns and its balances (rolled up in place).
struct WorkRow {
    Account account;
    bool visible = false;
    std::vector<Money> balances;
};

// Rolls the work rows up and answers them in account order.
void rollUpRows(std::vector<WorkRow>& rows, int reportingLevel)
{
    // Sorts indexes and builds two lists in that order, because a RollUpRow has no link back to
    // its Account: position is the only thing that pairs them. Accounts 4000, 1000, 2000 give the
    // order 1, 2, 0.
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Account numbers compare as text, so "1000" comes before "200".
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return rows[a].account.no.toString() < rows[b].account.no.toString(); });
    std::vector<RollUpRow> sorted;
    std::vector<WorkRow> out;
    for (size_t i : order) {
        sorted.push_back({rows[i].account.no.toString(), rows[i].account.level, rows[i].balances});
        out.push_back(rows[i]);
    }
    rollUp(sorted, reportingLevel); // already in order: the stable sort keeps it
    // Pairs by position, which holds only as long as rollUp leaves the already sorted rows where
    // they are.
    for (size_t i = 0; i < out.size(); ++i)
        out[i].balances = sorted[i].balances;
    rows = std::move(out);
}

QString placeholders(int n)
{
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}

QString bracketed(const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        out << QStringLiteral("[%1]").arg(n);
    return out.join(QStringLiteral(", "));
}

const QString kCopiedDefs = QStringLiteral(
    "[GL COA Account No] VARCHAR(20), [GL COA Account Name] VARCHAR(100), [GL COA Reporting Level] INTEGER, "
    "[GL COA Balance Type] VARCHAR(20), [GL COA Asset Type] VARCHAR(50)");
// The same five names as in kCopiedDefs. The values of a row are supplied in this order, so a
// reordering here must be followed where the rows are built.
const QStringList kCopied = {QStringLiteral("GL COA Account No"), QStringLiteral("GL COA Account Name"),
                             QStringLiteral("GL COA Reporting Level"), QStringLiteral("GL COA Balance Type"),
                             QStringLiteral("GL COA Asset Type")};

// Writes the rows in multi-row inserts: on a server each statement is a round trip (a chart of 500
// accounts goes in two). SQLite's driver looks each parameter up by a linear search, so there a
// statement keeps to about 200 of them.
void insertRows(Database& db, const QString& table, const QStringList& cols, const std::vector<QVariantList>& rows)
{
    // The income statement has 36 columns, so on SQLite a statement takes 200 / 36 = 5 rows, or
    // 180 parameters. The lower limit of 1 keeps the loop moving for a table of more than 200
    // columns, where the division gives 0.
    const size_t kPerStatement = db.backend() == Backend::SQLite ? std::max<size_t>(1, 200 / size_t(cols.size())) : 250;
    const QString one = QStringLiteral("(") + placeholders(int(cols.size())) + QStringLiteral(")");
    for (size_t first = 0; first < rows.size(); first += kPerStatement) {
        // The last statement takes what is left: 12 rows at 5 each go in as 5, 5 and 2.
        const size_t n = std::min(kPerStatement, rows.size() - first);
        QString sql = QStringLiteral("INSERT INTO [%1] (%2) VALUES ").arg(table, bracketed(cols));
        QVariantList params;
        params.reserve(qsizetype(n) * cols.size());
        for (size_t i = first; i < first + n; ++i) {
            if (i > first)
                sql += QStringLiteral(", ");
            sql += one;
            // Parameters are matched by position alone, so each row must hold exactly one value
            // per entry of `cols`, in that order; a short row would shift every value after it.
            params += rows[i];
        }
        db.exec(sql, params);
    }
}

// A level equal to the reporting level is still shown, and a null level is not hidden. The balance
// sheet's SQL repeats this rule in its `hidden` column, so the two must change together.
bool isHidden(const QVariant& level, int reportingLevel)
{
    return !level.isNull() && level.toInt() > reportingLevel;
}

} // namespace

// One pass in account order, where `head` is the last row that was not hidden. At reporting level
// 2, accounts 1000 (level 1, 50), 1010 (level 3, 20) and 1020 (level 2, 5) end as 70, 0 and 5.
void rollUp(std::vector<RollUpRow>& rows, int reportingLevel)
{
    std::stable_sort(rows.begin(), rows.end(), [](const RollUpRow& a, const RollUpRow& b) { return a.accountNo < b.accountNo; });
    // The first row sets the width for all; every row must have at least that many balances.
    const size_t width = rows.empty() ? 0 : rows.front().balances.size();
    std::vector<Money> leading(width);
    // Points into `rows`, which is safe to hold because the vector neither grows nor moves after
    // the sort.
    RollUpRow* head = nullptr;
    for (RollUpRow& r : rows) {
        if (isHidden(r.reportingLevel, reportingLevel)) {
            // Until a row that is not hidden turns up, amounts collect in `leading`. If every row
            // is hidden they are added nowhere, and all rows end with 0.
            std::vector<Money>& into = head ? head->balances : leading;
            for (size_t k = 0; k < width; ++k) {
                into[k] += r.balances[k];
                r.balances[k] = Money();
            }
            continue;
        }
        // Only the first row that is not hidden finds `head` empty, so the leading amounts are
        // added once.
        if (!head)
            for (size_t k = 0; k < width; ++k)
                r.balances[k] += leading[k];
        head = &r;
    }
}

// The statement runs in stages: `base` joins the signed chart rows with the earnings row, `runs`
// numbers the groups of the roll-up, `rolled` sums them, and `tot` adds up the statement groups
// from `base`. It needs [projYearEnd] to exist with the same amount columns as the chart.
void BuildWorkBalanceSheet(Database& db, int reportingLevel, int throughPeriod)
{
    requirePeriod(throughPeriod);
    // One statement on the database (on a server a round trip or two, whatever the chart's size): the
    // balances through the period in the sheet's sign, the Current Earnings row from the year-end
    // accounts, the group totals over every row, and the roll-up, where each hidden row (level above the
    // reporting level) adds into the nearest row above it that is not hidden (the rows before every such
    // row into the first one) and shows 0.
    auto balance = [&](Set s) {
        // For `throughPeriod` 2 this gives three terms joined by "+", columns 0 to 2. Without
        // COALESCE a single empty amount would make the whole sum null.
        QStringList terms;
        for (int p = 0; p <= throughPeriod && p <= 13; ++p)
            terms << QStringLiteral("COALESCE([%1], 0)").arg(column(s, p));
        return QLatin1Char('(') + terms.join(QStringLiteral(" + ")) + QLatin1Char(')');
    };
    // Debit accounts keep their stored sign and the others are turned, so a liability of -500
    // shows as 500. Accumulated depreciation keeps its sign whatever its balance type, so a stored
    // -300 lowers total assets by 300.
    const QString sign = QStringLiteral("CASE WHEN [GL COA Balance Type] = 'Debit' OR [GL COA Asset Type] = '%1' THEN 1 ELSE -1 END")
                             .arg(kAccumDepreciation);
    // Account order as the program compares texts: by code point (SQLite's own order; on the server the
    // UTF-8 bytes, whatever the database's collation and encoding).
    const QString byNumber = db.backend() == Backend::PostgreSQL ? QStringLiteral("convert_to(acct_no, 'UTF8'), ord")
                                                                 : QStringLiteral("acct_no, ord");
    // Read in step with Set(i) below, so the order here has to follow the values of Set.
    const char* const sets[] = {"cy", "py", "bud"};
    const QString groups[][2] = {{QStringLiteral("assets"),
                                  QStringLiteral("'Accounts Receivable', '%1', 'Cash', 'Fixed Assets', 'Inventory', 'Other Assets', "
                                                 "'Other Current Assets'")
                                      .arg(kAccumDepreciation)},
                                 {QStringLiteral("liabilities"),
                                  QStringLiteral("'Accounts Payable', 'Credit Cards Payable', 'Long Term Liabilities', "
                                                 "'Other Current Liabilities', 'Taxes Payable'")},
                                 {QStringLiteral("equity"), QStringLiteral("'Equity'")}};

    QStringList chartSums, earnings, rolled, totals, ratios, totalCols;
    for (int i = 0; i < 3; ++i) {
        const QString set = QString::fromLatin1(sets[i]);
        chartSums << QStringLiteral("%1 * %2").arg(sign, balance(Set(i)));
        // Turned like a credit account. An aggregate without GROUP BY gives one row even when
        // [projYearEnd] is empty, so the Current Earnings row is always there, then with 0.
        earnings << QStringLiteral("-COALESCE(SUM(%1), 0)").arg(balance(Set(i)));
        // `run` counts the rows not hidden so far, so each run starts with a shown row followed by
        // its hidden ones. Hidden flags 1, 0, 1, 0 give runs 0, 1, 1, 2; run 0 is treated as run
        // 1, so the second row receives the first three rows and the fourth keeps its own.
        rolled << QStringLiteral(
                      "CASE WHEN hidden = 1 THEN 0 ELSE SUM(%1) OVER (PARTITION BY CASE WHEN run = 0 THEN 1 ELSE run END) END AS r_%1")
                      .arg(set);
        // The rolled-up balance over total assets. The casts are needed because a division of two
        // integers would cut 1 / 4 down to 0.
        ratios
            << QStringLiteral(
                   "CASE WHEN tot.assets_%1 = 0 THEN 0.0 ELSE CAST(r_%1 AS DOUBLE PRECISION) / CAST(tot.assets_%1 AS DOUBLE PRECISION) END")
                   .arg(set);
    }
    for (const auto& g : groups)
        for (const char* set : sets) {
            // Summed from `base`, before the roll-up, so the totals and the ratios' divisor do not
            // depend on the reporting level. COALESCE gives 0 when no account has one of the
            // types.
            totals << QStringLiteral("COALESCE(SUM(CASE WHEN acct_type IN (%1) THEN %2 END), 0) AS %3_%2")
                          .arg(g[1], QString::fromLatin1(set), g[0]);
            totalCols << QStringLiteral("tot.%1_%2").arg(g[0], QString::fromLatin1(set));
        }

    // This order must match the SELECT list of the INSERT: visible flag, balances, copied columns,
    // ratios, totals.
    QStringList cols{QStringLiteral("Visible"), QStringLiteral("CY Balance"), QStringLiteral("PY Balance"), QStringLiteral("BUD Balance")};
    cols << kCopied << QStringLiteral("CY Ratio") << QStringLiteral("PY Ratio") << QStringLiteral("BUD Ratio");
    // Group outside and year inside, the same nesting as `totalCols`; otherwise the totals would
    // land under each other's names.
    for (const char* g : {"Assets", "Liabilities", "Equity"})
        for (const char* s : {"CY", "PY", "BUD"})
            cols << QStringLiteral("Total %1 %2").arg(QString::fromLatin1(s), QString::fromLatin1(g));
    QString defs = QStringLiteral("[Visible] SMALLINT DEFAULT 0, [CY Balance] BIGINT, [PY Balance] BIGINT, [BUD Balance] BIGINT, ")
                   + kCopiedDefs
                   + QStringLiteral(", [CY Ratio] DOUBLE PRECISION, [PY Ratio] DOUBLE PRECISION, [BUD Ratio] DOUBLE PRECISION");
    // The last nine names are the three groups times three years appended just above.
    for (qsizetype i = cols.size() - 9; i < cols.size(); ++i)
        defs += QStringLiteral(", [%1] BIGINT").arg(cols[i]);

    // The first arg call fills %1 to %9 and the second the remaining %10, so no text filled in
    // first may contain a marker of its own. An account without a level gets `shown` 0 and
    // `hidden` 0, as a comparison with null falls to ELSE: not visible, yet it keeps its balances.
    const QString sql =
        QStringLiteral(
            "WITH base (acct_no, acct_name, acct_level, acct_side, acct_type, shown, hidden, cy, py, bud, ord) AS ("
            "SELECT [GL COA Account No], [GL COA Account Name], [GL COA Reporting Level], [GL COA Balance Type], [GL COA Asset Type], "
            "CASE WHEN [GL COA Reporting Level] <= ? THEN 1 ELSE 0 END, CASE WHEN [GL COA Reporting Level] > ? THEN 1 ELSE 0 END, "
            "%1, 0 FROM [GL Chart Of Accounts] "
            "UNION ALL SELECT '%2', 'Current Earnings', 1, 'Credit', 'Equity', 1, CASE WHEN 1 > ? THEN 1 ELSE 0 END, %3, 1 FROM "
            "[projYearEnd]), "
            "runs AS (SELECT base.*, SUM(1 - hidden) OVER (ORDER BY %4 ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS run FROM "
            "base), "
            "rolled AS (SELECT runs.*, %5 FROM runs), "
            "tot AS (SELECT %6 FROM base) "
            "INSERT INTO [%7] (%8) SELECT shown, r_cy, r_py, r_bud, acct_no, acct_name, acct_level, acct_side, acct_type, %9, %10 "
            "FROM rolled CROSS JOIN tot ORDER BY %4")
            .arg(chartSums.join(QStringLiteral(", ")), kCurrentEarningsAccount, earnings.join(QStringLiteral(", ")), byNumber,
                 rolled.join(QStringLiteral(", ")), totals.join(QStringLiteral(", ")), kWorkBalanceSheet, bracketed(cols),
                 ratios.join(QStringLiteral(", ")))
            .arg(totalCols.join(QStringLiteral(", ")));

    Transaction tx(db);
    db.createTempTable(kWorkBalanceSheet, defs);
    // The level is bound three times: for `shown`, for `hidden`, and for whether the level 1
    // earnings row is hidden.
    db.exec(sql, {reportingLevel, reportingLevel, reportingLevel});
    tx.commit();
}

// Computes everything in memory and only then opens the transaction that replaces the table. The
// group totals have to be taken between the sign change and the roll-up.
void BuildWorkIncomeStatement(Database& db, int reportingLevel, int fromPeriod, int toPeriod)
{
    requirePeriod(toPeriod);
    const std::vector<Account> chart = readChart(db);
    // Balances: the three period movements, then the three year-to-date balances.
    std::vector<WorkRow> rows;
    rows.reserve(chart.size());
    for (const Account& a : chart) {
        WorkRow w{a, a.level.isNull() ? false : a.level.toInt() <= reportingLevel, {}};
        // Sales carry credit balances, so they come out positive here. Unlike the balance sheet,
        // the balance type alone decides.
        const bool keepSign = a.balanceType.toString() == kDebit;
        for (Set s : {CY, PY, BUD}) {
            const Money m = a.amounts.movement(s, fromPeriod, toPeriod);
            w.balances.push_back(keepSign ? m : -m);
        }
        for (Set s : {CY, PY, BUD}) {
            const Money b = a.amounts.balance(s, toPeriod);
            w.balances.push_back(keepSign ? b : -b);
        }
        rows.push_back(std::move(w));
    }
    Money totals[3][6]; // [Income, COGS, Expenses][balance column]
    // Taken before rollUpRows, which sets hidden rows to 0 and may move their amounts into an
    // account of another type. Accounts of other types count in no group but still get a row.
    for (const WorkRow& w : rows) {
        const QString type = w.account.assetType.toString();
        const int group = type == QLatin1String("Sales")                ? 0
                          : type == QLatin1String("Cost of Goods Sold") ? 1
                          : type == QLatin1String("Expense")            ? 2
                                                                        : -1;
        if (group >= 0)
            for (int k = 0; k < 6; ++k)
                totals[group][k] += w.balances[size_t(k)];
    }
    rollUpRows(rows, reportingLevel);

    // Position k here names balance k of every row and column k of `totals`.
    const QStringList balanceCols = {QStringLiteral("CY Period"), QStringLiteral("PY Period"), QStringLiteral("BUD Period"),
                                     QStringLiteral("CY YTD"),    QStringLiteral("PY YTD"),    QStringLiteral("BUD YTD")};
    QStringList cols{QStringLiteral("Visible")};
    QString defs = QStringLiteral("[Visible] SMALLINT DEFAULT 0");
    for (const QString& b : balanceCols) {
        cols << b + QStringLiteral(" Balance");
        defs += QStringLiteral(", [%1 Balance] BIGINT").arg(b);
    }
    cols << kCopied;
    defs += QStringLiteral(", ") + kCopiedDefs;
    for (const QString& b : balanceCols) {
        cols << b + QStringLiteral(" Ratio");
        defs += QStringLiteral(", [%1 Ratio] DOUBLE PRECISION").arg(b);
    }
    // Balance outside, group inside: the value loop further down must nest the same way.
    for (const QString& b : balanceCols)
        for (const char* g : {"Income", "COGS", "Expenses"}) {
            const QString name = QStringLiteral("Total %1 %2").arg(b, QString::fromLatin1(g));
            cols << name;
            defs += QStringLiteral(", [%1] BIGINT").arg(name);
        }

    Transaction tx(db);
    db.createTempTable(kWorkIncomeStatement, defs);
    std::vector<QVariantList> values;
    values.reserve(rows.size());
    for (const WorkRow& w : rows) {
        // The values follow `cols` exactly: flag, six balances, five copied columns, six ratios,
        // eighteen totals.
        QVariantList v{w.visible};
        for (int k = 0; k < 6; ++k)
            v << money(w.balances[size_t(k)]);
        v << w.account.no << w.account.name << w.account.level << w.account.balanceType << w.account.assetType;
        // Each balance is divided by the sales total of its own column: an expense of 3000 against
        // sales of 12000 gives 0.25.
        for (int k = 0; k < 6; ++k)
            v << ratio(w.balances[size_t(k)], totals[0][k]);
        for (int k = 0; k < 6; ++k)
            for (int g = 0; g < 3; ++g)
                v << money(totals[g][k]);
        values.push_back(std::move(v));
    }
    insertRows(db, kWorkIncomeStatement, cols, values);
    tx.commit();
}

} // namespace GL_Report_Module
