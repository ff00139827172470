// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/RecordsetModel.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>

class QTableView;

// The withholding allowance rows (one allowance's amount per pay period), edited in a grid whose
// every finished cell is saved at once; an empty table gets the eight default allowances.
class frm_Allowances : public QDialog {
    Q_OBJECT
public:
    explicit frm_Allowances(QWidget* parent = nullptr);
    ~frm_Allowances() override;

    // The pay period list (caller "Allowances"). Replaceable (tests).
    using Picker = std::function<std::optional<QString>()>;
    static void setPeriodPicker(Picker picker);

    Recordset* rsAllowances() const { return rs_; }
    RecordsetModel* gridModel() const { return model_; }
    void grdDataGrid_ButtonClick(int column);

protected:
    void done(int result) override;

private:
    void saveCurrentRow();

    QTableView* grdDataGrid = nullptr;
    RecordsetModel* model_ = nullptr;
    QPointer<Recordset> rs_;
    bool unloaded_ = false;
};
