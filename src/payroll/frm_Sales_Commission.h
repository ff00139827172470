// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableView;
class RecordsetModel;

// The salespeople's unpaid commission lines, one row per line of a posted invoice or return, with the
// commission on the sale or on the profit; the Pay buttons choose which documents the next pay run pays.
class frm_Sales_Commission : public QWidget {
    Q_OBJECT
public:
    explicit frm_Sales_Commission(QWidget* parent = nullptr);
    ~frm_Sales_Commission() override;

    RecordsetModel* gridModel() const { return model_; }
    Recordset* gridRecordset() const { return rs_; }

    void BuildCommissionQuery();
    void cmdDateComm_Click();
    void cmdEmpLookup_Click();
    void cmdSSelectAll_Click();
    void CmdClearComm_Click();
    void dtgrdDataGrid_ButtonClick();

private:
    // The cut-off date, today's when the box is empty; none (after a message) when it is no date.
    std::optional<QDate> cutOff();
    void showCurrentEmployee();

    QLineEdit* txtfields0 = nullptr;
    QLineEdit* txtCommission[3] = {};
    QPushButton* cmdDateComm = nullptr;
    QPushButton* cmdEmpLookup = nullptr;
    QPushButton* cmdSSelectAll = nullptr;
    QPushButton* CmdClearComm = nullptr;
    QTableView* dtgrdDataGrid = nullptr;
    RecordsetModel* model_ = nullptr;
    QPointer<Recordset> rs_;
};
