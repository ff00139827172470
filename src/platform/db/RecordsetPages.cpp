#include "platform/db/RecordsetPages.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <QSqlQuery>
#include <algorithm>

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

// The source's rows as a derived table, so that its order, filters and parameters hold for the keys'
// read and the pages' reads alike.
QString pagedFrom(const QString& selectSql)
{
    return QStringLiteral(" FROM (%1) AS paged_source").arg(selectSql);
}

} // namespace

std::vector<std::vector<QVariant>> RecordsetPages::readKeys(Database& db, const QString& sql, const QVariantList& params,
                                                            const QStringList& names, bool wholeNumber)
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

QStringList RecordsetPages::keyNames() const
{
    if (!rs_.options_.keyFields.isEmpty())
        return rs_.options_.keyFields;
    QStringList names;
    if (!rs_.options_.updateTable.isEmpty())
        for (const ColumnInfo& c : rs_.db_.columns(rs_.options_.updateTable))
            if (c.primaryKey)
                names << c.name;
    return names;
}

QString RecordsetPages::keyText(const QVariantList& key)
{
    QString text;
    for (const QVariant& v : key) {
        if (v.isNull())
            text += QChar(1);
        else if (v.metaType() == QMetaType::fromType<Money>())
            text += QString::number(Money::fromVariant(v).units());
        else
            text += v.toString();
        text += QChar(0x1f);
    }
    return text;
}

QSqlQuery RecordsetPages::pageQuery(const std::vector<Row>& rows, const std::vector<qsizetype>& wanted, const QStringList& names) const
{
    const Dialect& d = rs_.db_.dialect();
    QVariantList params = rs_.options_.params;
    QString where;
    if (names.size() == 1) {
        QStringList marks;
        for (qsizetype i : wanted) {
            marks << QStringLiteral("?");
            params << rows[size_t(i)].values.front();
        }
        where = QStringLiteral("%1 IN (%2)").arg(d.quoteIdentifier(names.front()), marks.join(QLatin1Char(',')));
    } else {
        QStringList one;
        for (const QString& n : names)
            one << d.quoteIdentifier(n) + QLatin1String(" = ?");
        const QString match = QLatin1Char('(') + one.join(QLatin1String(" AND ")) + QLatin1Char(')');
        QStringList any;
        for (qsizetype i : wanted) {
            any << match;
            for (const QVariant& v : rows[size_t(i)].values)
                params << v;
        }
        where = any.join(QLatin1String(" OR "));
    }
    return rs_.db_.query(QStringLiteral("SELECT *") + pagedFrom(rs_.selectSql_) + QLatin1String(" WHERE ") + where, params);
}

void RecordsetPages::fillPage(QSqlQuery& q, const std::vector<qsizetype>& wanted)
{
    QHash<QString, qsizetype> byKey;
    for (qsizetype i : wanted)
        byKey.insert(keyText(rs_.keyValues(rs_.rows_[size_t(i)], true)), i);
    const std::vector<int> map = rs_.fieldMap(q.record());
    while (q.next()) {
        Row read = rs_.rowFromQuery(q, map);
        const auto it = byKey.constFind(keyText(rs_.keyValues(read, true)));
        if (it == byKey.cend())
            continue;
        Row& row = rs_.rows_[size_t(*it)];
        row.values = std::move(read.values);
        row.original = row.values;
        row.loaded = true;
        byKey.erase(it);
    }
    // Rows another workstation deleted since the keys were read: shown by their key alone, and any
    // write of them finds no row, the conflict an edit of a row deleted meanwhile meets.
    for (qsizetype i : std::as_const(byKey)) {
        Row& row = rs_.rows_[size_t(i)];
        std::vector<QVariant> values(rs_.fields_.size());
        for (size_t k = 0; k < rs_.keys_.size(); ++k)
            values[size_t(rs_.keys_[k])] = row.values[k];
        row.values = values;
        row.original = std::move(values);
        row.loaded = true;
    }
    loadedRows_ += qsizetype(wanted.size());
}

bool RecordsetPages::loadKeys()
{
    const QStringList names = keyNames();
    if (names.isEmpty())
        return false;
    QString keysSql = rs_.options_.keySource;
    if (keysSql.isEmpty()) {
        QStringList columns;
        for (const QString& n : names)
            columns << rs_.db_.dialect().quoteIdentifier(n);
        keysSql = QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + pagedFrom(rs_.selectSql_);
    }
    bool wholeNumber = false;
    if (names.size() == 1 && !rs_.options_.updateTable.isEmpty())
        for (const ColumnInfo& c : rs_.db_.columns(rs_.options_.updateTable))
            if (c.name.compare(names.front(), Qt::CaseInsensitive) == 0)
                wholeNumber = c.kind == ColumnInfo::Kind::Integer;
    std::vector<Row> rows;
    {
        std::vector<std::vector<QVariant>> keys = readKeys(rs_.db_, keysSql, rs_.options_.params, names, wholeNumber);
        rows.resize(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            rows[i].values = std::move(keys[i]);
            rows[i].loaded = false;
        }
    }
    if (qsizetype(rows.size()) <= rs_.options_.pageSize)
        return false; // a few rows: read whole, as any small recordset is
    std::vector<qsizetype> first;
    for (qsizetype i = 0; i < rs_.options_.pageSize; ++i)
        first.push_back(i);
    QSqlQuery q = pageQuery(rows, first, names);
    rs_.buildFields(q.record());
    // The keys as the fields know them, in the fields' order of the key.
    std::vector<int> order;
    for (int k : rs_.keys_) {
        int at = -1;
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(rs_.fields_[size_t(k)].name, Qt::CaseInsensitive) == 0)
                at = i;
        if (at < 0)
            return false;
        order.push_back(at);
    }
    if (order.size() != size_t(names.size()))
        return false;
    // Keys read in the fields' order (a key of one field always) are converted where they are.
    bool inOrder = true;
    for (size_t k = 0; k < order.size(); ++k)
        inOrder = inOrder && order[k] == int(k);
    for (Row& row : rows) {
        if (inOrder) {
            for (size_t k = 0; k < order.size(); ++k)
                row.values[k] = Database::fromDb(row.values[k], rs_.fields_[size_t(rs_.keys_[k])].kind);
        } else {
            std::vector<QVariant> key;
            key.reserve(order.size());
            for (size_t k = 0; k < order.size(); ++k)
                key.push_back(Database::fromDb(row.values[size_t(order[k])], rs_.fields_[size_t(rs_.keys_[k])].kind));
            row.values = std::move(key);
        }
        row.serial = rs_.nextSerial_++;
    }
    rs_.rows_ = std::move(rows);
    pageSize_ = rs_.options_.pageSize;
    fillPage(q, first);
    return true;
}

void RecordsetPages::readPage(qsizetype index)
{
    const qsizetype from = index - index % pageSize_;
    const qsizetype to = std::min(from + pageSize_, qsizetype(rs_.rows_.size()));
    std::vector<qsizetype> wanted;
    for (qsizetype i = from; i < to; ++i)
        if (!rs_.rows_[size_t(i)].loaded)
            wanted.push_back(i);
    if (wanted.empty())
        return;
    // Keys as the fields know them bind as they were read.
    QStringList names;
    for (int k : rs_.keys_)
        names << rs_.fields_[size_t(k)].name;
    QSqlQuery q = pageQuery(rs_.rows_, wanted, names);
    if (loadedRows_ + qsizetype(wanted.size()) > qsizetype(kCachedPages) * pageSize_)
        evictPages(from, to);
    fillPage(q, wanted);
}

void RecordsetPages::ensureLoaded(qsizetype index)
{
    if (pageSize_ > 0 && index >= 0 && index < qsizetype(rs_.rows_.size()) && !rs_.rows_[size_t(index)].loaded)
        readPage(index);
}

void RecordsetPages::evictPages(qsizetype keepFrom, qsizetype keepTo)
{
    // Rows read and not changed give their fields back; changed and new rows are kept whole until
    // written, and so is the current row.
    for (qsizetype i = 0; i < qsizetype(rs_.rows_.size()); ++i) {
        Row& row = rs_.rows_[size_t(i)];
        if (!row.loaded || row.status != Row::Status::Unchanged || i == rs_.pos_ || (i >= keepFrom && i < keepTo))
            continue;
        std::vector<QVariant> key;
        key.reserve(rs_.keys_.size());
        for (int k : rs_.keys_)
            key.push_back(row.original[size_t(k)]);
        row.values = std::move(key);
        row.original.clear();
        row.original.shrink_to_fit();
        row.loaded = false;
    }
    loadedRows_ = 0;
}

std::vector<QVariant> RecordsetPages::columnValues(int f) const
{
    std::vector<QVariant> out;
    out.reserve(rs_.rows_.size());
    const auto key = std::find(rs_.keys_.begin(), rs_.keys_.end(), f);
    const bool unread = std::any_of(rs_.rows_.begin(), rs_.rows_.end(), [](const Row& r) { return !r.loaded; });
    QHash<QString, QVariant> read;
    if (unread && key == rs_.keys_.end()) {
        QStringList columns;
        for (int k : rs_.keys_)
            columns << rs_.db_.dialect().quoteIdentifier(rs_.fields_[size_t(k)].name);
        columns << rs_.db_.dialect().quoteIdentifier(rs_.fields_[size_t(f)].name);
        QSqlQuery q = rs_.db_.queryForwardOnly(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + pagedFrom(rs_.selectSql_),
                                               rs_.options_.params);
        const int n = int(rs_.keys_.size());
        while (q.next()) {
            QVariantList k;
            for (int i = 0; i < n; ++i)
                k << Database::fromDb(q.value(i), rs_.fields_[size_t(rs_.keys_[size_t(i)])].kind);
            read.insert(keyText(k), Database::fromDb(q.value(n), rs_.fields_[size_t(f)].kind));
        }
    }
    for (const Row& row : rs_.rows_) {
        if (row.loaded)
            out.push_back(row.values[size_t(f)]);
        else if (key != rs_.keys_.end())
            out.push_back(row.values[size_t(key - rs_.keys_.begin())]);
        else
            out.push_back(read.value(keyText(rs_.keyValues(row, true))));
    }
    return out;
}

void RecordsetPages::reset()
{
    pageSize_ = 0;
    loadedRows_ = 0;
}
