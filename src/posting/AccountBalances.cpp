#include "posting/AccountBalances.h"

#include "posting/FiscalPeriods.h"
#include "posting/LedgerMessages.h"
#include "platform/db/Database.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <array>

namespace AccountBalances {

std::pair<Money, Money> roomFor(Money amount)
{
    const Money top = Money::max();
    if (amount >= Money())
        return {-top, *top.minus(amount)};
    return {*(-top).minus(amount), top};
}

namespace {

QVariantList bounds(Money amount)
{
    const auto [low, high] = roomFor(amount);
    return {QVariant::fromValue(low), QVariant::fromValue(high)};
}

// The balance part of add(): the running balance and the period's amount column.
Added addBalance(Database& db, const QString& account, int period, Money debit, Money credit)
{
    static const std::array<QString, 14> statements = [] {
        std::array<QString, 14> a;
        for (int p = 0; p <= 13; ++p) {
            const QString col = FiscalPeriods::amountColumn(p);
            a[size_t(p)] = QStringLiteral(
                "UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = COALESCE([GL COA Account Balance], 0) + ?, "
                "[%1] = COALESCE([%1], 0) + ? WHERE [GL COA Account No] = ? "
                "AND COALESCE([GL COA Asset Type], '') <> 'Report Title' "
                "AND COALESCE([GL COA Account Balance], 0) BETWEEN ? AND ? AND COALESCE([%1], 0) BETWEEN ? AND ?").arg(col);
        }
        return a;
    }();
    if (account.isEmpty())
        return Added::NotPostable;
    if (!debit.inRange() || !credit.inRange())
        return Added::OutOfRange;
    const std::optional<Money> net = debit.minus(credit);
    if (!net)
        return Added::OutOfRange;
    const QVariantList room = bounds(*net);
    const int touched = db.exec(statements.at(size_t(period)),
                                QVariantList{QVariant::fromValue(*net), QVariant::fromValue(*net), account} + room + room);
    if (touched != 1)
        return refusal(db, account).isEmpty() ? Added::OutOfRange : Added::NotPostable;
    return Added::Done;
}

// The totals of several accounts in one statement, each kept in range: the room for the amounts added,
// as bounds() gives it, from the amounts themselves. "%1" stands for the rows, (account, period, debit,
// credit) each, "%2" for a condition on them (tv.column1 is the account); the values end with
// totalsBounds(). Answers the accounts it added to.
QString totalsUpsert()
{
    return QStringLiteral(
        "INSERT INTO [GL Account Totals] ([GL ACT Account], [GL ACT Period], [GL ACT Debit Amount], [GL ACT Credit Amount]) "
        "SELECT tv.column1, tv.column2, tv.column3, tv.column4 FROM (VALUES %1) AS tv WHERE %2 "
        "ON CONFLICT ([GL ACT Account], [GL ACT Period]) DO UPDATE SET "
        "[GL ACT Debit Amount] = COALESCE([GL Account Totals].[GL ACT Debit Amount], 0) + excluded.[GL ACT Debit Amount], "
        "[GL ACT Credit Amount] = COALESCE([GL Account Totals].[GL ACT Credit Amount], 0) + excluded.[GL ACT Credit Amount] "
        "WHERE COALESCE([GL Account Totals].[GL ACT Debit Amount], 0) BETWEEN "
        "CASE WHEN excluded.[GL ACT Debit Amount] >= 0 THEN -CAST(? AS BIGINT) ELSE -CAST(? AS BIGINT) - excluded.[GL ACT Debit Amount] END "
        "AND CASE WHEN excluded.[GL ACT Debit Amount] >= 0 THEN CAST(? AS BIGINT) - excluded.[GL ACT Debit Amount] ELSE CAST(? AS BIGINT) END "
        "AND COALESCE([GL Account Totals].[GL ACT Credit Amount], 0) BETWEEN "
        "CASE WHEN excluded.[GL ACT Credit Amount] >= 0 THEN -CAST(? AS BIGINT) ELSE -CAST(? AS BIGINT) - excluded.[GL ACT Credit Amount] END "
        "AND CASE WHEN excluded.[GL ACT Credit Amount] >= 0 THEN CAST(? AS BIGINT) - excluded.[GL ACT Credit Amount] ELSE CAST(? AS BIGINT) END "
        "RETURNING [GL ACT Account]");
}

QVariantList totalsBounds()
{
    return QVariantList(8, QVariant::fromValue(Money::max()));
}

// The rows of totalsUpsert() for the changes with a debit or a credit.
QString totalsRows(const std::vector<Change>& changes, int period, QVariantList& params)
{
    QStringList rows;
    for (const Change& c : changes) {
        if (c.debit.isZero() && c.credit.isZero())
            continue;
        rows << QStringLiteral("(?, CAST(? AS INTEGER), CAST(? AS BIGINT), CAST(? AS BIGINT))");
        params << c.account << period << QVariant::fromValue(c.debit) << QVariant::fromValue(c.credit);
    }
    return rows.join(QStringLiteral(", "));
}

} // namespace

Added add(Database& db, const QString& account, int period, Money debit, Money credit)
{
    if (const Added r = addBalance(db, account, period, debit, credit); r != Added::Done)
        return r;
    if (debit.isZero() && credit.isZero())
        return Added::Done;
    static const QString totals = QStringLiteral(
        "INSERT INTO [GL Account Totals] ([GL ACT Account], [GL ACT Period], [GL ACT Debit Amount], [GL ACT Credit Amount]) "
        "VALUES (?, ?, ?, ?) ON CONFLICT ([GL ACT Account], [GL ACT Period]) DO UPDATE SET "
        "[GL ACT Debit Amount] = COALESCE([GL Account Totals].[GL ACT Debit Amount], 0) + excluded.[GL ACT Debit Amount], "
        "[GL ACT Credit Amount] = COALESCE([GL Account Totals].[GL ACT Credit Amount], 0) + excluded.[GL ACT Credit Amount] "
        "WHERE COALESCE([GL Account Totals].[GL ACT Debit Amount], 0) BETWEEN ? AND ? "
        "AND COALESCE([GL Account Totals].[GL ACT Credit Amount], 0) BETWEEN ? AND ?");
    if (db.exec(totals, QVariantList{account, period, QVariant::fromValue(debit), QVariant::fromValue(credit)} + bounds(debit)
                            + bounds(credit))
        != 1)
        return Added::OutOfRange; // the caller rolls the balance change back with the rest
    return Added::Done;
}

namespace {

// On a server: the balance and total changes of an entry (and the caller's statements) in one statement,
// as each statement is a round trip. Answers the first change that add() would refuse.
std::optional<Refused> addAllOnServer(Database& db, const std::vector<Change>& changes, int period, Alongside* alongside)
{
    // What add() refuses before it sends anything: no account, an amount out of range.
    std::vector<std::optional<Added>> early(changes.size());
    std::vector<Money> nets(changes.size());
    for (size_t i = 0; i < changes.size(); ++i) {
        const Change& c = changes[i];
        const std::optional<Money> net = c.debit.minus(c.credit);
        if (c.account.isEmpty())
            early[i] = Added::NotPostable;
        else if (!c.debit.inRange() || !c.credit.inRange() || !net)
            early[i] = Added::OutOfRange;
        else
            nets[i] = *net;
    }

    QStringList ctes, queries;
    QVariantList params;
    if (alongside) {
        ctes << alongside->ctes;
        params += alongside->params;
        queries << alongside->query;
    }

    // The balances: each row adds its net amount when the account takes postings and both sums stay
    // in range (the bounds travel with the row).
    const QString col = FiscalPeriods::amountColumn(period);
    QStringList rows;
    for (size_t i = 0; i < changes.size(); ++i) {
        if (early[i])
            continue;
        rows << QStringLiteral("(?, CAST(? AS BIGINT), CAST(? AS BIGINT), CAST(? AS BIGINT))");
        params << changes[i].account << QVariant::fromValue(nets[i]) << bounds(nets[i]);
    }
    const qsizetype balanceRows = rows.size();
    if (!rows.isEmpty()) {
        // Two workstations posting to the same accounts must lock the rows in one order, or each can
        // hold a row the other waits for. A join locks in whatever order its plan visits the chart, so
        // the rows are first locked in account order by the one-time filter, which runs before the join.
        ctes << QStringLiteral("bv (account, net, low, high) AS (VALUES %1)").arg(rows.join(QStringLiteral(", ")))
             << QStringLiteral("locked AS (SELECT [GL COA Account No] FROM [GL Chart Of Accounts] "
                               "WHERE [GL COA Account No] IN (SELECT account FROM bv) ORDER BY [GL COA Account No] FOR UPDATE)")
             << QStringLiteral("b AS (UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = COALESCE([GL COA Account Balance], 0) + bv.net, "
                               "[%1] = COALESCE([%1], 0) + bv.net FROM bv WHERE [GL COA Account No] = bv.account "
                               "AND (SELECT COUNT(*) FROM locked) >= 0 "
                               "AND COALESCE([GL COA Asset Type], '') <> 'Report Title' "
                               "AND COALESCE([GL COA Account Balance], 0) BETWEEN bv.low AND bv.high "
                               "AND COALESCE([%1], 0) BETWEEN bv.low AND bv.high RETURNING [GL COA Account No])")
                    .arg(col);
        // Read after the caller's rows: the balance rows are locked before the totals, in account order.
        queries << QStringLiteral("SELECT 1, [GL COA Account No] FROM b");
    }

    // The totals of the accounts with a debit or a credit, each kept in range.
    std::vector<Change> totalledChanges;
    for (size_t i = 0; i < changes.size(); ++i)
        if (!early[i])
            totalledChanges.push_back(changes[i]);
    QVariantList totalParams;
    const QString totalRowsText = totalsRows(totalledChanges, period, totalParams);
    const qsizetype totalRows = totalParams.size() / 4;
    if (totalRows > 0) {
        // Only accounts whose balance was added: as add() does, an account the chart has not (even one
        // too long for a total's row) is refused by its balance, not failed by its total.
        ctes << QStringLiteral("t AS (%1)").arg(totalsUpsert().arg(totalRowsText, QStringLiteral("tv.column1 IN (SELECT [GL COA Account No] FROM b)")));
        params += totalParams + totalsBounds();
        queries << QStringLiteral("SELECT 2, [GL ACT Account] FROM t");
    }

    if (alongside && !alongside->afterCtes.isEmpty()) {
        const bool anyEarly = std::any_of(early.cbegin(), early.cend(), [](const std::optional<Added>& e) { return e.has_value(); });
        QString allAdded = anyEarly ? QStringLiteral("1 = 0") : QStringLiteral("1 = 1");
        if (balanceRows > 0)
            allAdded += QStringLiteral(" AND (SELECT COUNT(*) FROM b) = %1").arg(balanceRows);
        if (totalRows > 0)
            allAdded += QStringLiteral(" AND (SELECT COUNT(*) FROM t) = %1").arg(totalRows);
        ctes << alongside->afterCtes.arg(allAdded);
        params += alongside->afterParams;
    }

    QSet<QString> balanced, totalled;
    if (!queries.isEmpty()) {
        const QList<QSqlRecord> answered =
            db.rowsOfWrite(QStringLiteral("WITH %1 %2").arg(ctes.join(QStringLiteral(", ")), queries.join(QStringLiteral(" UNION ALL "))), params);
        for (const QSqlRecord& r : answered) {
            const int kind = r.value(0).toInt();
            const QString text = r.value(1).toString();
            if (kind == 0 && alongside)
                alongside->result = text;
            else if (kind == 1)
                balanced.insert(text);
            else if (kind == 2)
                totalled.insert(text);
        }
    }

    // The first account, in order, that add() would have stopped at.
    for (size_t i = 0; i < changes.size(); ++i) {
        const Change& c = changes[i];
        if (early[i])
            return Refused{c.account, *early[i]};
        if (!balanced.contains(c.account))
            return Refused{c.account, refusal(db, c.account).isEmpty() ? Added::OutOfRange : Added::NotPostable};
        if (!(c.debit.isZero() && c.credit.isZero()) && !totalled.contains(c.account))
            return Refused{c.account, Added::OutOfRange};
    }
    return std::nullopt;
}

} // namespace

std::optional<Refused> addAll(Database& db, const std::vector<Change>& changes, int period)
{
    if (db.backend() == Backend::SQLite) {
        // In process one keyed statement per row beats a join or a statement of many rows.
        for (const Change& c : changes)
            if (const Added r = add(db, c.account, period, c.debit, c.credit); r != Added::Done)
                return Refused{c.account, r};
        return std::nullopt;
    }
    return addAllOnServer(db, changes, period, nullptr);
}

std::optional<Refused> addAll(Database& db, const std::vector<Change>& changes, int period, Alongside& alongside)
{
    return addAllOnServer(db, changes, period, &alongside);
}

QString refusal(Database& db, const QString& account)
{
    if (account.isEmpty())
        return QStringLiteral("A ledger line has no account.");
    const QVariant type = db.scalar(
        QStringLiteral("SELECT COALESCE([GL COA Asset Type], '') FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?"),
        {account});
    if (!type.isValid())
        return QStringLiteral("Account \"%1\" is not in the chart of accounts.").arg(account);
    if (type.toString() == kReportTitle)
        return QStringLiteral("Account \"%1\" is a heading (Report Title) and takes no postings.").arg(account);
    return {};
}

QString refusal(Database& db, const QString& account, Added why)
{
    if (why == Added::OutOfRange)
        return LedgerMessages::balanceOutOfRange(account);
    const QString r = refusal(db, account);
    return r.isEmpty() ? LedgerMessages::accountNotUpdated(account) : r;
}

} // namespace AccountBalances
