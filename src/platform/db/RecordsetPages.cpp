// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/RecordsetPages.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"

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

QStringList RecordsetPages::keyNames()
{
    if (!source_.keyFields.isEmpty())
        return source_.keyFields;
    QStringList names;
    if (!source_.updateTable.isEmpty())
        for (const ColumnInfo& c : db_.columns(source_.updateTable))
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

QSqlQuery RecordsetPages::pageQuery(const std::vector<Row>& rows, const std::vector<qsizetype>& wanted, const QStringList& names)
{
    const Dialect& d = db_.dialect();
    QVariantList params = source_.params;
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
    return db_.query(QStringLiteral("SELECT *") + pagedFrom(source_.selectSql) + QLatin1String(" WHERE ") + where, params);
}

void RecordsetPages::fillPage(QSqlQuery& q, const std::vector<qsizetype>& wanted)
{
    std::vector<Row>& rows = host_.rows();
    QHash<QString, qsizetype> byKey;
    for (qsizetype i : wanted)
        byKey.insert(keyText(host_.keyOf(rows[size_t(i)])), i);
    const std::vector<int> map = host_.fieldMap(q.record());
    while (q.next()) {
        Row read = host_.rowFromQuery(q, map);
        const auto it = byKey.constFind(keyText(host_.keyOf(read)));
        if (it == byKey.cend())
            continue;
        Row& row = rows[size_t(*it)];
        row.values = std::move(read.values);
        row.original = row.values;
        row.loaded = true;
        byKey.erase(it);
    }
    // Rows another workstation deleted since the keys were read: shown by their key alone, and any
    // write of them finds no row, the conflict an edit of a row deleted meanwhile meets.
    const std::vector<int>& keys = host_.keyFields();
    for (qsizetype i : std::as_const(byKey)) {
        Row& row = rows[size_t(i)];
        std::vector<QVariant> values(host_.fields().size());
        for (size_t k = 0; k < keys.size(); ++k)
            values[size_t(keys[k])] = row.values[k];
        row.values = values;
        row.original = std::move(values);
        row.loaded = true;
    }
    loadedRows_ += qsizetype(wanted.size());
}

bool RecordsetPages::open(const Source& source)
{
    reset();
    source_ = source;
    const QStringList names = keyNames();
    if (names.isEmpty())
        return false;
    QString keysSql = source_.keySource;
    if (keysSql.isEmpty()) {
        QStringList columns;
        for (const QString& n : names)
            columns << db_.dialect().quoteIdentifier(n);
        keysSql = QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + pagedFrom(source_.selectSql);
    }
    bool wholeNumber = false;
    if (names.size() == 1 && !source_.updateTable.isEmpty())
        for (const ColumnInfo& c : db_.columns(source_.updateTable))
            if (c.name.compare(names.front(), Qt::CaseInsensitive) == 0)
                wholeNumber = c.kind == ColumnInfo::Kind::Integer;
    // The count and the first page's keys alone: the other keys are read when a row past the first page
    // is first wanted, which a window that shows its first row and no other never pays for.
    const qsizetype count = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) AS paged_count").arg(keysSql), source_.params)
                                .toLongLong();
    if (count <= source_.pageSize)
        return false; // a few rows: read whole, as any small recordset is
    std::vector<Row> rows;
    {
        const QString firstSql = QStringLiteral("SELECT * FROM (%1) AS paged_first LIMIT %2").arg(keysSql).arg(source_.pageSize);
        std::vector<std::vector<QVariant>> keys = readKeys(db_, firstSql, source_.params, names, wholeNumber);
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
    host_.takeFields(q.record());
    // The keys as the fields know them, in the fields' order of the key.
    const std::vector<ColumnInfo>& fields = host_.fields();
    std::vector<int> order;
    for (int k : host_.keyFields()) {
        int at = -1;
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(fields[size_t(k)].name, Qt::CaseInsensitive) == 0)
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
        row.serial = host_.newSerial();
    }
    // The places of the rows past the first page: their keys are read when one of them is wanted.
    rows.resize(std::max(size_t(count), rows.size()));
    for (size_t i = first.size(); i < rows.size(); ++i)
        rows[i].loaded = false;
    keysPending_ = rows.size() > first.size();
    host_.rows() = std::move(rows);
    pageSize_ = source_.pageSize;
    keysSql_ = keysSql;
    keyNames_ = names;
    wholeNumber_ = wholeNumber;
    fillPage(q, first);
    return true;
}

std::vector<QVariant> RecordsetPages::keyAsFields(std::vector<QVariant> key) const
{
    // Keys read in the fields' order (a key of one field always) are converted where they are.
    const std::vector<ColumnInfo>& fields = host_.fields();
    const std::vector<int>& keys = host_.keyFields();
    bool inOrder = true;
    for (size_t k = 0; k < keyOrder_.size(); ++k)
        inOrder = inOrder && keyOrder_[k] == int(k);
    if (inOrder) {
        for (size_t k = 0; k < keyOrder_.size(); ++k)
            key[k] = Database::fromDb(key[k], fields[size_t(keys[k])].kind);
        return key;
    }
    std::vector<QVariant> ordered;
    ordered.reserve(keyOrder_.size());
    for (size_t k = 0; k < keyOrder_.size(); ++k)
        ordered.push_back(Database::fromDb(key[size_t(keyOrder_[k])], fields[size_t(keys[k])].kind));
    return ordered;
}

bool RecordsetPages::readRemainingKeys()
{
    if (!keysPending_)
        return false;
    std::vector<std::vector<QVariant>> keys = readKeys(db_, keysSql_, source_.params, keyNames_, wholeNumber_);
    std::vector<Row>& rows = host_.rows();
    const qsizetype before = qsizetype(rows.size());
    RecordsetPagesHost::Cursor cursor = host_.cursor();
    const quint64 current = cursor.current >= 0 && cursor.current < before ? rows[size_t(cursor.current)].serial : 0;
    const quint64 addReturn = cursor.addReturn >= 0 && cursor.addReturn < before ? rows[size_t(cursor.addReturn)].serial : 0;
    // The rows held whole (the first page, rows added) keep what they hold and take their places among
    // the keys as read now: the rows past the first page are as they are now, as if opened now.
    QHash<QString, size_t> held;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].loaded && rows[i].status != Row::Status::New)
            held.insert(keyText(host_.keyOf(rows[i])), i);
    QSet<QString> deleted; // deletes of a batch not written yet
    for (const Row& row : host_.pendingDeletes())
        deleted.insert(keyText(host_.keyOf(row)));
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
        row.serial = host_.newSerial();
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
    if (cursor.current >= before)
        cursor.current = qsizetype(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (current != 0 && rows[i].serial == current)
            cursor.current = qsizetype(i);
        if (addReturn != 0 && rows[i].serial == addReturn)
            cursor.addReturn = qsizetype(i);
    }
    host_.setCursor(cursor);
    // A grid that asked for a row past the first page learns of the new count once it has its answer.
    if (qsizetype(rows.size()) != before)
        host_.rowsRecounted();
    return true;
}

void RecordsetPages::readPage(qsizetype index)
{
    const std::vector<Row>& rows = host_.rows();
    const qsizetype from = index - index % pageSize_;
    const qsizetype to = std::min(from + pageSize_, qsizetype(rows.size()));
    std::vector<qsizetype> wanted;
    for (qsizetype i = from; i < to; ++i)
        if (!rows[size_t(i)].loaded)
            wanted.push_back(i);
    if (wanted.empty())
        return;
    // Keys as the fields know them bind as they were read.
    QStringList names;
    for (int k : host_.keyFields())
        names << host_.fields()[size_t(k)].name;
    QSqlQuery q = pageQuery(rows, wanted, names);
    if (loadedRows_ + qsizetype(wanted.size()) > qsizetype(kCachedPages) * pageSize_)
        evictPages(from, to);
    fillPage(q, wanted);
}

void RecordsetPages::ensureLoaded(qsizetype index)
{
    if (pageSize_ <= 0)
        return;
    const std::vector<Row>& rows = host_.rows(); // the same rows when the keys past the first page are read
    const auto unread = [&] { return index >= 0 && index < qsizetype(rows.size()) && !rows[size_t(index)].loaded; };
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
    std::vector<Row>& rows = host_.rows();
    const std::vector<int>& keys = host_.keyFields();
    const qsizetype current = host_.cursor().current;
    for (qsizetype i = 0; i < qsizetype(rows.size()); ++i) {
        Row& row = rows[size_t(i)];
        if (!row.loaded || row.status != Row::Status::Unchanged || i == current || (i >= keepFrom && i < keepTo))
            continue;
        std::vector<QVariant> key;
        key.reserve(keys.size());
        for (int k : keys)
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
    const std::vector<Row>& rows = host_.rows();
    const std::vector<ColumnInfo>& fields = host_.fields();
    const std::vector<int>& keys = host_.keyFields();
    std::vector<QVariant> out;
    out.reserve(rows.size());
    const auto key = std::find(keys.begin(), keys.end(), f);
    const bool unread = std::any_of(rows.begin(), rows.end(), [](const Row& r) { return !r.loaded; });
    QHash<QString, QVariant> read;
    if (unread && key == keys.end()) {
        QStringList columns;
        for (int k : keys)
            columns << db_.dialect().quoteIdentifier(fields[size_t(k)].name);
        columns << db_.dialect().quoteIdentifier(fields[size_t(f)].name);
        QSqlQuery q = db_.queryForwardOnly(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + pagedFrom(source_.selectSql),
                                           source_.params);
        const int n = int(keys.size());
        while (q.next()) {
            QVariantList k;
            for (int i = 0; i < n; ++i)
                k << Database::fromDb(q.value(i), fields[size_t(keys[size_t(i)])].kind);
            read.insert(keyText(k), Database::fromDb(q.value(n), fields[size_t(f)].kind));
        }
    }
    for (const Row& row : rows) {
        if (row.loaded)
            out.push_back(row.values[size_t(f)]);
        else if (key != keys.end())
            out.push_back(row.values[size_t(key - keys.begin())]);
        else
            out.push_back(read.value(keyText(host_.keyOf(row))));
    }
    return out;
}

void RecordsetPages::reset()
{
    pageSize_ = 0;
    loadedRows_ = 0;
    keysPending_ = false;
}
