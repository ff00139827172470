// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/ShapedRecordset.h"

#include <QObject>
#include <QSet>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class DocumentLinesModel;

// The editing model of a header/detail document window: the headers of a ShapedRecordset with the lines
// of the current header, and the grid model of those lines. The window binds its boxes to header() and
// shows linesModel() in its grid; every write to the database goes through save() (or saveAndRebind()),
// which refuses, inside its own transaction, to touch a document that has been locked meanwhile (posted
// by this or another workstation).
//
// A document is locked when the lock test says so for its key (read from the database, not from the
// snapshot). A locked current document is read-only in the lines model as well.
class DocumentModel : public QObject {
    Q_OBJECT
public:
    // Answers whether the stored document with this key may no longer change; runs inside the save's
    // transaction.
    using LockTest = std::function<bool(Database& db, const QVariant& key)>;
    // Whether the snapshot's current header row is locked (its posted flag, say).
    using RowLocked = std::function<bool(const Recordset& header)>;
    // Why the pending changes may not be stored (a record the document names that is gone), or nothing;
    // runs inside the save's transaction, before anything is written.
    using StoreRefusal = std::function<std::optional<QString>(Database& db)>;
    // The stored version of the document with this key (DocumentVersions), or nothing when none has the
    // key; runs inside the transaction that asks.
    using StoredVersion = std::function<std::optional<qlonglong>(Database& db, const QVariant& key)>;
    // The text of the conflict a save meets on a document that was deleted since it was read.
    static inline const QString kDeletedConflict = QStringLiteral(
        "Row cannot be located for updating. The document was deleted since it was last read.");
    // The fault point of save(), reached once the changes are written and before they are committed.
    static inline const QString kFaultPoint = QStringLiteral("document store");

    explicit DocumentModel(Database& db, QObject* parent = nullptr);
    ~DocumentModel() override;

    void open(const Recordset::Options& header, const ShapedRecordset::Relation& relation);
    void close();
    bool isOpen() const { return opened_; }

    Database& database() const { return db_; }
    ShapedRecordset& shaped() { return shaped_; }
    Recordset& header() { return shaped_.header(); }
    // The current header's lines.
    Recordset& lines() { return shaped_.chapter(); }
    DocumentLinesModel& linesModel() { return *linesModel_; }
    // The current header's key (null for a new, unsaved header or when there is none).
    QVariant currentKey();
    bool hasCurrent();

    void setLockTest(LockTest test, QString lockedMessage);
    void setRowLocked(RowLocked test) { rowLocked_ = std::move(test); }
    void setStoreRefusal(StoreRefusal refusal) { storeRefusal_ = std::move(refusal); }
    // The header's version field and how the stored version is read: a save then refuses (a conflict,
    // nothing written) a document whose stored version is not the one read, and remembers the version
    // its own writes gave it.
    void setVersioning(QString field, StoredVersion stored);
    const QString& lockedMessage() const { return lockedMessage_; }
    // The version of the document with this key as this model read it (or last wrote it); nothing when
    // the kind has none or the document is not the current one.
    std::optional<qlonglong> versionRead(const QVariant& key);
    // Whether the stored document is as this model read it; runs in the caller's transaction.
    enum class AsRead { Same, Changed, Gone };
    AsRead asRead(Database& db, const QVariant& key);
    // Whether the current header row is locked in the snapshot.
    bool currentLocked();

    // Writes every pending change of headers and lines in one transaction. Throws DbError: a locked
    // document with pending changes or a store refusal (nothing is written; kinds ReadOnly and NotFound),
    // or the database's refusal. The snapshot takes what was written only once it has committed: after a
    // failure the changes are still pending (a new document has no key yet).
    void save();
    // save(), with `afterWrite` run in its transaction once the changes are written (and taken by the
    // snapshot), and what it changes written too. A failure anywhere after the first write takes all
    // back, never stores half, and leaves the snapshot ahead of what is stored (snapshotAhead): it is to
    // be read again (reread) once the edit under way has ended.
    void save(const std::function<void()>& afterWrite);
    bool snapshotAhead() const { return snapshotAhead_; }
    // save(), then re-reads the documents and comes back to the same one (to the first when it was new
    // and is not found). Throws DbError as save() does; nothing is re-read then.
    void saveAndRebind();
    // Re-reads without saving (pending changes are dropped), keeping the current document.
    void reread();
    // Drops every pending change.
    void cancel();
    bool hasPendingChanges();

    // The key of a header row the window changed (marks it for the lock test of the next save).
    void touchCurrent();

signals:
    // The current header moved or the documents were re-read: the lines model shows the new lines.
    void documentChanged();

private:
    void onChapterChanged();

    Database& db_;
    ShapedRecordset shaped_;
    std::unique_ptr<DocumentLinesModel> linesModel_;
    QString parentKey_;
    LockTest lockTest_;
    RowLocked rowLocked_;
    StoreRefusal storeRefusal_;
    QString lockedMessage_;
    QList<QVariant> touched_; // keys of stored headers with changes not yet saved
    QString versionField_;
    StoredVersion storedVersion_;
    std::map<QString, qlonglong> touchedRead_; // the version each touched document had when it was read
    std::map<QString, qlonglong> ownVersions_; // the version this model's own last write gave a document
    QMetaObject::Connection headerEdits_;
    QList<QMetaObject::Connection> lineEdits_;
    bool opened_ = false;
    bool snapshotAhead_ = false;
};
