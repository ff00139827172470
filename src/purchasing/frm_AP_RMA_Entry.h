// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "purchasing/PurchaseDocumentForm.h"

// "RMA Entry": returns to the vendor, with item lines, the vendor's RMA number and a refund that may
// come with a check; posted into stock, the vendor's figures, the refund and credit records and the ledger.
class frm_AP_RMA_Entry : public PurchaseDocumentForm {
    Q_OBJECT
public:
    explicit frm_AP_RMA_Entry(QWidget* parent = nullptr);
};
