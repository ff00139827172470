// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PaymentGridModel.h"

#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberInput.h"

namespace {

// Shows a payment's work table as a grid and writes typed amounts back to it. The model keeps a
// copy of the rows, which reload fills and data reads; setData sends an edit to the work table
// first and then refreshes its row from there, so the copy follows the table. setDatabase has to
// come before reload or an edit, since without a database the grid stays empty and edits are
// turned down. A cell takes typing only if flags allows it, and setData asks flags again before
// storing.
Money amountOf(const PaymentWorkRow& w, int column)
{
    switch (column) {
    case PaymentGridModel::Original: return w.originalAmount;
    case PaymentGridModel::Paid: return w.amountPaid;
    case PaymentGridModel::Discount: return w.discount;
    case PaymentGridModel::WriteOff: return w.writeOff;
    case PaymentGridModel::Applied: return w.applied;
    default: return w.balance;
    }
}

// Ties a grid column to the work table column an edit goes to; no value means the column can never
// be typed in, whatever the configuration lists.
std::optional<PaymentWork::Column> editColumn(int column)
{
    switch (column) {
    case PaymentGridModel::Discount: return PaymentWork::Column::Discount;
    case PaymentGridModel::WriteOff: return PaymentWork::Column::WriteOff;
    case PaymentGridModel::Applied: return PaymentWork::Column::Applied;
    default: return std::nullopt;
    }
}

} // namespace

PaymentGridModel::PaymentGridModel(Config config, QObject* parent) : QAbstractTableModel(parent), config_(std::move(config)) {}

void PaymentGridModel::clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void PaymentGridModel::reload()
{
    beginResetModel();
    // Cleared before the read, so a failed read leaves an empty grid rather than the old rows.
    rows_.clear();
    if (db_) {
        try {
            rows_ = PaymentWork::Rows(*db_, config_.table);
        } catch (const DbError& e) {
            Messages::show(e.text());
        }
    }
    endResetModel();
}

int PaymentGridModel::rowCount(const QModelIndex& parent) const
{
    // The rows have no children; a valid parent therefore answers 0, as Qt expects of a table
    // model.
    return parent.isValid() ? 0 : int(rows_.size());
}

int PaymentGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count;
}

QVariant PaymentGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const PaymentWorkRow& w = rows_[index.row()];
    // This relies on the order of Col: everything from Original on is an amount and is set to the
    // right.
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Original ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Reference: return w.reference;
    case Date: return w.date.toString(QStringLiteral("MM/dd/yyyy"));
    default: {
        const Money m = amountOf(w, index.column());
        // The editor gets the plain number with two decimals, the display the currency form.
        return role == Qt::EditRole ? m.toPlainString(2) : m.toCurrencyString();
    }
    }
}

QVariant PaymentGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A column without a caption falls through to Qt's default header, its number.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < config_.captions.size())
        return config_.captions[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags PaymentGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Three things must hold: the grid is editable now, the column can be stored at all, and this
    // window lists it as editable.
    if (const std::optional<PaymentWork::Column> c = editColumn(index.column()); editable_ && c && config_.editable.contains(*c))
        f |= Qt::ItemIsEditable;
    return f;
}

bool PaymentGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flags test also guarantees that editColumn has a value for this column, which the call
    // to EditRow dereferences unchecked.
    if (role != Qt::EditRole || !db_ || !(flags(index) & Qt::ItemIsEditable) || index.row() >= rows_.size())
        return false;
    const QString typed = value.toString().trimmed();
    // The rule of every number cell: an amount in whole cents, as the cell shows it; a negative one is the
    // edit's own to refuse. An empty cell is 0.
    const NumberInput::Reading r = NumberInput::read(typed, DisplayFormat::currency(), ColumnInfo::Kind::Money);
    if (!r.value) {
        const QString caption = index.column() < config_.captions.size() ? config_.captions[index.column()] : QString();
        Messages::show(NumberInput::refusal(typed, caption, r.why, DisplayFormat::currency(), ColumnInfo::Kind::Money),
                       QStringLiteral("Error"), Messages::Icon::Warning);
        return false;
    }
    // An empty cell is read successfully as a null value, and Money() turns it into zero.
    const std::optional<Money> amount = r.value->isNull() ? Money() : Money::fromVariant(*r.value);
    QString why;
    try {
        // EditRow answers an empty text when the amount was stored, otherwise the reason it was
        // not. Without a payment amount function the limit is Money::max().
        why = PaymentWork::EditRow(*db_, config_.table, rows_[index.row()].rowId, *editColumn(index.column()), *amount,
                                   amount_ ? amount_() : Money::max());
    } catch (const DbError& e) {
        // A database error takes the same way out as a refusal: it is shown, and the cell keeps
        // its value.
        why = e.text();
    }
    if (!why.isEmpty()) {
        Messages::show(why, QStringLiteral("Error"), Messages::Icon::Warning);
        return false;
    }
    // The row's Balance follows the edit, and the totals with it.
    const int row = index.row();
    try {
        // All rows are read, but only the one with the edited rowId is replaced, so the grid keeps
        // its order and selection without a model reset.
        for (const PaymentWorkRow& w : PaymentWork::Rows(*db_, config_.table))
            if (w.rowId == rows_[row].rowId)
                rows_[row] = w;
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    // The whole row is announced, because Balance changes along with the typed cell.
    emit dataChanged(this->index(row, 0), this->index(row, Count - 1));
    // Sent after the row is replaced, since PaymentWindow computes its totals from rows() on this
    // signal. It also marks the payment as having unsaved typing; reload and clear do not send it.
    emit amountsChanged();
    return true;
}
