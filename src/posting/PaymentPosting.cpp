#include "posting/PaymentPosting.h"

#include "platform/db/Database.h"

#include <algorithm>

namespace PaymentPosting {

namespace {

// Statements take a bounded number of values (SQLite's oldest limit is 999): longer lists go in parts.
constexpr qsizetype kRowsPerStatement = 200;

QString valueMarks(qsizetype n, const QString& one)
{
    QString out = one;
    for (qsizetype i = 1; i < n; ++i)
        out += QStringLiteral(", ") + one;
    return out;
}

} // namespace

Money sumApplied(const QList<Application>& apps)
{
    Money s;
    for (const Application& a : apps)
        s += a.applied;
    return s;
}

Money sumDiscounts(const QList<Application>& apps)
{
    Money s;
    for (const Application& a : apps)
        s += a.discount;
    return s;
}

Money sumTaken(const QList<Application>& apps)
{
    Money s;
    for (const Application& a : apps)
        s += a.taken();
    return s;
}

void ReplaceApplications(Database& db, const Side& side, int paymentId, const QList<Application>& apps)
{
    const QString c = side.crossColumn;
    db.exec(QStringLiteral("DELETE FROM [%1] WHERE [%2 Payment ID] = ?").arg(side.crossTable, c), {paymentId});
    for (qsizetype first = 0; first < apps.size(); first += kRowsPerStatement) {
        const qsizetype n = std::min(kRowsPerStatement, apps.size() - first);
        QVariantList params;
        for (qsizetype i = first; i < first + n; ++i)
            params << paymentId << apps[i].documentNo << apps[i].applied.toVariant() << apps[i].discount.toVariant()
                   << apps[i].writeOff.toVariant();
        db.exec(QStringLiteral("INSERT INTO [%1] ([%2 Payment ID], [%2 Payed ID], [%2 Applied Amount], [%2 Discount Taken], "
                               "[%2 Write Off Amount], [%2 Cleared]) VALUES ")
                        .arg(side.crossTable, c)
                    + valueMarks(n, QStringLiteral("(?, ?, ?, ?, ?, 0)")),
                params);
    }
}

GLPosting StageLines(const Side& side, const Accounts& acc, const QList<Application>& apps, Money unapplied, bool reverse)
{
    GLPosting entry;
    // The cash-side account (bank, discount, write-off) of a pair is debited when the side's money comes
    // in, credited when it goes out; the party's account takes the other side.
    const bool cashDebited = side.cashDebited != reverse;
    auto pair = [&](const QString& cashSide, Money amount) {
        if (amount <= Money())
            return;
        const QString& debited = cashDebited ? cashSide : acc.party;
        const QString& credited = cashDebited ? acc.party : cashSide;
        if (side.order == StagingOrder::DebitFirst || cashDebited) {
            entry.debit(debited, amount);
            entry.credit(credited, amount);
        } else {
            entry.credit(credited, amount);
            entry.debit(debited, amount);
        }
    };
    for (const Application& a : apps) {
        pair(acc.cash, a.applied);
        pair(acc.discount, a.discount);
        pair(acc.writeOff, a.writeOff);
    }
    pair(acc.cash, unapplied);
    return entry;
}

} // namespace PaymentPosting
