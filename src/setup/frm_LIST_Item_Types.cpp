// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_LIST_Item_Types.h"

namespace {

// Sets up a one-box record form for item types, reading through projListItemTypes, writing to the
// table itself and leaving all behaviour to RecordForm.
RecordForm::Config itemTypesConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_LIST_Item_Types");
    c.caption = QStringLiteral("Maintain ItemTypes");
    c.variant = RecordForm::Variant::Simple;
    c.source = QStringLiteral("projListItemTypes");
    c.updateTable = QStringLiteral("LIST Item Types");
    // duplicateMessage keeps its default, and that is what leaves the wording of a duplicate to
    // the database.
    c.boxes = {{0, QStringLiteral("Type"), QStringLiteral("Item Type:"), {}, false, 20}};
    return c;
}

} // namespace

frm_LIST_Item_Types::frm_LIST_Item_Types(QWidget* parent) : RecordForm(itemTypesConfig(), parent) {}
