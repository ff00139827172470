// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "inventory/engine/ItemHistory.h"

#include <QDialog>

class QCheckBox;
class QTableView;
class Recordset;
class RecordsetModel;

// The posted movements of one item (modal over the item window), filtered by three boxes: Sales,
// Purchases and Inventory. The rows are read for this item when a box changes; nothing is kept in the
// database.
class frm_SYS_Setup_Items_FrTranx : public QDialog {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_Items_FrTranx(QWidget* parent = nullptr);
    ~frm_SYS_Setup_Items_FrTranx() override;

    // Ticks the three boxes and shows every movement of the item.
    void OpenHistory(const QString& itemId);
    // The step of a click on a box: the rows of the ticked sides, none when no box is ticked.
    void chkTranx_Click();
    ItemHistory::Filter filter() const;
    Recordset* rows() const { return rs_; }

private:
    QString itemId_;
    QCheckBox* chk_[3] = {};
    QTableView* grid_ = nullptr;
    RecordsetModel* model_ = nullptr;
    Recordset* rs_ = nullptr;
    bool opening_ = false;
};
