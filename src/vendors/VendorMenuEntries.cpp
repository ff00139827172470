#include "vendors/VendorMenuEntries.h"

#include "inventory/frm_SYS_Setup_Items.h"
#include "lookups/AllLookup.h"
#include "platform/ui/MenuDispatch.h"
#include "vendors/frm_AP_Vendor.h"

namespace VendorMenuEntries {

void Install()
{
    using A = MenuAction;
    MenuDispatch::set({
        {QStringLiteral("mnuDataAP_Vendor"), A::showToFront<frm_AP_Vendor>()},
    });
    frm_SYS_Setup_Items::setVendorLookup([](frm_SYS_Setup_Items& form) {
        AllLookup::lookup(&form, 5, QStringLiteral("select [AP VEN ID], [AP VEN Name] from [AP Vendor]"), {}, QStringLiteral("Vendors"),
                          QStringLiteral("ID//Name"));
    });
}

} // namespace VendorMenuEntries
