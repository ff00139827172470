// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "purchasing/PurchaseDocumentForm.h"

// "Credit Entry": the vendor's credit memos of [AP Purchase] with expense lines and no payment;
// posted as an open credit of the vendor and into the ledger.
class frm_AP_Credit_Entry : public PurchaseDocumentForm {
    Q_OBJECT
public:
    explicit frm_AP_Credit_Entry(QWidget* parent = nullptr);
};
