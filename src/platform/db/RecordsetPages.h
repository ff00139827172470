// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Database.h"
#include "platform/db/RecordsetRow.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <vector>

// What a paged recordset gives its pages back: the rows they fill, its fields and key once the first page
// tells them, its rows read from a query, and where its cursor is.
class RecordsetPagesHost {
public:
    // Where the cursor is in rows() (out of them when there is no current row) and the row a new row's cancel
    // returns to (-1 when none): the rows read past the first page move them with their rows.
    struct Cursor {
        qsizetype current = -1;
        qsizetype addReturn = -1;
    };

    virtual std::vector<RecordsetRow>& rows() = 0;
    // The rows deleted by a batch not written yet.
    virtual const std::vector<RecordsetRow>& pendingDeletes() const = 0;
    virtual Cursor cursor() const = 0;
    virtual void setCursor(const Cursor& cursor) = 0;
    // The fields and the key as the first page's query gives them.
    virtual void takeFields(const QSqlRecord& rec) = 0;
    virtual const std::vector<ColumnInfo>& fields() const = 0;
    virtual const std::vector<int>& keyFields() const = 0; // indexes into fields(), in the key's order
    // For each column of rec, its field (-1 for none); a row of the query read as the fields know it,
    // with a serial of its own.
    virtual std::vector<int> fieldMap(const QSqlRecord& rec) const = 0;
    virtual RecordsetRow rowFromQuery(const QSqlQuery& q, const std::vector<int>& map) = 0;
    virtual quint64 newSerial() = 0;
    // A row's key values as read.
    virtual QVariantList keyOf(const RecordsetRow& row) const = 0;
    // The count of the rows changed when the keys past the first page were read.
    virtual void rowsRecounted() = 0;

protected:
    ~RecordsetPagesHost() = default;
};

// The paging of a recordset opened with a page size: the count of the rows and the first page read at
// open, every row's key when a row past the first page is first wanted, a row's other fields when it is
// first shown, a page of rows at a time, and a bounded number of such rows kept. It fills the rows of its
// host and keeps its host's current row read.
class RecordsetPages {
public:
    // What the pages are given at open: the rows' source and the key they page by.
    struct Source {
        QString selectSql;     // the SELECT of the rows
        QVariantList params;   // bound values of its placeholders
        QString keySource;     // a SELECT of the key fields alone; empty: the source as a derived table
        QStringList keyFields; // the key; empty: the update table's primary key
        QString updateTable;
        int pageSize = 0;
    };

    RecordsetPages(Database& db, RecordsetPagesHost& host) : db_(db), host_(host) {}

    bool isPaged() const { return pageSize_ > 0; }
    // Forgets the paging: the rows are then read whole.
    void reset();
    // Reads the count of the rows and the first page's rows into the host's rows; false when the rows are to
    // be read whole (a few rows, or no key to page by).
    bool open(const Source& source);
    // Reads the page of the row at index in the host's rows unless its fields are read already.
    void ensureLoaded(qsizetype index);
    // Reads the keys of the rows past the first page unless they are read already; true when it read them.
    // The rows past the first page are then as they are now (rows added or deleted elsewhere since the
    // open included), and the rows held whole keep what they hold, in their places among them.
    bool readRemainingKeys();
    // Every row's value of one field, by index in the host's rows: read once for the rows not read yet.
    std::vector<QVariant> columnValues(int field);

    // Each row's key values, as the driver gives them, from `sql`, a SELECT of the key columns `names` alone
    // in the rows' order. A key of one whole-number column (`wholeNumber`) comes from a server as one array
    // of the numbers: a result of a row each costs a server's driver more than the keys themselves.
    static std::vector<std::vector<QVariant>> readKeys(Database& db, const QString& sql, const QVariantList& params,
                                                       const QStringList& names, bool wholeNumber);

private:
    using Row = RecordsetRow;

    // Both read the database (the update table's key, a page of rows), so neither is const.
    QStringList keyNames();
    QSqlQuery pageQuery(const std::vector<Row>& rows, const std::vector<qsizetype>& wanted, const QStringList& names);
    void fillPage(QSqlQuery& q, const std::vector<qsizetype>& wanted);
    void readPage(qsizetype index);
    void evictPages(qsizetype keepFrom, qsizetype keepTo);
    // A key as read by the key source, as the fields know it and in their order of the key.
    std::vector<QVariant> keyAsFields(std::vector<QVariant> key) const;
    static QString keyText(const QVariantList& key);

    Database& db_;
    RecordsetPagesHost& host_;
    Source source_;
    static constexpr int kCachedPages = 10; // pages of unchanged rows kept read
    int pageSize_ = 0;                      // 0: every row is read whole
    qsizetype loadedRows_ = 0;              // rows read by pages since the last eviction
    bool keysPending_ = false;              // the rows past the first page are places without a key yet
    QString keysSql_;                       // what the keys are read by
    QStringList keyNames_;
    bool wholeNumber_ = false;
    std::vector<int> keyOrder_; // for each key field, its column in what the keys are read by
};
