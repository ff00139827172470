// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "purchasing/PurchaseDocumentForm.h"

// "Receiving Entry": the receivings of [AP Purchase], with item lines, a payment at receipt and its
// computer check; posted into the vendor's figures, stock and the ledger.
class frm_AP_Receiving_Entry : public PurchaseDocumentForm {
    Q_OBJECT
public:
    explicit frm_AP_Receiving_Entry(QWidget* parent = nullptr);
};
