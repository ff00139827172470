// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"
#include "platform/ui/RecordsetModel.h"

class QTableView;

// A pop-up reference list inside the main window (browse record form): one table in a read-only grid,
// Refresh, Close and navigation. A click on a column heading reads the table again ordered by that
// column; the notes column, which cannot be ordered, orders by the column to its left.
class PopupListForm : public RecordForm {
    Q_OBJECT
public:
    struct List {
        QString formName;
        QString caption;
        QString select;        // what the list opens with, in key order
        QString orderedSelect; // the same up to and including "Order by ["
        QString table;         // whose catalog gives the columns' kinds (money shows as money)
        QList<GridColumn> columns;
        QString notesField;
    };
    explicit PopupListForm(const List& list, QWidget* parent = nullptr);

    QTableView* grid() const { return grdDataGrid; }
    RecordsetModel* gridModel() { return &model_; }
    // The heading click of grid column `column` (0-based).
    void grdDataGrid_HeadClick(int column);

protected:
    void afterBind() override;

private:
    List list_;
    QTableView* grdDataGrid = nullptr;
    RecordsetModel model_;
};
