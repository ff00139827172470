// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// The kinds of [BANK Transaction] rows, as stored in [BANK TRANS Type].
namespace BankTypes {

inline const QString Withdrawal = QStringLiteral("Withdrawal");
inline const QString TransferFrom = QStringLiteral("Transfer From");
inline const QString TransferTo = QStringLiteral("Transfer To"); // a transfer's counter-record
inline const QString Deposit = QStringLiteral("Deposit");
inline const QString DepositSlip = QStringLiteral("Deposit Slip");

// The window's type list, in its order.
inline QStringList all()
{
    return {Withdrawal, TransferFrom, TransferTo, Deposit, DepositSlip};
}

// The entry window's kinds, one per option button (index 0 to 3), and the type each stores.
enum class Kind { None = 0, Withdrawal = 1, Deposit = 2, Transfer = 3, DepositSlip = 4 };
QString typeOf(Kind kind);
// The kind a stored type is shown as: a counter-record as a transfer; None for any other text.
Kind kindOf(const QString& type);

} // namespace BankTypes
