#include "customers/CustomerMenuEntries.h"

#include "customers/frm_AR_Cust_Projects.h"
#include "customers/frm_AR_Customer.h"
#include "platform/ui/MenuDispatch.h"

namespace CustomerMenuEntries {

void Install()
{
    using A = MenuAction;
    MenuDispatch::set({
        {QStringLiteral("mnuDataAR_Customer"), A::showToFront<frm_AR_Customer>()},
        {QStringLiteral("mnuProjects"), A::showToFront<frm_AR_Cust_Projects>()},
    });
}

} // namespace CustomerMenuEntries
