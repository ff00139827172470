// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Recordset.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/NavigationKeys.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RecordsetModel;

// The tax groups: a header of group ID and name over a grid of the group's member authorities. A group
// is added and saved first; members are then picked from the tax authorities (or typed) in the grid,
// each an existing authority, at most once per group. Deleting a group takes its members with it.
class frm_SYS_Setup_Tax_Group : public QWidget {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_Tax_Group(QWidget* parent = nullptr);
    ~frm_SYS_Setup_Tax_Group() override;

    void Show();
    void setVisible(bool visible) override;

    // Read by the generic lookup: a member row is being entered in the grid.
    bool grdOnAddNew = false;

    Recordset* adoPrimaryRS() const { return adoPrimaryRS_; }
    Recordset* members() const { return members_; }
    bool isAdding() const { return isAdding_; }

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
    void cmdLookup_Click();
    // The cell button of the member grid: pick an authority for the new member row.
    void grdDataGrid_ButtonClick(int row);
    // Adds a member to the current group (the pick list's hand-back); false when refused.
    bool addMember(const QString& taxId);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void unload();
    void SetButtons(bool visible);
    bool CheckEmptyFields();
    void save();
    void bindGrid();
    void unbindGrid();
    void showAuthority();
    void updateStatus();
    QString currentGroupId() const;
    void memberWillChange(Recordset::Change change, bool* cancel);
    void guarded(const std::function<void()>& step);
    void navigate(NavigationKeys::Move m);

    bool loaded_ = false;
    bool unloaded_ = false;
    bool isAdding_ = false;
    bool isRebinding_ = false;
    Recordset::Bookmark savedBookmark_;
    Database* db_ = nullptr;
    Recordset* adoPrimaryRS_ = nullptr;
    Recordset* members_ = nullptr;
    FieldBinder binder_;
    RecordsetModel* model_ = nullptr;

    QLineEdit* txtFields0 = nullptr;
    QLineEdit* txtFields1 = nullptr;
    QLineEdit* txtTax[4] = {};
    QTableView* grdDataGrid = nullptr;
    QPushButton* cmdLookup = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdLast = nullptr;
    QLabel* lblStatus = nullptr;
};
