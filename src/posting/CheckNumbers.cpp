#include "posting/CheckNumbers.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QSqlRecord>
#include <algorithm>

namespace CheckNumbers {

std::optional<qlonglong> Parse(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return std::nullopt;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n > kLargest)
        return std::nullopt;
    return n;
}

void HoldBank(Database& db, const QString& bank)
{
    db.exec(QStringLiteral("UPDATE [BANK Accounts] SET [BANK ACCT Next Check No] = [BANK ACCT Next Check No] "
                           "WHERE LOWER([BANK ACCT ID]) = LOWER(?)"),
            {bank});
}

std::optional<Bank> BankOf(Database& db, const QString& bank)
{
    const QSqlRecord r = db.recordOf(QStringLiteral("SELECT [BANK ACCT ID], [BANK ACCT Next Check No] FROM [BANK Accounts] "
                                                    "WHERE LOWER([BANK ACCT ID]) = LOWER(?) ORDER BY [BANK ACCT ID]"),
                                     {bank});
    if (r.isEmpty())
        return std::nullopt;
    return Bank{DbValue::text(r.value(0)), r.isNull(1) ? std::nullopt : std::optional<qlonglong>(r.value(1).toLongLong())};
}

Spent Spent::Of(Database& db, const QString& bank)
{
    Spent out;
    auto add = [&](const QVariant& v) {
        const QString t = DbValue::text(v).trimmed();
        if (t.isEmpty())
            return;
        if (const std::optional<qlonglong> n = Parse(t))
            out.numbers_.insert(*n);
        else
            out.others_.insert(t.toLower());
    };
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [AP PAY Check No] FROM [AP Payment Header] "
                                                      "WHERE LOWER([AP PAY Bank Account]) = LOWER(?)"),
                                       {bank}))
        add(r.value(0));
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [Check No] FROM [Payment Numbers] WHERE LOWER([Bank]) = LOWER(?)"), {bank}))
        add(r.value(0));
    return out;
}

bool Spent::contains(const QString& number) const
{
    const QString t = number.trimmed();
    if (const std::optional<qlonglong> n = Parse(t))
        return numbers_.contains(*n);
    return others_.contains(t.toLower());
}

bool Spent::anyOf(qlonglong first, qsizetype count) const
{
    for (qsizetype i = 0; i < count; ++i)
        if (numbers_.contains(first + i))
            return true;
    return false;
}

bool IsSpent(Database& db, const QString& bank, const QString& number)
{
    return Spent::Of(db, bank).contains(number);
}

namespace {

// Every number spent on the bank, as `n`, with its digits as the statement can find them, as `k`: blanks
// and then leading zeros taken off. For a number of digits `k` is its value written out, and the numbers
// compare as their `k` do by length and then as text. A number with other blanks around it (a tab)
// keeps them in `k`, which only makes `k` longer than the number's digits: such a number may be let
// through where its value would not be, never kept back where its value would pass. What is let through
// is parsed as Spent::Of parses it.
const QString kSpentDigits = QStringLiteral(
    "SELECT n, k FROM (SELECT [AP PAY Check No] AS n, LTRIM(TRIM([AP PAY Check No]), '0') AS k FROM [AP Payment Header] "
    "WHERE LOWER([AP PAY Bank Account]) = LOWER(?) AND [AP PAY Check No] IS NOT NULL UNION ALL "
    "SELECT [Check No], LTRIM(TRIM([Check No]), '0') FROM [Payment Numbers] WHERE LOWER([Bank]) = LOWER(?) AND [Check No] IS NOT NULL) s ");

// The numbers of digits spent on the bank from `from` on (and perhaps some below it), without reading
// the checkbook's older numbers.
QSet<qlonglong> spentFrom(Database& db, const QString& bank, qlonglong from)
{
    const QString digits = QString::number(from);
    QSet<qlonglong> out;
    for (const QSqlRecord& r : db.rows(kSpentDigits + QStringLiteral("WHERE LENGTH(k) > ? OR (LENGTH(k) = ? AND k >= ?)"),
                                       {bank, bank, digits.size(), digits.size(), digits}))
        if (const std::optional<qlonglong> n = Parse(DbValue::text(r.value(0))))
            out.insert(*n);
    return out;
}

// The highest number of digits spent on the bank, read from the top of the checkbook down a page at a time
// until a number whose `k` is its own value written out: nothing below it in that order can be higher.
std::optional<qlonglong> highestSpent(Database& db, const QString& bank)
{
    constexpr int kPage = 100;
    std::optional<qlonglong> highest;
    for (int offset = 0;; offset += kPage) {
        const QList<QSqlRecord> page = db.rows(kSpentDigits + QStringLiteral("ORDER BY LENGTH(k) DESC, k DESC, n DESC LIMIT ? OFFSET ?"),
                                               {bank, bank, kPage, offset});
        for (const QSqlRecord& r : page) {
            const std::optional<qlonglong> n = Parse(DbValue::text(r.value(0)));
            if (!n)
                continue;
            highest = std::max(highest.value_or(*n), *n);
            if (DbValue::text(r.value(1)) == QString::number(*n))
                return highest;
        }
        if (page.size() < kPage)
            return highest;
    }
}

} // namespace

QString AfterHighest(Database& db, const QString& bank)
{
    const std::optional<qlonglong> highest = highestSpent(db, bank);
    if (!highest || *highest >= kLargest)
        return {};
    return QString::number(*highest + 1);
}

QString Next(Database& db, const QString& bank)
{
    const std::optional<Bank> b = BankOf(db, bank);
    if (!b)
        return {};
    if (!b->next || *b->next <= 0)
        return AfterHighest(db, b->id);
    const QSet<qlonglong> spent = spentFrom(db, b->id, *b->next);
    qlonglong n = *b->next;
    while (n <= kLargest && spent.contains(n))
        ++n;
    return n <= kLargest ? QString::number(n) : QString();
}

void Advance(Database& db, const QString& bank, const QString& printed)
{
    const std::optional<qlonglong> number = Parse(printed);
    if (!number)
        return;
    db.exec(QStringLiteral("UPDATE [BANK Accounts] SET [BANK ACCT Next Check No] = ? WHERE LOWER([BANK ACCT ID]) = LOWER(?) "
                           "AND COALESCE([BANK ACCT Next Check No], 0) < ?"),
            {*number + 1, bank, *number + 1});
}

void BuildRegister(Database& db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM [Payment Numbers]"));
    db.exec(QStringLiteral("INSERT INTO [Payment Numbers] ([Check No], [Bank]) SELECT COALESCE([AP PAY Check No], ''), "
                           "COALESCE([AP PAY Bank Account], '') FROM [AP Payment Header] ORDER BY [AP PAY ID]"));
    tx.commit();
}

} // namespace CheckNumbers
