#include "payments/PaymentsMenuEntries.h"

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
}

} // namespace PaymentsMenuEntries
