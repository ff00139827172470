// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_LIST_Item_Catagories.h"

#include "setup/ChecklistOnClose.h"

namespace {

RecordForm::Config itemCatagoriesConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_LIST_Item_Catagories");
    c.caption = QStringLiteral("Maintain Item Categories");
    c.variant = RecordForm::Variant::Simple;
    c.source = QStringLiteral("projItemCategory");
    c.updateTable = QStringLiteral("LIST Item Categories");
    c.boxes = {{0, QStringLiteral("Category"), QStringLiteral("Item Category"), {}, false, 20}};
    c.duplicateMessage = QStringLiteral("Item with that description already exists, enter different description!");
    return c;
}

} // namespace

frm_LIST_Item_Catagories::frm_LIST_Item_Catagories(QWidget* parent) : RecordForm(itemCatagoriesConfig(), parent) {}

bool frm_LIST_Item_Catagories::beforeCloseClick()
{
    // Only Close (and Esc) records the flag; the window's close box leaves it as it was.
    return ChecklistOnClose::recordOnClose(this, adoPrimaryRS(), QStringLiteral("Item Categories"), ChecklistOnClose::OnFailure::StayOpen);
}
