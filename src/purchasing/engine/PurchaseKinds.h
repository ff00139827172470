// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The kinds of purchase document that post and the room their numbers have: what the posting's plan
// and the windows' number boxes both know, below the posting service itself.
namespace Purchasing_Module {

enum class Kind { Receiving, CreditMemo, Voucher, RMA };

// The longest numbers a posting of the kind can carry, in characters: the ledger's Document # and the
// check number of a credit memo's credit or an RMA's refund hold them behind a prefix ("VOU ", "CM ",
// "RMA "), in columns of their own length. A posting refuses a longer number with its reason; a window's
// number boxes take no more. `vendorInvoice` 0: that number is written nowhere but its own column.
struct NumberLengths {
    int number = 0;        // [AP PO Ext Document No]
    int vendorInvoice = 0; // [AP PO Vendor Invoice No] (an RMA's number)
};
NumberLengths LongestNumbers(Kind kind);
// The declared lengths of [GL TRANS Document #] and [AP PAY Check No].
inline constexpr int kLedgerNumberLength = 50;
inline constexpr int kCheckNumberLength = 50;

} // namespace Purchasing_Module

namespace PurchasePosting {

// What a credit memo's credit and an RMA's refund and open credit carry before the number.
inline const QString kCreditPrefix = QStringLiteral("CM ");
inline const QString kRefundPrefix = QStringLiteral("RMA ");

} // namespace PurchasePosting
