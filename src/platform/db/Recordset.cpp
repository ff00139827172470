// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Recordset.h"

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QSqlField>
#include <algorithm>
#include <utility>

// Keeps the rows of a table or SELECT in memory behind a cursor, and writes edits back to one
// table. open() loads rows and describes their fields; the move methods first save a changed row
// through update(), then place pos_ by moveTo(). Edits go to the database at once, or, under
// BatchOptimistic, wait as row marks and queued deletions until updateBatch() writes them in one
// transaction. A deleted row stays in rows_ as a "ghost" until the cursor moves, so row numbers
// shown outside and indexes into rows_ differ while it is there. Failures are thrown as DbError.
QVariant Recordset::Written::returned(quint64 serial, int field) const
{
    for (const Item& item : written)
        if (item.serial == serial)
            for (const auto& [f, v] : item.inserted)
                if (f == field)
                    return v;
    // Also reached for a row that was updated rather than inserted, since its list of returned
    // values is empty.
    return {};
}

namespace {

// Decides whether open() runs the source as it stands or takes it for a table name. Space before
// the keyword and its case do not matter.
bool isSelect(const QString& source)
{
    const QString s = source.trimmed();
    return s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) || s.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive);
}

// The fallback kind, from the driver's type alone; buildFields() replaces it whenever the catalog
// knows the column.
ColumnInfo::Kind kindOfMetaType(int id)
{
    if (DbValue::isWholeNumberType(QMetaType(id)))
        return ColumnInfo::Kind::Integer;
    if (DbValue::isFractionType(QMetaType(id)))
        return ColumnInfo::Kind::Real;
    switch (id) {
    case QMetaType::QDate: return ColumnInfo::Kind::Date;
    case QMetaType::QDateTime: return ColumnInfo::Kind::DateTime;
    case QMetaType::Bool: return ColumnInfo::Kind::Flag;
    case QMetaType::QByteArray: return ColumnInfo::Kind::Blob;
    case QMetaType::QString: return ColumnInfo::Kind::Text;
    default: return ColumnInfo::Kind::Other;
    }
}

// The catalog facts of the table column a result column reads directly (the drivers name its table),
// so that a SELECT without an update table still tells money and dates from the text and whole numbers
// that SQLite's driver reports them as. Nothing for expressions and renamed columns.
std::optional<ColumnInfo> sourceColumn(Database& db, const QSqlField& field)
{
    const QString table = field.tableName();
    if (table.isEmpty())
        return std::nullopt;
    try {
        for (const ColumnInfo& c : db.columns(table))
            if (c.name.compare(field.name(), Qt::CaseInsensitive) == 0)
                return c;
    } catch (const DbError&) {
        // A table the catalog does not show to this connection: the driver's kind stays.
    }
    return std::nullopt;
}

// Equality as edits and conflict checks need it: two nulls are equal, a null and a value are not.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() != b.isNull())
        return false;
    if (a.isNull())
        return true;
    // If one side is Money the other may be its plain count, so both are brought to Money: the
    // whole number 15000 equals an amount of 1.5000.
    if (a.metaType() == QMetaType::fromType<Money>() || b.metaType() == QMetaType::fromType<Money>())
        return Money::fromVariant(a) == Money::fromVariant(b);
    return a == b;
}

DbError cancelled()
{
    return DbError(DbError::Kind::Other, QStringLiteral("Operation was canceled."));
}

} // namespace

Recordset::Recordset(Database& db, QObject* parent) : QObject(parent), db_(db), pages_(db_, static_cast<RecordsetPagesHost&>(*this)) {}

Recordset::~Recordset() = default;

void Recordset::open(const QString& source, Lock lock, const QVariantList& params)
{
    Options o;
    o.source = source;
    o.lock = lock;
    o.params = params;
    open(o);
}

void Recordset::open(const Options& options)
{
    // The old rows, edit and queued deletions are dropped unsaved. A caller who wants them kept
    // has to save them before opening again.
    close();
    options_ = options;
    if (isSelect(options.source)) {
        selectSql_ = options.source;
    } else {
        // A bare table name is also the table to write to, unless the options name another. For a
        // SELECT the update table stays empty if not given, and then no field becomes writable.
        selectSql_ = QStringLiteral("SELECT * FROM [%1]").arg(options.source);
        if (options_.updateTable.isEmpty())
            options_.updateTable = options.source;
    }
    load();
    // Set only after load() has succeeded, so an open that throws does not leave the recordset
    // marked as open.
    open_ = true;
    moveTo(0);
    emit rowsReset();
    emit moveComplete();
}

void Recordset::close()
{
    open_ = false;
    fields_.clear();
    fieldByName_.clear();
    fieldByExactName_.clear();
    insertStatements_.clear();
    writable_.clear();
    keys_.clear();
    rows_.clear();
    pendingDeletes_.clear();
    pos_ = -1;
    pages_.reset();
    ghost_ = false;
    editMode_ = EditMode::None;
    editBackup_.clear();
}

// Describes each result column, then settles which fields can be written and which form the key.
// Insert statements are cleared too, because they are cached by positions in writable_, which may
// now stand for other columns.
void Recordset::buildFields(const QSqlRecord& rec)
{
    fields_.clear();
    fieldByName_.clear();
    fieldByExactName_.clear();
    insertStatements_.clear();
    writable_.clear();
    keys_.clear();
    QList<ColumnInfo> tableCols;
    if (!options_.updateTable.isEmpty())
        tableCols = db_.columns(options_.updateTable);
    for (int i = 0; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i);
        ColumnInfo info;
        info.name = name;
        info.kind = kindOfMetaType(rec.field(i).metaType().id());
        bool inTable = false;
        for (const ColumnInfo& c : tableCols)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
                // The catalog's facts win over the driver's type, but the name stays as the result
                // spells it, since lookups go by that name.
                info = c;
                info.name = name;
                inTable = true;
                break;
            }
        if (!inTable)
            if (const std::optional<ColumnInfo> source = sourceColumn(db_, rec.field(i))) {
                info = *source;
                info.name = name;
                // A column found through its source table belongs to no update table, so it must
                // not serve as a key or be taken for an identity.
                info.primaryKey = false;
                info.identity = false;
            }
        const int index = int(fields_.size());
        fields_.push_back(info);
        fieldByName_.insert(name.toLower(), index);
        fieldByExactName_.insert(name, index);
        if (inTable && options_.lock != Lock::ReadOnly)
            writable_.push_back(index);
    }
    // Key fields named by the caller replace the catalog's primary key altogether, and one missing
    // from the result is an error. Otherwise the writable primary key columns are used.
    if (!options_.keyFields.isEmpty()) {
        for (const QString& k : options_.keyFields) {
            const int i = fieldIndex(k);
            if (i < 0)
                throw DbError(DbError::Kind::NotFound, QStringLiteral("Key field \"%1\" is not in the recordset.").arg(k));
            keys_.push_back(i);
        }
    } else {
        for (int i : writable_)
            if (fields_[size_t(i)].primaryKey)
                keys_.push_back(i);
        // With no writable key field, as under ReadOnly where writable_ is empty, any primary key
        // field serves, so bookmarks still find rows by key. If this finds none either, keys_
        // stays empty and updateRow() and deleteRow() refuse.
        if (keys_.empty())
            for (int i = 0; i < int(fields_.size()); ++i)
                if (fields_[size_t(i)].primaryKey)
                    keys_.push_back(i);
    }
}

// Gives the field index for each result column, worked out once per query so that rows need no
// lookup by name. A column with no field maps to -1 and is skipped by rowFromQuery().
std::vector<int> Recordset::fieldMap(const QSqlRecord& rec) const
{
    std::vector<int> map(size_t(rec.count()), -1);
    for (int i = 0; i < rec.count(); ++i)
        map[size_t(i)] = fieldIndex(rec.fieldName(i));
    return map;
}

Recordset::Row Recordset::rowFromQuery(const QSqlQuery& q, const std::vector<int>& map)
{
    Row row;
    row.values.resize(fields_.size());
    for (size_t i = 0; i < map.size(); ++i) {
        const int f = map[i];
        if (f >= 0)
            row.values[size_t(f)] = Database::fromDb(q.value(int(i)), fields_[size_t(f)].kind);
    }
    // Both copies start equal. The original is what updateRow() compares against and what finds
    // the row by key, so it must change only when the database is known to hold the new values.
    row.original = row.values;
    // Serials are handed out anew at every read, so a row read again has a different serial; only
    // its key carries over.
    row.serial = nextSerial_++;
    return row;
}

// Tries paging first when a page size is set; if that is off or pages_ declines the source, the
// whole result is read here. An edit still open is dropped, so requery() saves it beforehand.
void Recordset::load()
{
    pages_.reset();
    if (options_.pageSize <= 0
        || !pages_.open({selectSql_, options_.params, options_.keySource, options_.keyFields, options_.updateTable, options_.pageSize})) {
        QSqlQuery q = db_.query(selectSql_, options_.params);
        buildFields(q.record());
        const std::vector<int> map = fieldMap(q.record());
        rows_.clear();
        while (q.next())
            rows_.push_back(rowFromQuery(q, map));
    }
    pendingDeletes_.clear();
    ghost_ = false;
    editMode_ = EditMode::None;
}

bool Recordset::isPaged() const
{
    return pages_.isPaged();
}

void Recordset::requery()
{
    // A save that fails throws here, before the reload, so the edit is still there. resync() for
    // all rows differs: it throws the edit away.
    if (editMode_ != EditMode::None)
        update();
    load();
    moveTo(0);
    emit rowsReset();
    emit moveComplete();
}

// The exact spelling is tried first, so two fields that differ only in case can both be reached;
// then case is ignored. Answers -1 when there is no such field.
int Recordset::fieldIndex(const QString& name) const
{
    const auto exact = fieldByExactName_.constFind(name);
    if (exact != fieldByExactName_.cend())
        return *exact;
    return fieldByName_.value(name.toLower(), -1);
}

const ColumnInfo& Recordset::field(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Item cannot be found: field \"%1\".").arg(name));
    return fields_[size_t(i)];
}

// True on a ghost as well: the values of a row just deleted can still be read until the cursor
// moves. Code that needs a living row must test ghost_ too.
bool Recordset::hasCurrent() const
{
    return pos_ >= 0 && pos_ < qsizetype(rows_.size());
}

void Recordset::checkCurrent() const
{
    if (!hasCurrent())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    // moveTo() loads a row before making it current, and code that sets pos_ by another way has to
    // keep to that.
    Q_ASSERT(rows_[size_t(pos_)].loaded);
}

Recordset::Row& Recordset::current()
{
    checkCurrent();
    return rows_[size_t(pos_)];
}

const Recordset::Row& Recordset::current() const
{
    checkCurrent();
    return rows_[size_t(pos_)];
}

void Recordset::setCursor(const Cursor& cursor)
{
    pos_ = cursor.current;
    addReturnPos_ = cursor.addReturn;
}

void Recordset::rowsRecounted()
{
    // Queued, so listeners hear of the new row count from the event loop and not in the middle of
    // the call that changed it, when cursor and rows may not agree yet.
    QMetaObject::invokeMethod(
        this, [this] { emit rowsReset(); }, Qt::QueuedConnection);
}

QVariant Recordset::value(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Item cannot be found: field %1.").arg(index));
    return current().values[size_t(index)];
}

QVariant Recordset::value(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Item cannot be found: field \"%1\".").arg(name));
    return value(i);
}

QVariant Recordset::originalValue(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Item cannot be found: field \"%1\".").arg(name));
    return current().original[size_t(i)];
}

void Recordset::setValue(const QString& name, const QVariant& v)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Item cannot be found: field \"%1\".").arg(name));
    setValue(i, v);
}

// Changes one field of the current row in memory; nothing is written until update(), which every
// move away from the row calls.
void Recordset::setValue(int index, const QVariant& v)
{
    ensureWritable();
    if (ghost_)
        throw DbError(DbError::Kind::NotFound, QStringLiteral("The current record has been deleted."));
    Row& row = current();
    // The value goes through the database form and back, so it has the same type as one read from
    // a row. Without this, sameValue() could see a change where only the type differs.
    const QVariant normal = v.isNull() || !v.isValid() ? QVariant() : Database::fromDb(db_.toDb(v), fields_[size_t(index)].kind);
    if (editMode_ == EditMode::None) {
        // Setting the value already there does not start an edit, so it causes no save and no
        // willChangeRecord signal on leaving the row.
        if (sameValue(row.values[size_t(index)], normal))
            return;
        // Taken once, at the first change, so cancelUpdate() goes back to the row as it was before
        // the whole edit. In batch mode that can include earlier changes not yet written, which
        // row.original does not hold.
        editBackup_ = row.values;
        editMode_ = EditMode::InProgress;
    }
    row.values[size_t(index)] = normal;
    emit fieldChanged(index);
    emit rowChanged(visibleOf(pos_));
}

void Recordset::ensureWritable() const
{
    if (options_.lock == Lock::ReadOnly || writable_.empty())
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("The recordset is read-only."));
}

bool Recordset::bof() const
{
    return rows_.empty() || pos_ < 0;
}

bool Recordset::eof() const
{
    return rows_.empty() || pos_ >= qsizetype(rows_.size());
}

int Recordset::recordCount() const
{
    return int(rows_.size()) - (ghost_ ? 1 : 0);
}

// Turns an index in rows_ into the row number seen outside, where the ghost has none. With five
// rows and the ghost at index 1, index 3 is row 2, index 0 stays 0 and index 1 gives -1.
int Recordset::visibleOf(qsizetype index) const
{
    if (index < 0 || index >= qsizetype(rows_.size()))
        return -1;
    if (ghost_ && index > pos_)
        return int(index) - 1;
    if (ghost_ && index == pos_)
        return -1;
    return int(index);
}

// The reverse of visibleOf(): rows at or after the ghost's place lie one further on. With the
// ghost at index 1, row 1 is index 2. Gives -1 outside the visible rows.
qsizetype Recordset::indexOfVisible(int row) const
{
    if (row < 0 || row >= recordCount())
        return -1;
    if (ghost_ && row >= pos_)
        return row + 1;
    return row;
}

// Counts from 1, unlike currentRow(), which counts from 0. A ghost, an empty recordset and a row
// being added have no position.
int Recordset::absolutePosition() const
{
    if (rows_.empty() || ghost_)
        return PosUnknown;
    if (pos_ < 0)
        return PosBOF;
    if (pos_ >= qsizetype(rows_.size()))
        return PosEOF;
    if (editMode_ == EditMode::Add)
        return PosUnknown;
    return int(pos_) + 1;
}

int Recordset::currentRow() const
{
    return visibleOf(pos_);
}

void Recordset::leaveCurrentRow()
{
    // Moving off a changed row saves it; a failed save keeps the cursor where it is.
    if (editMode_ != EditMode::None)
        update();
}

void Recordset::dropGhost()
{
    if (!ghost_)
        return;
    // pos_ is left alone, so it now points at the row that followed, or one past the end if the
    // ghost was last. Callers must place the cursor again with moveTo().
    rows_.erase(rows_.begin() + pos_);
    ghost_ = false;
}

// Places the cursor without saving or signalling. The index is held between -1 (before the first
// row) and the row count (after the last). With no rows pos_ is -1, and bof() and eof() are both
// true.
void Recordset::moveTo(qsizetype index)
{
    if (rows_.empty()) {
        pos_ = -1;
        return;
    }
    qsizetype target = std::clamp<qsizetype>(index, -1, qsizetype(rows_.size()));
    const bool aRow = target >= 0 && target < qsizetype(rows_.size());
    // A row's fields are read before it becomes current: a failed read leaves the cursor where it was.
    pages_.ensureLoaded(target);
    if (aRow && target >= qsizetype(rows_.size())) {
        // Fewer rows past the first page once their keys were read: the last of them.
        target = qsizetype(rows_.size()) - 1;
        pages_.ensureLoaded(target);
    }
    pos_ = target;
}

void Recordset::moveFirst()
{
    leaveCurrentRow();
    dropGhost();
    moveTo(0);
    emit moveComplete();
}

void Recordset::moveLast()
{
    // Save first, then drop the ghost, then move: a save that throws leaves the cursor and rows
    // untouched. The other move methods keep this order.
    leaveCurrentRow();
    dropGhost();
    pages_.readRemainingKeys(); // the last row as it is now
    moveTo(qsizetype(rows_.size()) - 1);
    emit moveComplete();
}

void Recordset::moveNext()
{
    if (eof())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    leaveCurrentRow();
    if (ghost_) {
        dropGhost(); // the next row has moved into the deleted row's place
        moveTo(pos_);
    } else {
        moveTo(pos_ + 1);
    }
    emit moveComplete();
}

void Recordset::movePrevious()
{
    if (bof())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    // From past the end this lands on the last row, since pos_ is then the row count. From the
    // first row it goes to -1, and a further call throws.
    leaveCurrentRow();
    dropGhost();
    moveTo(pos_ - 1);
    emit moveComplete();
}

void Recordset::setAbsolutePosition(int position)
{
    if (position < 1 || position > recordCount())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Position %1 is not a row of the recordset.").arg(position));
    leaveCurrentRow();
    // Worked out while the ghost is still counted, then corrected once it is gone. With five rows
    // and the ghost at index 1, position 2 is index 2, which becomes index 1 after dropGhost().
    const qsizetype target = indexOfVisible(position - 1);
    const bool hadGhost = ghost_;
    const qsizetype ghostAt = pos_;
    dropGhost();
    moveTo(hadGhost && target > ghostAt ? target - 1 : target);
    emit moveComplete();
}

// Asks listeners whether a change may go ahead. They answer through the pointer while the signal
// runs, so they must be connected directly. A refusal with a text throws that text; one without
// gives false, and the caller throws cancelled().
bool Recordset::confirm(Change change)
{
    bool cancel = false;
    // Cleared before asking, so a text left from an earlier change is not thrown for this one.
    refusal_.clear();
    emit willChangeRecord(change, &cancel);
    if (cancel && !refusal_.isEmpty())
        throw DbError(DbError::Kind::Other, std::exchange(refusal_, QString()));
    return !cancel;
}

void Recordset::addNew()
{
    ensureWritable();
    if (!confirm(Change::AddNew))
        throw cancelled();
    // Saves the row being left, which asks listeners again with Change::Update and may throw; no
    // new row exists yet at that point.
    leaveCurrentRow();
    dropGhost();
    Row row;
    row.values.resize(fields_.size());
    for (auto it = newRowDefaults_.cbegin(); it != newRowDefaults_.cend(); ++it) {
        const int f = fieldIndex(it.key());
        if (f >= 0)
            row.values[size_t(f)] = Database::fromDb(db_.toDb(it.value()), fields_[size_t(f)].kind);
    }
    // The original of a new row is all null, as the database holds nothing of it. applyInserted()
    // fills it once the row is written.
    row.original.resize(fields_.size());
    row.status = Row::Status::New;
    row.serial = nextSerial_++;
    // Remembered after the ghost is gone, so that it is a valid place for cancelUpdate() to return
    // to.
    addReturnPos_ = pos_;
    rows_.push_back(std::move(row));
    pos_ = qsizetype(rows_.size()) - 1;
    editMode_ = EditMode::Add;
    emit rowInserted(int(pos_));
    emit moveComplete();
}

void Recordset::cancelUpdate()
{
    if (editMode_ == EditMode::Add) {
        const int removed = visibleOf(pos_);
        rows_.erase(rows_.begin() + pos_);
        editMode_ = EditMode::None;
        // Goes back to where the cursor stood before addNew(), or to the last row if that was no
        // row, as when it stood past the end.
        moveTo(addReturnPos_ >= 0 && addReturnPos_ < qsizetype(rows_.size()) ? addReturnPos_ : qsizetype(rows_.size()) - 1);
        emit rowRemoved(removed);
        emit moveComplete();
    } else if (editMode_ == EditMode::InProgress) {
        current().values = editBackup_;
        editMode_ = EditMode::None;
        emit rowChanged(visibleOf(pos_));
    }
}

void Recordset::checkLengths(const Row& row) const
{
    for (int f : writable_) {
        const ColumnInfo& c = fields_[size_t(f)];
        const QVariant& v = row.values[size_t(f)];
        // Checked before any SQL is sent, so the message can name the field by its caption. The
        // length is counted by DbValue::characterCount(), and a defined size of 0 means no limit.
        if (c.kind == ColumnInfo::Kind::Text && c.definedSize > 0 && !v.isNull() && DbValue::characterCount(v.toString()) > c.definedSize)
            throw DbError(DbError::Kind::TooLong, QStringLiteral("The value of \"%1\" is too long: at most %2 characters.")
                                                      .arg(captions_.value(c.name.toLower(), c.name))
                                                      .arg(c.definedSize));
    }
}

// Values in the order of the placeholders from keyWhere(). Pass original as true to find the row
// in the database: an edited key is not stored there yet.
QVariantList Recordset::keyValues(const Row& row, bool original) const
{
    QVariantList out;
    // A row not yet loaded holds just its key in values, so that is returned as it is, whichever
    // copy was asked for.
    if (!row.loaded) {
        for (const QVariant& v : row.values)
            out << v;
        return out;
    }
    for (int k : keys_)
        out << (original ? row.original : row.values)[size_t(k)];
    return out;
}

QString Recordset::keyWhere() const
{
    QStringList parts;
    for (int k : keys_)
        parts << QStringLiteral("%1 = ?").arg(db_.dialect().quoteIdentifier(fields_[size_t(k)].name));
    return parts.join(QLatin1String(" AND "));
}

const Recordset::InsertStatement& Recordset::insertStatement(const Row& row)
{
    // One statement per set of supplied columns, built once: forms insert row after row alike.
    QByteArray mask(qsizetype(writable_.size()), '0');
    for (size_t i = 0; i < writable_.size(); ++i) {
        const QVariant& v = row.values[size_t(writable_[i])];
        // A null is left out of the INSERT instead of being sent, so a column with a default gets
        // that default even if the field was set to null on purpose.
        if (v.isValid() && !v.isNull())
            mask[qsizetype(i)] = '1';
    }
    auto it = insertStatements_.find(mask);
    if (it != insertStatements_.end())
        return *it;
    InsertStatement st;
    QStringList cols, marks, back;
    for (size_t i = 0; i < writable_.size(); ++i) {
        const int f = writable_[i];
        const QString col = db_.dialect().quoteIdentifier(fields_[size_t(f)].name);
        if (mask[qsizetype(i)] == '1') {
            st.supplied.push_back(f);
            cols << col;
            marks << QStringLiteral("?");
        } else {
            // the column's default (or identity) applies: read back what the database gave it
            st.returned.push_back(f);
            back << col;
        }
    }
    const QString table = db_.dialect().quoteIdentifier(options_.updateTable);
    st.sql = cols.isEmpty()
                 ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    // When the identity is all there is to read back on SQLite, insertRow() takes it from
    // lastInsertId() and the statement needs no RETURNING.
    st.identityOnly = db_.backend() == Backend::SQLite && st.returned.size() == 1 && fields_[size_t(st.returned.front())].identity;
    if (!back.isEmpty() && !st.identityOnly)
        st.sql += QLatin1String(" RETURNING ") + back.join(QLatin1Char(','));
    return *insertStatements_.insert(mask, st);
}

// Writes a new row and returns the fields the database filled in, without touching the row itself.
// The caller passes them to applyInserted(), in a batch only after the commit.
std::vector<std::pair<int, QVariant>> Recordset::insertRow(const Row& row)
{
    checkLengths(row);
    const InsertStatement& st = insertStatement(row);
    QVariantList params;
    params.reserve(qsizetype(st.supplied.size()));
    for (int f : st.supplied)
        params << row.values[size_t(f)];
    std::vector<std::pair<int, QVariant>> out;
    if (st.returned.empty()) {
        db_.exec(st.sql, params);
        return out;
    }
    QSqlQuery& q = db_.execCached(st.sql, params);
    if (st.identityOnly) {
        out.emplace_back(st.returned.front(), QVariant(q.lastInsertId().toLongLong()));
        // The cached query is used again for the next row of the same shape, so its result is
        // closed as soon as it has been read.
        q.finish();
        return out;
    }
    if (q.next())
        for (size_t i = 0; i < st.returned.size(); ++i) {
            const int f = st.returned[i];
            out.emplace_back(f, Database::fromDb(q.value(int(i)), fields_[size_t(f)].kind));
        }
    q.finish();
    return out;
}

// Sends only the changed columns and, besides the key, asks that they still hold the values read.
// Changing a quantity from 5 to 7 sets 7 where the key matches and the quantity is still 5; if no
// row answers, it is a conflict.
void Recordset::updateRow(const Row& row)
{
    if (keys_.empty())
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("The recordset has no key to update rows by."));
    checkLengths(row);
    QStringList sets, checks;
    QVariantList setParams, checkParams;
    for (int f : writable_) {
        const QVariant& now = row.values[size_t(f)];
        const QVariant& was = row.original[size_t(f)];
        if (sameValue(now, was))
            continue;
        const QString col = db_.dialect().quoteIdentifier(fields_[size_t(f)].name);
        sets << col + QLatin1String(" = ?");
        setParams << now;
        // The row must still hold what we read: another workstation's change makes this a conflict.
        if (fields_[size_t(f)].kind != ColumnInfo::Kind::DateTime) {
            checks << db_.dialect().nullSafeEquals(col, QStringLiteral("?"));
            checkParams << was;
        }
    }
    // Nothing differs from the original, as when a value was changed and set back. No SQL is sent,
    // and so no conflict is looked for either.
    if (sets.isEmpty())
        return;
    // Guard fields are compared even though this row leaves them alone, so a change elsewhere to
    // one of them stops the update.
    for (const QString& name : options_.guardFields) {
        const int f = fieldIndex(name);
        if (f < 0 || !sameValue(row.values[size_t(f)], row.original[size_t(f)]))
            continue; // a guard the row changes itself is checked with the changes
        checks << db_.dialect().nullSafeEquals(db_.dialect().quoteIdentifier(fields_[size_t(f)].name), QStringLiteral("?"));
        checkParams << row.original[size_t(f)];
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(db_.dialect().quoteIdentifier(options_.updateTable), sets.join(QLatin1String(", ")), keyWhere());
    for (const QString& c : checks)
        sql += QLatin1String(" AND ") + c;
    // The placeholders are filled by position: new values, then the key, then the values checked.
    // This order has to follow the text of the statement.
    const int touched = db_.exec(sql, setParams + keyValues(row, true) + checkParams);
    if (touched == 0)
        throw DbError(DbError::Kind::Conflict, kUpdateConflict);
}

void Recordset::deleteRow(const Row& row)
{
    if (keys_.empty())
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("The recordset has no key to delete rows by."));
    // Found by key alone: unlike updateRow(), a row changed by someone else since it was read is
    // still deleted.
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(db_.dialect().quoteIdentifier(options_.updateTable), keyWhere());
    if (db_.exec(sql, keyValues(row, true)) == 0)
        throw DbError(DbError::Kind::Conflict,
                      QStringLiteral("Row cannot be located for deleting. It may have been deleted by another user."));
}

void Recordset::applyReturned(Row& row, const QSqlRecord& rec)
{
    for (int i = 0; i < rec.count(); ++i) {
        const int f = fieldIndex(rec.fieldName(i));
        if (f >= 0)
            row.values[size_t(f)] = Database::fromDb(rec.value(i), fields_[size_t(f)].kind);
    }
    row.original = row.values;
    row.status = Row::Status::Unchanged;
}

void Recordset::applyInserted(Row& row, const std::vector<std::pair<int, QVariant>>& values)
{
    for (const auto& [f, v] : values)
        row.values[size_t(f)] = v;
    row.original = row.values;
    row.status = Row::Status::Unchanged;
}

void Recordset::update()
{
    if (editMode_ == EditMode::None)
        return;
    ensureWritable();
    if (!confirm(Change::Update))
        throw cancelled();
    // Taken only after the listeners have answered, since a handler that adds or removes rows
    // would leave an earlier reference dangling.
    Row& row = current();
    if (options_.lock == Lock::BatchOptimistic) {
        checkLengths(row);
        // A row added in this batch keeps its New mark when edited again, because it still needs
        // an INSERT and not an UPDATE.
        if (editMode_ == EditMode::InProgress && row.status == Row::Status::Unchanged)
            row.status = Row::Status::Modified;
        editMode_ = EditMode::None;
        emit rowChanged(visibleOf(pos_));
        return;
    }
    if (editMode_ == EditMode::Add) {
        // If the database refuses, the exception leaves editMode_ as it was, so the user can
        // correct the row and save again, or cancel.
        applyInserted(row, insertRow(row));
    } else {
        updateRow(row);
        row.original = row.values;
        row.status = Row::Status::Unchanged;
    }
    editMode_ = EditMode::None;
    emit rowChanged(visibleOf(pos_));
}

void Recordset::deleteCurrent()
{
    ensureWritable();
    if (ghost_ || !hasCurrent())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    if (!confirm(Change::Delete))
        throw cancelled();
    const int visible = visibleOf(pos_);
    Row& row = current();
    if (editMode_ == EditMode::Add || row.status == Row::Status::New) {
        // Never written: nothing to delete in the database.
        editMode_ = EditMode::None;
    } else {
        if (editMode_ == EditMode::InProgress) {
            // An unfinished edit is undone first, so the row queued for deletion holds its values
            // from before the edit.
            row.values = editBackup_;
            editMode_ = EditMode::None;
        }
        if (options_.lock == Lock::BatchOptimistic)
            pendingDeletes_.push_back(row);
        else
            deleteRow(row);
    }
    // Set only once the deletion has gone through or been queued; a failed one leaves the row in
    // place. The row is erased at the next move, and until then pos_ must not change.
    ghost_ = true;
    emit rowRemoved(visible);
}

bool Recordset::hasPendingChanges() const
{
    if (editMode_ != EditMode::None || !pendingDeletes_.empty())
        return true;
    return std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.status != Row::Status::Unchanged; });
}

// Sends the pending changes but leaves row marks and queued deletions as they are, and returns a
// record of what was written. applyWritten() brings memory into line, and must wait for the
// commit: after a rollback the marks have to be there still.
std::shared_ptr<Recordset::Written> Recordset::writePending(Affect affect)
{
    auto w = std::make_shared<Written>();
    if (editMode_ != EditMode::None)
        update();
    auto writeOne = [&](Row& row) {
        // The ghost is skipped: it was deleted, and if it was a New row it would otherwise be
        // inserted after all.
        if (ghost_ && &row == &rows_[size_t(pos_)])
            return;
        if (row.status == Row::Status::New)
            w->written.push_back({row.serial, insertRow(row), true});
        else if (row.status == Row::Status::Modified) {
            updateRow(row);
            w->written.push_back({row.serial, {}, false});
        }
    };
    if (affect == Affect::Current) {
        if (hasCurrent())
            writeOne(current());
        // For the current row alone, a queued deletion counts only if it is the row the cursor
        // still stands on; earlier deletions wait.
        if (ghost_ && !pendingDeletes_.empty() && pendingDeletes_.back().serial == rows_[size_t(pos_)].serial) {
            deleteRow(pendingDeletes_.back());
            w->deletedSerials.push_back(pendingDeletes_.back().serial);
        }
    } else {
        // Deletions go first, so a new or changed row can take a key or unique value that a
        // deleted row held.
        for (const Row& row : pendingDeletes_) {
            deleteRow(row);
            w->deletedSerials.push_back(row.serial);
        }
        for (Row& row : rows_)
            writeOne(row);
    }
    return w;
}

void Recordset::applyWritten(const std::shared_ptr<Written>& w)
{
    // Rows are found by serial and not by index, so the record stays right if rows have moved
    // since they were written.
    for (const auto& item : w->written) {
        for (size_t i = 0; i < rows_.size(); ++i) {
            Row& row = rows_[i];
            if (row.serial != item.serial)
                continue;
            applyInserted(row, item.inserted);
            emit rowChanged(visibleOf(qsizetype(i)));
        }
    }
    std::erase_if(pendingDeletes_, [&](const Row& r) {
        return std::find(w->deletedSerials.begin(), w->deletedSerials.end(), r.serial) != w->deletedSerials.end();
    });
}

void Recordset::updateBatch(Affect affect)
{
    ensureWritable();
    if (!confirm(Change::UpdateBatch))
        throw cancelled();
    // An exception in writePending() skips both the commit and applyWritten(), so New and Modified
    // rows keep their marks and the batch can be tried again.
    Transaction t(db_);
    auto written = writePending(affect);
    t.commit();
    applyWritten(written);
}

void Recordset::cancelBatch(Affect affect)
{
    if (editMode_ != EditMode::None)
        cancelUpdate();
    auto restore = [&](size_t i) {
        Row& row = rows_[i];
        if (row.status == Row::Status::Modified) {
            row.values = row.original;
            row.status = Row::Status::Unchanged;
        }
    };
    if (affect == Affect::Current) {
        if (hasCurrent())
            restore(size_t(pos_));
    } else {
        for (size_t i = 0; i < rows_.size(); ++i)
            restore(i);
        const qsizetype before = qsizetype(rows_.size());
        std::erase_if(rows_, [](const Row& r) { return r.status == Row::Status::New; });
        // Deleted rows come back at the end of the list, not in their old places, so the order can
        // differ from that of the query.
        for (Row& r : pendingDeletes_)
            rows_.push_back(r);
        pendingDeletes_.clear();
        ghost_ = false;
        if (qsizetype(rows_.size()) != before || true) {
            moveTo(0);
            emit rowsReset();
            emit moveComplete();
        }
    }
}

void Recordset::resync(Affect affect)
{
    if (affect == Affect::All) {
        // Taken before load(), which gives rows new serials. A keyed row is found again by its
        // key; a row without one, or a new row, is not, and the cursor then stays on the first
        // row.
        const Bookmark b = bookmark();
        editMode_ = EditMode::None;
        load();
        moveTo(0);
        if (b.isValid())
            moveToBookmark(b);
        emit rowsReset();
        emit moveComplete();
        return;
    }
    if (keys_.empty())
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("The recordset has no key to resync rows by."));
    Row& row = current();
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(db_.dialect().quoteIdentifier(options_.updateTable), keyWhere());
    // Looks by the original key, so a key changed here but not saved still finds the stored row.
    // The fresh values then replace any edit in progress.
    const QSqlRecord rec = db_.recordOf(sql, keyValues(row, true));
    if (rec.isEmpty())
        throw DbError(DbError::Kind::Conflict, QStringLiteral("Key value for this row was changed or deleted at the data store."));
    applyReturned(row, rec);
    editMode_ = EditMode::None;
    emit rowChanged(visibleOf(pos_));
}

Recordset::Bookmark Recordset::bookmark() const
{
    if (!hasCurrent() || ghost_)
        return {};
    const Row& row = current();
    Bookmark b;
    b.serial = row.serial;
    if (!keys_.empty() && row.status != Row::Status::New) {
        b.key = keyValues(row, true);
        // A key outlives a reload and a serial does not, so the serial serves only rows without a
        // key or not yet stored. moveToBookmark() tells the two apart by whether the key is empty.
        b.serial = 0;
    }
    return b;
}

bool Recordset::moveToBookmark(const Bookmark& b)
{
    if (!b.isValid())
        return false;
    // A row past the first page is found among the keys, read when no row held answers.
    do {
        for (size_t i = 0; i < rows_.size(); ++i) {
            const Row& row = rows_[i];
            const bool match = b.key.isEmpty() ? row.serial == b.serial : (row.status != Row::Status::New && keyValues(row, true) == b.key);
            if (match && !(ghost_ && qsizetype(i) == pos_)) {
                // May throw if the current row cannot be saved; the cursor then stays where it
                // was.
                leaveCurrentRow();
                const bool hadGhost = ghost_;
                const qsizetype ghostAt = pos_;
                dropGhost();
                moveTo(hadGhost && qsizetype(i) > ghostAt ? qsizetype(i) - 1 : qsizetype(i));
                emit moveComplete();
                return true;
            }
        }
    } while (pages_.readRemainingKeys());
    return false;
}

bool Recordset::findValue(int field, const std::function<bool(const QVariant&)>& accept, bool fromCurrent)
{
    if (field < 0 || field >= fieldCount())
        return false;
    // Gets the one column for every row from pages_, rather than loading whole rows. The values
    // are indexed as in rows_, ghost included, hence indexOfVisible() below.
    const std::vector<QVariant> values = pages_.columnValues(field);
    // The search begins at the current row itself, not after it, so a caller looking for the next
    // match has to move on first.
    const int start = fromCurrent && currentRow() >= 0 ? currentRow() : 0;
    for (int r = start; r < recordCount(); ++r)
        if (accept(values[size_t(indexOfVisible(r))])) {
            setAbsolutePosition(r + 1);
            return true;
        }
    return false;
}

// Like findValue(), but the test gets the recordset and a visible row number, so it can look at
// several fields through valueAt(). The cursor moves only when a row is accepted.
bool Recordset::find(const std::function<bool(Recordset&, int)>& accept, bool fromCurrent)
{
    const int start = fromCurrent && currentRow() >= 0 ? currentRow() : 0;
    for (int r = start; r < recordCount(); ++r)
        if (accept(*this, r)) {
            setAbsolutePosition(r + 1);
            return true;
        }
    return false;
}

// Sorts the rows in memory, without a new query, and keeps the same row current. Rows with equal
// values keep their order, so sorting by date and then by name gives names with dates in order
// within each.
void Recordset::sort(const QString& fieldName, Qt::SortOrder order)
{
    const int f = fieldIndex(fieldName);
    if (f < 0)
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Item cannot be found: field \"%1\".").arg(fieldName));
    leaveCurrentRow();
    if (ghost_) {
        dropGhost();
        moveTo(pos_); // the row that took the deleted row's place, read, stays current
    }
    const quint64 currentSerial = hasCurrent() ? rows_[size_t(pos_)].serial : 0;
    const std::vector<QVariant> values = pages_.columnValues(f);
    // Sized after the column has been read, so that it matches rows_ as it stands then. Indexes
    // are sorted instead of rows, which keeps values[i] paired with rows_[i] throughout.
    std::vector<size_t> permutation(rows_.size());
    for (size_t i = 0; i < permutation.size(); ++i)
        permutation[i] = i;
    std::stable_sort(permutation.begin(), permutation.end(), [&](size_t a, size_t b) {
        const QVariant& x = values[a];
        const QVariant& y = values[b];
        // Nulls count as smaller than any value: first when ascending, last when descending. Two
        // nulls compare as equal, which the sort needs for a consistent order.
        if (x.isNull() || y.isNull())
            return order == Qt::AscendingOrder ? (x.isNull() && !y.isNull()) : (!x.isNull() && y.isNull());
        QPartialOrdering c = QVariant::compare(
            x.metaType() == QMetaType::fromType<Money>() ? QVariant(qlonglong(Money::fromVariant(x).units())) : x,
            y.metaType() == QMetaType::fromType<Money>() ? QVariant(qlonglong(Money::fromVariant(y).units())) : y);
        // For text the result above is replaced by a comparison that ignores case, so "apple" and
        // "Apple" count as equal and keep their earlier order.
        if (x.metaType().id() == QMetaType::QString)
            c = QString::compare(x.toString(), y.toString(), Qt::CaseInsensitive) < 0   ? QPartialOrdering::Less
                : QString::compare(x.toString(), y.toString(), Qt::CaseInsensitive) > 0 ? QPartialOrdering::Greater
                                                                                        : QPartialOrdering::Equivalent;
        return order == Qt::AscendingOrder ? c == QPartialOrdering::Less : c == QPartialOrdering::Greater;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    for (size_t i : permutation)
        sorted.push_back(std::move(rows_[i]));
    rows_ = std::move(sorted);
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].serial == currentSerial)
            pos_ = qsizetype(i);
    emit rowsReset();
    emit moveComplete();
}

// Reads any visible row by number without making it current, loading it first if need be. A row or
// field out of range gives an empty value instead of an exception, unlike value().
QVariant Recordset::valueAt(int row, int f)
{
    const qsizetype i = indexOfVisible(row);
    if (i < 0 || f < 0 || f >= fieldCount())
        return {};
    pages_.ensureLoaded(i);
    if (i >= qsizetype(rows_.size()))
        return {}; // fewer rows once the keys past the first page were read
    return rows_[size_t(i)].values[size_t(f)];
}

// Gives 0 when there is no living current row, including while the cursor stands on a ghost.
quint64 Recordset::currentSerial() const
{
    return hasCurrent() && !ghost_ ? rows_[size_t(pos_)].serial : 0;
}
