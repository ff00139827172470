// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookups/frm_LookupCreditCards.h"

#include "lookups/HandBack.h"
#include "platform/ui/Forms.h"

#include <QPointer>

// Lets the user pick a stored card and moves the opener's recordset to a card of that type. The
// constructor sets the whole configuration once, so an opener supplies only its form name before
// the showing. The static lookup does that, shows the list and passes the row and the recordset to
// the one route in targets.
frm_LookupCreditCards::frm_LookupCreditCards(QWidget* parent) : PickList(parent)
{
    setObjectName(QStringLiteral("frm_LookupCreditCards"));
    PickListConfig c;
    c.caption = QStringLiteral("Credit Card Type");
    c.table = QStringLiteral("LIST Credit Cards");
    c.sortChoices = {QStringLiteral("Name"), QStringLiteral("Cardholder"), QStringLiteral("Card No")};
    // Prefix and sort choice together spell a field: "LIST CC " and "Card No" give "LIST CC Card
    // No", the third column's field. A new choice has to match a field name in the same way.
    c.columnPrefix = QStringLiteral("LIST CC ");
    c.columns = {pickColumn(QStringLiteral("Credit Card Type"), QStringLiteral("LIST CC Name")),
                 pickColumn(QStringLiteral("Name on Credit Card"), QStringLiteral("LIST CC Cardholder")),
                 pickColumn(QStringLiteral("Credit Card Number"), QStringLiteral("LIST CC Card No"))};
    c.thing = QStringLiteral("LIST CCect");
    setConfig(c);
}

void frm_LookupCreditCards::OpenLookupForm(const QString& Name)
{
    name_ = Name;
}

// The table is built on the first call and shared by later ones, so the returned reference stays
// valid.
const HandBackTable& frm_LookupCreditCards::targets()
{
    // Whoever opened it: the opener's recordset moves to the card of the chosen type.
    static const HandBackTable t{{0, QString(), {}, QStringLiteral("LIST CC Name"), {}, {}}};
    return t;
}

bool frm_LookupCreditCards::lookup(QWidget* opener, Recordset* openerRecordset)
{
    QPointer<frm_LookupCreditCards> dialog = Forms::get<frm_LookupCreditCards>();
    dialog->OpenLookupForm(HandBack::formName(opener));
    const std::optional<PickRow> row = dialog->choose();
    if (dialog)
        dialog->close();
    // Code 0 is the code of the single route in targets; the two have to stay equal.
    return row && targets().apply(0, *row, opener, openerRecordset);
}
