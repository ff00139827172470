// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_LIST_Vendor_Types.h"

namespace {

// Sets up a one-box record form over the vendor types: the function fills a configuration, the
// constructor passes it to RecordForm, and the window adds no control or behaviour of its own, so
// a change here means changing a setting.
RecordForm::Config vendorTypesConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_LIST_Vendor_Types");
    c.caption = QStringLiteral("Maintain Vendor Types");
    c.variant = RecordForm::Variant::Extended;
    c.source = QStringLiteral("projLISTVENDORTypes");
    c.updateTable = QStringLiteral("LIST Vendor Types");
    c.boxes = {{0, QStringLiteral("LIST VENDOR Types"), QStringLiteral("Vendor Types"), {}, false, 20}};
    c.emptyListLocksButtons = true;
    c.emptiedListDisablesNavigation = true;
    return c;
}

} // namespace

frm_LIST_Vendor_Types::frm_LIST_Vendor_Types(QWidget* parent) : RecordForm(vendorTypesConfig(), parent) {}
