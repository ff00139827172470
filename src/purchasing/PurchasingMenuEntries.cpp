#include "purchasing/PurchasingMenuEntries.h"

#include "platform/ui/Forms.h"
#include "platform/ui/MenuDispatch.h"
#include "purchasing/frm_AP_Batch_Posting.h"
#include "purchasing/frm_AP_Purchase_Entry.h"
#include "purchasing/frm_AP_Receiving_Entry.h"
#include "vendors/VendorWindows.h"

namespace PurchasingMenuEntries {

void Install()
{
    MenuDispatch::set({
        {QStringLiteral("mnuPurchasingPurchases"), MenuAction::showToFront<frm_AP_Purchase_Entry>()},
        {QStringLiteral("mnuPurchasingReceiving"), MenuAction::showToFront<frm_AP_Receiving_Entry>()},
        {QStringLiteral("mnuPurchasingBatchPosting"), MenuAction::showToFront<frm_AP_Batch_Posting>()},
    });
    // The vendor's list of documents opens a receiving in its entry window.
    VendorWindows::setDocumentOpener(VendorWindows::PurchaseDocument::Receiving, [](const QString& number) {
        Forms::show<frm_AP_Receiving_Entry>()->proslijedi(number);
        return true;
    });
}

} // namespace PurchasingMenuEntries
