// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payroll/AccountNames.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FieldBinder.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The payroll item catalogue, one item at a time: an item is found (or created) by its id, edited in
// bound boxes and saved with Update once its five required fields are filled. What was typed on the item
// shown is never dropped without "Save changes?" (going to another item, Close, Esc, the close box).
class frm_PayrollItems : public QWidget {
    Q_OBJECT
public:
    explicit frm_PayrollItems(QWidget* parent = nullptr);
    ~frm_PayrollItems() override;

    // The item and account pick lists; each writes its choice into the window's box. Replaceable (tests).
    using ItemLookup = std::function<void(frm_PayrollItems& form)>;
    using AccountLookup = std::function<void(frm_PayrollItems& form, int index)>;
    static void setItemLookup(ItemLookup lookup);
    static void setAccountLookup(AccountLookup lookup);

    Recordset* itemRecordset() const { return rs_; }
    // Whether something was typed on the item shown since it was shown (its id aside: that box looks up).
    bool hasPendingChanges() const;
    QLineEdit* txtPyrllItems(int index) const { return boxes_.value(index); }
    QComboBox* cbPyrllItems(int index) const { return combos_.value(index); }

    void FindPayrollItem();
    void SetPayrollItemLabels();
    bool ValidatePayrollItem();
    QString Get_NameGL(const QString& account) const { return chart_.name(account); }
    void cmdItemID_Click();
    void cmdAcct_Click(int index);
    void chkPyrllItem_Click();
    void cmdPyrlUpdate_Click();
    void cmdPyrlRefresh_Click();
    void cmdClosePyrlItem_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void idBoxLeft();
    bool itemShown() const;
    // Notes the item as shown now: its id and what its boxes show.
    void noteShown();
    QStringList boxTexts() const;
    // Before another item is shown or the window closes: "Save changes?" when something is pending.
    bool settlePendingChanges();
    bool saveShownItem();
    void openItem(const QString& id);
    void bindItem();
    void unbindItem();
    void setEmployerEnabled(bool on);
    void showItemState();

    QPointer<Recordset> rs_;
    QString shownId_;
    QStringList shownTexts_;
    FieldBinder binder_;
    AccountNames chart_;
    QHash<int, QLineEdit*> boxes_;
    QHash<int, QComboBox*> combos_;
    QHash<int, QLabel*> labels_;
    QList<QLabel*> accountNames_;
    QList<QWidget*> employerControls_;
    QCheckBox* chkPyrllItem = nullptr;
    QGroupBox* frEmployee = nullptr;
    QPushButton* cmdPyrlUpdate = nullptr;
    QPushButton* cmdPyrlRefresh = nullptr;
};
