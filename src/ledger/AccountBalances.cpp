#include "ledger/AccountBalances.h"

#include "ledger/FiscalPeriods.h"
#include "platform/db/Database.h"

#include <array>

namespace AccountBalances {

bool add(Database& db, const QString& account, int period, Money amount)
{
    static const std::array<QString, 14> statements = [] {
        std::array<QString, 14> a;
        for (int p = 0; p <= 13; ++p) {
            const QString col = FiscalPeriods::amountColumn(p);
            a[size_t(p)] = QStringLiteral(
                "UPDATE [GL Chart Of Accounts] SET [GL COA Account Balance] = COALESCE([GL COA Account Balance], 0) + ?, "
                "[%1] = COALESCE([%1], 0) + ? WHERE [GL COA Account No] = ? "
                "AND COALESCE([GL COA Asset Type], '') <> 'Report Title'").arg(col);
        }
        return a;
    }();
    if (account.isEmpty())
        return false;
    const int touched = db.exec(statements.at(size_t(period)), {QVariant::fromValue(amount), QVariant::fromValue(amount), account});
    return touched == 1;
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

} // namespace AccountBalances
