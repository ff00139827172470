// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payroll/engine/WithholdingRules.h"
#include "platform/db/Recordset.h"
#include "platform/ui/RecordsetModel.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QTableView;

// The bracket rows of the federal withholding table in a grid, narrowed to one pay period and one
// filing status; new rows take the chosen words. Opens the allowances and the two word lists.
class frm_Pyrl_Withholding : public QWidget {
    Q_OBJECT
public:
    explicit frm_Pyrl_Withholding(QWidget* parent = nullptr);
    // A child window of the main window opens at this size.
    QSize sizeHint() const override;
    ~frm_Pyrl_Withholding() override;

    // The word lists: the word chosen, or none when the list was cancelled. Replaceable (tests).
    using Picker = std::function<std::optional<QString>()>;
    static void setPeriodPicker(Picker picker);
    static void setStatusPicker(Picker picker);

    QString sPayrollPeriod; // the period the period list handed back
    Recordset* rsWithholding() const { return rs_; }
    RecordsetModel* gridModel() const { return model_; }

    void cbCombo_Click();
    void grdDataGrid_ButtonClick(int column);
    void cmdAllowances_Click();
    bool newRowPending() const { return bNewRow; }

private:
    void openQuery(const QString& sql, const QVariantList& params);
    void grdDataGrid_OnAddNew();
    void SaveNewRow();
    void writeCell(int column, const QString& text);
    WithholdingRules::Row currentRow() const;
    std::optional<QString> rowRefusal() const;
    // Saves the row being typed, or drops it when it cannot be saved and the user agrees; false: it stays.
    bool settlePendingRow();

    QComboBox* cbPeriod = nullptr;
    QComboBox* cbStatus = nullptr;
    QTableView* grdDataGrid = nullptr;
    RecordsetModel* model_ = nullptr;
    QPointer<Recordset> rs_;
    bool bNewRow = false;
    QString shownPeriod_, shownStatus_; // the choice the grid's rows were selected by
};
