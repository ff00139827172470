// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/frm_AR_Order_Entry.h"
#include "platform/ui/ControlNames.h"

#include "common/NoticeBox.h"
#include "common/PostingShown.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/Messages.h"
#include "posting/Utility_Module.h"
#include "sales/SalesBoxes.h"
#include "sales/SalesOrdersShown.h"
#include "sales/SalesPostingShown.h"
#include "sales/engine/SalesPosting.h"
#include "sales/engine/Sales_Entry_Module.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace SE = Sales_Entry_Module;

namespace {

using ControlNames::tf;
// Title shared by the messages that stop an invoice before or during its creation, the credit
// limit's included.
const QString kCreation = QStringLiteral("Error Invoice Creation");

} // namespace

// Both invoice buttons end in cmdCreateInvoice_Click, and applyMode shows just one of them at a
// time. The signals are connected before load(), so a document shown while loading already passes
// through applyMode; the closing call covers a load that shows none.
frm_AR_Order_Entry::frm_AR_Order_Entry(QWidget* parent) : OrderDocumentForm(OrderKind::Order, parent)
{
    QPushButton* create = addBarButton(QStringLiteral("cmdCreateInvoice"), QStringLiteral("Create &Invoice"));
    QPushButton* createBack = addBarButton(QStringLiteral("cmdInvoiceBackOrder"), QStringLiteral("Create &Invoice"));
    createBack->hide();
    connect(create, &QPushButton::clicked, this, &frm_AR_Order_Entry::cmdCreateInvoice_Click);
    connect(createBack, &QPushButton::clicked, this, &frm_AR_Order_Entry::cmdInvoiceBackOrder_Click);
    // The two options go into rows 1 and 2 of the status grid, each three columns wide. The first
    // starts checked, to agree with backOrders_ being false.
    if (auto* status = qobject_cast<QGridLayout*>(group(QStringLiteral("frStatus"))->layout())) {
        const QStringList captions = {QStringLiteral("Sales Order"), QStringLiteral("Back Order")};
        for (int i = 0; i < 2; ++i) {
            auto* option = new QRadioButton(captions[i], group(QStringLiteral("frStatus")));
            option->setObjectName(QStringLiteral("optOrderType(%1)").arg(i));
            option->setChecked(i == 0);
            status->addWidget(option, i + 1, 0, 1, 3);
            // clicked comes from the user's click and not from setChecked, so showOption can move
            // the mark without running optOrderType_Click again.
            connect(option, &QRadioButton::clicked, this, [this, i] { optOrderType_Click(i); });
        }
    }
    connect(this, &DocumentForm::documentShown, this, &frm_AR_Order_Entry::applyMode);
    // applyMode depends on addingFlag() and state(), which these buttons can change, so the
    // enabling is worked out again after each of them.
    for (const char* name : {"cmdAdd", "cmdUpdate", "cmdCancel"})
        connect(button(QString::fromLatin1(name)), &QPushButton::clicked, this, &frm_AR_Order_Entry::applyMode);
    load();
    applyMode();
}

// Derives the window's enabling afresh from backOrders_, addingFlag(), state() and the current
// record, so it can be called repeatedly. The order matters: the test for no current record
// follows the mode's own settings and must have the last word on Delete.
void frm_AR_Order_Entry::applyMode()
{
    if (QLabel* heading = label(QStringLiteral("Label2")))
        heading->setText(backOrders_ ? QStringLiteral("Back Order") : QStringLiteral("Sales Order"));
    // Backorders are made by Create Invoice, and keep the customer and terms of their order.
    const bool sales = !backOrders_;
    group(QStringLiteral("frFirst"))->setEnabled(sales);
    group(QStringLiteral("frSecond"))->setEnabled(sales);
    // During an add, both buttons stay as they are. Otherwise Add follows the mode, while Delete
    // is only switched off here and never on, so a Delete disabled for another reason stays
    // disabled.
    if (!addingFlag()) {
        button(QStringLiteral("cmdAdd"))->setEnabled(sales);
        if (!sales)
            button(QStringLiteral("cmdDelete"))->setEnabled(false);
    }
    button(QStringLiteral("cmdCreateInvoice"))->setVisible(sales);
    button(QStringLiteral("cmdInvoiceBackOrder"))->setVisible(!sales);
    // An empty backorder list has nothing to edit.
    if (!addingFlag() && !adoPrimaryRS()->hasCurrent()) {
        for (const char* name : {"cmdUpdate", "cmdDelete", "cmdRefresh", "cmdCalculation"})
            button(QString::fromLatin1(name))->setEnabled(false);
        // Having no current record is not proof of an empty list, so the count is tested before
        // the status says so.
        if (adoPrimaryRS()->recordCount() == 0)
            label(QStringLiteral("lblStatus"))->setText(QStringLiteral("Record: 0 of 0"));
    }
    // An invoice is made from a stored order, so neither a new document nor one being edited may
    // start it.
    const bool canInvoice = !addingFlag() && state() == State::Browsing;
    button(QStringLiteral("cmdCreateInvoice"))->setEnabled(canInvoice);
    button(QStringLiteral("cmdInvoiceBackOrder"))->setEnabled(canInvoice);
    // The list is not changed under a new document or an edit held for Save or Cancel.
    for (int i = 0; i < 2; ++i)
        if (QWidget* option = control(QStringLiteral("optOrderType(%1)").arg(i)))
            option->setEnabled(!addingFlag());
}

// The click has already moved the mark when this runs. Each refusal must therefore put it back
// through showOption, or the options would disagree with the list on screen.
void frm_AR_Order_Entry::optOrderType_Click(int index)
{
    const bool wanted = index == 1;
    auto showOption = [this](bool back) {
        if (auto* option = findChild<QRadioButton*>(QStringLiteral("optOrderType(%1)").arg(back ? 1 : 0)))
            option->setChecked(true);
    };
    if (!ready() || addingFlag()) {
        showOption(backOrders_);
        return;
    }
    if (wanted == backOrders_)
        return;
    // Pending edits are stored before the list changes under them. A locked document is not
    // written, and a failed store keeps the window in its present mode.
    if (adoPrimaryRS()->hasCurrent() && !document()->currentLocked() && !store()) {
        showOption(backOrders_);
        return;
    }
    // Set before showType, because showing a document signals applyMode, which reads this flag.
    backOrders_ = wanted;
    showOption(backOrders_);
    const bool any = showType(backOrders_ ? QStringLiteral("Backorder") : QStringLiteral("Order"));
    applyMode();
    // Only an empty order list starts a new document. An empty backorder list stays empty, since
    // backorders come from invoicing an order.
    if (!any && !backOrders_) {
        Messages::sayInWindow(QStringLiteral("Order Entry is empty. Creating new Order Entry."), QStringLiteral("Information"), this);
        cmdAdd_Click();
    }
}

// Runs before anything is created, which is why the text for an unreadable limit can say that no
// invoice was made.
bool frm_AR_Order_Entry::CheckCreditLimit(Money request)
{
    return askCreditLimit(request, SE::RequestShown::Plain, QStringLiteral("Order Transactions"),
                          QStringLiteral("The customer's credit limit could not be read. The invoice was not created."), kCreation);
}

// An empty reason means the posting may go on. A database error becomes the reason too, so a check
// that could not be made counts as a refusal.
bool frm_AR_Order_Entry::ValidatePost()
{
    QString why;
    try {
        // The key and amounts are those of the order still on screen, not of the invoice just made
        // from it.
        why = Sales_Module::OrderInvoicePostRefusal(database(), currentKey(), money(tf(SalesBox::AmountPaid)),
                                                    text(tf(SalesBox::BankAccount)), money(tf(SalesBox::BalanceDue)),
                                                    text(tf(SalesBox::CheckNumber)));
    } catch (const DbError& e) {
        why = e.text();
    }
    if (why.isEmpty())
        return true;
    Messages::show(why, QStringLiteral("Error"), Messages::Icon::None, Messages::Buttons::Ok);
    return false;
}

// Works in two halves. Up to the confirmation each failed check simply returns, with no invoice
// made. Once CreateInvoiceFromOrder has succeeded the invoice stays, so a refused posting or a
// failed backorder is reported and the routine carries on to the end.
void frm_AR_Order_Entry::cmdCreateInvoice_Click()
{
    if (!ready() || addingFlag() || !adoPrimaryRS()->hasCurrent())
        return;
    // The invoice and the credit limit take the order's totals as its lines make them now, not as they
    // were last stored.
    SumItemTotals();
    // Tested ahead of the store, so that an order changed at another workstation is noticed before
    // this window writes over it.
    if (!stillAsRead(Pressed::CreateInvoice))
        return;
    if (!storeFor(Pressed::CreateInvoice))
        return;
    // Gives no result, so the test after it judges success by the window's state.
    cmdUpdate_Click();
    if (addingFlag() || !adoPrimaryRS()->hasCurrent())
        return; // the store failed and said why
    if (money(tf(SalesBox::Subtotal)).isZero()) {
        Messages::show(QStringLiteral("No Item to sell... please select the product to sell"), kCreation, Messages::Icon::Warning,
                       Messages::Buttons::Ok);
        return;
    }
    {
        // The purchase order is checked with the other required boxes, so that one look names them all.
        const QScopedValueRollback invoicing(creatingInvoice_, true);
        // The flag falls back to its former value on either way out of this block, so a later
        // ordinary save is not checked as an invoice.
        if (!CheckEmptyFields())
            return;
    }
    if (check(QStringLiteral("chkInvoiced"))->isChecked() || document()->currentLocked()) {
        Messages::show(QStringLiteral("Duplicate Invoice is not allowed"), kCreation, Messages::Icon::Warning, Messages::Buttons::Ok);
        return;
    }
    if (!CheckCreditLimit(money(tf(SalesBox::BalanceDue))))
        return;
    if (Messages::show(QStringLiteral("Are you sure you want to create an invoice from this order?"), QStringLiteral("Create Invoice"),
                       Messages::Icon::Question, Messages::Buttons::YesNo)
        != Messages::Answer::Yes)
        return;

    // Kept for the backorder and for finding the order again after the list has been reread.
    const int order = currentKey().toInt();
    Database& db = database();
    std::optional<Sales_Module::OrderInvoice> invoice;
    try {
        // The question above may have stood open for a while, so the as-read test is handed along
        // to be applied again at creation. The catch then asks stillAsRead to tell a changed order
        // from any other database error.
        invoice = Sales_Module::CreateInvoiceFromOrder(db, order, asReadTest());
    } catch (const DbError& e) {
        // The order changed at another workstation meanwhile: said so, and shown as stored.
        if (!stillAsRead(Pressed::CreateInvoice))
            return;
        // Rolled back: no invoice, and the order is not marked.
        Utility_Module::LogError(QStringLiteral("Order Transactions"), QStringLiteral("cmdCreateInvoice_Click"), e, true);
        Messages::show(QStringLiteral("The invoice was not created. ") + e.text(), kCreation, Messages::Icon::Critical,
                       Messages::Buttons::Ok);
        return;
    }
    // No exception but no invoice either: the order had no quantity to invoice.
    if (!invoice) {
        Messages::show(QStringLiteral("There is no quantity to invoice"), QStringLiteral("Error Creation"), Messages::Icon::Critical,
                       Messages::Buttons::Ok);
        return;
    }
    Sales_Module::RedoSalesNumbers(db);

    // Stays false when the user answers No, when ValidatePost refuses and when posting fails, so
    // all three end in the same "not posted" message.
    bool posted = false;
    SalesPosting::Outcome outcome;
    if (Messages::show(QStringLiteral("Invoice created, do you want to post it now?\rPosting the Invoice will take a few seconds"),
                       QStringLiteral("Posting"), Messages::Icon::None, Messages::Buttons::YesNo)
            == Messages::Answer::Yes
        && ValidatePost()) {
        try {
            // The invoice is stored; the posting writes its posted flag in a transaction of its own.
            outcome = SalesPosting::PostInvoiceAlone(db, invoice->invoiceDocument, true);
            posted = bool(outcome);
        } catch (const DbError& e) {
            // The invoice was stored before posting began and remains, unposted. Nothing was
            // assigned to outcome, so no notices follow.
            Utility_Module::LogError(QStringLiteral("Order Transactions"), QStringLiteral("cmdCreateInvoice_Click"), e, true);
            posted = false;
        }
        // The posting's own messages come once its transaction has ended.
        NoticeBox::show(outcome.notices);
    }
    Messages::show(posted ? QStringLiteral("Invoice created and posted successfully.") : QStringLiteral("Invoice created but not posted."),
                   QString(), Messages::Icon::None, Messages::Buttons::Ok);

    // With 10 ordered and 6 invoiced, 4 are left over and the backorder is offered. It is offered
    // whether or not the invoice was posted.
    if (invoice->leftOver) {
        if (Messages::show(QStringLiteral("Would you like to create a backorder for quantities not invoiced?"), Messages::programTitle(),
                           Messages::Icon::None, Messages::Buttons::YesNo)
            == Messages::Answer::Yes) {
            // Any outcome other than Created is reported as an error.
            const bool made = Sales_Module::CreateBackorder(db, order, false) == Sales_Module::BackorderOutcome::Created;
            Messages::show(made ? QStringLiteral("Backorder created successfully.")
                                : QStringLiteral("An error occurred creating the backorder."),
                           Messages::programTitle(), Messages::Icon::None, Messages::Buttons::Ok);
        }
    }
    // The order is invoiced now: shown locked.
    try {
        // The window still holds the order as it was before invoicing, so the list is read again
        // and the saved key leads back to the same order.
        document()->reread();
        moveToKey(order);
    } catch (const DbError& e) {
        Messages::show(e.text());
    }
    SetPostedLock(false);
    // Comes last, so that the mode's button states are applied over whatever the lock has changed.
    applyMode();
}
