// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/ShapedRecordset.h"

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

// Keeps a header recordset and, for each header row visited, a recordset of its lines, and writes
// them together. Chapters are found by the header row's serial rather than its key, so a new row
// without a key has its own chapter too. chapter() opens them on demand; writeBatch() writes the
// headers, hands the keys they were given to their lines and writes those, and applyBatch() takes
// the outcome in after the commit. givenKeys_ holds the keys of writes not yet applied, so that a
// repeated write can replace them.
ShapedRecordset::ShapedRecordset(Database& db, QObject* parent) : QObject(parent), db_(db) {}

void ShapedRecordset::open(const Recordset::Options& header, const Relation& relation)
{
    close();
    relation_ = relation;
    Recordset::Options h = header;
    // Whatever lock the caller asked for, the header must hold its changes back until the batch is
    // written.
    h.lock = Recordset::Lock::BatchOptimistic;
    header_ = std::make_unique<Recordset>(db_);
    // Connected before the open, so that a move signalled during it is already passed on.
    connect(header_.get(), &Recordset::moveComplete, this, &ShapedRecordset::chapterChanged);
    header_->open(h);
}

// References handed out by header() and chapter() end here.
void ShapedRecordset::close()
{
    chapters_.clear();
    givenKeys_.clear();
    emptyChapter_.reset();
    header_.reset();
}

Recordset& ShapedRecordset::header()
{
    if (!header_)
        header_ = std::make_unique<Recordset>(db_);
    return *header_;
}

// The key matters only when the chapter is first opened; after that the serial alone finds it,
// with its unsaved lines.
Recordset& ShapedRecordset::chapterFor(quint64 serial, const QVariant& key)
{
    auto it = chapters_.find(serial);
    if (it != chapters_.end())
        return *it->second;
    Recordset::Options o;
    const Dialect& d = db_.dialect();
    o.source = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                   .arg(d.quoteIdentifier(relation_.childTable), d.quoteIdentifier(relation_.childKey));
    if (!relation_.childOrderBy.isEmpty())
        o.source += QLatin1String(" ORDER BY ") + relation_.childOrderBy;
    // A comparison with NULL matches no row, so a new header's chapter opens empty but with the
    // table's columns.
    o.params = {key.isNull() ? QVariant(QMetaType::fromType<qlonglong>()) : key};
    o.lock = Recordset::Lock::BatchOptimistic;
    o.updateTable = relation_.childTable;
    auto rs = std::make_unique<Recordset>(db_);
    rs->open(o);
    if (!key.isNull())
        rs->setNewRowDefaults({{relation_.childKey, key}});
    return *chapters_.emplace(serial, std::move(rs)).first->second;
}

Recordset& ShapedRecordset::chapter()
{
    const quint64 serial = header_ && header_->isOpen() ? header_->currentSerial() : 0;
    if (serial == 0) {
        // One chapter serves whenever there is no current row. Its condition is never true, so it
        // has the columns and no lines, and it is read-only because a line here would have no
        // header.
        if (!emptyChapter_) {
            emptyChapter_ = std::make_unique<Recordset>(db_);
            Recordset::Options o;
            o.source = QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(db_.dialect().quoteIdentifier(relation_.childTable));
            o.lock = Recordset::Lock::ReadOnly;
            emptyChapter_->open(o);
        }
        return *emptyChapter_;
    }
    return chapterFor(serial, header_->value(relation_.parentKey));
}

// Holds plain pointers to the recordsets in chapters_, so it must be applied before close(),
// cancelBatch() or requery() drops them.
struct ShapedRecordset::BatchWritten {
    std::shared_ptr<Recordset::Written> header;
    std::vector<std::pair<Recordset*, std::shared_ptr<Recordset::Written>>> lines;
    std::vector<std::pair<Recordset*, QVariant>> newKeys; // a new header's lines and the key it was given
};

void ShapedRecordset::updateBatch()
{
    if (!header_ || !header_->isOpen())
        return;
    Transaction t(db_);
    const std::shared_ptr<BatchWritten> written = writeBatch();
    t.commit();
    applyBatch(written);
}

std::shared_ptr<ShapedRecordset::BatchWritten> ShapedRecordset::writeBatch()
{
    auto w = std::make_shared<BatchWritten>();
    if (!header_ || !header_->isOpen())
        return w;
    w->header = header_->writePending(Recordset::Affect::All);
    for (auto& [serial, rs] : chapters_) {
        QVariant key = w->header->returned(serial, header_->fieldIndex(relation_.parentKey));
        if (key.isValid() && rs->recordCount() > 0) {
            // A new header's key is known only now: hand it to its lines; also to those that an earlier
            // write of it, whose commit failed, gave the key that was taken back.
            const auto given = givenKeys_.find(serial);
            // The loop below moves the chapter's current row; the bookmark puts it back
            // afterwards.
            const auto back = rs->bookmark();
            const int field = rs->fieldIndex(relation_.childKey);
            for (int r = 1; r <= rs->recordCount(); ++r) {
                rs->setAbsolutePosition(r);
                const QVariant held = rs->value(field);
                // If a first write gave 41 and its commit failed, the next may give 42: lines
                // holding null or 41 take 42, and a line with any other key is left alone.
                if (held.isNull() || (given != givenKeys_.end() && held == given->second)) {
                    rs->setValue(field, key);
                    rs->update();
                }
            }
            rs->moveToBookmark(back);
            givenKeys_[serial] = key;
        }
        w->lines.emplace_back(rs.get(), rs->writePending(Recordset::Affect::All));
        // Noted even for a chapter without lines, so that lines added later start with the key.
        if (key.isValid())
            w->newKeys.emplace_back(rs.get(), key);
    }
    return w;
}

void ShapedRecordset::applyBatch(const std::shared_ptr<BatchWritten>& w)
{
    if (!w || !w->header)
        return;
    header_->applyWritten(w->header);
    for (auto& [rs, lines] : w->lines)
        rs->applyWritten(lines);
    for (auto& [rs, key] : w->newKeys)
        rs->setNewRowDefaults({{relation_.childKey, key}});
    // The keys are stored now; a later write must not take them for ones to be replaced.
    givenKeys_.clear();
}

void ShapedRecordset::cancelBatch()
{
    if (!header_ || !header_->isOpen())
        return;
    header_->cancelBatch();
    givenKeys_.clear();
    // The chapters are dropped with their unsaved lines, and chapter() reads them again from the
    // database when next asked.
    chapters_.clear();
    emit chapterChanged();
}

void ShapedRecordset::requery()
{
    // Dropped before the header is read again, so a chapter() call made during the requery opens
    // fresh lines. Unsaved line changes go with them.
    chapters_.clear();
    givenKeys_.clear();
    if (header_ && header_->isOpen())
        header_->requery();
}
