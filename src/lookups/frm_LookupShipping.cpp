// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/frm_LookupShipping.h"

#include "lookups/HandBack.h"
#include "platform/db/CompanyDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/Forms.h"

#include <QPointer>

namespace {

// The customer whose rows the list shows sits in a work table of this connection, so that the list's
// fixed condition names it without the ID ever becoming part of a statement.
const QString kCustomerTable = QStringLiteral("tmpShipToLookupCustomer");

// Builds the route for a sales document whose ship-to boxes are numbered like the list's columns.
HandBackRoute shipBlock(const QString& form)
{
    HandBackRoute r{0, form, {}, {}, {}, {}};
    // Box and column share the index: column 0, the shipping ID, goes to txtFieldsShip(0) and
    // column 7, the country, to txtFieldsShip(7). The phone in column 8 is not handed back.
    // Reordering the columns in the constructor would put values into the wrong boxes.
    for (int i = 0; i <= 7; ++i)
        r.targets << HandBackTarget::text(QStringLiteral("txtFieldsShip(%1)").arg(i), i);
    return r;
}

} // namespace

frm_LookupShipping::frm_LookupShipping(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_LookupShipping"));
    PickListConfig c;
    c.caption = QStringLiteral("Shipping Address");
    c.table = QStringLiteral("AR Ship To");
    c.columnPrefix = QStringLiteral("AR SHIP ");
    // The list starts in ship-to ID order, which the finds then search.
    c.sortChoices = {QStringLiteral("ID"),        QStringLiteral("Customer ID"), QStringLiteral("Name"),  QStringLiteral("Address 1"),
                     QStringLiteral("Address 2"), QStringLiteral("City"),        QStringLiteral("State"), QStringLiteral("Postal"),
                     QStringLiteral("Country"),   QStringLiteral("Phone")};
    // Both sides are lowered, so the customer ID matches in any letter case. The subquery stands
    // for a single value, the one ID that OpenLookupShipping() stores; that call must therefore
    // come before the list is shown.
    c.filter = QStringLiteral("LOWER([AR SHIP Customer ID]) = (SELECT LOWER([Customer ID]) FROM [%1])").arg(kCustomerTable);
    c.columns = {pickColumn(QStringLiteral("Shipping ID"), QStringLiteral("AR SHIP ID")),
                 pickColumn(QStringLiteral("Place Name"), QStringLiteral("AR SHIP Name")),
                 pickColumn(QStringLiteral("Address 1"), QStringLiteral("AR SHIP Address 1")),
                 pickColumn(QStringLiteral("Address 2"), QStringLiteral("AR SHIP Address 2")),
                 pickColumn(QStringLiteral("City"), QStringLiteral("AR SHIP City")),
                 pickColumn(QStringLiteral("State"), QStringLiteral("AR SHIP State")),
                 pickColumn(QStringLiteral("Postal"), QStringLiteral("AR SHIP Postal")),
                 pickColumn(QStringLiteral("Country"), QStringLiteral("AR SHIP Country")),
                 pickColumn(QStringLiteral("Phone"), QStringLiteral("AR SHIP Phone"))};
    c.thing = QStringLiteral("shipping address");
    c.severalIcon = Messages::Icon::Warning;
    setConfig(c);
    resize(820, 420);
}

// Prepares the work table that the list's filter reads. The configuration itself stays as the
// constructor made it; a change of customer changes the table's content, not the filter text.
void frm_LookupShipping::OpenLookupShipping(const QString& Name, const QString& st)
{
    name_ = Name;
    st_ = st;
    try {
        Database& db = CompanyDb::db();
        db.createTempTable(kCustomerTable, QStringLiteral("[Customer ID] VARCHAR(50)"));
        // The arg() call fills in the fixed table name, while the customer ID is bound to the
        // question mark, so a quote in an ID cannot break the statement.
        db.exec(QStringLiteral("INSERT INTO [%1] ([Customer ID]) VALUES (?)").arg(kCustomerTable), {st});
    } catch (const DbError& e) {
        // A database error ends here as a message and is not passed on to the caller.
        Messages::show(e.text());
    }
}

const HandBackTable& frm_LookupShipping::targets()
{
    // The four sales documents take the block of eight boxes; the ship-to window takes a single
    // value into its ID box.
    static const HandBackTable t{
        shipBlock(QStringLiteral("frm_AR_Quote_Entry")),
        shipBlock(QStringLiteral("frm_AR_Order_Entry")),
        shipBlock(QStringLiteral("frm_AR_Sales_Entry")),
        shipBlock(QStringLiteral("frm_AR_Sales_Memo_Entry")),
        HandBackRoute::box(0, QStringLiteral("frm_AR_Cust_Ship_To"), QStringLiteral("txtFieldsID")),
    };
    return t;
}

bool frm_LookupShipping::lookup(QWidget* opener, const QString& customerId)
{
    QPointer<frm_LookupShipping> dialog = Forms::get<frm_LookupShipping>();
    dialog->OpenLookupShipping(HandBack::formName(opener), customerId);
    const std::optional<PickRow> row = dialog->choose();
    if (dialog)
        dialog->close();
    // The hand-back runs after the list has closed and works from the copied row, not from the
    // window.
    return row && targets().apply(0, *row, opener);
}
