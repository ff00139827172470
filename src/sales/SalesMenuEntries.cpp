// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/SalesMenuEntries.h"

#include "platform/ui/MenuDispatch.h"
#include "sales/SalesWindows.h"
#include "sales/frm_AR_Credit_Entry.h"
#include "sales/frm_AR_Order_Entry.h"
#include "sales/frm_AR_Quote_Entry.h"
#include "sales/frm_AR_Return_Entry.h"
#include "sales/frm_AR_Sales_Entry.h"
#include "sales/frm_AR_Sales_Memo_Entry.h"

namespace SalesMenuEntries {

// Ties the sales menu items to their windows and sets up the customer drill-downs, so the caller
// needs this one call for both.
void Install()
{
    // Each key is a plain string the compiler cannot check: it has to match the menu item's name
    // to the letter.
    MenuDispatch::set({
        {QStringLiteral("mnuSalesSalesEntry"), MenuAction::showToFront<frm_AR_Sales_Entry>()},
        {QStringLiteral("mnuSalesMemo"), MenuAction::showToFront<frm_AR_Sales_Memo_Entry>()},
        {QStringLiteral("mnuSalesQuoteEntry"), MenuAction::showToFront<frm_AR_Quote_Entry>()},
        {QStringLiteral("mnuSalesOrderEntry"), MenuAction::showToFront<frm_AR_Order_Entry>()},
        {QStringLiteral("mnuSalesCreditMemo"), MenuAction::showToFront<frm_AR_Credit_Entry>()},
        {QStringLiteral("mnuSalesReturnEntry"), MenuAction::showToFront<frm_AR_Return_Entry>()},
    });
    // Not a menu matter: this registers the opener that lets the customer windows show a sales
    // document.
    SalesWindows::Install();
}

} // namespace SalesMenuEntries
