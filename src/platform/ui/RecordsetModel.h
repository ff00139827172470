// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/NumberInput.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <optional>

// One column of a recordset grid.
struct GridColumn {
    QString caption;
    QString field;
    DisplayFormat format;
    bool readOnly = false;
    bool hasButton = false; // a cell button (buttonClicked) on the current row's cell
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // What a number cell takes beyond what its column holds (hours never below 0, a rate 0 to 100).
    std::optional<NumberInput::Limits> limits = std::nullopt;
};

// Serves a recordset to a QTableView: one row per visible row of the recordset, in its order, and an
// optional trailing "new row" on which typing starts AddNew. Values come straight from the snapshot
// (no query per row), so large recordsets cost nothing until shown.
//
// Edits are written with setValue: a pending change of the row, saved when the current row moves off
// it (the recordset's own rule) or by updateCurrentRow(). attach() keeps the view's current row and the
// recordset's current row in step both ways; a move the recordset refuses (its save failed) puts the
// view back on the recordset's row and reports the failure through error().
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The failures a grid reports through error(). RowNotAvailable, EditCanceled and RowDeleted are the
    // benign ones a form may silence; the others carry the database's or the user's problem.
    enum ErrorCode {
        WriteFailed = 6152,     // the database refused a save (its text says why)
        EditCanceled = 6153,    // a change refused by a willChangeRecord handler
        RowNotAvailable = 7007, // the action needs a current row and there is none
        InvalidValue = 7008,    // typed text that is no value of the column
        RowDeleted = 7011,      // the row was deleted meanwhile
    };
    enum Role { ValueRole = Qt::UserRole + 1, HasButtonRole, IsNewRowRole };

    explicit RecordsetModel(QObject* parent = nullptr);

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return columns_; }
    void setColumnReadOnly(int column, bool readOnly);
    void setColumnButton(int column, bool hasButton);

    // The recordset shown (a chapter when the grid shows a document's lines); null empties the grid.
    void setRecordset(Recordset* recordset);
    Recordset* recordset() const { return recordset_; }

    void setAllowAddNew(bool allow);
    void setAllowUpdate(bool allow);
    void setAllowDelete(bool allow) { allowDelete_ = allow; }
    // Whether closing the grid's window saves a pending change of the current row as leaving the row
    // would (the default), or leaves it to the window, which asks about it through its own save.
    void setSavedByClosing(bool saved) { savedByClosing_ = saved; }
    // Whether Enter, ending a cell's edit, goes on to the same cell of the next row (the new row after the
    // last), so that a list typed entry after entry takes each entry on a row of its own. Off by default.
    void setEnterGoesDown(bool down) { enterGoesDown_ = down; }
    bool savedByClosing() const { return savedByClosing_; }

    // Asked for each shown cell (row, column); a text answered is shown instead of the formatted value.
    void setShownText(std::function<std::optional<QString>(int row, int column)> shown) { shownText_ = std::move(shown); }
    // Asked before the current row is deleted; answering true cancels the delete.
    void setBeforeDelete(std::function<bool(int row)> cancelDelete) { beforeDelete_ = std::move(cancelDelete); }
    // Deletes the recordset's current row (not the new row); false when nothing was deleted.
    bool deleteCurrentRow();
    // Saves the pending change of the current row; false (and error()) when the recordset refused it.
    bool updateCurrentRow();

    bool isNewRow(int row) const;
    int newRow() const; // the new row's index, -1 when there is none
    QModelIndex currentIndexOf(int column = 0) const;

    // Shows the model in the view and keeps the current rows in step; Delete deletes the current row.
    void attach(QTableView* view);
    QTableView* view() const { return view_; }
    // Asks for the cell button of a cell (what a click on the button does).
    void pressButton(const QModelIndex& index);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void addNewStarted(int row);           // typing in the new row started a row
    void cellUpdated(int row, int column); // a cell's value was written
    void currentCellChanged(int row, int column, int previousRow, int previousColumn);
    void buttonClicked(int row, int column);
    // A failure; set *showMessage to false to keep the grid from showing the text in a message box.
    void error(int code, const QString& text, bool* showMessage);

private:
    void resolveFields();
    int records() const { return records_; }
    bool writable() const;
    void reportError(int code, const QString& text);
    // A refused cell's editor opens again with the text typed into it.
    void keepTyped(const QModelIndex& index, const QString& typed);
    void reportDbError(const class DbError& e);
    bool moveRecordsetTo(int row);
    void syncViewToRecordset();
    void onRowsReset();
    void onRowInserted(int row);
    void onRowRemoved(int row);
    void onRowChanged(int row);
    void onViewCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QList<GridColumn> columns_;
    std::vector<int> fieldIndex_;
    QPointer<Recordset> recordset_;
    QList<QMetaObject::Connection> connections_;
    int records_ = 0;
    bool allowAddNew_ = false;
    bool allowUpdate_ = true;
    bool allowDelete_ = false;
    bool savedByClosing_ = true;
    bool enterGoesDown_ = false;
    std::function<bool(int)> beforeDelete_;
    std::function<std::optional<QString>(int, int)> shownText_;
    QPointer<QTableView> view_;
    bool syncing_ = false;
    int removing_ = -1; // while a removal is announced: the row that went (the recordset has shifted already)
};
