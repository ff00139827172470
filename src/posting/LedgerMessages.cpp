// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/LedgerMessages.h"

#include "platform/db/DbError.h"

namespace LedgerMessages {

QString amountText(Money amount)
{
    // One cent is 100 units, so 12345 units (1.2345) leave a remainder of 45 and take the
    // four-decimal form below, where rounding to cents would hide the fraction.
    if (amount.units() % 100 == 0)
        return amount.toCurrencyString();
    // The sign is written before the dollar sign and the digits come from the absolute value, so
    // -1.2345 reads "-$1.2345" with a single minus.
    return (amount < Money() ? QStringLiteral("-$") : QStringLiteral("$")) + amount.abs().toNumberString(4);
}

QString unbalanced(Money debits, Money credits)
{
    // The difference is shown without its sign: debits 100 and credits 120 give $20.00. When the
    // subtraction has no value, the largest amount stands in for it.
    return QStringLiteral("The entry does not balance: debits %1, credits %2, difference %3.")
        .arg(amountText(debits), amountText(credits), amountText(debits.minus(credits).value_or(Money::max()).abs()));
}

QString fractionOfACent(const QString& account, Money amount)
{
    return QStringLiteral("The amount %1 on account %2 is not a whole cent: the books hold whole cents. Nothing was posted.")
        .arg(amountText(amount), account);
}

QString noSuchEntry(int entryNo)
{
    return QStringLiteral("Ledger entry %1 does not exist.").arg(entryNo);
}

QString balanceOutOfRange(const QString& account)
{
    return QStringLiteral("The balance of account \"%1\" would be too large for the books to hold. Nothing was posted.").arg(account);
}

QString accountNotUpdated(const QString& account)
{
    return QStringLiteral("The balance of account \"%1\" could not be updated.").arg(account);
}

QString postingFailed(const QString& providerText)
{
    return QStringLiteral("The posting failed and nothing was written:\n%1").arg(providerText);
}

QString postingFailed(const DbError& error)
{
    // An environmental error skips the "nothing was written" lead-in; other errors get it from the
    // overload above.
    return error.isEnvironmental() ? error.postingText() : postingFailed(error.text());
}

} // namespace LedgerMessages
