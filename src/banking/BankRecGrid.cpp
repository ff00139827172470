// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/BankRecGrid.h"

namespace {

// The order here is the column order: data()'s switch, kAmountColumn and the cleared column 1 in
// setCleared all depend on it. Inserting a caption means renumbering those.
const QStringList& captions()
{
    static const QStringList c{QStringLiteral("Doc #"),       QStringLiteral("Cleared"), QStringLiteral("Date"),
                               QStringLiteral("Description"), QStringLiteral("Type"),    QStringLiteral("Amount")};
    return c;
}

constexpr int kAmountColumn = 5;

} // namespace

BankRecGrid::BankRecGrid(QObject* parent) : QAbstractTableModel(parent) {}

void BankRecGrid::show(const QList<BankRecWorksheet::Row>& rows)
{
    // The swap must stay between the two reset calls, as views drop their old indexes and row
    // count on the reset.
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

void BankRecGrid::setCleared(int row, bool cleared)
{
    // A row outside the list is ignored, so a stale row number changes nothing.
    if (row < 0 || row >= rows_.size())
        return;
    rows_[row].cleared = cleared;
    // Only the one cell is announced, which spares the view a full reset and keeps its selection
    // and scroll position.
    emit dataChanged(index(row, 1), index(row, 1));
}

int BankRecGrid::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent must answer zero.
    return parent.isValid() ? 0 : int(rows_.size());
}

int BankRecGrid::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(captions().size());
}

QVariant BankRecGrid::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == kAmountColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    // Editing and display get the same formatted text; other roles get an empty value.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const BankRecWorksheet::Row& r = rows_.at(index.row());
    switch (index.column()) {
    case 0: return r.item.docNo;
    case 1: return r.cleared ? QStringLiteral("Yes") : QStringLiteral("No");
    case 2: return r.item.date.toString(QStringLiteral("MM/dd/yyyy"));
    case 3: return r.item.description;
    case 4: return r.item.type;
    case kAmountColumn: return r.item.amount.toCurrencyString();
    default: return {};
    }
}

QVariant BankRecGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions().size())
        return captions().at(section);
    // Row headers and other roles are left to Qt, whose default shows the row number counted from
    // 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}
