// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/RecordsetModel.h"
#include "posting/OpeningRows.h"

#include <QWidget>
#include <functional>

class QLabel;
class QTableView;

// What one opening-balance window shows of a party's opening rows: its rows' rules come from the
// customers' or the vendors' engine; the window adds the grid's columns and its pick lists.
struct OpeningBalanceConfig {
    QString objectName;
    QString caption;
    OpeningRowsRules rows;

    QList<GridColumn> columns;
    QList<int> hiddenColumns;
    int dateColumn = -1; // its cell button opens the calendar with calendarCode
    int calendarCode = 0;
    // A cell button other than the date's: `window` is the opener the pick list writes into.
    std::function<void(QWidget* window, int column)> pick;
};

// The opening-balance grid window: opened for one party (the caller's recordset positioned on it), it
// shows the party's opening rows, saves every row as soon as it is started or edited, and on closing
// asks for what a row with an amount still lacks; the rows' rules are OpeningRows'.
class OpeningBalanceWindow : public QWidget {
    Q_OBJECT
public:
    explicit OpeningBalanceWindow(OpeningBalanceConfig config, QWidget* parent = nullptr);
    ~OpeningBalanceWindow() override;

    // The party the window is for, read from the caller's recordset at its current row.
    void OpenForm(Recordset* rsParty);

    void cmdClose_Click();
    void grdDataGrid_ButtonClick(int column);

    Recordset* list() const { return rows_.list(); }
    QTableView* grid() const { return grdDataGrid; }
    qlonglong startingMark() const { return rows_.startingMark(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void saveCurrentRow();
    void edited(int column);
    void wrote();
    bool checkRows();
    bool readyToClose();
    void makeCurrent(int row);
    int buttonColumnOf(const QString& field) const;

    OpeningBalanceConfig config_;
    OpeningRows rows_;
    RecordsetModel* model_ = nullptr;
    QTableView* grdDataGrid = nullptr;
    QLabel* lblfields = nullptr;
    bool loaded_ = false;
};
