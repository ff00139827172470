// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_LIST_Shipping_Methods.h"

#include "setup/ChecklistOnClose.h"

namespace {

// Sets up a one-box record form over the shipping methods and ties its closing to the setup
// checklist. The configuration goes to RecordForm at construction; afterwards the one step of its
// own is the close hook, which works on the recordset the base form holds.
RecordForm::Config shippingMethodsConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_LIST_Shipping_Methods");
    c.caption = QStringLiteral("Maintain Shipping Methods");
    c.variant = RecordForm::Variant::Extended;
    c.source = QStringLiteral("projListShipMethod");
    c.updateTable = QStringLiteral("LIST Shipping Methods");
    c.boxes = {{0, QStringLiteral("LIST SHIP Method"), QStringLiteral("Ship Method"), {}, false, 20}};
    c.duplicateMessage = QStringLiteral("Item with that description already exists, enter different description!");
    c.emptyListLocksButtons = true;
    c.resizeOnLoad = false;
    return c;
}

} // namespace

frm_LIST_Shipping_Methods::frm_LIST_Shipping_Methods(QWidget* parent) : RecordForm(shippingMethodsConfig(), parent) {}

// Hands the form's own recordset to the checklist helper and returns the helper's answer as the
// hook's result.
bool frm_LIST_Shipping_Methods::beforeCloseClick()
{
    // A failed flag write is reported; the window closes all the same.
    return ChecklistOnClose::recordOnClose(this, adoPrimaryRS(), QStringLiteral("Shipping Methods"), ChecklistOnClose::OnFailure::Close);
}
