#pragma once
#include "platform/db/Recordset.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <vector>

class Database;

// The paging of a recordset opened with a page size: the count of the rows and the first page read at
// open, every row's key when a row past the first page is first wanted, a row's other fields when it is
// first shown, a page of rows at a time, and a bounded number of such rows kept. It works on the rows of
// the recordset that owns it.
class RecordsetPages {
public:
    explicit RecordsetPages(Recordset& rs) : rs_(rs) {}

    bool isPaged() const { return pageSize_ > 0; }
    // Forgets the paging: the rows are then read whole.
    void reset();
    // Reads the count of the rows and the first page's rows; false when the rows are to be read whole (a
    // few rows, or no key to page by).
    bool loadKeys();
    // Reads the page of the row at index in the recordset's rows unless its fields are read already.
    void ensureLoaded(qsizetype index);
    // Reads the keys of the rows past the first page unless they are read already; true when it read them.
    // The rows past the first page are then as they are now (rows added or deleted elsewhere since the
    // open included), and the rows held whole keep what they hold, in their places among them.
    bool readRemainingKeys();
    // Every row's value of one field, by index in the recordset's rows: read once for the rows not read yet.
    std::vector<QVariant> columnValues(int field);

    // Each row's key values, as the driver gives them, from `sql`, a SELECT of the key columns `names` alone
    // in the rows' order. A key of one whole-number column (`wholeNumber`) comes from a server as one array
    // of the numbers: a result of a row each costs a server's driver more than the keys themselves.
    static std::vector<std::vector<QVariant>> readKeys(Database& db, const QString& sql, const QVariantList& params,
                                                       const QStringList& names, bool wholeNumber);

private:
    using Row = Recordset::Row;

    QStringList keyNames() const;
    QSqlQuery pageQuery(const std::vector<Row>& rows, const std::vector<qsizetype>& wanted, const QStringList& names) const;
    void fillPage(QSqlQuery& q, const std::vector<qsizetype>& wanted);
    void readPage(qsizetype index);
    void evictPages(qsizetype keepFrom, qsizetype keepTo);
    // A key as read by the key source, as the fields know it and in their order of the key.
    std::vector<QVariant> keyAsFields(std::vector<QVariant> key) const;
    static QString keyText(const QVariantList& key);

    Recordset& rs_;
    static constexpr int kCachedPages = 10; // pages of unchanged rows kept read
    int pageSize_ = 0;                      // 0: every row is read whole
    qsizetype loadedRows_ = 0;              // rows read by pages since the last eviction
    bool keysPending_ = false;              // the rows past the first page are places without a key yet
    QString keysSql_;                       // what the keys are read by
    QStringList keyNames_;
    bool wholeNumber_ = false;
    std::vector<int> keyOrder_; // for each key field, its column in what the keys are read by
};
