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

std::optional<qlonglong> Spent::highest() const
{
    if (numbers_.isEmpty())
        return std::nullopt;
    return *std::max_element(numbers_.begin(), numbers_.end());
}

bool IsSpent(Database& db, const QString& bank, const QString& number)
{
    return Spent::Of(db, bank).contains(number);
}

bool IsSpentOnAnyBank(Database& db, const QString& number)
{
    // Only the rows that may be the number are read, and then compared as every spent number is: a
    // number of digits by its digits without leading zeros, any other number without letter case.
    const QString t = number.trimmed();
    const std::optional<qlonglong> n = Parse(t);
    const QString same = n ? QStringLiteral("LTRIM(TRIM(%1), '0') = ?") : QStringLiteral("LOWER(TRIM(%1)) = ?");
    const QString key = n ? (*n == 0 ? QString(QLatin1String("")) : QString::number(*n)) : t.toLower();
    return Spent::read(db, same.arg(QStringLiteral("[AP PAY Check No]")), same.arg(QStringLiteral("[Check No]")), {key}).contains(t);
}

namespace {

QString afterHighest(const Spent& spent)
{
    const std::optional<qlonglong> highest = spent.highest();
    if (!highest || *highest >= kLargest)
        return {};
    return QString::number(*highest + 1);
}

} // namespace

QString AfterHighest(Database& db, const QString& bank)
{
    return afterHighest(Spent::Of(db, bank));
}

QString Next(Database& db, const QString& bank)
{
    const std::optional<Bank> b = BankOf(db, bank);
    if (!b)
        return {};
    const Spent spent = Spent::Of(db, b->id);
    if (!b->next || *b->next <= 0)
        return afterHighest(spent);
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
