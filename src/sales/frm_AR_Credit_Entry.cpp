// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/frm_AR_Credit_Entry.h"
#include "platform/ui/ControlNames.h"

#include "sales/CreditReturnWindows.h"
#include "sales/SalesBoxes.h"
#include "sales/engine/SalesPosting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace H = CreditReturnWindows;

namespace {

using ControlNames::cb;
using ControlNames::tf;

// Runs through the shape pointer that creditKind sets. H::fieldOf hands back references, so what
// is assigned to due and recur below changes the configuration itself, not a copy.
void shapeCredit(DocumentConfig& c)
{
    // The ship date box goes with the ship-to and payment fields, because the due date box takes
    // over [AR SALE Ship Date] just below and two boxes should not write one column.
    H::dropFields(c, H::shipToAndPayment() << tf(SalesBox::ShipDate));

    // The box captioned "Due Date" keeps the terms' due date in the ship date column; the second box on
    // the document date is the one posting reads, and is not shown.
    DocumentConfig::Field& due = H::fieldOf(c, tf(SalesBox::DueDate));
    due.field = QStringLiteral("AR SALE Ship Date");
    due.label = QStringLiteral("Due Date");
    H::fieldOf(c, tf(MemoBox::OrderDate)).label.clear();
    DocumentConfig::Field& recur = H::fieldOf(c, cb(SalesList::Recurring));
    recur.label = QStringLiteral("Recuring ");
    recur.labelName = QStringLiteral("lblLabels(15)");
    H::fieldOf(c, QStringLiteral("txtFieldsCust(2)")).label = QStringLiteral("Address 1:");
    H::fieldOf(c, QStringLiteral("txtFieldsCust(3)")).label = QStringLiteral("Address 2: ");

    // Shared start of the messages for boxes left empty: with "Ship Via" it reads "There is an
    // empty data in Ship Via". The customer box has a wording of its own and does not use it.
    const QString empty = QStringLiteral("There is an empty data in ");
    c.required = {{QStringLiteral("txtFieldsCust(0)"), QStringLiteral("There is an empty data either in Customer ID")},
                  {tf(SalesBox::PurchaseOrder), empty + QStringLiteral("Purchase Order ")},
                  {cb(SalesList::ShipVia), empty + QStringLiteral("Ship Via")},
                  {cb(CreditList::Salesperson), empty + QStringLiteral("Salesperson")},
                  {cb(SalesList::TaxGroup), empty + QStringLiteral("Sales Tax")},
                  {cb(SalesList::PaymentTerms), empty + QStringLiteral("Payment Terms")},
                  {cb(SalesList::Recurring), empty + QStringLiteral("Recuring ")},
                  {tf(MemoBox::Date), empty + QStringLiteral("Date: ")},
                  {tf(SalesBox::DueDate), empty + QStringLiteral("Due Date")}};
    // These five amounts belong to the document itself. The payment side of a new memo is zeroed
    // separately, in writeNewDefaults.
    c.zeroOnFirstSave = {tf(SalesBox::Subtotal), tf(SalesBox::Discount), tf(SalesBox::SalesTax), tf(SalesBox::Freight),
                         tf(SalesBox::Total)};

    // A line gets its account through the pick list; its description, amount and project are typed.
    c.dateButtons = {{QStringLiteral("cmdDate(0)"), 1632, DocumentConfig::DateRole::DocumentDate, tf(MemoBox::Date), false},
                     {QStringLiteral("cmdDate(1)"), 1631, DocumentConfig::DateRole::DueDate, tf(SalesBox::DueDate), true}};
}

// A free function, because its result is an argument to the base constructor and so is needed
// before any part of the window exists.
SalesDocumentForm::Kind creditKind()
{
    SalesDocumentForm::Kind k;
    k.formName = QStringLiteral("frm_AR_Credit_Entry");
    k.caption = QStringLiteral("Credit Memo");
    k.emptyName = QStringLiteral("Credit Entry");
    // Posting refuses a document whose stored type is not exactly this text, so it cannot be
    // reworded like the captions around it.
    k.typeValue = QStringLiteral("Credit Memo");
    k.memo = true;
    k.salesperson = CreditList::Salesperson;
    k.coaCode = 10;
    k.shape = shapeCredit;
    k.post.noLines = QStringLiteral("No Item to sell... please select the product to Credit");
    k.post.title = QStringLiteral("Error Posting");
    k.post.question = QStringLiteral("Are you sure you want to Post this Credit Memo?");
    k.post.questionTitle = QStringLiteral("Confirmation");
    // Comes after the texts above are set on the same post settings, so a value it also sets would
    // replace the one given here.
    H::creditReturnPost(k.post);
    k.toolTips = {{QStringLiteral("cmdLookupAdd"), QStringLiteral("Find and add customer")},
                  {QStringLiteral("cmdAddNewCust"), QStringLiteral("Add new  customer")},
                  {QStringLiteral("cmdLookupCust"), QStringLiteral("Find and open Customer")},
                  {QStringLiteral("cmdUpdatedua(6)"), QStringLiteral("Update the Salesperson")},
                  {QStringLiteral("cmdUpdatedua(1)"), QStringLiteral("Update the Sales Tax")},
                  {QStringLiteral("cmdUpdatedua(5)"), QStringLiteral("Update the Payment Terms")},
                  {QStringLiteral("cmdUpdatedua(2)"), QStringLiteral("Update the Ship Via")},
                  {QStringLiteral("cmdUpdatedua(15)"), QStringLiteral("Update the Recurring")},
                  {QStringLiteral("cmdLookupOrderDoc"), QStringLiteral("Find and Open Order document")},
                  {QStringLiteral("cmdLookupPurchaseOrder"), QStringLiteral("Find and open Purchase document")}};
    return k;
}

} // namespace

// Loading starts here and not in the base constructor: virtual calls made while the base is being
// constructed would not reach this class's buildKind and computeTotals.
frm_AR_Credit_Entry::frm_AR_Credit_Entry(QWidget* parent) : SalesDocumentForm(creditKind(), parent)
{
    load();
}

void frm_AR_Credit_Entry::buildKind()
{
    // The base goes first, since the lookups below use the controls without a null test and need
    // them to exist by then.
    SalesDocumentForm::buildKind();
    for (const QString& hidden : {tf(MemoBox::OrderDate), QStringLiteral("txtFieldsCust(8)"), QStringLiteral("txtFieldsCust(9)")})
        control(hidden)->hide();
    // Qt runs slots in the order they were connected, so the tax rate is read again after any
    // handler the base has put on this button.
    connect(button(QStringLiteral("cmdUpdatedua(1)")), &QPushButton::clicked, this, [this] { GetTaxRate(); });
}

void frm_AR_Credit_Entry::computeTotals()
{
    H::applyTotals(*this, true);
}

void frm_AR_Credit_Entry::writeNewDefaults()
{
    // Base defaults first, payment zeroed second: the other way round, a default written by the
    // base could bring a payment amount back.
    SalesDocumentForm::writeNewDefaults();
    H::zeroPayment(*this);
}

bool frm_AR_Credit_Entry::beforeFirstSave()
{
    // Save stores a new credit memo unposted.
    check(QStringLiteral("chkInvoiced"))->setChecked(false);
    // Clearing the box is all this step does; it has no condition that could answer false. The
    // posted flag is set later by the posting itself, within its transaction.
    return true;
}

// Goes through the public ValidatePost, so a direct call and the posting apply the same rule: a
// total of 0.00 is turned away.
bool frm_AR_Credit_Entry::postChecks()
{
    return ValidatePost();
}

SalesDocumentForm::Posting frm_AR_Credit_Entry::posting()
{
    // Only the routine's address is handed over here; nothing is posted by this call.
    return postingBy(&SalesPosting::PostCreditMemo);
}

bool frm_AR_Credit_Entry::ValidatePost()
{
    return H::ValidateAmount(*this, tf(SalesBox::Total));
}
