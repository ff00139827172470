// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sales/SalesDocumentForm.h"

// "Invoice": the invoices of [AR Sales], with item lines.
class frm_AR_Sales_Entry : public SalesDocumentForm {
    Q_OBJECT
public:
    explicit frm_AR_Sales_Entry(QWidget* parent = nullptr);
};
