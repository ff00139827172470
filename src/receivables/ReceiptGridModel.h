#pragma once
#include "common/PaymentGridModel.h"
#include "receivables/CashReceipts.h"

// The cash receipt grid over [Cash Receipts Work]: Reference, Date, Orig Amount, Amount Paid, Discount,
// Write Off, Applied Amount, Balance. While editable, Discount, Write Off and Applied Amount take typed
// amounts, each checked and stored by CashReceipts::EditRow (a refusal is shown and the cell keeps its value).
class ReceiptGridModel : public PaymentGridModel {
    Q_OBJECT
public:
    explicit ReceiptGridModel(QObject* parent = nullptr);

    // The receipt amount the applied amounts may not exceed.
    void setReceiptAmount(std::function<Money()> amount) { setPaymentAmount(std::move(amount)); }
};
