// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_Menu_Contacts.h"

namespace {

// Describes a pop-up grid of customers as data, a query, its columns and the notes field, and
// passes it to PopupListForm, which does the rest.
PopupListForm::List contactsList()
{
    PopupListForm::List l;
    l.formName = QStringLiteral("frm_Menu_Contacts");
    l.caption = QStringLiteral("Pop-up Contact List");
    // Ends inside an open bracket on purpose: whoever uses it must append a column name and the
    // closing bracket.
    l.orderedSelect = QStringLiteral("select [AR CUST Customer ID],[AR CUST Name],[AR CUST Contact],[AR CUST Phone],"
                                     "[AR CUST Phone Ext],[AR CUST Sales YTD],[AR CUST Notes] from [AR Customer] Order by [");
    l.table = QStringLiteral("AR Customer");
    l.select = l.orderedSelect + QStringLiteral("AR CUST Customer ID]");
    // The second entry names a field of the select above, so a column added here has to be
    // selected there too.
    l.columns = {{QStringLiteral("ID"), QStringLiteral("AR CUST Customer ID"), {}},
                 {QStringLiteral("Name"), QStringLiteral("AR CUST Name"), {}},
                 {QStringLiteral("Contact"), QStringLiteral("AR CUST Contact"), {}},
                 {QStringLiteral("Phone"), QStringLiteral("AR CUST Phone"), {}},
                 {QStringLiteral("Ext"), QStringLiteral("AR CUST Phone Ext"), {}},
                 {QStringLiteral("Sales YTD"), QStringLiteral("AR CUST Sales YTD"), DisplayFormat::currency()},
                 {QStringLiteral("Notes"), QStringLiteral("AR CUST Notes"), {}}};
    l.notesField = QStringLiteral("AR CUST Notes");
    return l;
}

} // namespace

frm_Menu_Contacts::frm_Menu_Contacts(QWidget* parent) : PopupListForm(contactsList(), parent) {}
