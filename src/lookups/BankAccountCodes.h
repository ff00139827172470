// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/HandBack.h"

// The caller codes of frm_LookupBankAccount: which list each opener passes and which of its controls
// receives the chosen account.
namespace BankAccountCodes {

// The list statement and columns an opener passes.
struct AccountList {
    QString fld1;
    QString fld2;
    QString tbl;
    QString str;
};
AccountList bankAccounts();
AccountList ledgerAccounts();
// Ledger accounts without the chart's heading rows (the pay run's cash account).
AccountList payRunAccounts();

// The list a code's opener passes; ledger accounts for a code the table does not know.
AccountList listFor(int code);

const HandBackTable& table();

} // namespace BankAccountCodes
