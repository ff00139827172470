#include "purchasing/PurchasingMenuEntries.h"

#include "platform/ui/MenuDispatch.h"
#include "purchasing/frm_AP_Purchase_Entry.h"
#include "purchasing/frm_AP_Receiving_Entry.h"

namespace PurchasingMenuEntries {

void Install()
{
    MenuDispatch::set({
        {QStringLiteral("mnuPurchasingPurchases"), MenuAction::showToFront<frm_AP_Purchase_Entry>()},
        {QStringLiteral("mnuPurchasingReceiving"), MenuAction::showToFront<frm_AP_Receiving_Entry>()},
    });
}

} // namespace PurchasingMenuEntries
