// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>

class QPushButton;

// Resets every employee's year-to-date payroll totals to zero, after a confirmation; all employees
// or none.
class frm_Pyrl_Year_End : public QWidget {
    Q_OBJECT
public:
    explicit frm_Pyrl_Year_End(QWidget* parent = nullptr);
    void cmdResetPyrl_Click();

private:
    QPushButton* cmdResetPyrl = nullptr;
};
