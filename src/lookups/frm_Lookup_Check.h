// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

class HandBackTable;

// Picks a check: one of a customer's receipts (cash receipts window), one of a vendor's payments (cash
// payments window) or a payroll check of a bank account, optionally of one employee (payroll voids).
// The opener is told by its form name; the chosen check number goes into its Check No box.
class frm_Lookup_Check : public PickList {
    Q_OBJECT
public:
    explicit frm_Lookup_Check(QWidget* parent = nullptr);

    // Sets the list up for a caller: its table, columns and filter values (the customer, vendor or bank
    // account, and for payroll voids the employee, which may be empty).
    void OpenForm(const QString& Name, const QString& key = {}, const QString& employee = {});
    QString callerName() const { return name_; }

    static const HandBackTable& targets();
    // The whole caller sequence: reads the opener's filter boxes, shows the list modally and writes the
    // chosen check into the opener. True when something was written.
    static bool lookup(QWidget* opener);

private:
    QString name_;
};
