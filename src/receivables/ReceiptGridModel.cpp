// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "receivables/ReceiptGridModel.h"

#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"

ReceiptGridModel::ReceiptGridModel(QObject* parent)
    : PaymentGridModel(Config{CashReceipts::WorkTable(),
                              {QStringLiteral("Reference"), QStringLiteral("Date"), QStringLiteral("Orig Amount"),
                               QStringLiteral("Amount Paid"), QStringLiteral("Discount"), QStringLiteral("Write Off"),
                               QStringLiteral("Applied Amount"), QStringLiteral("Balance")},
                              {PaymentWork::Column::Discount, PaymentWork::Column::WriteOff, PaymentWork::Column::Applied}},
                       parent)
{
}

// The work set by setBeforeEdit runs first, so it is finished before the base class handles the
// typed amount.
bool ReceiptGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Other roles and cells that cannot be edited skip the work and go straight to the base class,
    // so a locked grid does not trigger it.
    if (role == Qt::EditRole && beforeEdit_ && (flags(index) & Qt::ItemIsEditable)) {
        try {
            beforeEdit_();
        } catch (const DbError& e) {
            Messages::show(e.text(), QStringLiteral("Error"), Messages::Icon::Warning);
            // Returning here keeps the base class from being called, so the typed amount goes no
            // further.
            return false;
        }
    }
    return PaymentGridModel::setData(index, value, role);
}
