// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/frm_AR_Quote_Entry.h"

#include "platform/db/DbError.h"
#include "platform/ui/ControlNames.h"
#include "platform/ui/Messages.h"
#include "sales/SalesBoxes.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

frm_AR_Quote_Entry::frm_AR_Quote_Entry(QWidget* parent) : OrderDocumentForm(OrderKind::Quote, parent)
{
    QPushButton* create = addBarButton(QStringLiteral("cmdCreateOrder"), QStringLiteral("Create &Order"));
    connect(create, &QPushButton::clicked, this, &frm_AR_Quote_Entry::cmdCreateOrder_Click);
    load();
    if (QLabel* heading = label(QStringLiteral("Label2")))
        heading->setText(QStringLiteral("Sales Quote"));
    // The quantity to invoice follows the quantity: the quote never shows it.
    grid()->setColumnHidden(qtyToInvoiceColumn(), true);
    connect(this, &DocumentForm::documentShown, this, [this] { grid()->setColumnHidden(qtyToInvoiceColumn(), true); });
}

void frm_AR_Quote_Entry::cmdCreateOrder_Click()
{
    if (!ready() || addingFlag() || !adoPrimaryRS()->hasCurrent())
        return;
    if (!storeFor(Pressed::CreateOrder) || !stillAsRead(Pressed::CreateOrder))
        return;
    if (money(ControlNames::tf(SalesBox::Subtotal)).isZero()) {
        Messages::show(QStringLiteral("There no item selected, the request is cancel"), QStringLiteral("Error"),
                       Messages::Icon::Information, Messages::Buttons::Ok);
        return;
    }
    if (text(ControlNames::tf(SalesBox::DocumentType)) == QLatin1String("Order")) {
        Messages::show(QStringLiteral("Can't Create... It is already created"), QStringLiteral("Error Creation"),
                       Messages::Icon::Information, Messages::Buttons::Ok);
        return;
    }
    if (Messages::show(QStringLiteral("Are you sure you want to create an Order from this Sales Quote?"), QStringLiteral("Create Order"),
                       Messages::Icon::Question, Messages::Buttons::YesNo)
        != Messages::Answer::Yes)
        return;
    const QString number = text(ControlNames::tf(SalesBox::OrderDocument));
    bool created = false;
    try {
        created = Sales_Module::CreateOrderFromQuote(database(), currentKey().toInt(), asReadTest());
    } catch (const DbError& e) {
        // The quote changed at another workstation meanwhile: said so, and shown as stored.
        if (!stillAsRead(Pressed::CreateOrder))
            return;
        Messages::show(e.text(), QStringLiteral("Error Creation"), Messages::Icon::Critical, Messages::Buttons::Ok);
        return;
    }
    // Said what was made and where it is now; a quote another workstation converted meanwhile is said so.
    if (created)
        Messages::show(QStringLiteral("Sales Order %1 was created from this Sales Quote. It is in Order Entry now.").arg(number),
                       QStringLiteral("Create Order"), Messages::Icon::Information, Messages::Buttons::Ok);
    else
        Messages::show(QStringLiteral("Can't Create... It is already created"), QStringLiteral("Error Creation"),
                       Messages::Icon::Information, Messages::Buttons::Ok);
    // The order has left the quotes: the window stands on the first quote left, or starts a new one.
    if (!showType(QStringLiteral("Quote")))
        cmdAdd_Click();
}
