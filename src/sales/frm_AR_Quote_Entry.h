// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sales/OrderDocumentForm.h"

// "Quote Entry": the quotes of [AR Order]; Create Order turns the quote shown into a sales order.
class frm_AR_Quote_Entry : public OrderDocumentForm {
    Q_OBJECT
public:
    explicit frm_AR_Quote_Entry(QWidget* parent = nullptr);

    void cmdCreateOrder_Click();
};
