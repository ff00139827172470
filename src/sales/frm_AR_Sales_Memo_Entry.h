// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sales/SalesDocumentForm.h"

// "Sales Memo": the sales memos of [AR Sales], with account lines and typed amounts.
class frm_AR_Sales_Memo_Entry : public SalesDocumentForm {
    Q_OBJECT
public:
    explicit frm_AR_Sales_Memo_Entry(QWidget* parent = nullptr);
};
