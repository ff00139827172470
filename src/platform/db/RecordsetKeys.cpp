#include "platform/db/RecordsetKeys.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <QSqlQuery>

namespace RecordsetKeys {

namespace {

std::vector<std::vector<QVariant>> joined(Database& db, const QString& sql, const QVariantList& params, const QString& name)
{
    // The numbers in the rows' order: the derived table's order holds for the aggregate over it, as it
    // holds for any read of the rows from it.
    const QString text = db.scalar(QStringLiteral("SELECT string_agg(CAST(paged_keys.%1 AS TEXT), ',') FROM (%2) AS paged_keys")
                                       .arg(db.dialect().quoteIdentifier(name), sql),
                                   params)
                             .toString();
    std::vector<std::vector<QVariant>> keys;
    if (text.isEmpty())
        return keys;
    keys.reserve(size_t(text.count(QLatin1Char(',')) + 1));
    for (const QStringView number : QStringView(text).split(QLatin1Char(','))) {
        bool ok = false;
        const qlonglong value = number.toLongLong(&ok);
        if (!ok)
            throw DbError(DbError::Kind::Other, QStringLiteral("The key \"%1\" of a row is not a whole number.").arg(number));
        keys.push_back({QVariant(value)});
    }
    return keys;
}

} // namespace

std::vector<std::vector<QVariant>> read(Database& db, const QString& sql, const QVariantList& params, const QStringList& names,
                                        bool wholeNumber)
{
    if (wholeNumber && names.size() == 1 && db.backend() == Backend::PostgreSQL)
        return joined(db, sql, params, names.front());
    std::vector<std::vector<QVariant>> keys;
    QSqlQuery q = db.queryForwardOnly(sql, params);
    while (q.next()) {
        std::vector<QVariant> key;
        key.reserve(size_t(names.size()));
        for (int i = 0; i < names.size(); ++i)
            key.push_back(q.value(i));
        keys.push_back(std::move(key));
    }
    return keys;
}

} // namespace RecordsetKeys
