// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/PurchaseKinds.h"

#include "posting/LedgerSources.h"

#include <algorithm>

namespace Purchasing_Module {

NumberLengths LongestNumbers(Kind kind)
{
    switch (kind) {
    case Kind::Receiving: return {kLedgerNumberLength - int(LedgerSources::Receiving.prefix.size()), 0};
    case Kind::Voucher: return {kLedgerNumberLength - int(LedgerSources::Voucher.prefix.size()), 0};
    // The number goes behind two prefixes into two columns, so the tighter one decides: the check
    // number leaves 50 - 3 = 47 characters after "CM ".
    case Kind::CreditMemo:
        return {std::min(kLedgerNumberLength - int(LedgerSources::POCreditMemo.prefix.size()),
                         kCheckNumberLength - int(PurchasePosting::kCreditPrefix.size())),
                0};
    case Kind::RMA:
        return {kLedgerNumberLength - int(LedgerSources::RMA.prefix.size()),
                kCheckNumberLength - int(PurchasePosting::kRefundPrefix.size())};
    }
    // Reached only by a value outside the enum.
    return {};
}

} // namespace Purchasing_Module
