// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/frm_AP_VendorID.h"

#include "platform/ui/Forms.h"

#include <QPointer>

frm_AP_VendorID::frm_AP_VendorID(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_AP_VendorID"));
}

// Builds a fresh configuration on each call, so one dialog can list another kind of document the
// next time it is opened.
void frm_AP_VendorID::OpenVendor(const QString& DocType)
{
    static const QStringList kinds = {QStringLiteral("PO"), QStringLiteral("Receiving"), QStringLiteral("Voucher"),
                                      QStringLiteral("Credit Memo"), QStringLiteral("RMA")};
    // A kind outside the list falls back to "PO". It also means that the filter below is only ever
    // built from one of these five constants, so the text needs no quoting.
    const QString type = kinds.contains(DocType) ? DocType : kinds.first();
    PickListConfig c;
    c.caption = QStringLiteral("Vendors");
    c.table = QStringLiteral("AP Purchase");
    c.filter = QStringLiteral("[AP PO Document Type] = '%1'").arg(type);
    c.columns = {pickColumn(QStringLiteral("Vendor ID"), QStringLiteral("AP PO Vendor ID")),
                 pickColumn(QStringLiteral("Vendor Name"), QStringLiteral("AP PO Vendor Name")),
                 pickColumn(QStringLiteral("Addr 1"), QStringLiteral("AP PO Address 1")),
                 pickColumn(QStringLiteral("Addr 2"), QStringLiteral("AP PO Address 2")),
                 pickColumn(QStringLiteral("City"), QStringLiteral("AP PO City"))};
    c.sortChoices = {QStringLiteral("Vendor ID"), QStringLiteral("Vendor Name"), QStringLiteral("Address 1"), QStringLiteral("Address 2"),
                     QStringLiteral("City")};
    c.columnPrefix = QStringLiteral("AP PO ");
    c.thing = QStringLiteral("vendor");
    c.severalIcon = Messages::Icon::Warning;
    setConfig(c);
}

std::optional<QVariant> frm_AP_VendorID::choose(const QString& DocType)
{
    QPointer<frm_AP_VendorID> dialog = Forms::get<frm_AP_VendorID>();
    dialog->OpenVendor(DocType);
    // The base class must be named, because the static choose of this class hides the inherited
    // one.
    const std::optional<PickRow> row = dialog->PickList::choose();
    // The dialog may be deleted while its modal loop runs; the QPointer is then null and there is
    // nothing to close.
    if (dialog)
        dialog->close();
    const QString key = QStringLiteral("AP PO Document No");
    // A cancelled choice and a row without the key field both come back as no value. The key is
    // not among the displayed columns.
    if (!row || !row->hasField(key))
        return std::nullopt;
    return row->value(key);
}
