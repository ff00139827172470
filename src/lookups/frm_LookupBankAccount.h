// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"

class HandBackTable;

// The account pick list of the setup, document, payment, banking and payroll windows: account number and
// name of the list the opener passes. The opener's caller code names the control that receives the
// chosen account (BankAccountCodes).
class frm_LookupBankAccount : public PickList {
    Q_OBJECT
public:
    explicit frm_LookupBankAccount(QWidget* parent = nullptr);

    // Stores the caption, the caller code, the number and name columns, the table the finds read and the
    // list statement (without an ordering) for the next showing.
    void OpenFind(const QString& NameForm, int NCase, const QString& fld1, const QString& fld2, const QString& tbl, const QString& str);
    int NCase() const { return nCase_; }

    // The whole caller sequence for an opener: the list its code uses, the modal show, and the hand-back
    // into the opener's controls by the code's table entry. True when something was written.
    static bool lookup(QWidget* opener, int code);

private:
    int nCase_ = 0;
};
