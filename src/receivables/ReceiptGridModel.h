// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/PaymentGridModel.h"
#include "receivables/engine/CashReceipts.h"

// The cash receipt grid over [Cash Receipts Work]: Reference, Date, Orig Amount, Amount Paid, Discount,
// Write Off, Applied Amount, Balance. While editable, Discount, Write Off and Applied Amount take typed
// amounts, each checked and stored by CashReceipts::EditRow (a refusal is shown and the cell keeps its value).
class ReceiptGridModel : public PaymentGridModel {
    Q_OBJECT
public:
    explicit ReceiptGridModel(QObject* parent = nullptr);

    // Runs before a typed amount is checked and stored (the window keeps its list there); a DbError it
    // throws is said and the cell keeps its value.
    void setBeforeEdit(std::function<void()> work) { beforeEdit_ = std::move(work); }

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    std::function<void()> beforeEdit_;
};
