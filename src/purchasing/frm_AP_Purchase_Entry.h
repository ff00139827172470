// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "purchasing/PurchaseDocumentForm.h"

// "Purchase Entry": the purchase orders of [AP Purchase], with item lines; printed and converted into
// receivings.
class frm_AP_Purchase_Entry : public PurchaseDocumentForm {
    Q_OBJECT
public:
    explicit frm_AP_Purchase_Entry(QWidget* parent = nullptr);
};
