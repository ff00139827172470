// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

class QPushButton;

// The tax authorities (full record form with the extended Add): ID, description, rate in percent and the
// ledger account the tax is booked to, which only the account pick list fills. An authority that a tax
// group still lists is not deleted.
class frm_SYS_Setup_Tax_Authorities : public RecordForm {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_Tax_Authorities(QWidget* parent = nullptr);

    void Update_Click();
    void Delete_Click();
    void btItemID_Click();
    void btItemCostOfSales_Click();

protected:
    void afterBind() override;
    void afterAddToggle() override;
    void afterSave() override;

private:
    QPushButton* btItemID = nullptr;
    QPushButton* btItemCostOfSales = nullptr;
};
