// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// The ship-to addresses of one customer (the customer window's customer), one at a time: Add fills in
// the customer, the pick list moves to an address by its ID.
class frm_AR_Cust_Ship_To : public RecordForm {
    Q_OBJECT
public:
    explicit frm_AR_Cust_Ship_To(QWidget* parent = nullptr);

    // The customer whose addresses the window lists; set before it is shown.
    void setCustomer(const QString& customerId) { customerId_ = customerId; }
    QString customer() const { return customerId_; }

    void Delete_Click();
    void bt_Cust_ShipTo_Click();

protected:
    void openSource() override;
    void afterBind() override;
    void afterAddToggle() override;
    void afterSave() override;

private:
    void setRowButtons(bool enabled);

    QString customerId_;
    QCheckBox* chkDefault = nullptr;
    QLineEdit* txtFieldsID = nullptr;
    QPushButton* bt_Cust_ShipTo = nullptr;
};
