#include "platform/db/RecordsetPages.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <QSet>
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
    // The count and the first page's keys alone: the other keys are read when a row past the first page
    // is first wanted, which a window that shows its first row and no other never pays for.
    const qsizetype count = rs_.db_.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) AS paged_count").arg(keysSql), rs_.options_.params)
                                .toLongLong();
    if (count <= rs_.options_.pageSize)
        return false; // a few rows: read whole, as any small recordset is
    std::vector<Row> rows;
    {
        const QString firstSql = QStringLiteral("SELECT * FROM (%1) AS paged_first LIMIT %2").arg(keysSql).arg(rs_.options_.pageSize);
        std::vector<std::vector<QVariant>> keys = readKeys(rs_.db_, firstSql, rs_.options_.params, names, wholeNumber);
        rows.resize(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            rows[i].values = std::move(keys[i]);
            rows[i].loaded = false;
        }
    }
    if (rows.empty())
        return false; // the rows went since they were counted
    std::vector<qsizetype> first;
    for (qsizetype i = 0; i < qsizetype(rows.size()); ++i)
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
    keyOrder_ = std::move(order);
    for (Row& row : rows) {
        row.values = keyAsFields(std::move(row.values));
        row.serial = rs_.nextSerial_++;
    }
    // The places of the rows past the first page: their keys are read when one of them is wanted.
    rows.resize(std::max(size_t(count), rows.size()));
    for (size_t i = first.size(); i < rows.size(); ++i)
        rows[i].loaded = false;
    rs_.rows_ = std::move(rows);
    pageSize_ = rs_.options_.pageSize;
    keysSql_ = keysSql;
    keyNames_ = names;
    wholeNumber_ = wholeNumber;
    keysPending_ = rs_.rows_.size() > first.size();
    fillPage(q, first);
    return true;
}

std::vector<QVariant> RecordsetPages::keyAsFields(std::vector<QVariant> key) const
{
    // Keys read in the fields' order (a key of one field always) are converted where they are.
    bool inOrder = true;
    for (size_t k = 0; k < keyOrder_.size(); ++k)
        inOrder = inOrder && keyOrder_[k] == int(k);
    if (inOrder) {
        for (size_t k = 0; k < keyOrder_.size(); ++k)
            key[k] = Database::fromDb(key[k], rs_.fields_[size_t(rs_.keys_[k])].kind);
        return key;
    }
    std::vector<QVariant> ordered;
    ordered.reserve(keyOrder_.size());
    for (size_t k = 0; k < keyOrder_.size(); ++k)
        ordered.push_back(Database::fromDb(key[size_t(keyOrder_[k])], rs_.fields_[size_t(rs_.keys_[k])].kind));
    return ordered;
}

bool RecordsetPages::readRemainingKeys()
{
    if (!keysPending_)
        return false;
    std::vector<std::vector<QVariant>> keys = readKeys(rs_.db_, keysSql_, rs_.options_.params, keyNames_, wholeNumber_);
    std::vector<Row>& rows = rs_.rows_;
    const qsizetype before = qsizetype(rows.size());
    const quint64 current = rs_.hasCurrent() ? rows[size_t(rs_.pos_)].serial : 0;
    const quint64 addReturn = rs_.addReturnPos_ >= 0 && rs_.addReturnPos_ < before ? rows[size_t(rs_.addReturnPos_)].serial : 0;
    // The rows held whole (the first page, rows added) keep what they hold and take their places among
    // the keys as read now: the rows past the first page are as they are now, as if opened now.
    QHash<QString, size_t> held;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].loaded && rows[i].status != Row::Status::New)
            held.insert(keyText(rs_.keyValues(rows[i], true)), i);
    QSet<QString> deleted; // deletes of a batch not written yet
    for (const Row& row : rs_.pendingDeletes_)
        deleted.insert(keyText(rs_.keyValues(row, true)));
    std::vector<bool> placed(rows.size(), false);
    qsizetype unplaced = held.size();
    std::vector<Row> merged;
    merged.reserve(keys.size() + size_t(unplaced));
    for (std::vector<QVariant>& read : keys) {
        std::vector<QVariant> key = keyAsFields(std::move(read));
        if (unplaced > 0 || !deleted.isEmpty()) {
            const QString text = keyText(QVariantList(key.begin(), key.end()));
            if (deleted.contains(text))
                continue;
            const auto it = held.constFind(text);
            if (it != held.cend() && !placed[*it]) {
                placed[*it] = true;
                --unplaced;
                merged.push_back(std::move(rows[*it]));
                continue;
            }
        }
        Row row;
        row.values = std::move(key);
        row.loaded = false;
        row.serial = rs_.nextSerial_++;
        merged.push_back(std::move(row));
    }
    // A held row the keys no longer name (deleted elsewhere since it was read, or by this recordset
    // and still current) keeps its place; rows not written yet stay last.
    const auto keep = [&](size_t i) { return rows[i].loaded && !placed[i]; };
    for (size_t i = 0; i < rows.size(); ++i)
        if (keep(i) && rows[i].status != Row::Status::New) {
            merged.insert(merged.begin() + qsizetype(std::min(i, merged.size())), std::move(rows[i]));
            placed[i] = true;
        }
    for (size_t i = 0; i < rows.size(); ++i)
        if (keep(i))
            merged.push_back(std::move(rows[i]));
    rows = std::move(merged);
    keysPending_ = false;
    if (rs_.pos_ >= before)
        rs_.pos_ = qsizetype(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (current != 0 && rows[i].serial == current)
            rs_.pos_ = qsizetype(i);
        if (addReturn != 0 && rows[i].serial == addReturn)
            rs_.addReturnPos_ = qsizetype(i);
    }
    // A grid that asked for a row past the first page learns of the new count once it has its answer.
    if (qsizetype(rows.size()) != before)
        QMetaObject::invokeMethod(
            &rs_, [rs = &rs_] { emit rs->rowsReset(); }, Qt::QueuedConnection);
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
    const auto unread = [&] {
        return pageSize_ > 0 && index >= 0 && index < qsizetype(rs_.rows_.size()) && !rs_.rows_[size_t(index)].loaded;
    };
    if (!unread())
        return;
    readRemainingKeys(); // the row in this place may then be one held whole
    if (unread())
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

std::vector<QVariant> RecordsetPages::columnValues(int f)
{
    readRemainingKeys();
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
    keysPending_ = false;
}
