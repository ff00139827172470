// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DocumentLines.h"

#include "platform/db/Money.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DocumentLinesModel.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/RecordsetModel.h"

namespace {

// The largest number a quantity or price cell takes; anything above becomes 0.
constexpr double kCellLimit = 999999999999999.0;

} // namespace

void DocumentLines::cellUpdated(int row, int column)
{
    DocumentLinesModel& lines = doc_->linesModel();
    if (column >= 0 && column < config_.lineColumns.size() && config_.lineColumns[column].numericGuard) {
        const QModelIndex cell = lines.index(row, column);
        const QVariant v = cell.data(RecordsetModel::ValueRole);
        const bool tooLarge = !v.isNull() && v.toDouble() > kCellLimit;
        if (v.isNull() || tooLarge) {
            storing_ = true;
            lines.setData(cell, QStringLiteral("0"), Qt::EditRole);
            storing_ = false;
        }
    }
    storing_ = true;
    window_.cellTyped(row, column);
    window_.workOutLineTotal(row);
    storing_ = false;
    storeLines();
}

void DocumentLines::storeLines()
{
    if (storing_ || !window_.linesReady() || !doc_->hasCurrent() || doc_->currentLocked())
        return;
    storing_ = true;
    const bool stored = storeLineWithTotals();
    storing_ = false;
    // A refused line is not stored, nor are totals of it: the boxes still follow what the window shows.
    if (!stored)
        sumTotals();
}

bool DocumentLines::storeLine()
{
    return window_.storeShowing(QStringLiteral("Error"), Messages::Icon::Critical, {});
}

bool DocumentLines::storeLineWithTotals(const std::function<void()>& before)
{
    // A new document's totals are worked out when it is saved; its line is stored as typed, and a failure
    // keeps what was typed.
    if (window_.linesAdding() || doc_->header().editMode() == Recordset::EditMode::Add) {
        const bool stored = storeLine();
        if (before)
            before();
        return stored;
    }
    // The totals are worked out from the stored lines, so they follow the line's write, in its transaction.
    return window_.storeShowing(QStringLiteral("Error"), Messages::Icon::Critical, [this, before] {
        if (before)
            before();
        sumTotals();
    });
}

void DocumentLines::lineDeleted()
{
    if (!window_.linesReady() || !doc_->hasCurrent())
        return;
    auto zeroWithoutLines = [this] {
        if (doc_->lines().recordCount() == 0)
            for (const QString& name : config_.zeroOnFirstSave)
                window_.zeroAmount(name);
    };
    bool stored = false;
    {
        BusyCursor busy;
        storing_ = true;
        stored = storeLineWithTotals(zeroWithoutLines);
        storing_ = false;
    }
    if (!stored) {
        zeroWithoutLines();
        sumTotals();
    }
}

void DocumentLines::sumTotals()
{
    if (window_.linesBinding() || !window_.linesReady() || !doc_->hasCurrent() || window_.linesAdding() || doc_->currentLocked())
        return;
    // The totals are computed from the amount boxes: while a move is on its way (the lines follow the
    // new document before its amounts are shown) they still hold the document left, whose payment
    // must never be written into this one.
    if (!window_.totalsShowCurrent())
        return;
    window_.workOutTotals();
}
