// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/frm_AR_CustomerID.h"

#include "platform/ui/Forms.h"

#include <QPointer>

// Lists the documents of one type and hands back the key of the one picked. The static choose runs
// the whole sequence: it fetches the dialog, has OpenVendor build the configuration for this table
// and type, shows the list and reads the key field from the chosen row. OpenVendor has to come
// before the showing, since the constructor sets neither table nor columns.
frm_AR_CustomerID::frm_AR_CustomerID(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_AR_CustomerID"));
}

// Puts each field name together from the prefix and a fixed tail: field "AR SALE" gives p "AR SALE
// ", and from that come "AR SALE Document #" and "AR SALE Bill To".
void frm_AR_CustomerID::OpenVendor(int Num, const QString& tbl, const QString& field, const QString& DocType)
{
    const QString p = field + QLatin1Char(' ');
    key_ = p + QStringLiteral("Document #");
    PickListConfig c;
    c.caption = QStringLiteral("Customers");
    c.table = tbl;
    QString type = DocType;
    // The type is one of the openers' own constants.
    c.filter = QStringLiteral("[%1Document Type] = '%2'").arg(p, type.replace(QLatin1Char('\''), QStringLiteral("''")));
    // Both branches read the same five fields; Num changes only two captions, "Bill To" to
    // "Customer Name" and "Address 1" to "Addr 1".
    if (Num == 0)
        c.columns = {pickColumn(QStringLiteral("Customer ID"), p + QStringLiteral("Customer ID")),
                     pickColumn(QStringLiteral("Bill To"), p + QStringLiteral("Bill To")),
                     pickColumn(QStringLiteral("Address 1"), p + QStringLiteral("Billing Address 1")),
                     pickColumn(QStringLiteral("Address 2"), p + QStringLiteral("Billing Address 2")),
                     pickColumn(QStringLiteral("City"), p + QStringLiteral("Billing City"))};
    else
        c.columns = {pickColumn(QStringLiteral("Customer ID"), p + QStringLiteral("Customer ID")),
                     pickColumn(QStringLiteral("Customer Name"), p + QStringLiteral("Bill To")),
                     pickColumn(QStringLiteral("Addr 1"), p + QStringLiteral("Billing Address 1")),
                     pickColumn(QStringLiteral("Address 2"), p + QStringLiteral("Billing Address 2")),
                     pickColumn(QStringLiteral("City"), p + QStringLiteral("Billing City"))};
    // The list starts in the order the find searches: by customer id.
    c.sortChoices = {QStringLiteral("Customer ID"), QStringLiteral("Bill To"), QStringLiteral("Address 1"), QStringLiteral("Address 2"),
                     QStringLiteral("City")};
    // The address choices sort by the billing address.
    c.sortColumns = {QString(), QString(), QStringLiteral("Billing Address 1"), QStringLiteral("Billing Address 2"),
                     QStringLiteral("Billing City")};
    c.columnPrefix = p;
    c.thing = QStringLiteral("customer");
    c.severalIcon = Messages::Icon::Warning;
    c.emptyMessage = false;
    setConfig(c);
}

std::optional<QVariant> frm_AR_CustomerID::choose(int Num, const QString& tbl, const QString& field, const QString& DocType)
{
    QPointer<frm_AR_CustomerID> dialog = Forms::get<frm_AR_CustomerID>();
    dialog->OpenVendor(Num, tbl, field, DocType);
    // The base class has to be named here, because the static choose of this class hides the
    // inherited one.
    const std::optional<PickRow> row = dialog->PickList::choose();
    if (dialog)
        dialog->close();
    // The QPointer is null if the dialog was destroyed while it was shown; the key name is then
    // rebuilt from field, in the same spelling OpenVendor stored.
    if (!row || !row->hasField(dialog ? dialog->keyField() : field + QStringLiteral(" Document #")))
        return std::nullopt;
    return row->value(field + QStringLiteral(" Document #"));
}
