// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/SetupPickList.h"

#include <QPointer>

SetupPickList::SetupPickList(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_Lookup"));
}

std::optional<PickRow> SetupPickList::pick(QWidget* opener, const PickListConfig& config)
{
    // The pointer turns null by itself if the dialog is destroyed while it is open, for instance
    // along with its parent window. Without an opener the dialog has no parent.
    QPointer<SetupPickList> dialog = new SetupPickList(opener ? opener->window() : nullptr);
    // Closing must not delete the dialog, since choose is still running in it; it is deleted
    // below.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->configure(config);
    // The row is held by value, so it outlives the dialog.
    std::optional<PickRow> row = dialog->choose();
    if (dialog)
        delete dialog.data();
    return row;
}

PickListConfig SetupPickList::list(const QString& caption, const QString& table, const QString& listSql, const QString& searchField,
                                   const QList<GridColumn>& columns, const QString& thing)
{
    PickListConfig c;
    c.caption = caption;
    c.table = table;
    c.listSql = listSql;
    c.searchField = searchField;
    c.columns = columns;
    c.thing = thing;
    return c;
}

PickListConfig SetupPickList::accounts()
{
    // The search goes by account number. Both grid columns name fields that the select reads, so a
    // further column has to be added in both places.
    return list(QStringLiteral("Lookup - Account Description"), QStringLiteral("GL Chart of Accounts"),
                QStringLiteral("select [GL COA Account No], [GL COA Account Name]from [GL Chart of Accounts]"),
                QStringLiteral("GL COA Account No"),
                {pickColumn(QStringLiteral("Account No"), QStringLiteral("GL COA Account No")),
                 pickColumn(QStringLiteral("Description"), QStringLiteral("GL COA Account Name"))},
                QStringLiteral("account"));
}
