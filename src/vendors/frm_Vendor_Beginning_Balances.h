// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/OpeningBalanceWindow.h"

// The invoices the company still owed a vendor when its books began here: posted "Beginning Balance"
// purchase documents without lines, a reference, a date and an amount each. They count among the
// vendor's purchases.
class frm_Vendor_Beginning_Balances : public OpeningBalanceWindow {
    Q_OBJECT
public:
    explicit frm_Vendor_Beginning_Balances(QWidget* parent = nullptr);
};

// The payments made to a vendor that were not yet set against invoices: posted "Beg Balance Receipt"
// payment rows with check number, bank account, date and amount, unapplied as far as no invoice took
// them. They count among the vendor's payments.
class frm_Vendor_Beginning_Balances_Payment : public OpeningBalanceWindow {
    Q_OBJECT
public:
    explicit frm_Vendor_Beginning_Balances_Payment(QWidget* parent = nullptr);
};
