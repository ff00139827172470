// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "purchasing/PurchaseDocumentForm.h"

// "Voucher Entry": vendor bills of [AP Purchase] with expense lines (debit account, amount, project), paid at entry
// by a check if need be; posted into the vendor's figures, the payment and the ledger.
class frm_AP_Voucher_Entry : public PurchaseDocumentForm {
    Q_OBJECT
public:
    explicit frm_AP_Voucher_Entry(QWidget* parent = nullptr);
};
