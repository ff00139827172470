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
    // An array of the numbers, written "{1,2,3}": the server gathers whole numbers cheaper than text.
    const QString text = db.scalar(QStringLiteral("SELECT array_agg(paged_keys.%1) FROM (%2) AS paged_keys")
                                       .arg(db.dialect().quoteIdentifier(name), sql),
                                   params)
                             .toString();
    std::vector<std::vector<QVariant>> keys;
    if (text.isEmpty())
        return keys; // no row
    if (text.size() < 3 || !text.startsWith(QLatin1Char('{')) || !text.endsWith(QLatin1Char('}')))
        throw DbError(DbError::Kind::Other, QStringLiteral("The server gave the rows' keys as \"%1\".").arg(text.left(40)));
    const QStringView numbers = QStringView(text).sliced(1, text.size() - 2);
    keys.reserve(size_t(numbers.count(QLatin1Char(',')) + 1));
    for (const QStringView number : numbers.split(QLatin1Char(','))) {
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
