// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "inventory/InventoryDocumentForm.h"

// "Inventory Production": assemblies built, by line, with the assembly and project pick lists; posted
// to the assemblies' stock and cost and out of their components' stock.
class frm_INV_Production : public InventoryDocumentForm {
    Q_OBJECT
public:
    explicit frm_INV_Production(QWidget* parent = nullptr);

    void LookupProject(int row);
    // "Ext. Cost" = "Prod. Cost" x "Prod Qty." of one line; for an assembly with a bill of materials
    // both are what the posting takes: its components at their costs now.
    void CalcLineTotal(int row);

protected:
    void computeLineTotal(int row) override { CalcLineTotal(row); }
    void lineButton(int row, int column) override;
};
