// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/RecordsetPages.h"

#include <QDate>
#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// A client-side, static, optimistic recordset: a snapshot read at open, a cursor over it, and writes of
// the current row (or, in batch mode, of all pending rows) back to one base table by its key, checking
// that nobody changed the row meanwhile. Database failures throw DbError and leave the snapshot as it was.
// A paged recordset (Options::pageSize) holds the count and the first page from open, every row's key and
// place from when a row past the first page is first wanted, and a row's other fields from when it is
// first shown: a row another workstation deleted after its key was read shows its key alone, and a write
// of it is the conflict of a row changed meanwhile.
class Recordset : public QObject, private RecordsetPagesHost {
    Q_OBJECT
public:
    enum class Lock { ReadOnly, Optimistic, BatchOptimistic };
    enum class EditMode { None, InProgress, Add };
    enum class Affect { Current, All };
    enum Position { PosUnknown = -1, PosBOF = -2, PosEOF = -3 };
    enum class Change { Update, Delete, AddNew, UpdateBatch };

    struct Options {
        QString source;      // a table or view name, or a SELECT
        QVariantList params; // bound values of a SELECT's placeholders
        Lock lock = Lock::Optimistic;
        QString updateTable;   // the table that writes go to; defaults to a table or view source
        QStringList keyFields; // defaults to the update table's primary key
        // Fields every update of a row also finds as they were read, changed or not (a posted flag): a row
        // another workstation posted meanwhile is then a conflict, not an edit of posted books.
        QStringList guardFields;
        // Above this many rows only their count and the first rows are read at open, the other rows' keys
        // when one of them is first wanted; the other fields are read when a row is first shown, this many
        // rows at a time, and a bounded number of such rows is kept. 0 reads every row whole. Needs a key
        // (keyFields or the update table's primary key).
        int pageSize = 0;
        // A SELECT of the key fields alone, with the source's filter, parameters and order, that a paged
        // recordset counts and reads its keys by; empty: the source read as a derived table, which costs a
        // server the whole of every row.
        QString keySource;
    };

    // The page size of the windows that page through a whole table of documents or records.
    static constexpr int kWindowPageSize = 100;

    // Opaque position of a row that survives Requery (the row's key) or a sort (its ordinal).
    struct Bookmark {
        QVariantList key;
        quint64 serial = 0;
        bool isValid() const { return serial != 0 || !key.isEmpty(); }
        bool operator==(const Bookmark&) const = default;
    };

    // The text of an update that finds the row changed since it was read.
    static inline const QString kUpdateConflict = QStringLiteral(
        "Row cannot be located for updating. Some values may have been changed since it was last read.");

    explicit Recordset(Database& db, QObject* parent = nullptr);
    ~Recordset() override;

    void open(const Options& options);
    void open(const QString& source, Lock lock = Lock::Optimistic, const QVariantList& params = {});
    void close();
    bool isOpen() const { return open_; }
    Database& database() const { return db_; }
    const Options& options() const { return options_; }
    // Re-reads the snapshot and moves to the first row; a pending edit is saved first.
    void requery();

    // Fields
    int fieldCount() const { return int(fields_.size()); }
    int fieldIndex(const QString& name) const; // -1 when there is none
    const ColumnInfo& field(int index) const { return fields_[size_t(index)]; }
    const ColumnInfo& field(const QString& name) const;
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    QVariant originalValue(const QString& name) const;
    Money money(const QString& name) const { return Money::fromVariant(value(name)); }
    QDate date(const QString& name) const { return DbValue::toDate(value(name)); }
    bool flag(const QString& name) const { return DbValue::toFlag(value(name)); }
    QString text(const QString& name) const { return value(name).toString(); }
    qlonglong integer(const QString& name) const { return value(name).toLongLong(); }
    // Changes a field of the current row; starts an edit when none is in progress.
    void setValue(const QString& name, const QVariant& v);
    void setValue(int index, const QVariant& v);
    // Values that every new row starts with (a chapter's link to its header).
    void setNewRowDefaults(const QVariantMap& defaults) { newRowDefaults_ = defaults; }

    // Cursor
    bool bof() const;
    bool eof() const;
    int recordCount() const;
    int absolutePosition() const;
    void setAbsolutePosition(int position);
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    EditMode editMode() const { return editMode_; }
    bool isCurrentDeleted() const { return ghost_; }
    bool hasCurrent() const;

    // Edits
    void addNew();
    void update();
    void cancelUpdate();
    void deleteCurrent();
    void updateBatch(Affect affect = Affect::All);
    void cancelBatch(Affect affect = Affect::All);
    bool hasPendingChanges() const;
    void resync(Affect affect = Affect::Current);

    Bookmark bookmark() const;
    bool moveToBookmark(const Bookmark& b);
    // Moves to the first row from the current one (or from the first) that the predicate accepts (which
    // may read rows through valueAt).
    bool find(const std::function<bool(Recordset&, int row)>& accept, bool fromCurrent = true);
    // The same over one field's values: a paged recordset reads the field of every row at once.
    bool findValue(int field, const std::function<bool(const QVariant&)>& accept, bool fromCurrent = true);
    // Orders the snapshot by one field, keeping the current row current.
    void sort(const QString& fieldName, Qt::SortOrder order = Qt::AscendingOrder);

    // From a willChangeRecord handler that cancels: the change is refused with this text (the DbError it
    // throws) rather than a bare "Operation was canceled.".
    void refuseChange(const QString& why) { refusal_ = why; }
    // The name a refusal of a field's value gives it: the caption of the box that shows it ("Reference"),
    // the column's name when none is set.
    void setCaption(const QString& fieldName, const QString& caption) { captions_[fieldName.toLower()] = caption; }

    bool isPaged() const;

    // Row access for grids: visible rows 0..recordCount()-1, whatever the cursor. Not const: a paged
    // recordset reads the row's page when its fields are not read yet.
    QVariant valueAt(int row, int field);
    int currentRow() const; // visible index of the current row, -1 when there is none

    // Two-phase batch writes, used to write several recordsets in one transaction.
    struct Written {
        struct Item {
            quint64 serial;
            std::vector<std::pair<int, QVariant>> inserted; // what the database gave a new row; empty for updates
            bool isInsert = false;
        };
        std::vector<Item> written;
        std::vector<quint64> deletedSerials;
        // A value the database gave a row inserted by this write (its identity, say).
        QVariant returned(quint64 serial, int field) const;
    };
    std::shared_ptr<Written> writePending(Affect affect);
    void applyWritten(const std::shared_ptr<Written>& written);
    // A stable identity of the current row within this snapshot (0 when there is none).
    quint64 currentSerial() const;

signals:
    // Before an update, delete, new row or batch write; set *cancel to refuse it.
    void willChangeRecord(Recordset::Change change, bool* cancel);
    void moveComplete();
    void fieldChanged(int field);
    void rowsReset();
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);

private:
    using Row = RecordsetRow;

    // What the pages are given back.
    std::vector<Row>& rows() override { return rows_; }
    const std::vector<Row>& pendingDeletes() const override { return pendingDeletes_; }
    Cursor cursor() const override { return {pos_, addReturnPos_}; }
    void setCursor(const Cursor& cursor) override;
    void takeFields(const QSqlRecord& rec) override { buildFields(rec); }
    const std::vector<ColumnInfo>& fields() const override { return fields_; }
    const std::vector<int>& keyFields() const override { return keys_; }
    std::vector<int> fieldMap(const QSqlRecord& rec) const override;
    Row rowFromQuery(const QSqlQuery& q, const std::vector<int>& map) override;
    quint64 newSerial() override { return nextSerial_++; }
    QVariantList keyOf(const Row& row) const override { return keyValues(row, true); }
    void rowsRecounted() override;

    void load();
    void buildFields(const QSqlRecord& rec);
    struct InsertStatement {
        QString sql;
        std::vector<int> supplied; // fields bound, in order
        std::vector<int> returned; // fields read back: the identity and the defaulted columns
        bool identityOnly = false; // SQLite then gives the new key without a result set
    };
    const InsertStatement& insertStatement(const Row& row);
    void ensureWritable() const;
    void leaveCurrentRow();
    void moveTo(qsizetype index);
    void dropGhost();
    void checkLengths(const Row& row) const;
    bool confirm(Change change);
    // Inserts the row and answers the values the database gave it (identity, defaults) by field.
    std::vector<std::pair<int, QVariant>> insertRow(const Row& row);
    void updateRow(const Row& row);
    void deleteRow(const Row& row);
    QVariantList keyValues(const Row& row, bool original) const;
    QString keyWhere() const;
    qsizetype indexOfVisible(int row) const;
    int visibleOf(qsizetype index) const;
    void applyReturned(Row& row, const QSqlRecord& rec);
    void applyInserted(Row& row, const std::vector<std::pair<int, QVariant>>& values);
    // The current row, read whole: the cursor only moves to a row once its fields are read.
    Row& current();
    const Row& current() const;
    void checkCurrent() const;

    Database& db_;
    Options options_;
    bool open_ = false;
    QString selectSql_;
    std::vector<ColumnInfo> fields_;
    QHash<QString, int> fieldByName_;      // lower-case names
    QHash<QString, int> fieldByExactName_; // names as the query spelled them: the usual, cheaper lookup
    QHash<QByteArray, InsertStatement> insertStatements_;
    std::vector<int> writable_; // fields that exist in the update table
    std::vector<int> keys_;
    std::vector<Row> rows_;
    std::vector<Row> pendingDeletes_;
    qsizetype pos_ = -1;   // -1 before the first row, rows_.size() after the last; a row there is read
    RecordsetPages pages_; // the rows read a page at a time
    bool ghost_ = false;   // the current row was deleted; it goes when the cursor moves
    EditMode editMode_ = EditMode::None;
    std::vector<QVariant> editBackup_;
    qsizetype addReturnPos_ = -1;
    quint64 nextSerial_ = 1;
    QVariantMap newRowDefaults_;
    QString refusal_;
    QHash<QString, QString> captions_; // lower-case field names
};
