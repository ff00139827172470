/*
 * Fills the temporary work tables that the balance sheet and the income statement are built from.
 * Both builders read the whole chart of accounts, turn the amounts of each account into signed
 * balances, add up group totals and only then fold the accounts below the reporting level into the
 * row above them. The finished rows, each carrying its ratios and a copy of all totals, are
 * written in one transaction. Balances travel as vectors in which the position gives the meaning,
 * so the loops that fill, total and name them must agree on the order. The report has to read on
 * the connection passed in, since a temporary table belongs to it.
 */
#include "ledger/GL_Report_Module.h"

#include "ledger/StatementAmounts.h"
#include "ledger/Year_End_Module.h"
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

const QString kAccumDepreciation = QStringLiteral("Accum Depreciation");
const QString kDebit = QStringLiteral("Debit");

// The copied columns of a chart row.
struct Account {
    // Held as QVariant so that a null in the chart reaches the work table as null instead of
    // turning into 0 or an empty text.
    QVariant no, name, level, balanceType, assetType;
    Amounts amounts;
};

std::vector<Account> readChart(Database& db)
{
    std::vector<Account> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT [GL COA Account No], [GL COA Account Name], [GL COA Reporting Level], "
                                          "[GL COA Balance Type], [GL COA Asset Type], %1 FROM [GL Chart Of Accounts]")
                               .arg(selectList()));
    while (q.next()) {
        const QSqlRecord r = q.record();
        // The amounts start at index 5 because five copied columns come before selectList() in the
        // query; a further copied column would move that index.
        Account a{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), read(r, 5)};
        if (!a.level.isNull())
            a.level = a.level.toInt();
        out.push_back(std::move(a));
    }
    return out;
}

// The share of part in whole as a fraction, not a percentage: 2500 units of 10000 give 0.25. A
// zero whole answers 0.0, so a company without assets or sales gets ratios of zero instead of a
// division by zero.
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
    // One entry per balance column: three on the balance sheet (CY, PY, BUD), six on the income
    // statement (three period movements, then three year-to-date balances).
    std::vector<Money> balances;
};

// Rolls the work rows up and answers them in account order.
void rollUpRows(std::vector<WorkRow>& rows, int reportingLevel)
{
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Account numbers are compared as text, so "1000" comes before "200". rollUp compares the same
    // way, and the two must stay alike because the results are matched by position below.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return rows[a].account.no.toString() < rows[b].account.no.toString();
    });
    std::vector<RollUpRow> sorted;
    std::vector<WorkRow> out;
    for (size_t i : order) {
        sorted.push_back({rows[i].account.no.toString(), rows[i].account.level, rows[i].balances});
        out.push_back(rows[i]);
    }
    rollUp(sorted, reportingLevel); // already in order: the stable sort keeps it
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
const QStringList kCopied = {QStringLiteral("GL COA Account No"), QStringLiteral("GL COA Account Name"),
                             QStringLiteral("GL COA Reporting Level"), QStringLiteral("GL COA Balance Type"),
                             QStringLiteral("GL COA Asset Type")};

// Writes the rows in multi-row inserts: on a server each statement is a round trip.
void insertRows(Database& db, const QString& table, const QStringList& cols, const std::vector<QVariantList>& rows)
{
    // 120 rows go out as statements of 50, 50 and 20; an empty list sends none. Each value is a
    // bound parameter, so a full statement for the 36 columns of the income statement binds 1800
    // of them. Check the limits of the database drivers before raising this.
    constexpr size_t kPerStatement = 50;
    const QString one = QStringLiteral("(") + placeholders(int(cols.size())) + QStringLiteral(")");
    for (size_t first = 0; first < rows.size(); first += kPerStatement) {
        const size_t n = std::min(kPerStatement, rows.size() - first);
        QString sql = QStringLiteral("INSERT INTO [%1] (%2) VALUES ").arg(table, bracketed(cols));
        QVariantList params;
        params.reserve(qsizetype(n) * cols.size());
        for (size_t i = first; i < first + n; ++i) {
            if (i > first)
                sql += QStringLiteral(", ");
            sql += one;
            // Values are bound by position: each row must hold exactly one value per entry of
            // cols, in the same order.
            params += rows[i];
        }
        db.exec(sql, params);
    }
}

bool isHidden(const QVariant& level, int reportingLevel)
{
    // A row without a level does not count as hidden here. It keeps its balances and can take in
    // those of hidden rows after it, although the builders store Visible as false for it.
    return !level.isNull() && level.toInt() > reportingLevel;
}

} // namespace

// Walks the rows in account order and moves the balances of each hidden row into the nearest row
// before it that is not hidden. At reporting level 2, account 1000 (level 1, balance 50) followed
// by 1010 and 1020 (level 3, balances 20 and 5) ends at 75 and the other two at zero. The sum over
// the rows is unchanged as long as one row is not hidden.
void rollUp(std::vector<RollUpRow>& rows, int reportingLevel)
{
    std::stable_sort(rows.begin(), rows.end(), [](const RollUpRow& a, const RollUpRow& b) { return a.accountNo < b.accountNo; });
    // The width is taken from the first row, so every row must bring the same number of balances.
    const size_t width = rows.empty() ? 0 : rows.front().balances.size();
    std::vector<Money> leading(width);
    RollUpRow* head = nullptr;
    for (RollUpRow& r : rows) {
        if (isHidden(r.reportingLevel, reportingLevel)) {
            // Hidden rows that come before the first head have nowhere to go yet; they gather in
            // leading until a head turns up.
            std::vector<Money>& into = head ? head->balances : leading;
            for (size_t k = 0; k < width; ++k) {
                into[k] += r.balances[k];
                r.balances[k] = Money();
            }
            continue;
        }
        // Only the first head takes the leading sums; head is set right after, so they cannot be
        // added twice.
        if (!head)
            for (size_t k = 0; k < width; ++k)
                r.balances[k] += leading[k];
        head = &r;
    }
}

void BuildWorkBalanceSheet(Database& db, int reportingLevel, int throughPeriod)
{
    requirePeriod(throughPeriod);
    const std::vector<Account> chart = readChart(db);
    std::vector<WorkRow> rows;
    rows.reserve(chart.size() + 1);
    for (const Account& a : chart) {
        WorkRow w{a, a.level.isNull() ? false : a.level.toInt() <= reportingLevel, {}};
        // Accounts that are not debit accounts are negated, so a credit balance held as a negative
        // amount shows as positive. Accumulated depreciation keeps its sign whatever its balance
        // type, so that it lowers the assets: 10000 of fixed assets and -3000 of depreciation
        // total 7000.
        const bool keepSign = a.balanceType.toString() == kDebit || a.assetType.toString() == kAccumDepreciation;
        for (Set s : {CY, PY, BUD}) {
            const Money b = a.amounts.balance(s, throughPeriod);
            w.balances.push_back(keepSign ? b : -b);
        }
        rows.push_back(std::move(w));
    }
    // Current earnings is no chart row but is computed, and typed as Equity so that it enters the
    // equity total below. Its balances are taken without a sign change and must arrive as CY, PY
    // and BUD, the order of the other rows.
    WorkRow earnings;
    earnings.account = {kCurrentEarningsAccount, QStringLiteral("Current Earnings"), 1, QStringLiteral("Credit"), QStringLiteral("Equity"), {}};
    earnings.visible = true;
    for (Money m : Year_End_Module::GetCurrentEarningsAll(db, throughPeriod))
        earnings.balances.push_back(m);
    rows.push_back(std::move(earnings));

    // Group totals over every row, before the roll-up: exact sums of the amounts.
    static const QSet<QString> assets = {QStringLiteral("Accounts Receivable"), kAccumDepreciation, QStringLiteral("Cash"),
                                         QStringLiteral("Fixed Assets"), QStringLiteral("Inventory"), QStringLiteral("Other Assets"),
                                         QStringLiteral("Other Current Assets")};
    static const QSet<QString> liabilities = {QStringLiteral("Accounts Payable"), QStringLiteral("Credit Cards Payable"),
                                              QStringLiteral("Long Term Liabilities"), QStringLiteral("Other Current Liabilities"),
                                              QStringLiteral("Taxes Payable")};
    Money totals[3][3]; // [group][set]
    for (const WorkRow& w : rows) {
        const QString type = w.account.assetType.toString();
        // Rows of any other type, such as sales or expenses, fall to -1 and enter no total, though
        // they still get a row in the table. Totalling after the roll-up could count a balance
        // under the type of the row that absorbed it.
        const int group = assets.contains(type) ? 0 : liabilities.contains(type) ? 1 : type == QLatin1String("Equity") ? 2 : -1;
        if (group >= 0)
            for (int s = 0; s < 3; ++s)
                totals[group][s] += w.balances[size_t(s)];
    }
    rollUpRows(rows, reportingLevel);

    QStringList cols{QStringLiteral("Visible"), QStringLiteral("CY Balance"), QStringLiteral("PY Balance"), QStringLiteral("BUD Balance")};
    cols << kCopied << QStringLiteral("CY Ratio") << QStringLiteral("PY Ratio") << QStringLiteral("BUD Ratio");
    for (const char* g : {"Assets", "Liabilities", "Equity"})
        for (const char* s : {"CY", "PY", "BUD"})
            cols << QStringLiteral("Total %1 %2").arg(QString::fromLatin1(s), QString::fromLatin1(g));
    QString defs = QStringLiteral("[Visible] SMALLINT DEFAULT 0, [CY Balance] BIGINT, [PY Balance] BIGINT, [BUD Balance] BIGINT, ")
                   + kCopiedDefs + QStringLiteral(", [CY Ratio] DOUBLE PRECISION, [PY Ratio] DOUBLE PRECISION, [BUD Ratio] DOUBLE PRECISION");
    // The last nine names in cols are the totals just added, three groups by three sets. A column
    // appended after them would shift this range.
    for (int i = cols.size() - 9; i < cols.size(); ++i)
        defs += QStringLiteral(", [%1] BIGINT").arg(cols[i]);

    // All reading is finished by now, so the transaction spans just the table creation and the
    // inserts.
    Transaction tx(db);
    db.createTempTable(kWorkBalanceSheet, defs);
    std::vector<QVariantList> values;
    values.reserve(rows.size());
    for (const WorkRow& w : rows) {
        // The values follow cols exactly: visible flag, balances, copied columns, ratios, totals.
        QVariantList v{w.visible, money(w.balances[0]), money(w.balances[1]), money(w.balances[2]), w.account.no, w.account.name,
                       w.account.level, w.account.balanceType, w.account.assetType};
        // Total assets is the base for every row, liabilities and equity included. The row's
        // balance is the rolled-up one, so a hidden row that was folded away gets 0.
        for (int s = 0; s < 3; ++s)
            v << ratio(w.balances[size_t(s)], totals[0][s]);
        // Group outside, set inside, as in the loop that named the columns.
        for (int g = 0; g < 3; ++g)
            for (int s = 0; s < 3; ++s)
                v << money(totals[g][s]);
        values.push_back(std::move(v));
    }
    insertRows(db, kWorkBalanceSheet, cols, values);
    tx.commit();
}

// Works like BuildWorkBalanceSheet, but with six balances per row and no computed earnings row.
// The movement runs from fromPeriod to toPeriod, while the year-to-date balance depends on
// toPeriod alone.
void BuildWorkIncomeStatement(Database& db, int reportingLevel, int fromPeriod, int toPeriod)
{
    requirePeriod(toPeriod);
    const std::vector<Account> chart = readChart(db);
    // Balances: the three period movements, then the three year-to-date balances.
    std::vector<WorkRow> rows;
    rows.reserve(chart.size());
    for (const Account& a : chart) {
        WorkRow w{a, a.level.isNull() ? false : a.level.toInt() <= reportingLevel, {}};
        // Only the balance type decides the sign here: sales on a credit account turn positive,
        // and costs on a debit account stay as they are.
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
    for (const WorkRow& w : rows) {
        const QString type = w.account.assetType.toString();
        // These group numbers index totals, and group 0, the sales, is also the base of the
        // ratios.
        const int group = type == QLatin1String("Sales") ? 0 : type == QLatin1String("Cost of Goods Sold") ? 1 : type == QLatin1String("Expense") ? 2 : -1;
        if (group >= 0)
            for (int k = 0; k < 6; ++k)
                totals[group][k] += w.balances[size_t(k)];
    }
    rollUpRows(rows, reportingLevel);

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
    // Here the balance column is the outer loop and the group the inner one, the reverse of the
    // balance sheet; the loop that writes the totals has to match.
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
        QVariantList v{w.visible};
        for (int k = 0; k < 6; ++k)
            v << money(w.balances[size_t(k)]);
        v << w.account.no << w.account.name << w.account.level << w.account.balanceType << w.account.assetType;
        // Each column is measured against the income of the same column: a period expense of 3000
        // on period sales of 12000 gives 0.25.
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
