// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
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

void Spent::add(const QVariant& number)
{
    const QString t = DbValue::text(number).trimmed();
    if (t.isEmpty())
        return;
    if (const std::optional<qlonglong> n = Parse(t))
        numbers_.insert(*n);
    else
        others_.insert(t.toLower());
}

Spent Spent::read(Database& db, const QString& paymentsWhere, const QString& registerWhere, const QVariantList& params)
{
    Spent out;
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("SELECT [AP PAY Check No] FROM [AP Payment Header] WHERE %1").arg(paymentsWhere), params))
        out.add(r.value(0));
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT [Check No] FROM [Payment Numbers] WHERE %1").arg(registerWhere), params))
        out.add(r.value(0));
    return out;
}

Spent Spent::Of(Database& db, const QString& bank)
{
    return read(db, QStringLiteral("LOWER([AP PAY Bank Account]) = LOWER(?)"), QStringLiteral("LOWER([Bank]) = LOWER(?)"), {bank});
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

Spent Spent::Like(Database& db, const QString& number)
{
    // Compared as every spent number is: a number of digits by its digits without leading zeros, any
    // other number without letter case.
    const QString t = number.trimmed();
    const std::optional<qlonglong> n = Parse(t);
    const QString same = n ? QStringLiteral("LTRIM(TRIM(%1), '0') = ?") : QStringLiteral("LOWER(TRIM(%1)) = ?");
    const QString key = n ? (*n == 0 ? QString(QLatin1String("")) : QString::number(*n)) : t.toLower();
    return read(db, same.arg(QStringLiteral("[AP PAY Check No]")), same.arg(QStringLiteral("[Check No]")), {key});
}

bool IsSpentOnAnyBank(Database& db, const QString& number)
{
    return Spent::Like(db, number).contains(number);
}

namespace {

// The two places a bank's numbers are spent: the payment rows, whose index of the numbers' digits
// ([AP Payment Bank Digits]) serves the reads below, and the register, rebuilt whole from them now and
// then and so read without one.
struct Checkbook {
    const char* table;
    const char* number;
    const char* bank;
};
constexpr Checkbook kPayments{"AP Payment Header", "AP PAY Check No", "AP PAY Bank Account"};
constexpr Checkbook kRegister{"Payment Numbers", "Check No", "Bank"};

// A statement of the numbers spent on the bank in one checkbook, each as written and its digits as the
// statement finds them (`%k` in `rest`, `%n` the number as written), blanks and then leading zeros taken
// off. For a number of digits they are its value written out, and the numbers compare as their digits
// do by length and then as text. A number with other blanks around it (a tab) keeps them, which only
// makes them longer than its digits: such a number may come before its value's place, never after it.
// What is read is parsed as Spent::Of parses it.
QString spentSql(const Checkbook& c, const QString& rest)
{
    const QString number = QStringLiteral("[%1]").arg(QLatin1String(c.number));
    const QString digits = QStringLiteral("LTRIM(TRIM(%1), '0')").arg(number);
    return QStringLiteral("SELECT %1, %2 FROM [%3] WHERE LOWER([%4]) = LOWER(?) AND %1 IS NOT NULL ")
               .arg(number, digits, QLatin1String(c.table), QLatin1String(c.bank))
           + QString(rest).replace(QLatin1String("%k"), digits).replace(QLatin1String("%n"), number);
}

// The numbers of digits spent on the bank in the checkbook from `from` on (and perhaps some below it),
// every one when `from` is none, without reading the older numbers into the program.
QSet<qlonglong> spentFrom(Database& db, const Checkbook& c, const QString& bank, std::optional<qlonglong> from)
{
    const QString digits = from ? QString::number(*from) : QString();
    const QList<QSqlRecord> rows = from ? db.rows(spentSql(c, QStringLiteral("AND LENGTH(%k) >= ? AND (LENGTH(%k) > ? OR %k >= ?)")),
                                                  {bank, digits.size(), digits.size(), digits})
                                        : db.rows(spentSql(c, QString()), {bank});
    QSet<qlonglong> out;
    for (const QSqlRecord& r : rows)
        if (const std::optional<qlonglong> n = Parse(DbValue::text(r.value(0))))
            out.insert(*n);
    return out;
}

// The highest number of digits on the bank's payment rows, read from the top of the checkbook down a page
// at a time until a number whose digits as found are its own value written out, since nothing after it
// in that order can be higher.
std::optional<qlonglong> highestPaid(Database& db, const QString& bank)
{
    constexpr int kPage = 20;
    const QString sql = spentSql(kPayments, QStringLiteral("ORDER BY LENGTH(%k) DESC, %k DESC, %n DESC LIMIT ? OFFSET ?"));
    std::optional<qlonglong> highest;
    for (int offset = 0;; offset += kPage) {
        const QList<QSqlRecord> page = db.rows(sql, {bank, kPage, offset});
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

// The highest number of digits spent on the bank: the payment rows' highest, and the register's numbers
// from it on.
std::optional<qlonglong> highestSpent(Database& db, const QString& bank)
{
    std::optional<qlonglong> highest = highestPaid(db, bank);
    for (const qlonglong n : spentFrom(db, kRegister, bank, highest))
        highest = std::max(highest.value_or(n), n);
    return highest;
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
    const QSet<qlonglong> spent = spentFrom(db, kPayments, b->id, *b->next) + spentFrom(db, kRegister, b->id, *b->next);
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
