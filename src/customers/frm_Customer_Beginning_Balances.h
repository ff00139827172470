// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/OpeningBalanceWindow.h"

// The invoices a customer still owed when the books began here: posted "Beginning Balance" sales rows
// without lines, a reference, a date and an amount each.
class frm_Customer_Beginning_Balances : public OpeningBalanceWindow {
    Q_OBJECT
public:
    explicit frm_Customer_Beginning_Balances(QWidget* parent = nullptr);
};

// The payments a customer had made that were not yet set against invoices: posted "Beg Balance Receipt"
// rows of the receipts, wholly unapplied, with check number, bank account, date and amount.
class frm_Customer_Beginning_Balances_Payment : public OpeningBalanceWindow {
    Q_OBJECT
public:
    explicit frm_Customer_Beginning_Balances_Payment(QWidget* parent = nullptr);
};
