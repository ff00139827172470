// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/AccountBalances.h"

#include "platform/db/Database.h"
#include "platform/db/SchemaUpgrade.h"
#include "posting/FiscalPeriods.h"
#include "posting/LedgerMessages.h"
#include "posting/LedgerSchema.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <array>

namespace AccountBalances {

void giveTotalsFillToUpgrade()
{
    SchemaUpgrade::provideTotalsFill(&LedgerSchema::fillTotals);
}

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
                               "[%1] = COALESCE([%1], 0) + ? WHERE [GL COA Account No] = ? AND %2 "
                               "AND COALESCE([GL COA Account Balance], 0) BETWEEN ? AND ? AND COALESCE([%1], 0) BETWEEN ? AND ?")
                               .arg(col, kTakesPostings);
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
    if (db.exec(totals,
                QVariantList{account, period, QVariant::fromValue(debit), QVariant::fromValue(credit)} + bounds(debit) + bounds(credit))
        != 1)
        return Added::OutOfRange; // the caller rolls the balance change back with the rest
    return Added::Done;
}

namespace {

// The lowest and highest value a sum may start from so that adding `amount` keeps it within the range
// of an amount, as roomFor() gives them, worked out on the server (the range written into the text).
QString lowestBefore(const QString& amount)
{
    return QStringLiteral("-%1 - LEAST(%2, 0)").arg(QString::number(Money::max().units()), amount);
}

QString highestBefore(const QString& amount)
{
    return QStringLiteral("%1 - GREATEST(%2, 0)").arg(QString::number(Money::max().units()), amount);
}

// What the text of the statement of addAllOnServer() depends on.
struct Shape {
    int period = 0;
    qsizetype balanceRows = 0; // the changes sent
    qsizetype totalRows = 0;   // those of them with a debit or a credit
    bool anyEarly = false;     // some change refused before anything was sent
};

// The statement of addAllOnServer(): the caller's statements, the balances, the totals and what is
// answered. The values, in text order: the caller's, (account, debit, credit) of each change sent, the
// caller's after the balances.
QString statementOf(const Shape& shape, const Alongside* alongside)
{
    QStringList ctes, queries;
    if (alongside) {
        ctes << alongside->ctes;
        queries << alongside->query;
    }

    // The balances: each row adds its net amount when the account takes postings and both sums stay
    // in range.
    const QString col = FiscalPeriods::amountColumn(shape.period);
    if (shape.balanceRows > 0) {
        QStringList rows(shape.balanceRows, QStringLiteral("(?, CAST(? AS BIGINT), CAST(? AS BIGINT))"));
        // Two workstations posting to the same accounts must lock the rows in one order, or each can
        // hold a row the other waits for. A join locks in whatever order its plan visits the chart, so
        // the rows are first locked in account order (the sort under the lock), by the one-time filter
        // that runs before the update's join. The lock is the one the update takes (no key changes).
        ctes << QStringLiteral(
                    "bv (account, debit, credit, net, low, high) AS (SELECT column1, column2, column3, column2 - column3, %2, %3 "
                    "FROM (VALUES %1) AS bvv)")
                    .arg(rows.join(QStringLiteral(", ")), lowestBefore(QStringLiteral("column2 - column3")),
                         highestBefore(QStringLiteral("column2 - column3")))
             << QStringLiteral("locked AS (SELECT c.[GL COA Account No] FROM bv JOIN [GL Chart Of Accounts] AS c "
                               "ON c.[GL COA Account No] = bv.account ORDER BY c.[GL COA Account No] FOR NO KEY UPDATE OF c)")
             << QStringLiteral(
                    "b AS (UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = COALESCE([GL COA Account Balance], 0) + bv.net, "
                    "[%1] = COALESCE([%1], 0) + bv.net FROM bv WHERE [GL COA Account No] = bv.account "
                    "AND (SELECT COUNT(*) FROM locked) >= 0 AND %2 "
                    "AND COALESCE([GL COA Account Balance], 0) BETWEEN bv.low AND bv.high AND COALESCE([%1], 0) BETWEEN bv.low AND bv.high "
                    "RETURNING [GL COA Account No] AS account, bv.debit, bv.credit)")
                    .arg(col, kTakesPostings);
    }

    // The totals of the accounts with a debit or a credit, each kept in range. Only accounts whose
    // balance was added: as add() does, an account the chart has not (even one too long for a total's
    // row) is refused by its balance, not failed by its total. The balance rows are locked before.
    if (shape.totalRows > 0) {
        const QString debit = QStringLiteral("excluded.[GL ACT Debit Amount]"), credit = QStringLiteral("excluded.[GL ACT Credit Amount]");
        ctes << QStringLiteral("t AS (INSERT INTO [GL Account Totals] ([GL ACT Account], [GL ACT Period], [GL ACT Debit Amount], [GL ACT "
                               "Credit Amount]) "
                               "SELECT account, %1, debit, credit FROM b WHERE debit <> 0 OR credit <> 0 "
                               "ON CONFLICT ([GL ACT Account], [GL ACT Period]) DO UPDATE SET "
                               "[GL ACT Debit Amount] = COALESCE([GL Account Totals].[GL ACT Debit Amount], 0) + %2, "
                               "[GL ACT Credit Amount] = COALESCE([GL Account Totals].[GL ACT Credit Amount], 0) + %3 "
                               "WHERE COALESCE([GL Account Totals].[GL ACT Debit Amount], 0) BETWEEN %4 AND %5 "
                               "AND COALESCE([GL Account Totals].[GL ACT Credit Amount], 0) BETWEEN %6 AND %7 RETURNING [GL ACT Account])")
                    .arg(QString::number(shape.period), debit, credit, lowestBefore(debit), highestBefore(debit), lowestBefore(credit),
                         highestBefore(credit));
    }

    // Holds when every balance and total was added.
    QString allAdded = shape.anyEarly ? QStringLiteral("1 = 0") : QStringLiteral("1 = 1");
    if (shape.balanceRows > 0)
        allAdded += QStringLiteral(" AND (SELECT COUNT(*) FROM b) = %1").arg(shape.balanceRows);
    if (shape.totalRows > 0)
        allAdded += QStringLiteral(" AND (SELECT COUNT(*) FROM t) = %1").arg(shape.totalRows);
    if (alongside && !alongside->afterCtes.isEmpty())
        ctes << alongside->afterCtes.arg(allAdded);
    // A posting that went through answers nothing of the balances; one that did not answers a row of
    // kind 3, with the accounts whose balance was added (1) and those whose totals were (2).
    if (shape.balanceRows > 0)
        queries << QStringLiteral("SELECT 1, account FROM b WHERE NOT (%1)").arg(allAdded)
                << QStringLiteral("SELECT 3, CAST(NULL AS VARCHAR) WHERE NOT (%1)").arg(allAdded);
    if (shape.totalRows > 0)
        queries << QStringLiteral("SELECT 2, [GL ACT Account] FROM t WHERE NOT (%1)").arg(allAdded);
    if (queries.isEmpty())
        return {};
    return QStringLiteral("WITH %1 %2").arg(ctes.join(QStringLiteral(", ")), queries.join(QStringLiteral(" UNION ALL ")));
}

// statementOf(), built once per shape of the caller's statements (a batch posting sends one shape
// again and again).
QString cachedStatementOf(const Shape& shape, const Alongside* alongside)
{
    if (alongside && alongside->shape.isEmpty())
        return statementOf(shape, alongside);
    thread_local QHash<QString, QString> built;
    const QString key = QStringLiteral("%1/%2/%3/%4/%5")
                            .arg(alongside ? alongside->shape : QString())
                            .arg(shape.period)
                            .arg(shape.balanceRows)
                            .arg(shape.totalRows)
                            .arg(shape.anyEarly ? 1 : 0);
    auto it = built.constFind(key);
    if (it == built.cend())
        it = built.insert(key, statementOf(shape, alongside));
    return *it;
}

// On a server: the balance and total changes of an entry (and the caller's statements) in one statement,
// as each statement is a round trip. Answers the first change that add() would refuse.
std::optional<Refused> addAllOnServer(Database& db, const std::vector<Change>& changes, int period, Alongside* alongside)
{
    // What add() refuses before it sends anything: no account, an amount out of range.
    Shape shape;
    shape.period = period;
    std::vector<std::optional<Added>> early(changes.size());
    QVariantList params;
    if (alongside)
        params += alongside->params;
    for (size_t i = 0; i < changes.size(); ++i) {
        const Change& c = changes[i];
        if (c.account.isEmpty())
            early[i] = Added::NotPostable;
        else if (!c.debit.inRange() || !c.credit.inRange() || !c.debit.minus(c.credit))
            early[i] = Added::OutOfRange;
        if (early[i]) {
            shape.anyEarly = true;
            continue;
        }
        params << c.account << QVariant::fromValue(c.debit) << QVariant::fromValue(c.credit);
        ++shape.balanceRows;
        if (!(c.debit.isZero() && c.credit.isZero()))
            ++shape.totalRows;
    }
    if (alongside && !alongside->afterCtes.isEmpty())
        params += alongside->afterParams;

    bool someNotAdded = shape.anyEarly;
    QSet<QString> balanced, totalled;
    if (const QString statement = cachedStatementOf(shape, alongside); !statement.isEmpty()) {
        for (const QSqlRecord& r : db.rowsOfWrite(statement, params)) {
            const int kind = r.value(0).toInt();
            const QString text = r.value(1).toString();
            if (kind == 0 && alongside)
                alongside->result = text;
            else if (kind == 1)
                balanced.insert(text);
            else if (kind == 2)
                totalled.insert(text);
            else if (kind == 3)
                someNotAdded = true;
        }
    }
    if (!someNotAdded)
        return std::nullopt;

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

std::optional<Money> balanceOf(Database& db, const QString& account)
{
    const QList<QSqlRecord> row = db.rows(QStringLiteral(
                                              "SELECT [GL COA Account Balance] FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?"),
                                          {account});
    if (row.isEmpty())
        return std::nullopt;
    return Money::fromStored(row.first().value(0));
}

QString refusal(Database& db, const QString& account)
{
    if (account.isEmpty())
        return QStringLiteral("A ledger line has no account.");
    const QVariant type = db.scalar(
        QStringLiteral("SELECT COALESCE([GL COA Asset Type], '') FROM [GL Chart Of Accounts] WHERE [GL COA Account No] = ?"), {account});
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
