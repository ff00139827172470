// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payments/engine/CashPayments.h"

#include "common/PaymentWindow.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

// Cash Payments: one check or manual payment to one vendor, applied to the vendor's open posted
// documents, saved, posted (a computer check printed) and voided. The payment on screen lives in the
// boxes until Save (or Post, which saves first); its list of documents in the connection's
// [Cash Payments Work].
class frm_AP_Cash_Payments : public PaymentWindow {
    Q_OBJECT
public:
    explicit frm_AP_Cash_Payments(QWidget* parent = nullptr);
    ~frm_AP_Cash_Payments() override;

    void cmdCashCustomer_Click();
    void cmdApply_Click();
    void cmdPost_Click();
    void cmdVoid_Click();

    // After the vendor box changed (the vendor lookup's hand-back).
    void VendorChosen(const QString& previous);
    void RebuildTable() override;
    bool DataValidate() override;

    const std::optional<CashPayments::VendorPayment>& payment() const { return payment_; }

    // How the check report is shown (tests install their own; empty: the report viewer).
    static void setReportRunner(std::function<void(const QString& templateFile)> runner);

protected:
    void addUnderParty(QGridLayout* left, int& row) override;
    void addFlags(QGridLayout* right, int& row) override;
    void runGuarded(const std::function<void()>& handler) override;
    bool shows(const QString& checkNo, const QString& vendor) const override;
    void openOrStart(const QString& checkNo, const QString& vendor) override;
    int fillList(Database& db, const QString& vendor, const QDate& paymentDate) override;
    // A stored payment stays on screen with nothing to list: a posted one, or a saved one whose documents
    // were paid meanwhile, which is to be applied again or voided.
    bool showsPosted() const override { return payment_ && (payment_->posted || payment_->id != 0); }
    void forgetPayment() override;
    bool holdsPayment() const override { return payment_.has_value(); }
    bool paymentPosted() const override { return payment_ && payment_->posted; }
    bool storeTyped() override;

private:
    void showPayment();
    // The payment as the boxes hold it.
    void readBoxes();
    void setEditing(bool amountBox, bool grid);
    void setComputerCheck(bool on);
    void reopen(int paymentId);
    void setButtons();

    std::optional<CashPayments::VendorPayment> payment_;
    QLabel* lblcashReceiptsTrue_ = nullptr;
};
