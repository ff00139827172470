// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/frm_AR_Return_Entry.h"
#include "platform/ui/ControlNames.h"

#include "sales/CreditReturnWindows.h"
#include "sales/SalesBoxes.h"
#include "sales/engine/SalesPosting.h"

#include <QCheckBox>

namespace H = CreditReturnWindows;

namespace {

using ControlNames::cb;
using ControlNames::tf;

// The date boxes as the sales memo has them: the date the user picks, then the same date again.
void placeDate(DocumentConfig& c, int index, const QString& label, const QString& button, int row)
{
    // The reference points into c itself, so each assignment below changes the configuration that
    // shapeReturn is building.
    DocumentConfig::Field& f = H::fieldOf(c, tf(index));
    f.label = label;
    // An index that is neither the due date nor the ship date falls through to the sale date. That
    // is how both the Date and the Order Date box come to use one column; a call for a further
    // kind of date needs its own case here.
    f.field = index == SalesBox::DueDate    ? QStringLiteral("AR SALE Due Date")
              : index == SalesBox::ShipDate ? QStringLiteral("AR SALE Ship Date")
                                            : QStringLiteral("AR SALE Date");
    f.button = button;
    f.row = row;
}

// Edits the configuration in place. It is not called directly in the constructor but handed over
// by returnKind as the shape callback.
void shapeReturn(DocumentConfig& c)
{
    H::dropFields(c, H::shipToAndPayment());

    placeDate(c, MemoBox::Date, QStringLiteral("Date: "), QStringLiteral("cmdDate(0)"), 0);
    // The empty button name leaves this box without a date button, which is why four date boxes
    // are placed here but dateButtons below has three entries.
    placeDate(c, MemoBox::OrderDate, QStringLiteral("Order Date: "), QString(), 1);
    placeDate(c, SalesBox::DueDate, QStringLiteral("Due Date: "), QStringLiteral("cmdDate(1)"), 2);
    placeDate(c, SalesBox::ShipDate, QStringLiteral("Ship Date: "), QStringLiteral("cmdDate(20)"), 3);
    H::fieldOf(c, cb(SalesList::ShipVia)).label = QStringLiteral("Ship Via");
    H::fieldOf(c, QStringLiteral("chkTaxFreight")).label = QStringLiteral("Tax Freight?");
    // Each button name must match the one given to placeDate above, and the box beside it must be
    // the same one. The codes 1628 to 1630 are repeated as dateCodes in returnKind, so keep both
    // places in step.
    c.dateButtons = {{QStringLiteral("cmdDate(0)"), 1628, DocumentConfig::DateRole::DocumentDate, tf(MemoBox::Date), false},
                     {QStringLiteral("cmdDate(1)"), 1629, DocumentConfig::DateRole::DueDate, tf(SalesBox::DueDate), false},
                     {QStringLiteral("cmdDate(20)"), 1630, DocumentConfig::DateRole::Other, tf(SalesBox::ShipDate), false}};

    const QString empty = QStringLiteral("There is an empty data in ");
    // Pairs a control name with the whole message for it. The customer has its own wording; the
    // others add their label to the common start, as in "There is an empty data in Ship Via".
    // Order Date has no entry because it shows the same column as Date.
    c.required = {{QStringLiteral("txtFieldsCust(0)"), QStringLiteral("There is an empty data either in Customer ID")},
                  {cb(SalesList::ShipVia), empty + QStringLiteral("Ship Via")},
                  {cb(SalesList::Salesperson), empty + QStringLiteral("Salesperson")},
                  {cb(SalesList::TaxGroup), empty + QStringLiteral("Sales Tax")},
                  {cb(SalesList::PaymentTerms), empty + QStringLiteral("Payment Terms")},
                  {cb(SalesList::Recurring), empty + QStringLiteral("Recurring ")},
                  {tf(MemoBox::Date), empty + QStringLiteral("Date: ")},
                  {tf(SalesBox::DueDate), empty + QStringLiteral("Due Date: ")},
                  {tf(SalesBox::ShipDate), empty + QStringLiteral("Ship Date: ")},
                  {tf(SalesBox::PurchaseOrder), empty + QStringLiteral("Purchase Order ")}};
    c.zeroOnFirstSave = {tf(SalesBox::Subtotal), tf(SalesBox::Discount), tf(SalesBox::SalesTax), tf(SalesBox::Freight),
                         tf(SalesBox::Total)};

    // Columns are addressed by position from 0, so these are the fourth and seventh. Adding or
    // moving a line column in the base configuration would put the captions on the wrong ones.
    c.lineColumns[3].column.caption = QStringLiteral("Unit");
    c.lineColumns[6].column.caption = QStringLiteral("Disc &");
    c.keyFirstMessage = QStringLiteral("You must select Item ID first before continue");
    c.keyFirstTitle = QStringLiteral("Error Selection");

    c.postCaption = QStringLiteral("&Post");
    // Goes together with the empty printShown of this class: there is no button, and nothing to do
    // if printing is asked for.
    c.printButton.clear();
}

// A free function, because the base constructor needs the finished description before any member
// of this form exists.
SalesDocumentForm::Kind returnKind()
{
    SalesDocumentForm::Kind k;
    k.formName = QStringLiteral("frm_AR_Return_Entry");
    k.caption = QStringLiteral("Return Entry");
    k.emptyName = QStringLiteral("Return Entry");
    k.typeValue = QStringLiteral("Return");
    k.dateCodes[0] = 1628;
    k.dateCodes[1] = 1629;
    k.dateCodes[2] = 1630;
    k.returnAccountLines = true;
    k.shape = shapeReturn;
    k.post.noLines = QStringLiteral("No Item to sell... please select the product to Post");
    k.post.question = QStringLiteral("Are you sure you want to Post this Return?");
    k.post.questionTitle = QStringLiteral("Posting");
    // Runs after the texts above are set, so a value it gives to the same setting would replace
    // them.
    H::creditReturnPost(k.post);
    k.toolTips = {{QStringLiteral("cmdLookupAdd"), QStringLiteral("Find and add customer")},
                  {QStringLiteral("cmdAddNewCust"), QStringLiteral("Add  new  customer")},
                  {QStringLiteral("cmdLookupCust"), QStringLiteral("Find and open customer")},
                  {QStringLiteral("cmdUpdatedua(244)"), QStringLiteral("Update the salesperson")},
                  {QStringLiteral("cmdUpdatedua(1)"), QStringLiteral("Update the Sales Tax")},
                  {QStringLiteral("cmdUpdatedua(5)"), QStringLiteral("Update the Payment Terms")},
                  {QStringLiteral("cmdUpdatedua(2)"), QStringLiteral("Update the Ship Via")},
                  {QStringLiteral("cmdUpdatedua(15)"), QStringLiteral("Update the Recurring")},
                  {QStringLiteral("cmdLookupOrderDoc"), QStringLiteral("Find and open Order document")},
                  {QStringLiteral("cmdLookupPurchaseOrder"), QStringLiteral("Find and open Purchase order")},
                  {QStringLiteral("cbPurchase(5)"), QStringLiteral("Update Payment Terms")}};
    return k;
}

} // namespace

frm_AR_Return_Entry::frm_AR_Return_Entry(QWidget* parent) : SalesDocumentForm(returnKind(), parent)
{
    // Called here and not left to the base constructor: while the base is being built, virtual
    // calls do not reach the overrides of this class, such as computeTotals.
    load();
}

void frm_AR_Return_Entry::computeTotals()
{
    H::applyTotals(*this, false);
}

void frm_AR_Return_Entry::writeNewDefaults()
{
    // The base goes first, so that none of its defaults can overwrite the payment amounts zeroed
    // after it.
    SalesDocumentForm::writeNewDefaults();
    H::zeroPayment(*this);
}

bool frm_AR_Return_Entry::beforeFirstSave()
{
    // Save stores a new return unposted and without tax on its freight.
    check(QStringLiteral("chkInvoiced"))->setChecked(false);
    // The box must exist, since it is used without a test; shapeReturn keeps it and only relabels
    // it.
    check(QStringLiteral("chkTaxFreight"))->setChecked(false);
    return true;
}

bool frm_AR_Return_Entry::postChecks()
{
    return ValidatePost();
}

SalesDocumentForm::Posting frm_AR_Return_Entry::posting()
{
    // Passes the address of the posting routine; nothing is posted by this call itself.
    return postingBy(&SalesPosting::PostReturn);
}

bool frm_AR_Return_Entry::ValidatePost()
{
    // The amount tested is the subtotal, not the total.
    return H::ValidateAmount(*this, tf(SalesBox::Subtotal));
}
