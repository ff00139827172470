// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "inventory/InventoryDocumentForm.h"

// "Inventory Adjustment": stock up or down by line, with the item, account and project pick lists;
// posted to stock and costs and, when asked, the ledger.
class frm_INV_Adjust : public InventoryDocumentForm {
    Q_OBJECT
public:
    explicit frm_INV_Adjust(QWidget* parent = nullptr);

    // The line grid's pick lists, each writing into the line of the button.
    void LookupAccount(int row);
    void LookupProject(int row);

protected:
    void lineButton(int row, int column) override;
};
