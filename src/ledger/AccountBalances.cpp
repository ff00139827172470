/*
 * Posts a debit and a credit to one account in two steps: the net amount goes to the running
 * balance and the period column in a single UPDATE, then the separate debit and credit go to the
 * period's totals row. The range limits sit in the WHERE clauses, so a sum that would overflow
 * changes no row and the row count reports it. The refusal functions turn such a result into a
 * reason. The second step can fail after the first has written, so callers need a transaction
 * around add.
 */
#include "ledger/AccountBalances.h"

#include "ledger/FiscalPeriods.h"
#include "ledger/LedgerMessages.h"
#include "platform/db/Database.h"

#include <array>

namespace AccountBalances {

namespace {

// The lowest and highest value a sum may start from so that adding `amount` stays in range.
std::pair<Money, Money> roomFor(Money amount)
{
    const Money top = Money::max();
    // With a top of 100, an amount of 30 gives -100 to 70 and an amount of -30 gives -70 to 100.
    // The amount must itself lie within -top to top, or the dereferenced difference has no value.
    if (amount >= Money())
        return {-top, *top.minus(amount)};
    return {*(-top).minus(amount), top};
}

QVariantList bounds(Money amount)
{
    const auto [low, high] = roomFor(amount);
    return {QVariant::fromValue(low), QVariant::fromValue(high)};
}

} // namespace

Added add(Database& db, const QString& account, int period, Money debit, Money credit)
{
    // One statement for each period from 0 to 13, built on the first call, because a column name
    // cannot be bound as a parameter.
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
    // The same limits serve twice, once for the balance and once for the period column, since both
    // grow by the same net amount.
    const QVariantList room = bounds(*net);
    const int touched = db.exec(statements.at(size_t(period)),
                                QVariantList{QVariant::fromValue(*net), QVariant::fromValue(*net), account} + room + room);
    // No row changed means either no postable account or a sum out of range. An empty refusal
    // rules out the first.
    if (touched != 1)
        return refusal(db, account).isEmpty() ? Added::OutOfRange : Added::NotPostable;
    // Tests both sides, not the net: a debit and credit of 50 each leave the balance alone but
    // still count in the totals.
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

QString refusal(Database& db, const QString& account)
{
    if (account.isEmpty())
        return QStringLiteral("A ledger line has no account.");
    // COALESCE turns a null type into an empty text, so an invalid result can only mean that the
    // account is missing.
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
