// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_LIST_Employee_Types.h"

namespace {

// Sets up a two-box record form for employee types, a code and its description, and leaves all
// behaviour to RecordForm, which receives the finished configuration from the constructor.
RecordForm::Config employeeTypesConfig()
{
    RecordForm::Config c;
    c.formName = QStringLiteral("frm_LIST_Employee_Types");
    c.caption = QStringLiteral("Maintain Employee Types");
    c.variant = RecordForm::Variant::Full;
    // Set separately because the Full variant does not imply it: the credit card form is Full too
    // and leaves this at its default.
    c.extendedAdd = true;
    c.source = QStringLiteral("projEmpTypes");
    c.updateTable = QStringLiteral("LIST Employee Types");
    c.boxes = {{0, QStringLiteral("LIST EMPLOYEE Types"), QStringLiteral("Employee Type"), {}, false, 20},
               {1, QStringLiteral("LIST EMPLOYEE Description"), QStringLiteral("Employee Description"), {}, true, 0}};
    c.maxLengthFromColumns = true;
    // No checklistColumn accompanies the display name, which is what keeps this list out of the
    // setup checklist.
    c.displayName = QStringLiteral("Employee Types");
    c.duplicateMessage = QStringLiteral("Method with that description already exists, enter different description!");
    return c;
}

} // namespace

frm_LIST_Employee_Types::frm_LIST_Employee_Types(QWidget* parent) : RecordForm(employeeTypesConfig(), parent) {}
