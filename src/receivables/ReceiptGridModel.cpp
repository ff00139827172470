#include "receivables/ReceiptGridModel.h"

ReceiptGridModel::ReceiptGridModel(QObject* parent)
    : PaymentGridModel(Config{CashReceipts::WorkTable(),
                              {QStringLiteral("Reference"), QStringLiteral("Date"), QStringLiteral("Orig Amount"), QStringLiteral("Amount Paid"),
                               QStringLiteral("Discount"), QStringLiteral("Write Off"), QStringLiteral("Applied Amount"), QStringLiteral("Balance")},
                              {PaymentWork::Column::Discount, PaymentWork::Column::WriteOff, PaymentWork::Column::Applied}},
                       parent)
{
}
