// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/DocumentPosting.h"

#include "platform/db/DbError.h"

#include "platform/db/Database.h"
#include "posting/AccountBalances.h"
#include "posting/LedgerMessages.h"

#include <QHash>
#include <QSqlRecord>
#include <QStringList>

namespace DocumentPosting {

// The member pointer picks the side, so debits and credits share one loop. Adding stops at the
// first overflow: the sum is then empty, and another turn would call plus on no value.
std::optional<Money> sumOf(const QList<StagedLine>& lines, Money StagedLine::*side)
{
    std::optional<Money> sum = Money();
    for (const StagedLine& l : lines)
        if (!(sum = sum->plus(l.*side)))
            break;
    return sum;
}

// Accounts are judged before amounts, so a line with a bad account is reported even when the
// totals are also out of range or unequal. Nothing is staged or written here.
QString checkLines(Database& db, const QList<StagedLine>& lines)
{
    // Every account's type in one read; the messages follow the lines' order.
    QStringList accounts;
    for (const StagedLine& l : lines)
        if (!l.account.isEmpty() && !accounts.contains(l.account))
            accounts << l.account;
    QHash<QString, QString> types;
    // With no account named on any line, the query would still hold one placeholder and have no
    // value for it. The loop below then refuses the first blank line without needing the chart.
    if (!accounts.isEmpty()) {
        QVariantList params;
        for (const QString& a : std::as_const(accounts))
            params << a;
        // One placeholder is fixed and the rest are repeated: three different accounts give "?, ?,
        // ?", matching the three values in params. A null type is read as '', so that account
        // still counts as found and is not taken for a heading.
        const QList<QSqlRecord> rows = db.rows(
            QStringLiteral("SELECT [GL COA Account No], COALESCE([GL COA Asset Type], '') FROM [GL Chart Of Accounts] "
                           "WHERE [GL COA Account No] IN (?%1)")
                .arg(QStringLiteral(", ?").repeated(accounts.size() - 1)),
            params);
        for (const QSqlRecord& r : rows)
            types.insert(r.value(0).toString(), r.value(1).toString());
    }
    for (const StagedLine& l : lines) {
        if (l.account.isEmpty())
            return QStringLiteral("No account is set in %1.").arg(l.accountField);
        const auto type = types.constFind(l.account);
        // This must come before the type is read, as an account without a chart row has no entry
        // to dereference.
        if (type == types.cend())
            return QStringLiteral("Account \"%1\" in %2 is not in the chart of accounts.").arg(l.account, l.accountField);
        if (*type == AccountBalances::kReportTitle)
            return QStringLiteral("Account \"%1\" in %2 is a heading (Report Title) and takes no postings.").arg(l.account, l.accountField);
    }
    const std::optional<Money> debits = sumOf(lines, &StagedLine::debit), credits = sumOf(lines, &StagedLine::credit);
    if (!debits || !credits)
        return LedgerMessages::kAmountOutOfRange;
    if (*debits != *credits)
        return LedgerMessages::unbalanced(*debits, *credits);
    return {};
}

// Ledger refusals and ordinary database failures come back in the result, while environmental
// failures are thrown as DbError. A caller must therefore roll back on both roads.
WriteResult postEntry(Database& db, const QList<StagedLine>& lines, const GLPosting::Header& header, const QDate& postingDate,
                      const FiscalPeriods* periods)
{
    GLPosting entry;
    for (const StagedLine& l : lines)
        entry.stage(l.account, l.debit, l.credit);
    // The caller's transaction takes everything back when the entry is refused or fails.
    const GLPosting::Outcome out = periods ? entry.postInCallersTransaction(db, header, postingDate, *periods)
                                           : entry.postInCallersTransaction(db, header, postingDate);
    // A lost server or a full disk met in the entry is the document's posting's failure as it stands,
    // said in its own words by the document's caller, not a refusal of the ledger.
    if (!out.environmentalText.isEmpty())
        throw DbError(out.environmentalKind, out.environmentalText);
    // The entry number is copied on a refusal too: a header may already have been inserted when a
    // balance is refused. Test ok before using the number, since the rollback takes that header
    // away.
    WriteResult r;
    r.ok = out.ok;
    r.fromLedger = !out.ok;
    r.message = out.message;
    r.databaseError = out.databaseError;
    r.entryNo = out.entryNo;
    return r;
}

QString boxOf(const QString& box, const QString& holder, const QString& menu)
{
    // The three texts are filled in by one arg call, so a "%1" inside an item's ID is kept as text
    // and not replaced by the next value.
    return QStringLiteral("the box \"%1\" of %2 (%3)").arg(box, holder, menu);
}

QString salesSetupBox(const char* box)
{
    return boxOf(QString::fromLatin1(box), QStringLiteral("Sales Setup"), QStringLiteral("Setup > Sales"));
}

QString itemBox(const char* box, const QString& itemId)
{
    return boxOf(QString::fromLatin1(box), QStringLiteral("item %1 in Setup Items").arg(itemId),
                 QStringLiteral("Setup > Inventory > Items"));
}

QString linesRefusal(const QString& document, Money subtotal, const QList<Money>& lineTotals)
{
    // Without this return, a document without lines would be compared with a sum of zero and
    // refused whenever its subtotal is not zero.
    if (lineTotals.isEmpty())
        return {};
    // An overflow leaves the sum empty for the rest of the loop, so later lines cannot bring it
    // back into range unnoticed.
    std::optional<Money> sum = Money();
    for (const Money& m : lineTotals)
        if (sum)
            sum = sum->plus(m);
    if (!sum)
        return LedgerMessages::kAmountOutOfRange;
    // The windows store every amount to the cent, as they show it.
    if (sum->roundedHalfUp(2) == subtotal.roundedHalfUp(2))
        return {};
    // Both sides were compared in cents: lines adding up to 10.004 agree with a subtotal of 10.00,
    // but 10.005 rounds to 10.01 and ends here.
    return QStringLiteral("%1 was not posted: its stored subtotal (%2) is not the sum of its lines (%3). Open it in its window, "
                          "press Calculation so that its totals follow its lines, save it with Update and post it again.")
        .arg(document, LedgerMessages::amountText(subtotal), LedgerMessages::amountText(*sum));
}

QString textValue(const QVariant& v)
{
    // Text of blanks alone also comes out empty, so callers can test for a missing value with
    // isEmpty.
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace DocumentPosting
