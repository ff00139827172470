// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/RecordsetModel.h"

#include "platform/db/DbError.h"
#include "platform/ui/GridButtonDelegate.h"
#include "platform/ui/Messages.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace {

// Marks the model as following the recordset: view changes it causes do not move the recordset.
class SyncScope {
public:
    // The earlier value is kept and put back, so an inner scope that ends does not switch the flag
    // off for the one around it.
    explicit SyncScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~SyncScope() { flag_ = was_; }

private:
    bool& flag_;
    bool was_;
};

const QString kNoCurrentRow = QStringLiteral("Either BOF or EOF is True, or the current record has been deleted.");

} // namespace

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

// The fields are looked up again inside the reset, because fieldIndex_ runs parallel to columns_
// and the view may read cells as soon as the reset ends. The reset also drops the view's current
// cell, which the final sync restores from the recordset.
void RecordsetModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    columns_ = columns;
    resolveFields();
    endResetModel();
    syncViewToRecordset();
}

void RecordsetModel::setColumnReadOnly(int column, bool readOnly)
{
    if (column < 0 || column >= columns_.size())
        return;
    columns_[column].readOnly = readOnly;
    // The empty role list means that anything about the cells may have changed. Editability is
    // reported by flags() and has no role of its own to name.
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {});
}

void RecordsetModel::setColumnButton(int column, bool hasButton)
{
    if (column < 0 || column >= columns_.size())
        return;
    columns_[column].hasButton = hasButton;
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {HasButtonRole});
}

void RecordsetModel::resolveFields()
{
    // -1 marks a column with no field to read, as while the recordset is missing or closed. data()
    // shows such a cell empty, and flags() and setData() refuse to edit it.
    fieldIndex_.assign(size_t(columns_.size()), -1);
    if (!recordset_ || !recordset_->isOpen())
        return;
    for (int c = 0; c < columns_.size(); ++c)
        fieldIndex_[size_t(c)] = recordset_->fieldIndex(columns_[c].field);
}

void RecordsetModel::setRecordset(Recordset* recordset)
{
    // The old recordset is let go first; otherwise its signals would go on changing the rows of
    // the new one.
    for (const auto& c : std::as_const(connections_))
        disconnect(c);
    connections_.clear();
    recordset_ = recordset;
    if (recordset) {
        // The connections are kept so that the next call can undo just these. The one to destroyed
        // is queued, so onRowsReset() runs from the event loop and not in the middle of the
        // recordset's destruction.
        connections_ << connect(recordset, &Recordset::rowsReset, this, &RecordsetModel::onRowsReset)
                     << connect(recordset, &Recordset::rowInserted, this, &RecordsetModel::onRowInserted)
                     << connect(recordset, &Recordset::rowRemoved, this, &RecordsetModel::onRowRemoved)
                     << connect(recordset, &Recordset::rowChanged, this, &RecordsetModel::onRowChanged)
                     << connect(recordset, &Recordset::moveComplete, this, &RecordsetModel::syncViewToRecordset)
                     << connect(recordset, &QObject::destroyed, this, &RecordsetModel::onRowsReset, Qt::QueuedConnection);
    }
    onRowsReset();
}

void RecordsetModel::setAllowAddNew(bool allow)
{
    if (allow == allowAddNew_)
        return;
    // Switching this can add or take away the new row, which changes rowCount(), so the view has
    // to be told through a reset.
    beginResetModel();
    allowAddNew_ = allow;
    endResetModel();
    syncViewToRecordset();
}

void RecordsetModel::setAllowUpdate(bool allow)
{
    allowUpdate_ = allow;
}

bool RecordsetModel::writable() const
{
    return recordset_ && recordset_->isOpen() && recordset_->options().lock != Recordset::Lock::ReadOnly
           && !recordset_->options().updateTable.isEmpty();
}

int RecordsetModel::newRow() const
{
    // The new row sits right under the records: with 3 records they are rows 0 to 2 and the new
    // row is 3. -1 means there is none.
    return allowAddNew_ && writable() ? records_ : -1;
}

bool RecordsetModel::isNewRow(int row) const
{
    // Without the lower bound, row -1 of an invalid index would match the -1 that newRow() gives
    // when there is no new row.
    return row >= 0 && row == newRow();
}

QModelIndex RecordsetModel::currentIndexOf(int column) const
{
    if (!recordset_ || !recordset_->isOpen())
        return {};
    const int r = recordset_->currentRow();
    return r >= 0 && r < records_ ? index(r, column) : QModelIndex();
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // records_ is the count the view has been told of. The recordset's own count may already
    // differ while one of its signals is being handled, so it is not asked here.
    return records_ + (newRow() >= 0 ? 1 : 0);
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= columns_.size())
        return {};
    const GridColumn& col = columns_[index.column()];
    switch (role) {
    case Qt::TextAlignmentRole: return QVariant::fromValue(col.alignment);
    case HasButtonRole: return col.hasButton;
    case IsNewRowRole: return isNewRow(index.row());
    default: break;
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != ValueRole)
        return {};
    const int f = fieldIndex_[size_t(index.column())];
    int row = index.row();
    // While onRowRemoved() announces a removal, the recordset has already dropped the record but
    // the view still counts it. With row 2 going, the view's row 1 reads record 1, row 2 reads
    // nothing and row 3 reads record 2.
    if (removing_ >= 0 && row >= removing_)
        row = row == removing_ ? -1 : row - 1; // the rows below still have their old numbers
    // The new row has no record behind it, so it ends here as well: an invalid value for
    // ValueRole, empty text for display and editing.
    if (row < 0 || index.row() >= records_ || f < 0 || !recordset_)
        return role == ValueRole ? QVariant() : QVariant(QString());
    QVariant v = recordset_->valueAt(row, f);
    if (role == ValueRole)
        return v;
    // The replacement text applies to display alone; an editor still opens on the formatted value.
    if (role == Qt::DisplayRole && shownText_)
        if (const std::optional<QString> shown = shownText_(row, index.column()))
            return *shown;
    return col.format.format(v, recordset_->field(f).kind);
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columns_.size() ? QVariant(columns_[section].caption) : QVariant();
    if (isNewRow(section))
        return QStringLiteral("*");
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& col = columns_[index.column()];
    // The new row is governed by allowAddNew_ and the existing records by allowUpdate_, so a grid
    // can take new records while its old ones stay locked.
    const bool allowed = isNewRow(index.row()) ? allowAddNew_ : allowUpdate_;
    if (allowed && writable() && !col.readOnly && fieldIndex_[size_t(index.column())] >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

// Text is first turned into a value, then the recordset is brought to the row (or a new record is
// started), and last the value is set there. A refusal before that last step leaves the field as
// it was. The record is not saved here; that is for updateCurrentRow().
bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !recordset_ || !recordset_->isOpen())
        return false;
    const int row = index.row();
    const int f = fieldIndex_[size_t(index.column())];
    if (f < 0)
        return false;
    const GridColumn& col = columns_[index.column()];
    std::optional<QVariant> parsed = value;
    // Only text needs reading by the column's format and limits. A value of another type is passed
    // on as it is.
    if (value.metaType().id() == QMetaType::QString) {
        const ColumnInfo::Kind kind = recordset_->field(f).kind;
        const NumberInput::Limits* limits = col.limits ? &*col.limits : nullptr;
        if (NumberInput::isNumber(col.format, kind)) {
            // A number cell keeps the rule of every number box: what was typed, or refused naming its column.
            const NumberInput::Reading r = NumberInput::read(value.toString(), col.format, kind, limits);
            if (!r.value) {
                reportError(InvalidValue, NumberInput::refusal(value.toString(), col.caption.trimmed(), r.why, col.format, kind, limits));
                keepTyped(index, value.toString());
                return false;
            }
            parsed = r.value;
        } else {
            parsed = col.format.parse(value.toString(), kind);
        }
        if (!parsed) {
            reportError(InvalidValue, QStringLiteral("\"%1\" is not a valid value for %2.").arg(value.toString(), col.caption));
            keepTyped(index, value.toString());
            return false;
        }
    }
    try {
        if (isNewRow(row)) {
            // Nothing typed in the new row starts no record.
            if (parsed->isNull() || (parsed->metaType().id() == QMetaType::QString && parsed->toString().isEmpty()))
                return false;
            recordset_->addNew();
            // Sent before the typed value is set, so if a directly connected listener fills this
            // same field, what was typed replaces it.
            emit addNewStarted(row);
        } else if (row != recordset_->currentRow() && !moveRecordsetTo(row)) {
            // moveRecordsetTo() has already reported why. Going on would write the value into
            // whatever record is still current.
            return false;
        }
        recordset_->setValue(f, *parsed);
    } catch (const DbError& e) {
        reportDbError(e);
        return false;
    }
    emit cellUpdated(row, index.column());
    return true;
}

void RecordsetModel::keepTyped(const QModelIndex& index, const QString& typed)
{
    // Only text typed into the cell's editor: it closes once the refusal is said, so the cell is opened
    // again holding what was typed, for correcting, as a box keeps it.
    if (!view_ || view_->indexWidget(index) == nullptr)
        return;
    // Rows may come and go before the queued call runs. A persistent index follows its cell
    // through that, and turns invalid if the row is removed.
    const QPersistentModelIndex cell(index);
    QMetaObject::invokeMethod(
        this,
        [this, cell, typed] {
            // Checked afresh, because the view, the row or the right to edit may have gone since
            // the refusal.
            if (!view_ || !cell.isValid() || !(flags(cell) & Qt::ItemIsEditable))
                return;
            view_->setCurrentIndex(cell);
            view_->edit(cell);
            if (auto* editor = qobject_cast<QLineEdit*>(view_->indexWidget(cell))) {
                editor->setText(typed);
                editor->setFocus();
            }
        },
        Qt::QueuedConnection);
}

bool RecordsetModel::moveRecordsetTo(int row)
{
    try {
        // Positions in the recordset count from 1 and rows from 0, so row 0 is position 1.
        recordset_->setAbsolutePosition(row + 1);
        return true;
    } catch (const DbError& e) {
        reportDbError(e);
        return false;
    }
}

bool RecordsetModel::deleteCurrentRow()
{
    if (!recordset_ || !recordset_->isOpen() || !recordset_->hasCurrent() || recordset_->isCurrentDeleted()) {
        reportError(RowNotAvailable, kNoCurrentRow);
        return false;
    }
    // Read before the deletion, since it is needed afterwards to choose the row to go on at.
    const int row = recordset_->currentRow();
    // A hook that answers true calls the deletion off, and nothing is reported from here.
    if (beforeDelete_ && beforeDelete_(row))
        return false;
    try {
        recordset_->deleteCurrent();
    } catch (const DbError& e) {
        reportDbError(e);
        return false;
    }
    // The grid goes on at the row that took the deleted one's place (or the new last row).
    const int count = recordset_->recordCount();
    // Deleting row 4 of 5 leaves 4 records, and min(4, 3) goes to the new last row 3. Deleting row
    // 1 stays at 1, now the record that followed. With none left there is nowhere to move.
    if (count > 0)
        moveRecordsetTo(std::min(row, count - 1));
    // True even if the move failed, because the record itself is gone.
    return true;
}

bool RecordsetModel::updateCurrentRow()
{
    if (!recordset_ || !recordset_->isOpen())
        return false;
    try {
        recordset_->update();
        return true;
    } catch (const DbError& e) {
        reportDbError(e);
        return false;
    }
}

void RecordsetModel::reportError(int code, const QString& text)
{
    // A listener can clear the flag through the pointer to show the error in its own way. It must
    // be connected directly: the flag is a local that is gone once this method returns.
    bool showMessage = true;
    emit error(code, text, &showMessage);
    if (showMessage)
        Messages::show(text);
}

void RecordsetModel::reportDbError(const DbError& e)
{
    // WriteFailed stands unless a more exact code fits. A cancelled edit is told by its message
    // text alone, so that text must stay the same as the one the error carries.
    int code = WriteFailed;
    if (e.kind() == DbError::Kind::NotFound)
        code = RowNotAvailable;
    else if (e.kind() == DbError::Kind::Other && e.text() == QLatin1String("Operation was canceled."))
        code = EditCanceled;
    reportError(code, e.text());
}

void RecordsetModel::attach(QTableView* view)
{
    // The previous view is released first, so that its keys and its current cell no longer act on
    // this recordset.
    if (view_) {
        view_->removeEventFilter(this);
        if (view_->selectionModel())
            disconnect(view_->selectionModel(), nullptr, this, nullptr);
    }
    view_ = view;
    if (!view)
        return;
    // Setting the model gives the view a new selection model, so this has to come before
    // currentChanged is connected below.
    view->setModel(this);
    view->setItemDelegate(new GridButtonDelegate(view, this));
    // Enter ends an edit with SubmitModelCache. The view's own slot, connected first, has stored the cell
    // and closed the editor by now: the next key already finds the next row.
    connect(view->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
        // The connection outlives a change of view or model, hence the check that the attached
        // view still shows this model.
        if (!enterGoesDown_ || hint != QAbstractItemDelegate::SubmitModelCache || !view_ || view_->model() != this)
            return;
        const QModelIndex current = view_->currentIndex();
        // On the last row the cell stays where it is. Otherwise the step goes through
        // onViewCurrentChanged(), which moves the recordset along.
        if (current.isValid() && current.row() + 1 < rowCount())
            view_->setCurrentIndex(index(current.row() + 1, current.column()));
    });
    view->installEventFilter(this);
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, &RecordsetModel::onViewCurrentChanged);
    syncViewToRecordset();
}

void RecordsetModel::pressButton(const QModelIndex& index)
{
    if (index.isValid() && index.column() < columns_.size() && columns_[index.column()].hasButton)
        emit buttonClicked(index.row(), index.column());
}

void RecordsetModel::syncViewToRecordset()
{
    if (!view_ || !view_->selectionModel() || view_->model() != this)
        return;
    // Setting the current cell below calls onViewCurrentChanged(); with the flag set, that does
    // not try to move the recordset in turn.
    SyncScope scope(syncing_);
    QItemSelectionModel* sel = view_->selectionModel();
    const int r = recordset_ && recordset_->isOpen() ? recordset_->currentRow() : -1;
    if (r < 0 || r >= records_) {
        // With no current record the selection is cleared, except on the new row, which has no
        // record to agree with and where the user may be about to type.
        if (sel->currentIndex().isValid() && !isNewRow(sel->currentIndex().row()))
            sel->clear();
        return;
    }
    // The user's column is kept as the row changes. With no current cell the column is -1, which
    // becomes 0.
    const int column = std::max(sel->currentIndex().column(), 0);
    // The right row may be current yet not selected, for example after a click that failed to move
    // the recordset, so both are checked.
    if (sel->currentIndex().row() != r || !sel->isRowSelected(r, {})) {
        const QModelIndex target = index(r, std::min(column, std::max(columnCount() - 1, 0)));
        sel->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view_->scrollTo(target);
    }
}

void RecordsetModel::onViewCurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Changes made by the model itself skip this part; those of the user move the recordset to the
    // row chosen.
    if (!syncing_ && current.isValid() && recordset_ && recordset_->isOpen()) {
        bool ok = true;
        if (isNewRow(current.row())) {
            // Stepping onto the new row leaves the row being edited, which saves it.
            if (recordset_->editMode() != Recordset::EditMode::None)
                ok = updateCurrentRow();
        } else if (current.row() != recordset_->currentRow()) {
            ok = moveRecordsetTo(current.row());
        }
        if (!ok) {
            // The recordset stayed where it was: so does the grid. A click goes on to select the row it
            // hit after this signal, so the selection is put right once more when that is done.
            syncViewToRecordset();
            QMetaObject::invokeMethod(this, &RecordsetModel::syncViewToRecordset, Qt::QueuedConnection);
            return;
        }
    }
    if (view_)
        view_->viewport()->update(); // the cell buttons follow the current row
    // Also sent for changes the model makes itself. An invalid index gives -1 for its row and
    // column.
    emit currentCellChanged(current.row(), current.column(), previous.row(), previous.column());
}

bool RecordsetModel::eventFilter(QObject* watched, QEvent* event)
{
    // While a cell is edited its editor has the keys, so these are the grid's own.
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && allowDelete_) {
            // On the new row there is no record to delete. The key is still used up, so the view
            // does not act on it.
            if (!isNewRow(view_->currentIndex().row()))
                deleteCurrentRow();
            return true;
        }
        const bool dropDown = key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier);
        if (dropDown && view_->currentIndex().data(HasButtonRole).toBool()) {
            pressButton(view_->currentIndex());
            return true;
        }
    }
    return QAbstractTableModel::eventFilter(watched, event);
}

void RecordsetModel::onRowsReset()
{
    {
        // A reset can change the view's current cell, which must not move the recordset. The flag
        // covers the reset, and the sync after it sets its own.
        SyncScope scope(syncing_);
        beginResetModel();
        resolveFields();
        records_ = recordset_ && recordset_->isOpen() ? recordset_->recordCount() : 0;
        endResetModel();
    }
    syncViewToRecordset();
}

void RecordsetModel::onRowInserted(int row)
{
    const int count = recordset_->recordCount();
    // A row number or count that does not fit a single insertion means the model has lost step
    // with the recordset, so all rows are read again.
    if (row < 0 || row > records_ || count != records_ + 1) {
        onRowsReset();
        return;
    }
    SyncScope scope(syncing_);
    if (row == records_ && newRow() >= 0) {
        // The new row became a record: a fresh new row appears under it.
        beginInsertRows({}, row + 1, row + 1);
        records_ = count;
        endInsertRows();
        emit dataChanged(index(row, 0), index(row, std::max(columnCount() - 1, 0)));
        emit headerDataChanged(Qt::Vertical, row, row + 1);
    } else {
        beginInsertRows({}, row, row);
        // The count changes between begin and end, as Qt requires: the view must see the old count
        // before the insertion and the new one after it.
        records_ = count;
        endInsertRows();
    }
}

void RecordsetModel::onRowRemoved(int row)
{
    const int count = recordset_->recordCount();
    if (row < 0 || row >= records_ || count != records_ - 1) {
        onRowsReset();
        return;
    }
    SyncScope scope(syncing_);
    // Views and editors may read cells while the removal is announced, when rows still have their
    // old numbers. data() shifts its reading for just that call; once records_ is lowered, the
    // numbers agree again.
    removing_ = row;
    beginRemoveRows({}, row, row);
    removing_ = -1;
    records_ = count;
    endRemoveRows();
}

void RecordsetModel::onRowChanged(int row)
{
    // A differing count means rows came or went without being told one by one, so row can no
    // longer be relied on to name the same record.
    if (!recordset_ || recordset_->recordCount() != records_) {
        onRowsReset();
        return;
    }
    if (row >= 0 && row < records_ && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}
