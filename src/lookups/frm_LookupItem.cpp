// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/frm_LookupItem.h"

#include "lookups/HandBack.h"
#include "platform/ui/Forms.h"

#include <QPointer>

// Shows the items of [INV Items] in a pick list and hands the chosen row back to the window that
// asked for it. lookup() runs the sequence: OpenLookupProduct() sets the list up for the opener's
// form name, choose() gets the row, and targets() holds what each opener receives. The constructor
// configures the list for an empty name, so it has its columns before an opener is known.
frm_LookupItem::frm_LookupItem(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_LookupItem"));
    OpenLookupProduct(QString());
}

void frm_LookupItem::OpenLookupProduct(const QString& Name)
{
    name_ = Name;
    PickListConfig c;
    c.caption = QStringLiteral("Item Lookup");
    c.table = QStringLiteral("INV Items");
    c.searchField = QStringLiteral("INV ITEM Id");
    c.searchCaption = QStringLiteral("Search:  ");
    c.fixedSearchCaption = QStringLiteral("Item ID");
    c.columns = {pickColumn(QStringLiteral("Item ID"), QStringLiteral("INV ITEM Id")),
                 pickColumn(QStringLiteral("Item Description"), QStringLiteral("INV ITEM Description")),
                 pickColumn(QStringLiteral("Qty On hand"), QStringLiteral("INV ITEM Qty On Hand"))};
    // Must follow the column list above, since it replaces the entry at index 2: Qty On hand gives
    // way to Type, while ID and description stay at 0 and 1.
    if (Name == QLatin1String("frm_SYS_Setup_Items"))
        c.columns[2] = pickColumn(QStringLiteral("Type"), QStringLiteral("INV ITEM Type"));
    c.thing = QStringLiteral("product");
    c.severalIcon = Messages::Icon::Information;
    setConfig(c);
}

const HandBackTable& frm_LookupItem::targets()
{
    using T = HandBackTarget;
    static const HandBackTable t{
        // A new component starts with no quantity.
        {0,
         QStringLiteral("frm_SYS_Setup_Items_Assemblies"),
         {T::fieldText(QStringLiteral("txtfieldSubID"), QStringLiteral("INV ITEM Id")),
          T::constantText(QStringLiteral("txtfieldQty"), QStringLiteral("0"))},
         {},
         {},
         {}},
        {0, QStringLiteral("frm_SYS_Setup_Items"), {}, QStringLiteral("INV ITEM Id"), {}, {}},
    };
    return t;
}

bool frm_LookupItem::lookup(QWidget* opener, Recordset* openerRecordset)
{
    QPointer<frm_LookupItem> dialog = Forms::get<frm_LookupItem>();
    dialog->OpenLookupProduct(HandBack::formName(opener));
    const std::optional<PickRow> row = dialog->choose();
    if (dialog)
        dialog->close();
    // Without a choice row is empty, so apply() is not called and the opener stays as it was.
    return row && targets().apply(0, *row, opener, openerRecordset);
}
