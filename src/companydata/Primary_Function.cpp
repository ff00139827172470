// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "companydata/Primary_Function.h"

#include "companydata/ErrorLog.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <limits>

namespace Primary_Function {

namespace {

// Reads single values, counts and sums from the open company's database, and spells amounts of
// money in words. SQL pieces are joined as text while the values travel separately as bound
// parameters; LookupField also asks the catalog for the column's kind to convert its result.
// AmountInWords rounds to cents, cuts the whole part into groups of three digits and passes each
// to HundredsWords, which builds on TensWords and DigitWord. These helpers answer an empty string
// for zero, and the callers rely on that to leave words out.
QString selectSql(const QString& expression, const QString& table, const QString& condition)
{
    QString sql = QStringLiteral("Select ") + expression + QStringLiteral(" From ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" Where ") + condition;
    return sql;
}

// The kind of a plain column of a table, so a value comes back as the program holds it (money as Money).
ColumnInfo::Kind columnKind(Database& db, const QString& table, const QString& column)
{
    try {
        for (const ColumnInfo& c : db.columns(StripBrackets(table.trimmed())))
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return c.kind;
    } catch (const DbError&) {
        // not a plain table (a join, a view the catalog does not list): the raw value stands
    }
    return ColumnInfo::Kind::Other;
}

const QStringList& digitWords()
{
    static const QStringList w{QStringLiteral("One"),   QStringLiteral("Two"),   QStringLiteral("Three"),
                               QStringLiteral("Four"),  QStringLiteral("Five"),  QStringLiteral("Six"),
                               QStringLiteral("Seven"), QStringLiteral("Eight"), QStringLiteral("Nine")};
    return w;
}

} // namespace

// Adds the raw stored values as doubles, without the conversion by column kind that LookupField
// makes.
double SumField(const QString& expression, const QString& table, const QString& condition, const QVariantList& params)
{
    QSqlQuery q = CompanyDb::db().query(selectSql(expression, table, condition), params);
    double sum = 0;
    while (q.next())
        if (!q.value(0).isNull())
            sum += q.value(0).toDouble();
    return sum;
}

// The condition must not be empty, since Where is always written, unlike in selectSql. Rows where
// the field is null are not counted, as is usual for SQL's Count.
qlonglong CountRecords(const QString& field, const QString& table, const QString& condition, const QVariantList& params)
{
    const QVariant v = CompanyDb::db().scalar(QStringLiteral("Select Count (") + field + QStringLiteral(")  From ") + table
                                                  + QStringLiteral(" Where ") + condition,
                                              params);
    return v.isNull() || !v.isValid() ? 0 : v.toLongLong();
}

// The answer for no row or a null is a single space, not a null value, so NullToValue passes it on
// instead of putting in its default.
QVariant LookupField(const QString& field, const QString& table, const QString& condition, const QVariantList& params)
{
    Database& db = CompanyDb::db();
    QSqlQuery q = db.query(selectSql(field, table, condition), params);
    if (!q.next() || q.value(0).isNull())
        return QStringLiteral(" ");
    // A column the catalog does not know, such as an expression, has kind Other and its value is
    // returned unconverted.
    const ColumnInfo::Kind kind = columnKind(db, table, StripBrackets(field.trimmed()));
    return kind == ColumnInfo::Kind::Other ? q.value(0) : Database::fromDb(q.value(0), kind);
}

QVariant NullToValue(const QVariant& value, const QVariant& defaultValue)
{
    return value.isNull() || !value.isValid() ? defaultValue : value;
}

QString StripBrackets(const QString& name)
{
    if (name.startsWith(QLatin1Char('[')))
        return name.mid(1, name.size() - 2);
    return name;
}

Money RoundCents(Money amount)
{
    return amount.roundedHalfUpward();
}

double RoundCents(double amount)
{
    // Beyond about 9.2e14 the money scale no longer holds the amount.
    // NOLINTNEXTLINE(bugprone-integer-division): the whole units the scale holds, fractions dropped on purpose
    constexpr double kLimit = double(std::numeric_limits<std::int64_t>::max() / Money::kScale) - 1.0;
    // NaN, infinity and amounts beyond the limit cannot go through Money: the overflow is logged
    // and the amount returned unrounded. The 1.0 taken off the limit leaves room for rounding up.
    if (!std::isfinite(amount) || std::fabs(amount) > kLimit) {
        ErrorLog::record(QStringLiteral("AAccess"), QStringLiteral("Round"), QDateTime::currentDateTime(), 6, QStringLiteral("Overflow"),
                         true);
        return amount;
    }
    return Money::fromDouble(amount).roundedHalfUpward().toDouble();
}

QString DigitWord(const QString& digit)
{
    bool ok = false;
    const int d = digit.toInt(&ok);
    // The size test turns away text such as "05" that toInt would accept. "0" gives an empty
    // string, which TensWords needs for "40".
    if (!ok || digit.size() != 1 || d < 1 || d > 9)
        return {};
    return digitWords().at(d - 1);
}

QString TensWords(const QString& digits)
{
    static const QStringList teens{QStringLiteral("Ten"),      QStringLiteral("Eleven"),    QStringLiteral("Twelve"),
                                   QStringLiteral("Thirteen"), QStringLiteral("Fourteen"),  QStringLiteral("Fifteen"),
                                   QStringLiteral("Sixteen"),  QStringLiteral("Seventeen"), QStringLiteral("Eighteen"),
                                   QStringLiteral("Nineteen")};
    static const QStringList tens{QStringLiteral("Twenty "), QStringLiteral("Thirty "), QStringLiteral("Forty "),
                                  QStringLiteral("Fifty "),  QStringLiteral("Sixty "),  QStringLiteral("Seventy "),
                                  QStringLiteral("Eighty "), QStringLiteral("Ninety ")};
    if (digits.size() != 2)
        return {};
    const int first = digits.at(0).digitValue();
    const int second = digits.at(1).digitValue();
    // Ten to nineteen have words of their own, picked by the second digit; digitValue gives -1 for
    // a non-digit, which must not reach at().
    if (first == 1)
        return second >= 0 ? teens.at(second) : QString();
    QString out;
    // A leading 0 adds no tens word, so "05" gives "Five". The tens words end in a space to join
    // the digit word: "34" gives "Thirty Four".
    if (first >= 2 && first <= 9)
        out = tens.at(first - 2);
    return out + DigitWord(digits.mid(1, 1));
}

QString HundredsWords(const QString& group)
{
    bool ok = false;
    const int value = group.toInt(&ok);
    if (!ok || value <= 0)
        return {};
    // A full group may start with zeros: "045" has value 45, gets no "Hundred" and reads "Forty
    // Five", while "234" reads "Two Hundred Thirty Four".
    if (group.size() == 3) {
        QString out;
        if (value > 99)
            out = DigitWord(group.left(1)) + QStringLiteral(" Hundred ");
        return out + TensWords(group.mid(1));
    }
    if (group.size() == 2)
        return TensWords(group);
    return DigitWord(group);
}

QString AmountInWords(Money amount)
{
    static const QStringList scales{QString(), QStringLiteral(" Thousand "), QStringLiteral(" Million "), QStringLiteral(" Billion "),
                                    QStringLiteral(" Trillion ")};
    // Rounding comes before the sign is dropped, so -5.255 goes up to -5.25 and reads "Minus Five
    // and 25/100". The rounded amount is whole cents, so the division loses nothing.
    const std::int64_t totalCents = RoundCents(amount).units() / 100;
    if (totalCents < 0)
        return QStringLiteral("Minus ") + AmountInWords(Money::fromCents(-totalCents));
    const std::int64_t whole = totalCents / 100;
    const QString cents = QStringLiteral("%1").arg(totalCents % 100, 2, 10, QLatin1Char('0'));

    QString text;
    if (whole > 0) {
        const QString digits = QString::number(whole);
        const qsizetype groupCount = (digits.size() + 2) / 3;
        qsizetype start = 0;
        for (qsizetype g = groupCount; g >= 1; --g) {
            // Only the leading group can be short: 1234567 makes three groups, with lengths 1, 3
            // and 3.
            const qsizetype len = digits.size() - start - (g - 1) * 3;
            const QString words = HundredsWords(digits.mid(start, len));
            // A group of zeros is left out with its scale word, so 1000005 reads "One Million
            // Five". Five scales are enough, as Money's range ends below a thousand trillion.
            if (!words.isEmpty())
                text += words + scales.value(g - 1);
            start += len;
        }
        text += QStringLiteral(" and ");
    } else {
        text = QStringLiteral("0 DOLLARS and ");
    }
    return text + cents + QStringLiteral("/100");
}

QString AmountInWords(double amount)
{
    return AmountInWords(Money::fromDouble(amount));
}

} // namespace Primary_Function
