// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory/InventoryMenuEntries.h"

#include "inventory/TransactionHistoryRun.h"
#include "inventory/frm_INV_Adjust.h"
#include "inventory/frm_INV_Production.h"
#include "inventory/frm_SYS_Setup_Items.h"
#include "lookups/AllLookup.h"
#include "platform/db/CompanyDb.h"
#include "platform/ui/MenuDispatch.h"
#include "reports/RunReport.h"

namespace InventoryMenuEntries {

void Install()
{
    using A = MenuAction;
    MenuDispatch::set({
        {QStringLiteral("mnuInventoryItems"), A::showToFront<frm_SYS_Setup_Items>()},
        {QStringLiteral("mnuInventoryInventoryItems"), A::showToFront<frm_SYS_Setup_Items>()},
        {QStringLiteral("mnuInventoryInventoryAdjustment"), A::showToFront<frm_INV_Adjust>()},
        {QStringLiteral("mnuInventoryInventoryProduction"), A::showToFront<frm_INV_Production>()},
        // Menu reports never wait for their viewer; the engine reads the work table on the company connection.
        {QStringLiteral("mnuTransactionHistory"),
         A::reportHandler([] { TransactionHistoryReport::Run(CompanyDb::db(), [](const QString& t) { Reports::RunReport(t, false); }); })},
    });
    // The item's vendor is picked from the vendor list, a pick list of the lookups layer.
    frm_SYS_Setup_Items::setVendorLookup([](frm_SYS_Setup_Items& form) {
        AllLookup::lookup(&form, 5, QStringLiteral("select [AP VEN ID], [AP VEN Name] from [AP Vendor]"), {}, QStringLiteral("Vendors"),
                          QStringLiteral("ID//Name"));
    });
}

} // namespace InventoryMenuEntries
