// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "receivables/engine/CashReceipts.h"

#include "common/PaymentWindow.h"

#include <QWidget>
#include <optional>

class QLabel;

// Cash Receipts: one check of one customer, applied to the customer's open posted documents, saved,
// posted and, when the bank returns it, reversed as NSF. The receipt on screen lives in the boxes until
// Save (or Post, which saves first); its list of documents in the connection's [Cash Receipts Work].
class frm_AR_Cash_Receipts : public PaymentWindow {
    Q_OBJECT
public:
    explicit frm_AR_Cash_Receipts(QWidget* parent = nullptr);
    ~frm_AR_Cash_Receipts() override;

    void cmdCashCustomer_Click();
    void cmdApply_Click();
    void cmdPost_Click();
    void cmdNSF_Click();

    // After the customer box changed (the customer lookup's hand-back).
    void CustomerChosen(const QString& previous);
    void RebuildTable() override;
    bool DataValidate() override;

    const std::optional<Receipt>& receipt() const { return receipt_; }

protected:
    void addFlags(QGridLayout* right, int& row) override;
    void runGuarded(const std::function<void()>& handler) override;
    bool shows(const QString& checkNo, const QString& customer) const override;
    void openOrStart(const QString& checkNo, const QString& customer) override;
    int fillList(Database& db, const QString& customer, const QDate& paymentDate) override;
    bool showsPosted() const override { return receipt_ && receipt_->posted; }
    void forgetPayment() override;
    bool holdsPayment() const override { return receipt_.has_value(); }
    bool paymentPosted() const override { return showsPosted(); }
    bool storeTyped() override;

private:
    void showReceipt();
    // Whether the NSF button is offered for the receipt shown.
    bool nsfOffered() const;
    // The UnApplied Amount box: the amount less what the list applies.
    void showUnappliedOfList();
    // The receipt as the boxes hold it.
    void readBoxes();
    void setEditing(bool amountBox, bool grid);
    void reopen(int paymentId);
    // The stored receipt shown again with its customer's documents listed as they are stored now (after
    // a posting that found them changed meanwhile).
    void listAsStored();

    std::optional<Receipt> receipt_;
    QLabel* lblPosted_ = nullptr;
    QLabel* lblNSF_ = nullptr;
};
