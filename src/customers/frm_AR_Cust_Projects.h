// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The projects (full record form over [PROJ Projects]): estimated cost and revenue as typed, actual ones
// from ReCalculate, the variances and nets beside them, the customer from the generic lookup.
class frm_AR_Cust_Projects : public RecordForm {
    Q_OBJECT
public:
    explicit frm_AR_Cust_Projects(QWidget* parent = nullptr);

    void Update_Click();
    void Delete_Click();
    void ReCalcButton_Click();
    void TransButton_Click();
    void btCust_Click();
    void cmdProjectID_Click();
    void cmdDate_Click(int index);
    void btcbRefresh_Click();
    // Customer name and phone, variances and nets of the current project.
    void ShowProjectTotals();

    QComboBox* cbfields() const { return cbfields_; }
    QLabel* lblfields(int index) const { return index == 0 ? lblName_ : lblPhone_; }
    QLineEdit* computed(int index) const;

protected:
    void afterBind() override;
    void afterAddToggle() override;
    void afterSave() override;

private:
    void LoadProjectTypes();
    void showCustomer();
    void clearTotals();

    QComboBox* cbfields_ = nullptr;
    QLabel* lblName_ = nullptr;
    QLabel* lblPhone_ = nullptr;
    QPushButton* btCust = nullptr;
    QPushButton* btcbRefresh = nullptr;
    QPushButton* cmdProjectID = nullptr;
    QPushButton* ReCalcButton = nullptr;
    QPushButton* TransButton = nullptr;
    QList<QLineEdit*> computed_;
    QString pendingId_;
};
