// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/PartyRecordForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The vendor record (full record form over projAPVendor): name and address, remit-to address, phones,
// tax ID, type, default terms (required), default account and departments, payment hold and notes.
// Delete refuses a vendor that documents, payments or opening balances still name. The buttons open the
// transactions, financials and opening-balance windows for the vendor shown, the vendor finder and the
// account pick for the default account.
class frm_AP_Vendor : public PartyRecordForm {
    Q_OBJECT
public:
    explicit frm_AP_Vendor(QWidget* parent = nullptr);

    // The vendor shown (the Vendor ID box).
    QString vendorId() const;

    void Update_Click() override;
    void btVenID_Click();
    void cmdbankAccount_Click();
    void btcbRefresh_Click(int index) override;
    void TranBut_Click();
    void FinBut_Click();
    void cmdBegInvoices_Click();
    void cmdBegReceipts_Click();

protected:
    void beforeOpen() override;
    void afterBind() override;
    void afterSave() override { saved_ = true; }
    void afterLastDeleted() override;

private:
    bool CheckDefaultTerms();
    void arrange();

    QCheckBox* chkPaymentHold = nullptr;
    QPushButton* TranBut = nullptr;
    QPushButton* FinBut = nullptr;
    QPushButton* cmdBegInvoices = nullptr;
    QPushButton* cmdBegReceipts = nullptr;
    QPushButton* btVenID = nullptr;
    QPushButton* cmdbankAccount = nullptr;
    bool saved_ = false; // set by afterSave for the Update in progress
};
