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
