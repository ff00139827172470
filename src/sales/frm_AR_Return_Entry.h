// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sales/SalesDocumentForm.h"

// "Return Entry": the returns of goods in [AR Sales], with item lines; posting brings the goods back
// into stock and credits the customer. Its lines show the company's sales return account, which the
// posting debits with the whole subtotal.
class frm_AR_Return_Entry : public SalesDocumentForm {
    Q_OBJECT
public:
    explicit frm_AR_Return_Entry(QWidget* parent = nullptr);

    // True when the subtotal is above zero; otherwise says so.
    bool ValidatePost();

protected:
    // Update stores what is shown; the tax percent stays as it is.
    void afterUpdate() override {}
    // A return has no Print button.
    void printShown() override {}
    void computeTotals() override;
    void writeNewDefaults() override;
    bool beforeFirstSave() override;
    bool postChecks() override;
    Posting posting() override;
};
