// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/DocumentModel.h"

#include "platform/db/DbError.h"
#include "platform/db/FaultSeam.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DocumentLinesModel.h"

DocumentModel::DocumentModel(Database& db, QObject* parent)
    : QObject(parent), db_(db), shaped_(db), linesModel_(std::make_unique<DocumentLinesModel>(*this))
{
    connect(&shaped_, &ShapedRecordset::chapterChanged, this, &DocumentModel::onChapterChanged);
}

DocumentModel::~DocumentModel()
{
    linesModel_->setRecordset(nullptr);
}

void DocumentModel::open(const Recordset::Options& header, const ShapedRecordset::Relation& relation)
{
    linesModel_->setRecordset(nullptr);
    touched_.clear();
    touchedRead_.clear();
    ownVersions_.clear();
    parentKey_ = relation.parentKey;
    opened_ = true;
    try {
        shaped_.open(header, relation);
    } catch (...) {
        opened_ = false;
        throw;
    }
    headerEdits_ = connect(&shaped_.header(), &Recordset::fieldChanged, this, [this](int) { touchCurrent(); });
    onChapterChanged();
}

void DocumentModel::close()
{
    linesModel_->setRecordset(nullptr);
    disconnect(headerEdits_);
    touched_.clear();
    touchedRead_.clear();
    ownVersions_.clear();
    opened_ = false;
    shaped_.close();
}

bool DocumentModel::hasCurrent()
{
    return isOpen() && header().hasCurrent() && !header().isCurrentDeleted();
}

QVariant DocumentModel::currentKey()
{
    if (!hasCurrent())
        return {};
    return header().value(parentKey_);
}

void DocumentModel::setVersioning(QString field, StoredVersion stored)
{
    versionField_ = std::move(field);
    storedVersion_ = std::move(stored);
}

std::optional<qlonglong> DocumentModel::versionRead(const QVariant& key)
{
    if (!storedVersion_ || key.isNull())
        return std::nullopt;
    if (const auto own = ownVersions_.find(key.toString()); own != ownVersions_.end())
        return own->second;
    if (versionField_.isEmpty() || currentKey() != key || header().fieldIndex(versionField_) < 0)
        return std::nullopt;
    return header().originalValue(versionField_).toLongLong();
}

DocumentModel::AsRead DocumentModel::asRead(Database& db, const QVariant& key)
{
    if (!storedVersion_ || key.isNull())
        return AsRead::Same;
    const std::optional<qlonglong> stored = storedVersion_(db, key);
    if (!stored)
        return AsRead::Gone;
    const std::optional<qlonglong> read = versionRead(key);
    return read && *read != *stored ? AsRead::Changed : AsRead::Same;
}

void DocumentModel::setLockTest(LockTest test, QString lockedMessage)
{
    lockTest_ = std::move(test);
    lockedMessage_ = std::move(lockedMessage);
}

bool DocumentModel::currentLocked()
{
    return rowLocked_ && hasCurrent() && rowLocked_(header());
}

void DocumentModel::touchCurrent()
{
    const QVariant key = currentKey();
    if (key.isNull())
        return; // a new header: nothing stored can be locked
    for (const QVariant& k : std::as_const(touched_))
        if (k == key)
            return;
    touched_ << key;
    if (const std::optional<qlonglong> read = versionRead(key))
        touchedRead_[key.toString()] = *read;
}

bool DocumentModel::hasPendingChanges()
{
    return isOpen()
           && (header().hasPendingChanges() || header().editMode() != Recordset::EditMode::None || lines().hasPendingChanges()
               || lines().editMode() != Recordset::EditMode::None || !touched_.isEmpty());
}

void DocumentModel::save()
{
    save({});
}

void DocumentModel::save(const std::function<void()>& afterWrite)
{
    if (!isOpen())
        return;
    // The lock is tested inside the transaction that writes (the test holds the document's row), so a
    // document posted meanwhile by another workstation, or being posted now, is refused as well as one
    // this window shows posted.
    Transaction tx(db_, Transaction::Mode::Immediate);
    if (lockTest_)
        for (const QVariant& key : std::as_const(touched_))
            if (lockTest_(db_, key))
                throw DbError(DbError::Kind::ReadOnly, lockedMessage_);
    // A document changed or deleted by another workstation since it was read is not written over.
    if (storedVersion_)
        for (const QVariant& key : std::as_const(touched_)) {
            const std::optional<qlonglong> stored = storedVersion_(db_, key);
            if (!stored)
                throw DbError(DbError::Kind::Conflict, kDeletedConflict);
            const auto read = touchedRead_.find(key.toString());
            if (read != touchedRead_.end() && read->second != *stored)
                throw DbError(DbError::Kind::Conflict, Recordset::kUpdateConflict);
        }
    if (storeRefusal_)
        if (const std::optional<QString> why = storeRefusal_(db_))
            throw DbError(DbError::Kind::NotFound, *why);
    const auto written = shaped_.writeBatch();
    auto versionsWritten = [&] {
        // The versions the writes gave: the documents as this model now knows them.
        std::map<QString, qlonglong> versions;
        if (storedVersion_)
            for (const QVariant& key : std::as_const(touched_))
                if (const std::optional<qlonglong> v = storedVersion_(db_, key))
                    versions[key.toString()] = *v;
        return versions;
    };
    std::map<QString, qlonglong> versions;
    if (!afterWrite) {
        versions = versionsWritten();
        FaultSeam::reach(db_, kFaultPoint, 1);
        tx.commit();
        // Only now is it stored: a commit that fails (a full disk) leaves the rows pending and keyless.
        shaped_.applyBatch(written);
    } else {
        // What follows the written rows (a document's totals of its stored lines) is written in the same
        // transaction, so the rows are taken as written before it runs; should anything after fail, the
        // snapshot no longer matches what is stored and is read again.
        shaped_.applyBatch(written);
        try {
            afterWrite();
            const auto more = shaped_.writeBatch();
            versions = versionsWritten();
            FaultSeam::reach(db_, kFaultPoint, 1);
            tx.commit();
            shaped_.applyBatch(more);
        } catch (...) {
            // Read again by the window once the edit under way has ended: its rows may be in use now.
            snapshotAhead_ = true;
            throw;
        }
    }
    touched_.clear();
    touchedRead_.clear();
    for (const auto& [key, v] : versions)
        ownVersions_[key] = v;
}

void DocumentModel::saveAndRebind()
{
    save();
    reread();
}

void DocumentModel::reread()
{
    if (!isOpen())
        return;
    const Recordset::Bookmark current = header().bookmark();
    linesModel_->setRecordset(nullptr);
    snapshotAhead_ = false;
    touched_.clear();
    touchedRead_.clear();
    // Read again: the versions are those read now.
    ownVersions_.clear();
    shaped_.requery();
    if (current.isValid() && !header().moveToBookmark(current) && header().recordCount() > 0)
        header().moveFirst();
    onChapterChanged();
}

void DocumentModel::cancel()
{
    if (!isOpen())
        return;
    linesModel_->setRecordset(nullptr);
    touched_.clear();
    touchedRead_.clear();
    if (header().editMode() != Recordset::EditMode::None)
        header().cancelUpdate();
    shaped_.cancelBatch();
    onChapterChanged();
}

void DocumentModel::onChapterChanged()
{
    if (!isOpen()) {
        linesModel_->setRecordset(nullptr);
        return;
    }
    Recordset& chapter = shaped_.chapter();
    if (linesModel_->recordset() != &chapter) {
        for (const auto& c : std::as_const(lineEdits_))
            disconnect(c);
        lineEdits_.clear();
        // Every change of a line belongs to the current document: its lock is tested when it is saved.
        lineEdits_ << connect(&chapter, &Recordset::fieldChanged, this, [this](int) { touchCurrent(); })
                   << connect(&chapter, &Recordset::rowInserted, this, [this](int) { touchCurrent(); })
                   << connect(&chapter, &Recordset::rowRemoved, this, [this](int) { touchCurrent(); });
        linesModel_->setRecordset(&chapter);
    }
    linesModel_->setLocked(currentLocked());
    emit documentChanged();
}
