// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_Menu_Inventory.h"

namespace {

// Describes a pop-up grid of inventory items as data, a query, its columns and the notes field,
// and passes it to PopupListForm; the window has no code beyond that.
PopupListForm::List inventoryList()
{
    PopupListForm::List l;
    l.formName = QStringLiteral("frm_Menu_Inventory");
    l.caption = QStringLiteral("Pop-up Inventory List");
    l.orderedSelect = QStringLiteral("select [INV ITEM Id],[INV ITEM Description],[INV ITEM Price],[INV ITEM Qty On Hand],"
                                     "[INV ITEM Qty On Order],[INV ITEM Notes] from [INV Items] Order by [");
    l.table = QStringLiteral("INV Items");
    // Completes the open bracket that orderedSelect ends with, giving "Order by [INV ITEM Id]" as
    // the first order.
    l.select = l.orderedSelect + QStringLiteral("INV ITEM Id]");
    l.columns = {{QStringLiteral("Item ID"), QStringLiteral("INV ITEM Id"), {}},
                 {QStringLiteral("Description"), QStringLiteral("INV ITEM Description"), {}},
                 {QStringLiteral("Price"), QStringLiteral("INV ITEM Price"), DisplayFormat::currency()},
                 {QStringLiteral("On Hand"), QStringLiteral("INV ITEM Qty On Hand"), {}},
                 {QStringLiteral("On Order"), QStringLiteral("INV ITEM Qty On Order"), {}},
                 {QStringLiteral("Notes"), QStringLiteral("INV ITEM Notes"), {}}};
    // The notes field is also a grid column and is part of the select; renaming it means changing
    // all three places.
    l.notesField = QStringLiteral("INV ITEM Notes");
    return l;
}

} // namespace

frm_Menu_Inventory::frm_Menu_Inventory(QWidget* parent) : PopupListForm(inventoryList(), parent) {}
