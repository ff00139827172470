#include "receivables/ReceivablesMenuEntries.h"

#include "platform/ui/MenuDispatch.h"
#include "receivables/frm_AR_Cash_Receipts.h"

namespace ReceivablesMenuEntries {

void Install()
{
    using A = MenuAction;
    MenuDispatch::set({
        {QStringLiteral("mnuSalesCashReceipts"), A::showToFront<frm_AR_Cash_Receipts>()},
    });
}

} // namespace ReceivablesMenuEntries
