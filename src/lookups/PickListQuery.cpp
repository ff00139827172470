// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/PickListQuery.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/db/Recordset.h"

#include <QSet>

namespace PickListQuery {

namespace {

// A value as a set key: values of one column share one kind, so their texts compare as the values do.
std::optional<QString> keyOf(const QVariant& v)
{
    // A null has no key, so find() neither collects it nor matches a list row that holds one.
    if (v.isNull())
        return std::nullopt;
    // Money is tested before the switch because a custom type has no constant id to use as a case
    // label.
    if (v.metaType() == QMetaType::fromType<Money>())
        return QString::number(Money::fromVariant(v).units());
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Seventeen significant digits tell any two different doubles apart; with fewer, close values
    // could share a key and highlight wrong rows.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
    default: return v.toString();
    }
}

} // namespace

QString bracketed(const QString& name)
{
    // A name like "a]b" would end the quoted name after "a" and leave the rest as SQL, so it
    // throws before any statement is built.
    if (name.isEmpty() || name.contains(QLatin1Char(']')) || name.contains(QLatin1Char('[')))
        throw DbError(DbError::Kind::InvalidName, QStringLiteral("Invalid column or table name \"%1\".").arg(name));
    return QLatin1Char('[') + name + QLatin1Char(']');
}

QString allRowsOrderedBy(const QString& table, const QString& filter, const QString& column)
{
    QString sql = QStringLiteral("SELECT * FROM ") + bracketed(table);
    if (!filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter;
    return sql + QStringLiteral(" ORDER BY ") + bracketed(column);
}

QString orderedBy(const QString& statement, const QString& column)
{
    return statement.trimmed() + QStringLiteral(" ORDER BY ") + bracketed(column);
}

Found find(Database& db, Recordset& list, const QString& table, const QString& filter, const QString& column, const QString& text)
{
    Found found;
    // A column the list does not have gives an empty result here, without a query and without an
    // error.
    const int f = list.fieldIndex(column);
    if (text.isEmpty() || f < 0)
        return found;
    const ColumnInfo::Kind kind = list.field(f).kind;
    const QString col = bracketed(column);
    // Dates, numbers and flags are searched by their text in the database.
    const QString searched = kind == ColumnInfo::Kind::Text ? col : QStringLiteral("CAST(%1 AS VARCHAR(255))").arg(col);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(col, bracketed(table));
    // The parentheses keep an OR inside the filter together: without them, "A OR B AND x LIKE y"
    // would let through every row where A holds.
    if (!filter.isEmpty())
        sql += QStringLiteral("(") + filter + QStringLiteral(") AND ");
    // Both sides folded by the database, so that non-ASCII letters match alike on every backend.
    sql += QStringLiteral("%1 LIKE %2 ESCAPE '\\' ORDER BY %3").arg(Dialect::folded(searched), Dialect::folded(QStringLiteral("?")), col);

    QSet<QString> values;
    QSqlQuery q = db.query(sql, {Dialect::likeStartsWith(text)});
    while (q.next()) {
        // Counted per database row, before duplicates merge in the set: two rows "Smith" and one
        // "Smyth" make matchCount 3 but only two values. It can also differ from rows.size(),
        // since the list may come from its own statement and not hold the same rows as the table.
        ++found.matchCount;
        if (const auto key = keyOf(Database::fromDb(q.value(0), kind)))
            values.insert(*key);
    }
    if (values.isEmpty())
        return found;
    // Walking the list in its own order leaves the row numbers ascending, which lets the caller
    // join neighbouring matches into one range.
    for (int r = 0; r < list.recordCount(); ++r) {
        const auto key = keyOf(list.valueAt(r, f));
        if (key && values.contains(*key))
            found.rows.push_back(r);
    }
    return found;
}

} // namespace PickListQuery
