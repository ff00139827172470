// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/frm_LookupInventory.h"

#include "platform/ui/Forms.h"

#include <QPointer>

namespace {
const QString kProduction = QStringLiteral("frm_INV_Production");
} // namespace

frm_LookupInventory::frm_LookupInventory(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_LookupInventory"));
    OpenForm(QString());
    resize(760, 420);
}

QString frm_LookupInventory::prefixFor(const QString& callerName)
{
    return callerName == kProduction ? QStringLiteral("INV PRO ") : QStringLiteral("INV ADJ ");
}

void frm_LookupInventory::OpenForm(const QString& Name)
{
    name_ = Name;
    const bool production = name_ == kProduction;
    const QString p = prefixFor(name_);
    PickListConfig c;
    c.caption = production ? QStringLiteral("Production") : QStringLiteral("Inventory Adjustment");
    // The finder views show the posted flag as "Yes" or "No".
    c.table = production ? QStringLiteral("projInvProdFind") : QStringLiteral("projInvAdjFind");
    c.sortChoices = {QStringLiteral("Ext Document No"), QStringLiteral("Date")};
    c.columnPrefix = p;
    // The production memo shows under "Reason", as the finder was designed.
    c.columns = {pickColumn(QStringLiteral("Ext Doc No"), p + QStringLiteral("Ext Document No")),
                 pickColumn(QStringLiteral("Type"), p + QStringLiteral("Type")),
                 pickColumn(QStringLiteral("Date"), p + QStringLiteral("Date"), DisplayFormat::shortDate()),
                 pickColumn(QStringLiteral("Reason"), p + (production ? QStringLiteral("Memo") : QStringLiteral("Reason"))),
                 pickColumn(QStringLiteral("Posted"), p + QStringLiteral("Posted"))};
    c.thing = QStringLiteral("Inventory ");
    c.severalIcon = Messages::Icon::Warning;
    setConfig(c);
}

std::optional<QVariant> frm_LookupInventory::keyOf(const QString& callerName, const PickRow& row)
{
    const QVariant key = row.value(prefixFor(callerName) + QStringLiteral("Document No"));
    bool whole = false;
    const qlonglong number = key.toLongLong(&whole);
    if (key.isNull() || !whole)
        return std::nullopt;
    // As the document tables hold it: a view may hand the number back in another type.
    return QVariant(number);
}

std::optional<QVariant> frm_LookupInventory::choose(const QString& callerName)
{
    QPointer<frm_LookupInventory> dialog = Forms::get<frm_LookupInventory>();
    dialog->OpenForm(callerName);
    const std::optional<PickRow> row = dialog->PickList::choose();
    // The key is read from the row alone: a choice closes the list, which deletes itself on closing.
    if (dialog)
        dialog->close();
    return row ? keyOf(callerName, *row) : std::nullopt;
}
