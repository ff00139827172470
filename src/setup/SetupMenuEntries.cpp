// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/SetupMenuEntries.h"

#include "lookups/frm_LookupCOA.h"
#include "lookups/frm_LookupCreditCards.h"
#include "platform/ui/MenuDispatch.h"
#include "setup/frm_LIST_Credit_Cards.h"
#include "setup/frm_LIST_Customer_Types.h"
#include "setup/frm_LIST_Employee_Types.h"
#include "setup/frm_LIST_Item_Catagories.h"
#include "setup/frm_LIST_Item_Types.h"
#include "setup/frm_LIST_Payment_Methods.h"
#include "setup/frm_LIST_Payment_Terms.h"
#include "setup/frm_LIST_Project_Types.h"
#include "setup/frm_LIST_Shipping_Methods.h"
#include "setup/frm_LIST_Vendor_Types.h"
#include "setup/frm_Menu_Contacts.h"
#include "setup/frm_Menu_Inventory.h"
#include "setup/frm_SYS_Setup_Checklist.h"
#include "setup/frm_SYS_Setup_Company.h"
#include "setup/frm_SYS_Setup_Inventory.h"
#include "setup/frm_SYS_Setup_Purchases.h"
#include "setup/frm_SYS_Setup_Sales.h"
#include "setup/frm_SYS_Setup_Tax_Authorities.h"
#include "setup/frm_SYS_Setup_Tax_Group.h"

namespace SetupMenuEntries {

// Fills the dispatch table and sets the two lookups of the credit-card window. No window opens
// here, but the entries must be in place before a menu item or button is used.
void Install()
{
    // Each window loads when first shown; a shown one comes to the front.
    using A = MenuAction;
    // The keys are plain text naming the menu item or button, so spellings such as "Catagories"
    // are part of the name and must change on both sides or not at all. Contacts and InventoryList
    // use show, the others showToFront. The window class is a template argument, so a new entry
    // also needs the header of its window included above.
    MenuDispatch::set({
        {QStringLiteral("mnuDataLIST_Item_Catagories"), A::showToFront<frm_LIST_Item_Catagories>()},
        {QStringLiteral("mnuSetupItemTypes"), A::showToFront<frm_LIST_Item_Types>()},
        {QStringLiteral("mnuDataLIST_Customer_Types"), A::showToFront<frm_LIST_Customer_Types>()},
        {QStringLiteral("mnuDataLIST_Vendor_Types"), A::showToFront<frm_LIST_Vendor_Types>()},
        {QStringLiteral("mnuDataLIST_Shipping_Methods"), A::showToFront<frm_LIST_Shipping_Methods>()},
        {QStringLiteral("mnuDataLIST_Payment_Terms"), A::showToFront<frm_LIST_Payment_Terms>()},
        {QStringLiteral("mnuDataLIST_Payment_Methods"), A::showToFront<frm_LIST_Payment_Methods>()},
        {QStringLiteral("mnuDatafrmLISTCreditCards"), A::showToFront<frm_LIST_Credit_Cards>()},
        {QStringLiteral("mnuDataLIST_Employee_Types"), A::showToFront<frm_LIST_Employee_Types>()},
        {QStringLiteral("mnuDataLIST_Project_Types"), A::showToFront<frm_LIST_Project_Types>()},
        {QStringLiteral("Contacts"), A::show<frm_Menu_Contacts>()},
        {QStringLiteral("InventoryList"), A::show<frm_Menu_Inventory>()},
        {QStringLiteral("mnuDataSYS_Setup_Checklist"), A::showToFront<frm_SYS_Setup_Checklist>()},
        {QStringLiteral("mnuDataSYS_Setup_Company"), A::showToFront<frm_SYS_Setup_Company>()},
        {QStringLiteral("mnuDataSYS_Setup_Purchases"), A::showToFront<frm_SYS_Setup_Purchases>()},
        {QStringLiteral("mnuDataSYS_Setup_Sales"), A::showToFront<frm_SYS_Setup_Sales>()},
        {QStringLiteral("mnuDataSYS_Setup_Inventory"), A::showToFront<frm_SYS_Setup_Inventory>()},
        {QStringLiteral("mnuTaxAuthorities"), A::showToFront<frm_SYS_Setup_Tax_Authorities>()},
        {QStringLiteral("mnuTaxGroup"), A::showToFront<frm_SYS_Setup_Tax_Group>()},
    });

    // The credit-card window's two pick lists: the ledger account (caller code 13) and the card itself.
    frm_LIST_Credit_Cards::setAccountLookup([](frm_LIST_Credit_Cards& form) { frm_LookupCOA::lookup(&form, 13); });
    // Both setters belong to the class, not to one window, so setting them once serves whichever
    // credit-card window is open. The lambdas capture nothing and receive the form when a lookup
    // is asked for. The recordset is therefore fetched at that moment; taking it here, before any
    // window exists, would not be possible.
    frm_LIST_Credit_Cards::setCardLookup([](frm_LIST_Credit_Cards& form) { frm_LookupCreditCards::lookup(&form, form.adoPrimaryRS()); });
}

} // namespace SetupMenuEntries
