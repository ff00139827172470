// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ui/RecordsetModel.h"

class DocumentModel;

// The line grid of a document window: the current document's lines, following the document as its
// header moves. While the document is locked nothing can be typed, added, deleted or written through it
// (a pick list writing into a cell is refused as well).
class DocumentLinesModel : public RecordsetModel {
    Q_OBJECT
public:
    explicit DocumentLinesModel(DocumentModel& document, QObject* parent = nullptr);

    void setLocked(bool locked);
    bool isLocked() const { return locked_; }
    // What the unlocked grid allows (restored when a lock goes).
    void setEditing(bool addNew, bool update, bool remove);
    // Asked before a line is deleted (true cancels); a locked document's lines are never deleted.
    // Use this rather than setBeforeDelete, which would drop the lock test.
    void setDeleteConfirmation(std::function<bool(int row)> cancelDelete) { confirmDelete_ = std::move(cancelDelete); }

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void apply();

    DocumentModel& document_;
    bool locked_ = false;
    bool addNew_ = true;
    bool update_ = true;
    bool remove_ = true;
    std::function<bool(int)> confirmDelete_;
};
