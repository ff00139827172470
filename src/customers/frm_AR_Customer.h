// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/PartyRecordForm.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The customer record (full record form over projARCustomer): name and billing address, phones, terms,
// type, tax group, salesperson, credit limit, discount, sales account and flags. Every Update keeps the
// customer's default ship-to address in step, in the same transaction; Delete takes the ship-to addresses
// with it and refuses a customer that documents, receipts or projects still name. The buttons open the
// ship-to, transactions, financials and opening-balance windows for the customer shown.
class frm_AR_Customer : public PartyRecordForm {
    Q_OBJECT
public:
    explicit frm_AR_Customer(QWidget* parent = nullptr);

    // The customer shown (the Customer ID box).
    QString customerId() const;

    void Update_Click() override;
    void btCustID_Click();
    void btCustSalesAcc_Click();
    void btcbRefresh_Click(int index) override;
    void ShipToBut_Click();
    void TranBut_Click();
    void FinBut_Click();
    void cmdBegInvoices_Click();
    void cmdBegReceipts_Click();

    // The name of an account of the chart as read when the window opened (" " when there is none).
    QString Get_NameGL(const QString& account) const;

protected:
    void beforeOpen() override;
    void afterBind() override;
    void afterSave() override;
    void afterLastDeleted() override;

private:
    bool needsCustomer() const;
    void arrangeInTwoColumns();
    void leaveAverageDays();
    void leaveDiscount();
    // A number box's value as the binder wrote it into the row (0 when it has none).
    double storedNumber(const QString& field) const;

    bool leaveHandlers_ = false;
    QCheckBox* chkStatements = nullptr;
    QCheckBox* chkFinance = nullptr;
    QLabel* lblAccountName = nullptr;
    QLineEdit* txtfieldsCustID = nullptr;
    QPushButton* ShipToBut = nullptr;
    QPushButton* TranBut = nullptr;
    QPushButton* FinBut = nullptr;
    QPushButton* cmdBegInvoices = nullptr;
    QPushButton* cmdBegReceipts = nullptr;
    QPushButton* btCustID = nullptr;
    QPushButton* btCustSalesAcc = nullptr;
    QList<QPair<QString, QString>> chart_; // account number, name, in the chart's order
    bool chartEmpty_ = true;
    bool discountTyped_ = false;
    bool daysTyped_ = false;
    // Set by afterSave for the Update in progress.
    bool saved_ = false;
    bool savingNew_ = false;
    QString shipToError_;
    QString pendingId_;
};
