// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sales/SalesDocumentForm.h"

// "Credit Memo": the credit memos of [AR Sales], with account lines and typed amounts. The due date the
// payment terms give is kept in [AR SALE Ship Date].
class frm_AR_Credit_Entry : public SalesDocumentForm {
    Q_OBJECT
public:
    explicit frm_AR_Credit_Entry(QWidget* parent = nullptr);

    // True when the total is above zero; otherwise says so.
    bool ValidatePost();

protected:
    void buildKind() override;
    void computeTotals() override;
    void writeNewDefaults() override;
    bool beforeFirstSave() override;
    bool postChecks() override;
    Posting posting() override;
};
