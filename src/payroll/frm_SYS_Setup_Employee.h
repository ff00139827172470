// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/FieldBinder.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

class EmployeeItemGrid;
class EmployeeItemList;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

// The employees, one at a time: the personal row and the pay row of one id in bound boxes, and beside
// them the employee's payroll items in a grid (additions on the first tab, deductions and taxes on the
// second). The item list belongs to the employee it was loaded for and is stored only under that id.
class frm_SYS_Setup_Employee : public QWidget {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_Employee(QWidget* parent = nullptr);
    ~frm_SYS_Setup_Employee() override;
    // The size the window opens at (a child window of the main window takes it, within the screen).
    QSize sizeHint() const override;

    // The employee lookup (it writes the chosen id into txtFields(1)), replaceable (tests); and the date
    // pick that writes txtFields(10), the pop-up calendar once the menu entries are installed.
    using Picker = std::function<void(frm_SYS_Setup_Employee& form)>;
    static void setEmployeeLookup(Picker lookup);
    static void setDatePicker(Picker picker);

    Recordset* payRecordset() const { return rsPay_; }
    Recordset* itemRecordset() const { return rsItems_; }
    EmployeeItemList* itemList() const { return items_.get(); }
    EmployeeItemGrid* itemGrid() const { return grid_; }
    QLineEdit* txtFields(int index) const { return fields_.value(index); }

    void FindEmployee();
    void ShowItemList(bool additions);
    void cmdEmpID_Click();
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdRefresh_Click();
    void cmdCreatePyrll_Click();
    void cmdBeginning_Click();
    void cmdDate_Click();
    void cbAE_Click(int index);
    void grdDataGrid_ButtonClick(int column);

public slots:
    // Coming back to the window, or a quarter of beginning balances posted: the year-to-date boxes show
    // the stored figures; nothing typed elsewhere in the window is touched.
    void showStored();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class State { None, Shown, NewPending };

    void buildWindow();
    QWidget* buildPersonal();
    QWidget* buildEarnings();
    QWidget* buildTaxes();
    void bindAll();
    void openEmployee(const QString& personalId, const QString& payId, const QString& newId);
    void clearEmployee();
    void saveItems();
    void showMethod();
    void showYearToDate();
    void applyPayTypeRule(int index, bool write);
    void setState(State state);
    void idBoxLeft();
    // A new employee not saved yet, or an edit of the one shown.
    bool hasChanges() const;
    // Asks "Save changes?" over a new employee not saved yet, or changes to the one shown: saved or dropped
    // as the user answers; false when they stay (Cancel, or a save refused).
    bool settleChanges();
    // Update's save; false when it was refused or failed (it has said why).
    bool save();
    // The closing question's Yes: with no employee shown, the id typed finds or creates one first.
    bool saveTyped();
    // What was typed in the boxes while no employee was shown, or since Add: a new employee takes it, and
    // so does a stored one whose id is typed then.
    struct Typed {
        QList<std::pair<QLineEdit*, QString>> boxes;
        QList<std::pair<QComboBox*, int>> lists;
        QList<std::pair<QCheckBox*, bool>> checks;
        QList<QRadioButton*> options;
        bool isEmpty() const { return boxes.isEmpty() && lists.isEmpty() && checks.isEmpty() && options.isEmpty(); }
    };
    Typed typedWithoutEmployee() const;
    void putBack(const Typed& typed);
    // Remembers a control the user changed, for typedWithoutEmployee.
    void noteTyped(QWidget* control);

    State state_ = State::None;
    bool addedByAdd_ = false;
    bool typedSinceShown_ = false; // the user changed a box since the employee was shown or saved
    bool findWaiting_ = false;     // leaving the id box: the find waits for the event loop
    QSet<QWidget*> typedInto_;     // the controls the user changed since Add (or while nothing was shown)
    QPointer<Recordset> rsEmp_;
    QPointer<Recordset> rsPay_;
    QPointer<Recordset> rsItems_;
    FieldBinder personal_;
    FieldBinder pay_;
    std::unique_ptr<EmployeeItemList> items_;
    EmployeeItemGrid* grid_ = nullptr;
    QTableView* grdDataGrid = nullptr;
    QTabWidget* tbEmployee = nullptr;
    QHash<int, QLineEdit*> fields_;
    QHash<int, QLineEdit*> txtAE_;
    QHash<int, QLineEdit*> txtDT_;
    QHash<int, QComboBox*> cbAE_;
    QComboBox* cbDT = nullptr;
    QHash<int, QCheckBox*> chkAE_;
    QHash<int, QRadioButton*> optAE_;
    QHash<int, QLabel*> lblAE_;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdCreatePyrll = nullptr;
    QPushButton* cmdBeginning = nullptr;
};
