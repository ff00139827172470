// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payroll/engine/ManualCheck.h"
#include "platform/db/Recordset.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class EmployeeItemGrid;
class EmployeeItemList;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The manual check: one check for one employee, laid out like a check. The hours, rates, amount, FIT
// and FICA are typed for this check, the payroll items ticked (and their amounts changed) in a list of
// the window's own; Calculation shows the check and Create Payroll writes it into the payroll register
// for the next print run. The pay period comes from the Pay Employees window.
class frm_Pyrl_Check_Detail : public QWidget {
    Q_OBJECT
public:
    explicit frm_Pyrl_Check_Detail(QWidget* parent = nullptr);
    ~frm_Pyrl_Check_Detail() override;

    EmployeeItemGrid* gridModel() const { return grid_; }
    QString employee() const { return employee_; }

    void btItemID_Click();
    // Loads the employee whose id stands in Text1, with a fresh check.
    void SelectCheckEmployee();
    void cmdCalc_Click();
    void cmdCreatePayroll_Click();
    void grdDataGrid_ButtonClick(int column);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void setInputsEnabled(bool enabled);
    // The item list becomes a copy of the catalogue; showItems shows it as it stands.
    void ResetPyrlItems();
    void showItems();
    void showFigures(const PayCalculation::Figures& f);
    // What was typed, or none (after a message) when a box holds no number.
    std::optional<ManualCheck::Typed> typed();
    bool saveGridRow();
    // The check's pay period, from the Pay Employees window; says why there is none.
    std::optional<std::pair<QDate, QDate>> checkPeriod() const;
    bool CalcPayroll();

    QLabel* Label_EMP_Name = nullptr;
    QLabel* Label_doll = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* txtFieldsEmp[5] = {};
    QLineEdit* txtFields[25] = {};
    QTableView* grdDataGrid = nullptr;
    QPushButton* cmdCalc = nullptr;
    QPushButton* cmdCreatePayroll = nullptr;
    EmployeeItemGrid* grid_ = nullptr;
    QPointer<Recordset> itemsRs_;
    std::unique_ptr<EmployeeItemList> items_;
    QString employee_;
};
