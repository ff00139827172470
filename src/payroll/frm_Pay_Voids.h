// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;

// Void Checks: a printed payroll check, named by bank account, employee, number and date through three
// pick lists, is voided.
class frm_Pay_Voids : public QWidget {
    Q_OBJECT
public:
    explicit frm_Pay_Voids(QWidget* parent = nullptr);

    void cmdBankAcct_Click();
    void cmdEmpID_Click();
    void cmdCheckNo_Click();
    void cmdVoid_Click();
    bool VoidPayrollCheck(const QString& employeeId, const QString& checkNo, const QLineEdit* checkDate);

protected:
private:
    void clearCheck();

    QLineEdit* txtFields[5] = {};
    QLabel* lblAccts = nullptr;
    QLabel* lblEmp = nullptr;
};
