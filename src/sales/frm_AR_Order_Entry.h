// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sales/OrderDocumentForm.h"

// "Order Entry": the sales orders of [AR Order] (Sales Order mode) and their backorders (Back Order
// mode). Create Invoice makes an invoice of the document shown from its quantities to invoice, may post
// it at once and offers a backorder of what was left over.
class frm_AR_Order_Entry : public OrderDocumentForm {
    Q_OBJECT
public:
    explicit frm_AR_Order_Entry(QWidget* parent = nullptr);

    // 0: Sales Order, 1: Back Order.
    void optOrderType_Click(int index);
    void cmdCreateInvoice_Click();
    void cmdInvoiceBackOrder_Click() { cmdCreateInvoice_Click(); }

    bool CheckCreditLimit(Money request);
    bool ValidatePost();

private:
    void applyMode();

    bool backOrders_ = false;
};
