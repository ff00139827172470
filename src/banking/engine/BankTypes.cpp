// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "banking/engine/BankTypes.h"

namespace BankTypes {

// Maps entry kinds to stored type texts and back by exact, case-sensitive match, so "deposit"
// gives None.
QString typeOf(Kind kind)
{
    switch (kind) {
    case Kind::Withdrawal: return Withdrawal;
    case Kind::Deposit: return Deposit;
    case Kind::Transfer: return TransferFrom;
    case Kind::DepositSlip: return DepositSlip;
    case Kind::None: break;
    }
    return {};
}

Kind kindOf(const QString& type)
{
    if (type == Withdrawal)
        return Kind::Withdrawal;
    if (type == Deposit)
        return Kind::Deposit;
    // Not reversible for a counter-record: "Transfer To" becomes Kind::Transfer, which typeOf
    // turns into "Transfer From", so writing that back would change the row's type.
    if (type == TransferFrom || type == TransferTo)
        return Kind::Transfer;
    if (type == DepositSlip)
        return Kind::DepositSlip;
    return Kind::None;
}

} // namespace BankTypes
