// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/frm_LookupVendorID.h"

#include "lookups/HandBack.h"
#include "platform/ui/Forms.h"

#include <QPointer>

// Lets the user pick a vendor and either fills boxes of the payments window or moves the opener's
// recordset to that vendor. The constructor makes the one configuration that all openers share,
// and OpenLookupForm() stores the name. lookup() shows the list and then gives the row to
// targets(), with the recordset where the opener wants it moved.
frm_LookupVendorID::frm_LookupVendorID(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_LookupVendorID"));
    PickListConfig c;
    c.caption = QStringLiteral("Vendor Lookup");
    c.table = QStringLiteral("AP Vendor");
    c.columnPrefix = QStringLiteral("AP VEN ");
    // These are column names without the prefix: "Phone" with "AP VEN " before it names [AP VEN
    // Phone].
    c.sortChoices = {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Phone"), QStringLiteral("Address 1")};
    c.columns = {pickColumn(QStringLiteral("Vendor ID"), QStringLiteral("AP VEN ID")),
                 pickColumn(QStringLiteral("Vendor Name"), QStringLiteral("AP VEN Name")),
                 pickColumn(QStringLiteral("Phone"), QStringLiteral("AP VEN Phone")),
                 pickColumn(QStringLiteral("Address 1"), QStringLiteral("AP VEN Address 1"))};
    c.thing = QStringLiteral("vendor");
    c.severalIcon = Messages::Icon::Warning;
    setConfig(c);
    resize(640, 420);
}

void frm_LookupVendorID::OpenLookupForm(const QString& Name, Recordset*)
{
    // The opener's recordset is handed to the hand-back, not kept here.
    name_ = Name;
}

const HandBackTable& frm_LookupVendorID::targets()
{
    static const HandBackTable t{
        HandBackRoute::boxAndLabel(0, QStringLiteral("frm_AP_Cash_Payments"), QStringLiteral("txtFields(0)"),
                                   QStringLiteral("lblcashReceiptsTrue")),
        // Every other opener: its own recordset moves to the chosen vendor.
        {0, QString(), {}, QStringLiteral("AP VEN ID"), {}, {}},
    };
    return t;
}

bool frm_LookupVendorID::lookup(QWidget* opener, Recordset* openerRecordset)
{
    QPointer<frm_LookupVendorID> dialog = Forms::get<frm_LookupVendorID>();
    // Kept in a local variable because it is needed again after the list has closed, when the
    // window and its name_ may no longer exist.
    const QString name = HandBack::formName(opener);
    dialog->OpenLookupForm(name, openerRecordset);
    // An empty result means that no vendor was chosen; the last line then returns false without
    // touching the opener.
    const std::optional<PickRow> row = dialog->choose();
    if (dialog)
        dialog->close();
    // The payments window's recordset stays where it was.
    return row && targets().apply(0, *row, opener, name == QLatin1String("frm_AP_Cash_Payments") ? nullptr : openerRecordset);
}
