// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/NavigationKeys.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;
class RecordsetModel;

// The chart of accounts: every account in a grid, the current one in the boxes above it; accounts added,
// changed and deleted one by one, their balances and history looked at, and the whole chart replaced by a
// template chart of an industry. An empty chart can only be filled from a template.
class frm_SYS_Setup_Chart_Of_Accounts : public QWidget {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_Chart_Of_Accounts(QWidget* parent = nullptr);
    ~frm_SYS_Setup_Chart_Of_Accounts() override;
    // The size the window opens at (a child window of the main window takes it, within the screen).
    QSize sizeHint() const override;

    // Opens the chart by account number and binds the window to it (the empty chart leaves it unbound).
    void OpenChart();
    // Update, Delete, Refresh, the four moves, Balances and History together.
    void SetButtons(bool enabled);

    Recordset* adoPrimaryRS() const { return adoPrimaryRS_; }
    bool isAdding() const { return adding_; }
    int sortColumn() const { return sortColumn_; }

    void cmdAdd_Click();
    void cmdCancel_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdRefresh_Click();
    void cmdClose_Click();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void BalBut_Click();
    void HistBut_Click();
    void grdDataGrid_HeadClick(int column);
    void Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    // The template chooser.
    void cmdCOA_Click();
    void optBussType_Click(int index);
    void cmdCancelCOA_Click();
    void cmdLoadCOA_Click();
    void focusAfterChooser();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openRecordset();
    Recordset::Options chartOptions() const;
    // The chart read anew, not yet shown.
    std::unique_ptr<Recordset> readChart() const;
    void connectChart();
    void backToSavedRow(bool requery);
    // Opens Window on the current account; without one, shows the refusal.
    template <class Window> void openAccountWindow(const QString& refusal, const QString& refusalTitle);
    void bindAll();
    void unbindAll();
    void lockBoxes(bool locked);
    void setEmptyChartState();
    void addingButtons(bool adding);
    void updateStatus();
    void showBalance();
    void navigate(NavigationKeys::Move m);
    void showError(const QString& text);
    void onWillChange(Recordset::Change change, bool* cancel);
    bool reportSaveFailure(const class DbError& e);
    // An account edited, or a new one typed into, and not saved.
    bool hasPendingChanges() const;
    // Yes to the closing question: Save for a new account, Update for an edited one; false when
    // nothing was stored.
    bool saveBeforeClosing();
    QString currentAccount() const;
    int rows() const;

    QPointer<Recordset> adoPrimaryRS_;
    FieldBinder binder_;
    RecordsetModel* model_ = nullptr;
    bool adding_ = false;
    Recordset::Bookmark savedBookmark_;
    int sortColumn_ = -1;
    bool unloaded_ = false;
    bool refusedHere_ = false;

    QLineEdit* txtCOA0 = nullptr; // number
    QLineEdit* txtCOA1 = nullptr; // name
    QLineEdit* txtCOA2 = nullptr; // balance (shown only)
    QLineEdit* txtCOA3 = nullptr; // type
    QComboBox* cbCOA1 = nullptr;  // balance type
    QTableView* grdDataGrid = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;
    NavigationKeys::Bar nav_; // cmdFirst, cmdPrevious, cmdNext, cmdLast and lblStatus
    QPushButton* BalBut = nullptr;
    QPushButton* HistBut = nullptr;
    QPushButton* cmdCOA = nullptr;
    QFrame* frCOA = nullptr;
    QListWidget* lstBussType = nullptr;
    QList<QRadioButton*> optBussType;
    QLabel* lblBussType = nullptr;
    QPushButton* cmdLoadCOA = nullptr;
    QPushButton* cmdCancelCOA = nullptr;
};
