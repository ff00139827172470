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
#include <optional>

class QCheckBox;
class QLineEdit;
class QTabWidget;

// The payroll settings row in three tabs: the payable accounts, the expense accounts, and the rates,
// wage bases, W-2 fields, overtime and the commission switch. Update saves; the commission box saves at
// once; Close marks unpaid commissions for the next payroll while the box is ticked. Closing with edits
// not saved asks "Save changes?" first (Close, Esc, the close box).
class frm_Payroll_Setup : public QWidget {
    Q_OBJECT
public:
    explicit frm_Payroll_Setup(QWidget* parent = nullptr);
    ~frm_Payroll_Setup() override;

    // The account pick list: the chosen account number, or none. Replaceable (tests).
    using Lookup = std::function<std::optional<QString>(frm_Payroll_Setup& form)>;
    static void setAccountLookup(Lookup lookup);

    QLineEdit* txtFields(int index) const { return fields_.value(index); }
    QLineEdit* txtLookup(int index) const { return names_.value(index); }
    // Whether something typed is not saved yet (a box whose text its setting cannot take, too).
    bool hasPendingChanges() const;

    void btItemID_Click(int index);
    void chkCheck_Click();
    void cmdUpdate_Click();
    void cmdClose_Click();
    QString Get_NameGL(const QString& account);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void load();
    // Stores the row; with confirmRates, also marks its rates and bases as set for this year.
    void save(bool confirmRates);
    void txtFields_Change(int index);
    // "Save changes?" when something is pending: false to stay open.
    bool settlePendingChanges();

    QPointer<Recordset> rs_;
    bool editsDropped_ = false; // the user answered No: closing drops them
    FieldBinder binder_;
    AccountNames chart_;
    QHash<int, QLineEdit*> fields_;
    QHash<int, QLineEdit*> names_;
    QCheckBox* chkCheck = nullptr;
    QTabWidget* TabStrip = nullptr;
    QLineEdit* txtFieldsLookup = nullptr;
};
