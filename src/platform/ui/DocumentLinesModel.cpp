// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/DocumentLinesModel.h"

#include "platform/ui/DocumentModel.h"

// Merges the document's lock with the add, update and delete permissions: the setters store their
// state and call apply(), which passes each permission to the base model only while unlocked. The
// stored permissions survive a lock, so unlocking brings them back, and setData() and flags()
// check the lock again themselves.
DocumentLinesModel::DocumentLinesModel(DocumentModel& document, QObject* parent) : RecordsetModel(parent), document_(document)
{
    setBeforeDelete([this](int row) { return locked_ || (confirmDelete_ && confirmDelete_(row)); });
    apply();
}

void DocumentLinesModel::setLocked(bool locked)
{
    if (locked == locked_)
        return;
    locked_ = locked;
    apply();
}

void DocumentLinesModel::setEditing(bool addNew, bool update, bool remove)
{
    addNew_ = addNew;
    update_ = update;
    remove_ = remove;
    apply();
}

void DocumentLinesModel::apply()
{
    setAllowAddNew(addNew_ && !locked_);
    setAllowUpdate(update_ && !locked_);
    setAllowDelete(remove_ && !locked_);
}

bool DocumentLinesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (locked_ && role == Qt::EditRole)
        return false;
    // The new row is tied to addNew_ alone, so permission to update does not let an edit start a
    // line.
    if (role == Qt::EditRole && isNewRow(index.row()) && !addNew_)
        return false;
    return RecordsetModel::setData(index, value, role);
}

Qt::ItemFlags DocumentLinesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = RecordsetModel::flags(index);
    if (locked_)
        f &= ~Qt::ItemIsEditable;
    return f;
}
