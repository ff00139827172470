// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vendors/VendorMenuEntries.h"

#include "platform/ui/MenuDispatch.h"
#include "vendors/frm_AP_Vendor.h"

namespace VendorMenuEntries {

void Install()
{
    using A = MenuAction;
    MenuDispatch::set({
        {QStringLiteral("mnuDataAP_Vendor"), A::showToFront<frm_AP_Vendor>()},
    });
}

} // namespace VendorMenuEntries
