// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"

#include <map>
#include <memory>

// Header rows with a chapter of line rows per header, related by key (the document and its lines).
// Both are batch recordsets: nothing is written until updateBatch(), which writes the headers first and
// then the lines, in one transaction. A line added to a chapter takes its header's key.
class ShapedRecordset : public QObject {
    Q_OBJECT
public:
    struct Relation {
        QString childTable;   // the lines' table
        QString parentKey;    // header field
        QString childKey;     // line field holding the header's key
        QString childOrderBy; // optional ORDER BY of the lines, in the program's SQL
    };

    explicit ShapedRecordset(Database& db, QObject* parent = nullptr);
    void open(const Recordset::Options& header, const Relation& relation);
    void close();

    // Before open() (and after close()) the header is a closed recordset with no rows.
    Recordset& header();
    // The lines of the current header row ("ChildCMD"); an empty chapter when there is no current row.
    Recordset& chapter();
    void updateBatch();
    // updateBatch() in two steps, for a caller whose transaction does more: the writes, in the caller's
    // transaction, and what they gave the rows, taken into the snapshot only once that transaction has
    // committed (a failed commit leaves the snapshot's changes pending, as if nothing had been written).
    struct BatchWritten;
    std::shared_ptr<BatchWritten> writeBatch();
    void applyBatch(const std::shared_ptr<BatchWritten>& written);
    void cancelBatch();
    void requery();

signals:
    void chapterChanged();

private:
    Recordset& chapterFor(quint64 serial, const QVariant& key);

    Database& db_;
    Relation relation_;
    std::unique_ptr<Recordset> header_;
    // The keys a write handed to new headers' lines, by header row, until a commit makes them stored.
    std::map<quint64, QVariant> givenKeys_;
    std::map<quint64, std::unique_ptr<Recordset>> chapters_;
    std::unique_ptr<Recordset> emptyChapter_;
};
