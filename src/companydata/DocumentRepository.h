// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class Database;

// The SQL a document window runs beside its recordset: the next number, the lock of a stored document,
// deleting a document with its lines, finding one by its external number. Table and column names come
// from the window's configuration (the program's own names, never user input); values are bound.
class DocumentRepository {
public:
    struct Tables {
        QString header;     // "AR Sales"
        QString key;        // "AR SALE Document #"
        QString lines;      // "AR Sales Detail"
        QString lineParent; // "AR SALED Document #"
        QString lockField;  // "AR SALE Posted YN"; empty: documents never lock
        QString numbering;  // a view with one column max_ID; empty: number part "0"
        // The number part also passes the last key ever given, so that deleting the newest document
        // never hands its number out again.
        bool pastDeleted = false;
    };

    explicit DocumentRepository(Tables tables) : t_(std::move(tables)) {}
    const Tables& tables() const { return t_; }

    // max_ID + 1 of the numbering view as text; "0" when it gives no row, a null, or cannot be read.
    QString nextNumber(Database& db) const;
    // The stored document's lock flag (false for a key that is not stored).
    bool isLocked(Database& db, const QVariant& key) const;
    // The same, read while holding the document's header row for the rest of the caller's transaction,
    // for a test that decides a write (save, delete, post): a posting at another workstation either has
    // committed and is seen, or waits until the caller's transaction ends.
    bool isLockedHolding(Database& db, const QVariant& key) const;
    // The stored document's version (DocumentVersions; 0 for a kind without one), or nothing when no
    // document has the key (deleted meanwhile).
    std::optional<qlonglong> storedVersion(Database& db, const QVariant& key) const;
    // The same, read while holding the header row for the rest of the caller's transaction (as
    // isLockedHolding), for a test that decides a write.
    std::optional<qlonglong> storedVersionHolding(Database& db, const QVariant& key) const;
    // The header's version column; empty for a kind without one.
    QString versionField() const;
    // Deletes the lines and then the header, in one transaction. Refuses a locked document (false, nothing
    // deleted), posted at another workstation meanwhile too. Throws DbError when the database refuses.
    bool deleteDocument(Database& db, const QVariant& key) const;

    // The unposted documents no window holds now (DocumentLeases), oldest first: what a workstation left
    // unfinished. Of one kind when typeField is given.
    struct Waiting {
        QVariant key;
        QString number;
    };
    QList<Waiting> waiting(Database& db, const QString& extNumberField, const QString& typeField, const QString& typeValue) const;

private:
    qlonglong lastKeyGiven(Database& db) const;
    QString quoted(const QString& name) const { return QLatin1Char('[') + name + QLatin1Char(']'); }
    Tables t_;
};
