// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payroll/engine/PayrollCheckRun.h"
#include "payroll/engine/PayrollRegister.h"
#include "platform/db/Recordset.h"
#include "platform/ui/RecordsetModel.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <functional>

class ProgressRun;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// The pay run: the employees' pay records in a grid, marked for payment with their hours, the pay
// period and the bank account; Create Payroll calculates every marked employee and writes the checks
// into the payroll register.
class frm_Pay_Employees : public QWidget {
    Q_OBJECT
public:
    explicit frm_Pay_Employees(QWidget* parent = nullptr);
    ~frm_Pay_Employees() override;
    // The size the window opens at (a child window of the main window takes it, within the screen).
    QSize sizeHint() const override;

    // The check print run that Print Checks starts; without one the button is disabled.
    using PrintRun = std::function<void(frm_Pay_Employees&)>;
    static void setPrintRun(PrintRun run);
    static const PrintRun& printRun();
    // What the print run reads of the screen: the check kind, the bank box and the check date box (its
    // date, invalid when the text is none).
    bool computerChecks() const;
    QString bankAccountText() const;
    QDate checkDate() const;
    QString checkDateText() const;
    // The unprinted checks that "Checks to Print:" sums, as read for it: the run prints those or nothing.
    const QList<PayrollCheckRun::ShownCheck>& checksShown() const { return checksShown_; }

    RecordsetModel* gridModel() const { return model_; }
    // The pay period as typed, for the manual check.
    QString periodStartText() const;
    QString periodEndText() const;
    // Shows the net pay of the unprinted checks again (a manual check added one).
    void RefreshChecksToPrint();
    // While its print run lasts (its question whether the checks printed correctly included) the window
    // does not close: the run goes on with it and the company it prints in.
    void setPrinting(bool printing) { printing_ = printing; }
    static QString PrintingText();
    // Asked on closing while dates typed have not been used by Create Payroll (or a check run).
    static QString ClosingQuestion();
    // The check run used the dates.
    void datesUsed() { datesTyped_ = false; }
    // Create Payroll and the calculations without a check date.
    static QString NoCheckDateText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Records in the setup checklist whether the pay run lists employees.
    void closeEvent(QCloseEvent* event) override;

public slots:
    // Coming back to the window: the pay marks, hours and check amounts, the bank's balance and the
    // checks to print as they are now (changed, printed, posted or voided elsewhere). Hours being typed
    // stay as they are. A failure to read them is told once.
    void showStored();
    // The same after a failure that has been told: one that keeps it from reading is not told again.
    void showStoredQuietly();

public:
    Recordset* gridRecordset() const { return rs_; }

    void FillEmployeeGrid();
    void cmdSelect_Click();
    void CmdClear_Click();
    // The employees the grid lists, in its order.
    QStringList listedEmployees();
    void cmdCreatePayroll_Click();
    // Asks before checks pay more hours than their pay period holds; true to go on.
    bool hoursConfirmed();
    // Asks before a run computes with rates and bases not confirmed for the check year.
    bool ratesConfirmed(int year);
    // Asks before a run computes with a tax table of another year than the check year.
    bool tableYearConfirmed(int year);
    // The check amounts of the employees marked to pay that were figured on stand-ins for the check
    // year (rates not confirmed for it, another year's tax table) are shown marked, and the mark told
    // beneath the grid.
    QLabel* standInNote() const { return lblStandIns; }
    void grdDataGrid_ButtonClick();
    void cmdPrintChecks_Click();
    void cmdManualChecks_Click();
    void cmdLookup_Click();
    // The current row's hours were typed in.
    void hoursChanged();

private:
    // The check date's year; none, after the box's refusal, when the check date is none.
    std::optional<int> checkYear() const;
    QString currentEmployee() const;
    // Calculates the current employee, or every selected one, and shows what the run had to say.
    // Shown in `progress` while it calculates, when given.
    bool calcPayroll(bool allEmployees, ProgressRun* progress = nullptr);
    // Runs what a click or a choice does; a database failure is told and the window shows what is stored.
    void guarded(const std::function<void()>& action);
    void showCurrentEmployee();
    void applyCommissionSetting();
    void showChecksToPrint();
    // After the user has left the pay period's boxes: says so when the period ends before it begins.
    void checkPeriodOrder();
    void showBank();
    // An edit of the grid not yet saved.
    bool typing() const;
    // The grid and the checks to print read again, after a save of the window's own.
    void showSaved();
    // The checks to print, the bank and, unless hours are being typed, the grid as stored; throws DbError.
    void readStored();
    // The marks and hours of the listed employees as the grid shows them.
    QList<PayrollRegister::Shown> shownMarks() const;
    // What the check amounts of the check year are figured on that is not that year's own; read again
    // with the grid and when the check date changes.
    void readStandIns();
    QString checkAmountShown(int row) const;

    QLineEdit* txtFieldsDate[3] = {};
    QRadioButton* optCheck[2] = {};
    QLineEdit* txtFields = nullptr;
    QLabel* lblNameBank = nullptr;
    QLabel* lblAcctBal = nullptr;
    QLabel* lblCheckPrints = nullptr;
    QLabel* lblID = nullptr;
    QLabel* lblName = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QTableView* grdDataGrid = nullptr;
    QLabel* lblStandIns = nullptr;
    QStringList standIns_; // what the marked check amounts are figured on that is not the check year's own
    QPushButton* cmdPrintChecks = nullptr;
    QPushButton* cmdCommissions = nullptr;
    RecordsetModel* model_ = nullptr;
    QPointer<Recordset> rs_;
    bool periodEdited_ = false;
    bool printing_ = false;
    bool datesTyped_ = false; // a date typed or picked since the window opened or the dates were last used
    QList<PayrollCheckRun::ShownCheck> checksShown_;
};
