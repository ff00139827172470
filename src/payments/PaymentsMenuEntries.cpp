#include "payments/PaymentsMenuEntries.h"

#include "payments/frm_AP_Cash_Payments.h"
#include "platform/ui/MenuDispatch.h"

namespace PaymentsMenuEntries {

void Install()
{
    MenuDispatch::set({
        {QStringLiteral("mnuPurchasingCashPayments"), MenuAction::showToFront<frm_AP_Cash_Payments>()},
    });
}

} // namespace PaymentsMenuEntries
