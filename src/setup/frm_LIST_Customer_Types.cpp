// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_LIST_Customer_Types.h"

namespace {

// Sets up a one-box record form for customer types and leaves all behaviour to RecordForm, reading
// through projListCustTypes and writing to the table itself. frm_LIST_ALL_Types edits the same
// table and column, so a renamed column must be changed in both.
RecordForm::Config customerTypesConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_LIST_Customer_Types");
    c.caption = QStringLiteral("Maintain Customer Types");
    c.variant = RecordForm::Variant::Simple;
    c.source = QStringLiteral("projListCustTypes");
    c.updateTable = QStringLiteral("LIST Customer Types");
    c.boxes = {{0, QStringLiteral("Customer Type"), QStringLiteral("Customer Type:"), {}, false, 20}};
    c.duplicateMessage = QStringLiteral("Customer type with that description already exists, enter different description!");
    return c;
}

} // namespace

// The configuration comes from a free function because it is needed before the base class is
// constructed.
frm_LIST_Customer_Types::frm_LIST_Customer_Types(QWidget* parent) : RecordForm(customerTypesConfig(), parent) {}
