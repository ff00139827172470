// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>

class QLineEdit;
class QTableView;
class Recordset;
class RecordsetModel;

// The components of one assembly, one level deep (modeless beside the item window): each row names a
// component item and how many of it one assembly takes. A component is added through the item pick list
// and starts with quantity 0; cells are saved when the row is left, removals at once.
class frm_SYS_Setup_Items_Assemblies : public QWidget {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_Items_Assemblies(QWidget* parent = nullptr);
    ~frm_SYS_Setup_Items_Assemblies() override;
    // The size the window opens at (a child window of the main window takes it, within the screen).
    QSize sizeHint() const override;

    // Prepares the window for an assembly (the item window's Setup button), with a fresh row set.
    void OpenAssemblies(const QString& itemId);
    void LoadComponents();
    // The grid's button: picks a component and adds it; closing the pick list without a choice adds none.
    void AddComponent();
    // Adds a component row for the assembly; what the pick list's choice comes to.
    bool InsertComponent(const QString& subItemId);
    void CmdClose_Click();

    Recordset* adoPrimaryRS() const { return rs_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showError(const QString& text);

    QLineEdit* txtfields_ = nullptr;
    QLineEdit* txtfieldSubID_ = nullptr;
    QLineEdit* txtfieldQty_ = nullptr;
    QTableView* grid_ = nullptr;
    RecordsetModel* model_ = nullptr;
    Recordset* rs_ = nullptr;
};
