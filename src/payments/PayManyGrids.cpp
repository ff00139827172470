// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payments/PayManyGrids.h"

#include "platform/ui/DisplayFormat.h"
#include "platform/ui/NumberInput.h"

#include <QLocale>

namespace {

QString amountText(Money m)
{
    return m.toCurrencyString();
}

// An invalid date, such as one that was never set, shows as an empty cell.
QString dateText(const QDate& d, const QString& pattern)
{
    return d.isValid() ? d.toString(pattern) : QString();
}

QVariant alignedRight()
{
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
}

} // namespace

PayManyVendorModel::PayManyVendorModel(QObject* parent) : QAbstractTableModel(parent) {}

// Reads the whole list again inside a model reset, so views drop their old indexes. Without a
// database the grid becomes empty.
void PayManyVendorModel::reload()
{
    beginResetModel();
    rows_ = db_ ? PayMany::Vendors(*db_) : QList<PayMany::VendorRow>{};
    endResetModel();
}

// Compares IDs exactly, letter case included, and gives -1 when the vendor is not listed.
int PayManyVendorModel::rowOf(const QString& vendorId) const
{
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].vendorId == vendorId)
            return i;
    return -1;
}

// Turns the vendor's selection over in the database first and in the row after it, so an exception
// from the database leaves the row showing its old state. A row outside the list is ignored.
void PayManyVendorModel::togglePay(int row)
{
    if (!db_ || row < 0 || row >= rows_.size())
        return;
    PayMany::VendorRow& v = rows_[row];
    PayMany::SetSelected(*db_, v.vendorId, !v.selected);
    v.selected = !v.selected;
    emit dataChanged(index(row, Pay), index(row, Pay));
    emit amountsChanged(v.vendorId);
}

int PayManyVendorModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent has to answer 0; columnCount does the same.
    return parent.isValid() ? 0 : int(rows_.size());
}

int PayManyVendorModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PayManyVendorModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const PayMany::VendorRow& v = rows_[index.row()];
    if (role == Qt::TextAlignmentRole && (index.column() == Owed || index.column() == Payment))
        return alignedRight();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Pay: return v.selected ? QStringLiteral("Yes") : QStringLiteral("No");
    case VendorId: return v.vendorId;
    case VendorName: return v.name;
    case Owed: return amountText(v.owed);
    // The editor opens on the plain number, while the cell shows the currency text.
    case Payment: return role == Qt::EditRole ? v.payment.toPlainString(2) : amountText(v.payment);
    case LatestDue: return dateText(v.dueDate, QStringLiteral("MM/dd/yyyy"));
    }
    return {};
}

QVariant PayManyVendorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The captions stand in the order of the Column enum; a new column needs its caption at the
    // same place, or the index runs past the array.
    static const char* const captions[] = {"Pay", "Vendor ID", "Vendor Name", "Owed", "Payment", "Latest Due Date"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(captions[section]) : QVariant();
}

Qt::ItemFlags PayManyVendorModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Payment)
        f |= Qt::ItemIsEditable;
    return f;
}

// Reads the typed text, has PayMany store the payment, then refreshes the row. Each refused entry
// emits refused() with the reason and returns false, leaving the row as it was.
bool PayManyVendorModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // An invalid index has column -1, so the Payment test turns it away too.
    if (!db_ || role != Qt::EditRole || index.column() != Payment || index.row() >= rows_.size())
        return false;
    PayMany::VendorRow& v = rows_[index.row()];
    // The rule of every number cell: an amount in whole cents, as the cell shows it (an empty cell is 0).
    const QString text = value.toString();
    const NumberInput::Reading r = NumberInput::read(text, DisplayFormat::currency(), ColumnInfo::Kind::Money);
    if (!r.value) {
        emit refused(NumberInput::refusal(text, headerData(Payment, Qt::Horizontal, Qt::DisplayRole).toString(), r.why,
                                          DisplayFormat::currency(), ColumnInfo::Kind::Money));
        return false;
    }
    // An empty cell reads as a null value, which is a payment of zero and not an error.
    const std::optional<Money> typed = r.value->isNull() ? Money() : Money::fromVariant(*r.value);
    // SetPayment answers with the reason for a refusal; an empty string means the amount was
    // taken.
    if (const QString why = PayMany::SetPayment(*db_, v.vendorId, *typed); !why.isEmpty()) {
        emit refused(why);
        return false;
    }
    // Copied first because v refers to the very row that is replaced below.
    const QString vendorId = v.vendorId;
    const int row = index.row();
    // The row is read back so that the cells show what is now stored. It is found by position, so
    // Vendors() must list the vendors in the same order as rows_.
    rows_[row] = PayMany::Vendors(*db_).value(row);
    // The whole row is announced, since every cell of it was replaced.
    emit dataChanged(this->index(row, 0), this->index(row, ColumnCount - 1));
    emit amountsChanged(vendorId);
    return true;
}

PayManyDocumentModel::PayManyDocumentModel(QObject* parent) : QAbstractTableModel(parent) {}

// The ID and its rows change within one reset, so a view does not see one vendor's ID with
// another's documents.
void PayManyDocumentModel::showVendor(const QString& vendorId)
{
    beginResetModel();
    vendorId_ = vendorId;
    rows_ = db_ && !vendorId.isEmpty() ? PayMany::Documents(*db_, vendorId) : QList<PayMany::DocumentRow>{};
    endResetModel();
}

int PayManyDocumentModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int PayManyDocumentModel::columnCount(const QModelIndex& parent) const
{
    // This count has to agree with the captions in headerData and the cases in data().
    return parent.isValid() ? 0 : 7;
}

QVariant PayManyDocumentModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    // The columns from 3 on are the money columns.
    if (role == Qt::TextAlignmentRole && index.column() >= 3)
        return alignedRight();
    if (role != Qt::DisplayRole)
        return {};
    const PayMany::DocumentRow& d = rows_[index.row()];
    switch (index.column()) {
    case 0: return d.invoiceNo;
    case 1: return d.type;
    // No leading zeros here, unlike the vendor grid: March 5 starts "3/5/" here and "03/05/"
    // there.
    case 2: return dateText(d.dueDate, QStringLiteral("M/d/yyyy"));
    case 3: return amountText(d.originalAmount);
    case 4: return amountText(d.discount);
    case 5: return amountText(d.applied);
    case 6: return amountText(d.balance);
    }
    return {};
}

QVariant PayManyDocumentModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const captions[] = {"Invoice No", "Transaction", "Due Date", "Orig Amount", "Disc. Amt", "Applied Amt", "Balance"};
    return section >= 0 && section < 7 ? QString::fromLatin1(captions[section]) : QVariant();
}
