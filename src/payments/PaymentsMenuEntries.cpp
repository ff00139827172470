// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "payments/PaymentsMenuEntries.h"

#include "companydata/OpeningNotices.h"
#include "payments/engine/PayManyRun.h"
#include "payments/frm_AP_Cash_Payments.h"
#include "payments/frm_AP_Pay_Many_Vendors.h"
#include "platform/ui/MenuDispatch.h"

namespace PaymentsMenuEntries {

void Install()
{
    MenuDispatch::set({
        {QStringLiteral("mnuPurchasingCashPayments"), MenuAction::showToFront<frm_AP_Cash_Payments>()},
        {QStringLiteral("mnuPurchasingPayManyVendors"), MenuAction::showToFront<frm_AP_Pay_Many_Vendors>()},
    });
    // A check run cut off at its question is named as soon as the company opens.
    OpeningNotices::add(PayManyRun::OpeningNotices);
}

} // namespace PaymentsMenuEntries
