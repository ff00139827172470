// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/frm_LookupProject.h"

#include "lookups/HandBack.h"
#include "platform/ui/Forms.h"

#include <QPointer>

// Lets the user pick a project and writes it into the current line of the production window. The
// configuration does not depend on the opener, so the constructor sets it once and
// OpenLookupForm() just stores the name. lookup() ties the steps together: it names the opener,
// runs the list and passes the chosen row to the route in targets().
frm_LookupProject::frm_LookupProject(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_LookupProject"));
    PickListConfig c;
    c.caption = QStringLiteral("Project");
    c.table = QStringLiteral("PROJ Projects");
    c.sortChoices = {QStringLiteral("ID"), QStringLiteral("Name")};
    c.columnPrefix = QStringLiteral("PROJ ");
    c.columns = {pickColumn(QStringLiteral("Project ID"), QStringLiteral("PROJ ID")),
                 pickColumn(QStringLiteral("Project Name"), QStringLiteral("PROJ Name")),
                 pickColumn(QStringLiteral("Description"), QStringLiteral("PROJ Description"))};
    c.thing = QStringLiteral("project");
    c.emptyMessage = false;
    setConfig(c);
}

void frm_LookupProject::OpenLookupForm(const QString& Name)
{
    name_ = Name;
}

const HandBackTable& frm_LookupProject::targets()
{
    static const HandBackTable t{
        // The Project column of the production's current line.
        {0, QStringLiteral("frm_INV_Production"), {HandBackTarget::cell(QStringLiteral("grdDataGrid"), 5)}, {}, {}, {}},
    };
    return t;
}

bool frm_LookupProject::lookup(QWidget* opener)
{
    QPointer<frm_LookupProject> dialog = Forms::get<frm_LookupProject>();
    dialog->OpenLookupForm(HandBack::formName(opener));
    const std::optional<PickRow> row = dialog->choose();
    if (dialog)
        dialog->close();
    // True needs both a chosen row and a hand-back that reports success; closing the list without
    // a choice gives false.
    return row && targets().apply(0, *row, opener);
}
