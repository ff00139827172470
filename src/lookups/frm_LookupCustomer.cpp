// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/frm_LookupCustomer.h"

#include "lookups/HandBack.h"
#include "platform/ui/Forms.h"

#include <QPointer>

namespace {

// Columns 0 to 7 (ID, name, address) of the list, index for index into one or two box arrays; the phone
// column is never handed back.
HandBackRoute addressBlock(const QString& form, const QStringList& arrays)
{
    // The route's code is 0, the same code lookup passes to apply.
    HandBackRoute r{0, form, {}, {}, {}, {}};
    // For i = 1 and both arrays this adds txtFieldsCust(1) and txtFieldsShip(1), each filled from
    // column 1, the customer name. Two arrays make 16 targets, one array makes 8.
    for (int i = 0; i <= 7; ++i)
        for (const QString& array : arrays)
            r.targets << HandBackTarget::text(QStringLiteral("%1(%2)").arg(array).arg(i), i);
    return r;
}

} // namespace

// The list is the same for each opener, so it is configured once here and lookup changes only the
// opener's name.
frm_LookupCustomer::frm_LookupCustomer(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_LookupCustomer"));
    PickListConfig c;
    c.caption = QStringLiteral("Customer Particular");
    c.table = QStringLiteral("AR Customer");
    // The sort choices are field names without this prefix: "AR CUST " and "Name" give "AR CUST
    // Name". That is why the choice reads "Name" although the column's caption is "Customer Name".
    c.columnPrefix = QStringLiteral("AR CUST ");
    c.sortChoices = {QStringLiteral("Customer ID"), QStringLiteral("Name"),    QStringLiteral("Address 1"),
                     QStringLiteral("Address 2"),   QStringLiteral("City"),    QStringLiteral("State"),
                     QStringLiteral("Postal"),      QStringLiteral("Country"), QStringLiteral("Phone")};
    // The order matters beyond the display: addressBlock hands columns 0 to 7 back by position. A
    // column inserted before Phone would shift the values that land in the opener's address boxes,
    // so new ones belong at the end.
    c.columns = {pickColumn(QStringLiteral("Customer ID"), QStringLiteral("AR CUST Customer ID")),
                 pickColumn(QStringLiteral("Customer Name"), QStringLiteral("AR CUST Name")),
                 pickColumn(QStringLiteral("Address 1"), QStringLiteral("AR CUST Address 1")),
                 pickColumn(QStringLiteral("Address 2"), QStringLiteral("AR CUST Address 2")),
                 pickColumn(QStringLiteral("City"), QStringLiteral("AR CUST City")),
                 pickColumn(QStringLiteral("State"), QStringLiteral("AR CUST State")),
                 pickColumn(QStringLiteral("Postal"), QStringLiteral("AR CUST Postal")),
                 pickColumn(QStringLiteral("Country"), QStringLiteral("AR CUST Country")),
                 pickColumn(QStringLiteral("Phone"), QStringLiteral("AR CUST Phone"))};
    c.thing = QStringLiteral("customer");
    c.severalIcon = Messages::Icon::Warning;
    setConfig(c);
    resize(820, 420);
}

void frm_LookupCustomer::OpenLookupCustomer(const QString& Name)
{
    name_ = Name;
}

// Lists the windows that can receive a customer. The routes share code 0, so the form name alone
// tells them apart, and a further window needs a route of its own here. Credit and return entry
// get the bill-to boxes only; the last two routes fill a single box.
const HandBackTable& frm_LookupCustomer::targets()
{
    const QStringList both{QStringLiteral("txtFieldsCust"), QStringLiteral("txtFieldsShip")};
    const QStringList billTo{QStringLiteral("txtFieldsCust")};
    static const HandBackTable t{
        addressBlock(QStringLiteral("frm_AR_Quote_Entry"), both),
        addressBlock(QStringLiteral("frm_AR_Order_Entry"), both),
        addressBlock(QStringLiteral("frm_AR_Sales_Entry"), both),
        addressBlock(QStringLiteral("frm_AR_Credit_Entry"), billTo),
        addressBlock(QStringLiteral("frm_AR_Sales_Memo_Entry"), both),
        addressBlock(QStringLiteral("frm_AR_Return_Entry"), billTo),
        HandBackRoute::box(0, QStringLiteral("frm_AR_Customer"), QStringLiteral("txtfieldsCustID")),
        HandBackRoute::box(0, QStringLiteral("frm_AR_Cash_Receipts"), QStringLiteral("txtFields(0)")),
    };
    return t;
}

// Stores the opener's form name before the modal show, then hands the picked row to the route
// table.
bool frm_LookupCustomer::lookup(QWidget* opener)
{
    QPointer<frm_LookupCustomer> dialog = Forms::get<frm_LookupCustomer>();
    dialog->OpenLookupCustomer(HandBack::formName(opener));
    const std::optional<PickRow> row = dialog->choose();
    if (dialog)
        dialog->close();
    // No row picked means apply is not called, so nothing in the opener changes and the result is
    // false.
    return row && targets().apply(0, *row, opener);
}
