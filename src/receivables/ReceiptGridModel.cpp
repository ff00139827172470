#include "receivables/ReceiptGridModel.h"

#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"

namespace {

enum Col { Reference, Date, Original, Paid, Discount, WriteOff, Applied, Balance, Count };

const char* const kCaptions[Count] = {"Reference", "Date", "Orig Amount", "Amount Paid", "Discount", "Write Off",
                                      "Applied Amount", "Balance"};

Money amountOf(const ReceiptWorkRow& w, int column)
{
    switch (column) {
    case Original: return w.originalAmount;
    case Paid: return w.amountPaid;
    case Discount: return w.discount;
    case WriteOff: return w.writeOff;
    case Applied: return w.applied;
    default: return w.balance;
    }
}

} // namespace

ReceiptGridModel::ReceiptGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReceiptGridModel::reload()
{
    beginResetModel();
    rows_.clear();
    if (db_) {
        try {
            rows_ = CashReceipts::Rows(*db_);
        } catch (const DbError& e) {
            Messages::show(e.text());
        }
    }
    endResetModel();
}

int ReceiptGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int ReceiptGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count;
}

QVariant ReceiptGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const ReceiptWorkRow& w = rows_[index.row()];
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Original ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Reference: return w.reference;
    case Date: return w.date.toString(QStringLiteral("MM/dd/yyyy"));
    default: {
        const Money m = amountOf(w, index.column());
        return role == Qt::EditRole ? m.toPlainString(2) : m.toCurrencyString();
    }
    }
}

QVariant ReceiptGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Count)
        return QString::fromLatin1(kCaptions[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ReceiptGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && (index.column() == Discount || index.column() == WriteOff || index.column() == Applied))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ReceiptGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !db_ || !(flags(index) & Qt::ItemIsEditable) || index.row() >= rows_.size())
        return false;
    const QString typed = value.toString().trimmed();
    const std::optional<Money> amount = typed.isEmpty() ? std::optional<Money>(Money()) : Money::parse(typed);
    if (!amount) {
        Messages::show(QStringLiteral("Please enter a number"), QStringLiteral("Error"), Messages::Icon::Warning);
        return false;
    }
    const CashReceipts::Column column = index.column() == Discount ? CashReceipts::Column::Discount
                                        : index.column() == WriteOff ? CashReceipts::Column::WriteOff
                                                                     : CashReceipts::Column::Applied;
    QString why;
    try {
        why = CashReceipts::EditRow(*db_, rows_[index.row()].rowId, column, *amount, amount_ ? amount_() : Money::max());
    } catch (const DbError& e) {
        why = e.text();
    }
    if (!why.isEmpty()) {
        Messages::show(why, QStringLiteral("Error"), Messages::Icon::Warning);
        return false;
    }
    // The row's Balance follows the edit, and the totals with it.
    const int row = index.row();
    const QList<ReceiptWorkRow> fresh = CashReceipts::Rows(*db_);
    for (const ReceiptWorkRow& w : fresh)
        if (w.rowId == rows_[row].rowId)
            rows_[row] = w;
    emit dataChanged(this->index(row, 0), this->index(row, Count - 1));
    emit amountsChanged();
    return true;
}
