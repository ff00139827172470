// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/SalesDocumentForm.h"

#include "platform/db/Clock.h"
#include "sales/CustomerHeader.h"

#include "common/NoticeBox.h"
#include "companydata/CompanySettings.h"
#include "companydata/Primary_Function.h"
#include "lookups/frm_AR_CustomerID.h"
#include "lookups/frm_LookupBankAccount.h"
#include "lookups/frm_LookupCOA.h"
#include "lookups/frm_LookupFind.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/DocumentLinesModel.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberInput.h"
#include "posting/AccountBalances.h"
#include "posting/LedgerMessages.h"
#include "reports/RunReport.h"
#include "sales/SalesBoxes.h"
#include "sales/SalesLookups.h"
#include "sales/engine/SalesPosting.h"
#include "sales/engine/Sales_Entry_Module.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>

using K = DocumentConfig::Kind;
namespace SE = Sales_Entry_Module;

namespace {

// Configures and runs the document windows over [AR Sales] in two shapes: item lines for the
// invoice, account lines for the memo. A Kind supplies captions, type value, codes and texts,
// makeConfig and salesHeader turn it into the base form's setup, and kind_.memo picks the branch
// in the handlers afterwards. Typed lines pass through lineCellTyped and computeLineTotal, and
// CalcTotals sums the stored lines into the total boxes. Posting goes through postShown, which
// saves first, runs the checks, asks the user, and then hands a Posting function to the base
// form's transaction.
const QString kKey = QStringLiteral("AR SALE Document #");
// Boxes 4 and 7 trade places between the shapes: the invoice's date is box 4 with box 7 as its
// second date, while the memo's date is box 7 with box 4 as its order date. Code that needs the
// document date must choose the constant by shape.
const QString kDate = ControlNames::tf(InvoiceBox::Date);
const QString kMemoDate = ControlNames::tf(MemoBox::Date);

using CustomerHeader::cb;
using CustomerHeader::cust;
using CustomerHeader::ship;
using CustomerHeader::tf;

QString today()
{
    // The due date default in writeNewDefaults is formatted with the same pattern, so change both
    // together.
    return Clock::today().toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace

DocumentConfig SalesDocumentForm::makeConfig(const Kind& kind)
{
    // Runs while the base class is still being constructed, so it may read the kind passed in but
    // not kind_ or any control.
    DocumentConfig c;
    c.formName = kind.formName;
    c.caption = kind.caption;
    c.emptyName = kind.emptyName;
    c.scaledSizes = !kind.memo;
    c.tables = {QStringLiteral("AR Sales"),          kKey,
                QStringLiteral("AR Sales Detail"),   QStringLiteral("AR SALED Document #"),
                QStringLiteral("AR SALE Posted YN"), QStringLiteral("projARSales5")};
    c.extNumberField = QStringLiteral("AR SALE Ext Document #");
    // writeNewDefaults starts a new document's purchase order as a copy of its order document
    // number, so the PO column is listed here as one that carries the same number.
    c.numberCopies = {QStringLiteral("AR SALE PO ID")};
    c.renumberedNotice = DocumentForm::kRenumberedNotice;
    c.typeField = QStringLiteral("AR SALE Document Type");
    // The type value does two jobs: it is the type of this window's documents here, and
    // chooseDocument passes it to the finders so that they look among documents of the same type.
    c.typeValue = kind.typeValue;
    c.linesOrderBy = QStringLiteral("[AR SALED ID]");
    c.lockedMessage = QStringLiteral("This document is posted and cannot be changed.");
    c.showsWaiting = true;

    // Of the four numbers, the first two give a group's cell and the next two its span. Together
    // the groups tile a three by three grid: the customer and totals groups take two cells each
    // and the other five take one, nine in all. Widening one group means moving another.
    c.groups = {
        {QStringLiteral("Frame1"), QStringLiteral("Customer"), 0, 0, 2, 1, false},
        {QStringLiteral("Frame3"), QString(), 0, 1, 1, 1, false},
        {QStringLiteral("Frame2"), QString(), 1, 1, 1, 1, false},
        {QStringLiteral("PcData"), QString(), 0, 2, 1, 1, false},
        {QStringLiteral("frStatus"), QStringLiteral("Status"), 1, 2, 1, 1, false},
        {QStringLiteral("PicReport"), QString(), 2, 0, 1, 1, false},
        {QStringLiteral("frTotal"), QString(), 2, 1, 1, 2, true},
    };

    // The helper is given the column prefix once, so the fields below name their columns without
    // it: "Freight" here is the column CalcTotals reads as "AR SALE Freight".
    CustomerHeader::Fields f(c.fields, QStringLiteral("AR SALE"));
    const QString g1 = QStringLiteral("Frame1");
    const QString address = QStringLiteral("Address: "), place = QStringLiteral("City,State,Zip: "), country = QStringLiteral("Country: ");
    f.addresses(g1, {QStringLiteral("Bill To: "), address, QString(), place, QString(), QString(), country}, QStringLiteral("Ship To ID: "),
                {QStringLiteral("Ship To: "), address, QString(), place, QString(), QString(), country});
    const QString g3 = QStringLiteral("Frame3");
    // The salesperson list's index comes from the kind because it differs between windows: 6 on
    // the credit memo, 244 on the others. The required list, cbPurchase_Click and writeNewDefaults
    // use the same member for that reason.
    f.codes(g3, kind.salesperson, kind.memo ? QStringLiteral("Ship Via") : QStringLiteral(" Ship Via"));

    const QString g2 = QStringLiteral("Frame2");
    auto dateField = [&](int index, const QString& label, const QString& column, const QString& buttonName, int row) {
        f.date(index, label, column, buttonName, g2, row);
    };
    // The memo binds both its date and its order date to the one Date column. The invoice binds
    // box 4 to it and gives its second date box no column.
    if (kind.memo) {
        dateField(MemoBox::Date, QStringLiteral("Date: "), QStringLiteral("Date"), QStringLiteral("cmdDate(0)"), 0);
        dateField(MemoBox::OrderDate, QStringLiteral("Order Date: "), QStringLiteral("Date"), QString(), 1);
        dateField(SalesBox::DueDate, QStringLiteral("Due Date: "), QStringLiteral("Due Date"), QStringLiteral("cmdDate(1)"), 2);
        dateField(SalesBox::ShipDate, QStringLiteral("Ship Date: "), QStringLiteral("Ship Date"), QStringLiteral("cmdDate(20)"), 3);
    } else {
        dateField(InvoiceBox::Date, QStringLiteral("Date:  "), QStringLiteral("Date"), QStringLiteral("cmdDate(0)"), 0);
        dateField(SalesBox::DueDate, QStringLiteral("Due Date:  "), QStringLiteral("Due Date"), QStringLiteral("cmdDate(1)"), 1);
        dateField(SalesBox::ShipDate, QStringLiteral("Ship Date:  "), QStringLiteral("Ship Date"), QStringLiteral("cmdDate(20)"), 2);
        dateField(InvoiceBox::SecondDate, QStringLiteral(" Date:  "), QString(), QString(), 3);
    }

    const QString gd = QStringLiteral("PcData");
    f.findBox(SalesBox::OrderDocument, QStringLiteral("Order Document "), QStringLiteral("Ext Document #"),
              QStringLiteral("cmdLookupOrderDoc"), gd, 0);
    f.payment(gd, 1);

    f.add(QStringLiteral("chkInvoiced"), QString(), QStringLiteral("Posted YN"), K::Check, QStringLiteral("frStatus"), 0).readOnly = true;

    const QString gr = QStringLiteral("PicReport");
    f.add(tf(SalesBox::DocumentNumber), QStringLiteral("Document #:"), QStringLiteral("Document #"), K::Number, gr, 0).readOnly = true;
    f.add(tf(SalesBox::DocumentType), QStringLiteral("Document Type:"), QStringLiteral("Document Type"), K::Text, gr, 1).readOnly = true;
    f.add(tf(SalesBox::Description), QStringLiteral("Description"), QStringLiteral("Description"), K::Text, gr, 2);

    const QString gt = QStringLiteral("frTotal");
    // The amounts that CalcTotals derives are read-only, while the percents, the freight and its
    // tax flag are open to the user as inputs. The two last numbers spread the nine controls over
    // a three by three block, a missing one counting as 0, so a new control needs a free pair.
    f.add(tf(SalesBox::Subtotal), QStringLiteral("Sub Total: "), QStringLiteral("Subtotal"), K::Money, gt, 0).readOnly = true;
    f.add(tf(SalesBox::DiscountPercent), QStringLiteral("Disc %"), QStringLiteral("Discount Percent"), K::Percent, gt, 0, 1);
    f.add(tf(SalesBox::Discount), QStringLiteral("Discount: "), QStringLiteral("Discount Amount"), K::Money, gt, 1).readOnly = true;
    f.add(tf(SalesBox::TaxPercent), QStringLiteral("Tax %"), QStringLiteral("Tax Percent"), K::Percent, gt, 1, 1);
    f.add(tf(SalesBox::TaxableSubtotal), QStringLiteral(" Taxable Subtotal"), QStringLiteral("Taxable Subtotal"), K::Money, gt, 2)
        .readOnly = true;
    f.add(tf(SalesBox::SalesTax), QStringLiteral("Sales Tax: "), QStringLiteral("Sales Tax"), K::Money, gt, 2, 1).readOnly = true;
    f.add(tf(SalesBox::Freight), QStringLiteral("Freight:"), QStringLiteral("Freight"), K::Money, gt, 0, 2);
    f.add(QStringLiteral("chkTaxFreight"), kind.memo ? QStringLiteral("Tax Freight? ") : QStringLiteral("Tax Freight?"),
          QStringLiteral("Tax Freight"), K::Check, gt, 1, 2);
    f.add(tf(SalesBox::Total), QStringLiteral("Total: "), QStringLiteral("Total"), K::Money, gt, 2, 2).readOnly = true;

    // Required before a save or a post, in this order; the payment's bank account and method only when
    // money is paid with the document, on the invoice and the sales memo alike.
    const QString empty = QStringLiteral("There is an empty data in ");
    // The memo's list asks for a recurrence but no shipping ID, and the invoice's list does the
    // reverse. Bank account and payment method stand in both lists, and requiredNow lifts them
    // while nothing is paid.
    if (kind.memo) {
        c.required = {{cust(0), QStringLiteral("There is an empty data either in Customer ID")},
                      {tf(SalesBox::PurchaseOrder), empty + QStringLiteral("Purchase Order ")},
                      {cb(SalesList::ShipVia), empty + QStringLiteral("Ship Via")},
                      {cb(kind.salesperson), empty + QStringLiteral("Salesperson")},
                      {cb(SalesList::TaxGroup), empty + QStringLiteral("Sales Tax")},
                      {cb(SalesList::PaymentTerms), empty + QStringLiteral("Payment Terms")},
                      {cb(SalesList::Recurring), empty + QStringLiteral("Recurring ")},
                      {cb(SalesList::PaymentMethod), empty + QStringLiteral("Payment methods ")},
                      {kMemoDate, empty + QStringLiteral("Date: ")},
                      {tf(SalesBox::DueDate), empty + QStringLiteral("Due Date: ")},
                      {tf(SalesBox::ShipDate), empty + QStringLiteral("Ship Date: ")},
                      {tf(SalesBox::BankAccount), empty + QStringLiteral("Bank Account")}};
    } else {
        c.required = {{cust(0), QStringLiteral("There is an empty data either in Customer ID")},
                      {ship(0), QStringLiteral("There is an empty data either in Shipping ID")},
                      {tf(SalesBox::BankAccount), empty + QStringLiteral("Bank Account")},
                      {cb(SalesList::PaymentMethod), empty + QStringLiteral("Payment methods ")},
                      {tf(SalesBox::PurchaseOrder), empty + QStringLiteral("Purchase Order ")},
                      {cb(SalesList::ShipVia), empty + QStringLiteral(" Ship Via")},
                      {cb(kind.salesperson), empty + QStringLiteral("Salesperson")},
                      {cb(SalesList::TaxGroup), empty + QStringLiteral("Sales Tax")},
                      {cb(SalesList::PaymentTerms), empty + QStringLiteral("Payment Terms")},
                      {kDate, empty + QStringLiteral("Date:  ")},
                      {tf(SalesBox::DueDate), empty + QStringLiteral("Due Date:  ")},
                      {tf(SalesBox::ShipDate), empty + QStringLiteral("Ship Date:  ")}};
    }
    c.zeroOnFirstSave = {tf(SalesBox::Subtotal), tf(SalesBox::Discount),   tf(SalesBox::SalesTax),  tf(SalesBox::Freight),
                         tf(SalesBox::Total),    tf(SalesBox::BalanceDue), tf(SalesBox::AmountPaid)};

    // The line grid.
    auto col = [](const QString& caption, const QString& column, const DisplayFormat& format = {},
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        // Fixes the detail table's prefix, so the columns below are named without it, as the
        // header fields are.
        return CustomerHeader::lineColumn(QStringLiteral("AR SALED"), caption, column, format, align);
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    // The order of the memo's columns is used by number elsewhere: salesHeader takes the account
    // as 0 and the project as 3, lineCellTyped tests for 0, and computeLineTotal rounds column 2.
    // Reordering them means changing those places too.
    if (kind.memo) {
        auto account = col(QStringLiteral("Account No"), QStringLiteral("Posting Account"));
        account.typed = true; // checked against the chart as it is left (lineCellTyped)
        auto description = col(QStringLiteral("Description"), QStringLiteral("Description"));
        description.typed = true;
        auto amount = col(QStringLiteral("Amount"), QStringLiteral("Item Total"), DisplayFormat::currency(), right);
        amount.typed = true;
        amount.numericGuard = true;
        auto project = col(QStringLiteral("Project ID"), QStringLiteral("Project"));
        project.typed = true;
        c.lineColumns = {account, description, amount, project};
        // Keys typed into a line without its account would go nowhere: the user is told instead.
        c.keyFirstMessage = QStringLiteral("Choose the line's account first, with the button in its Account No cell.");
        c.keyFirstTitle = kind.caption;
    } else {
        auto item = col(QStringLiteral("Item ID"), QStringLiteral("Item Id"));
        item.typed = true; // an ID typed is taken as the list's choice (takeTypedItem)
        c.itemIdColumn = 0;
        auto qty = col(QStringLiteral("Order Qty"), QStringLiteral("Qty"), DisplayFormat::number(0), centre);
        qty.typed = qty.numericGuard = qty.quantity = true;
        auto cost = col(QStringLiteral("Cost Price"), QStringLiteral("Item Cost"), DisplayFormat::currency(), right);
        cost.typed = cost.numericGuard = true;
        auto price = col(QStringLiteral("Unit Price"), QStringLiteral("Unit Price"), DisplayFormat::currency(), right);
        price.typed = price.numericGuard = true;
        auto disc = col(QStringLiteral("Disc %"), QStringLiteral("Discount %"), DisplayFormat::number(2), right);
        disc.typed = disc.numericGuard = true;
        disc.column.limits = NumberInput::percentRate();
        auto tax = col(QStringLiteral("Tax"), QStringLiteral("Tax"), DisplayFormat::yesNo(), centre);
        tax.typed = true; // "Yes" or "No"
        // The total is not marked as typed, because CalcLineTotal works it out from the other
        // cells of the line.
        auto total = col(QStringLiteral("Total"), QStringLiteral("Item Total"), DisplayFormat::currency(), right);
        auto account = col(QStringLiteral("GL Account"), QStringLiteral("Posting Account"));
        // Where lines post to the company's return account, fillProductLine puts that account in
        // and the user may not type another.
        account.typed = !kind.returnAccountLines;
        auto project = col(QStringLiteral("Project"), QStringLiteral("Project"));
        project.typed = true;
        // These positions are the column numbers used by the line code: quantity 2, cost 4, unit
        // price 5, discount 6, tax 7, total 8, account 9, project 10. CalcLineTotal,
        // fillProductLine and salesHeader depend on them, so a column inserted in the middle
        // shifts the numbers in all three.
        c.lineColumns = {item,   col(QStringLiteral("Item Desc."), QStringLiteral("Description")),
                         qty,    col(QStringLiteral("Units"), QStringLiteral("Units"), {}, centre),
                         cost,   price,
                         disc,   tax,
                         total,  account,
                         project};
    }
    c.linesDeletable = true;

    // The first button must write to the document date of the shape in use, box 7 on a memo and
    // box 4 on an invoice. The due and ship dates have the same box on both.
    c.dateButtons = {{QStringLiteral("cmdDate(0)"), kind.dateCodes[0], DocumentConfig::DateRole::DocumentDate,
                      kind.memo ? kMemoDate : kDate, false},
                     {QStringLiteral("cmdDate(1)"), kind.dateCodes[1], DocumentConfig::DateRole::DueDate, tf(SalesBox::DueDate), kind.memo},
                     {QStringLiteral("cmdDate(20)"), kind.dateCodes[2], DocumentConfig::DateRole::Other, tf(SalesBox::ShipDate),
                      kind.memo}};
    c.termsCombo = cb(SalesList::PaymentTerms);

    c.finders = {
        {QStringLiteral("cmdLookupCust"), QStringLiteral("Find by customer"), g1},
        {QStringLiteral("cmdLookupOrderDoc"), QStringLiteral("Find"), gd},
        {QStringLiteral("cmdLookupPurchaseOrder"), QStringLiteral("Find"), gd},
    };

    c.postButton = QStringLiteral("cmdPostInvoice");
    c.postCaption = kind.memo ? QStringLiteral("&Post") : QStringLiteral("&Invoice posting");
    if (!kind.memo)
        c.printButton = QStringLiteral("cmdPrint");

    // Called last, so a kind can change anything set above. Settings added after this call would
    // overwrite the kind's own changes.
    if (kind.shape)
        kind.shape(c);
    return c;
}

namespace {

CustomerDocumentForm::Header salesHeader(const SalesDocumentForm::Kind& kind)
{
    // The column numbers set here must match the order of lineColumns in makeConfig. An index of
    // -1 means the window has no such column to handle.
    CustomerDocumentForm::Header h;
    h.prefix = QStringLiteral("AR SALE");
    h.salesperson = kind.salesperson;
    h.bankCode = kind.bankCode;
    h.coaCode = kind.coaCode;
    h.projectCode = kind.memo ? 1305 : 1003;
    h.toolTips = kind.toolTips;
    // A memo's lines are accounts: account, description, amount, project.
    if (kind.memo) {
        h.itemColumn = -1;
        h.accountColumn = 0;
        h.projectColumn = 3;
    } else {
        h.taxColumn = 7;
    }
    // Comes after the shape branch so that it overrides whatever account column was set there:
    // with return account lines the account is filled in by the program rather than chosen.
    if (kind.returnAccountLines)
        h.accountColumn = -1;
    return h;
}

} // namespace

// The base is constructed before kind_, so both helpers are handed the constructor's argument and
// not the member, which does not hold anything yet at that point.
SalesDocumentForm::SalesDocumentForm(const Kind& kind, QWidget* parent)
    : CustomerDocumentForm(makeConfig(kind), salesHeader(kind), parent), kind_(kind)
{
}

void SalesDocumentForm::buildKind()
{
    if (QCheckBox* posted = check(QStringLiteral("chkInvoiced")))
        posted->setText(QStringLiteral("Post"));
    // The invoice's tax list reads the percent again.
    wireHeader(!kind_.memo, {SalesBox::Subtotal, SalesBox::Discount, SalesBox::SalesTax, SalesBox::Freight, SalesBox::DiscountPercent,
                             SalesBox::TaxPercent, SalesBox::Total, SalesBox::AmountPaid});
}

// ---------------------------------------------------------------- code lists

void SalesDocumentForm::cbPurchase_Click(int index)
{
    // The code is taken before the follow-up steps that depend on it. New terms move the due date
    // only while a document is being added, so changing the terms of a stored one leaves its due
    // date alone. For the tax group, the base is told whether the list was emptied.
    CustomerHeader::takeCode(*this, index, kind_.salesperson);
    if (index == SalesList::PaymentTerms && addingFlag())
        SetDueDate();
    if (index == SalesList::TaxGroup)
        taxGroupPicked(combo(cb(SalesList::TaxGroup))->currentText().isEmpty());
}

// ---------------------------------------------------------------- tax and totals

void SalesDocumentForm::GetTaxRate()
{
    // List and update events can arrive before the form is ready, and then there is nothing to
    // show a percent for.
    if (!ready())
        return;
    // A rate that cannot be read is shown as 0 with no message, and CalcTotals would then take 0
    // from the box. This method does not recompute the totals itself.
    try {
        CustomerHeader::showTaxPercent(*this);
    } catch (const DbError&) {
        setText(tf(SalesBox::TaxPercent), QStringLiteral("0"));
    }
}

void SalesDocumentForm::CalcTotals()
{
    // Without a current document there is neither a key to sum lines by nor a record to read the
    // stored amounts from.
    Recordset* h = adoPrimaryRS();
    if (!h || !h->hasCurrent())
        return;
    SE::TotalsInput in;
    // The lines are summed from the database by document key, not from the grid, so a line edit
    // counts once it has been stored. If the read fails, the boxes keep the figures they had.
    try {
        in.lines = SE::SumLines(database(), currentKey());
    } catch (const DbError& e) {
        Messages::show(e.text());
        return;
    }
    // A document without lines keeps its totals.
    if (in.lines.lines == 0)
        return;
    // The percents come from the boxes as they stand, and the freight tax flag from the record.
    // Freight and amount paid are passed twice, as shown and as stored, and the calculation
    // receives both.
    in.discountPercent = number(tf(SalesBox::DiscountPercent));
    in.taxPercent = number(tf(SalesBox::TaxPercent));
    in.freight = money(tf(SalesBox::Freight));
    in.storedFreight = h->money(QStringLiteral("AR SALE Freight"));
    in.taxFreight = h->flag(QStringLiteral("AR SALE Tax Freight"));
    in.amountPaid = money(tf(SalesBox::AmountPaid));
    in.storedAmountPaid = h->money(QStringLiteral("AR SALE Amount Paid"));
    const SE::Totals t = kind_.memo ? SE::MemoTotals(in) : SE::InvoiceTotals(in);
    if (t.zeroSubtotal) {
        // Nothing to compute: the boxes show zero, the stored totals stay.
        for (int i : {SalesBox::Discount, SalesBox::SalesTax, SalesBox::Total, SalesBox::BalanceDue})
            showMoneyText(tf(i), QStringLiteral("$0.00"));
        return;
    }
    // Freight and amount paid are written back along with the derived amounts, because the
    // calculation returns its own value for them.
    setMoney(tf(SalesBox::Subtotal), t.subtotal);
    setMoney(tf(SalesBox::Discount), t.discount);
    setMoney(tf(SalesBox::TaxableSubtotal), t.taxable);
    setMoney(tf(SalesBox::SalesTax), t.salesTax);
    setMoney(tf(SalesBox::Freight), t.freight);
    setMoney(tf(SalesBox::Total), t.total);
    setMoney(tf(SalesBox::AmountPaid), t.amountPaid);
    setMoney(tf(SalesBox::BalanceDue), t.balanceDue);
}

// ---------------------------------------------------------------- lines

void SalesDocumentForm::CalcLineTotal(int row)
{
    DocumentLinesModel& lines = document()->linesModel();
    // The empty row at the end of the grid has no record behind it yet, so a total could not be
    // stored there.
    if (row < 0 || row >= lines.rowCount() || lines.isNewRow(row))
        return;
    // Column 2 is the quantity, and 5 and 8 are the unit price and total columns. Memo lines must
    // not come here, since their column 2 is the amount; computeLineTotal keeps them apart.
    CustomerHeader::setLineTotal(*this, row, lines.index(row, 2).data(RecordsetModel::ValueRole).toDouble(), 5, 8);
}

void SalesDocumentForm::fillProductLine(int row, const SalesLookups::Product& p)
{
    // A return posts to the one company account whatever the product, other documents to the
    // product's own sales account.
    const QString account = kind_.returnAccountLines ? companyReturnAccount() : p.salesAccount;
    // Quantity and discount start at 0 and are left for the user to type. The tax cell takes 1 or
    // 0, which its column format shows as yes or no. The project, column 10, is not touched.
    CustomerHeader::setLineCells(*this, row,
                                 {{0, p.id},
                                  {1, p.description},
                                  {2, 0},
                                  {3, p.unit},
                                  {4, p.standardCost.toVariant()},
                                  {5, p.price.toVariant()},
                                  {6, 0},
                                  {7, p.taxable ? 1 : 0},
                                  {8, p.newPrice.toVariant()},
                                  {9, account}});
}

QString SalesDocumentForm::companyReturnAccount()
{
    try {
        return CompanySettings::readOrEmpty(database()).salesReturnAcct().trimmed();
    } catch (const DbError& e) {
        Messages::show(e.text());
        return {}; // the line is kept; the posting's account check names an account missing
    }
}

// ---------------------------------------------------------------- credit, checks, post, print

bool SalesDocumentForm::CheckCreditLimit(Money request)
{
    // The user's answer is kept in creditAccepted_, which the function made by posting() passes on
    // when it tests the limit again inside the transaction.
    return askCreditLimit(request, SE::RequestShown::Formatted, windowTitle(),
                          QStringLiteral("The customer's credit limit could not be read. The document was not posted."),
                          QStringLiteral("Error"), &creditAccepted_);
}

bool SalesDocumentForm::ValidatePost()
{
    // The memo is judged from the boxes alone, while the invoice check also reads the stored
    // document by its key, so the document must be saved first. An empty text means it passed.
    const QString why = kind_.memo ? SE::ValidateMemoPost(money(tf(SalesBox::AmountPaid)), text(tf(SalesBox::BankAccount)),
                                                          money(tf(SalesBox::BalanceDue)), text(tf(SalesBox::CheckNumber)))
                                   : SE::ValidateInvoicePost(database(), currentKey(), money(tf(SalesBox::AmountPaid)),
                                                             text(tf(SalesBox::BankAccount)), money(tf(SalesBox::BalanceDue)),
                                                             text(tf(SalesBox::CheckNumber)));
    if (why.isEmpty())
        return true;
    Messages::show(why, QStringLiteral("Error"), Messages::Icon::None, Messages::Buttons::Ok);
    return false;
}

bool SalesDocumentForm::postChecks()
{
    // Item totals are summed before the balance due is read on the line below, so the credit test
    // sees the result. If the credit limit is refused, ValidatePost does not run and the user gets
    // one message, not two.
    if (!kind_.memo)
        SumItemTotals();
    return CheckCreditLimit(money(tf(SalesBox::BalanceDue))) && ValidatePost();
}

SalesDocumentForm::Posting SalesDocumentForm::posting()
{
    // Customer and balance are read from the boxes now and captured by value, so the posting tests
    // the amount that postChecks has just passed. creditAccepted_ is read through the form when
    // the function runs, so the form must still exist then.
    const bool memo = kind_.memo;
    const QString customer = text(cust(0));
    const Money request = money(tf(SalesBox::BalanceDue));
    return [this, memo, customer, request](Database& db, int key, SalesPosting::Outcome& outcome) {
        // The limit is tested again on the balance as the posting finds it.
        if (const QString why = SE::CreditLimitRefusal(db, customer, request, creditAccepted_); !why.isEmpty()) {
            // The refusal is added to the outcome instead of being shown here, because this runs
            // within the transaction and postShown displays the notices after it.
            outcome.notices.add(why, Messages::programTitle(), Notice::Severity::Warning);
            return false;
        }
        outcome = memo ? SalesPosting::PostSalesMemo(db, key, true) : SalesPosting::PostInvoice(db, key, true);
        return bool(outcome);
    };
}

SalesDocumentForm::Posting SalesDocumentForm::postingBy(const SalesPosting::Poster& poster)
{
    // The poster is copied into the function, since the reference may not outlast this call. This
    // route makes no second credit test: it stores the poster's outcome and returns its success.
    return [poster](Database& db, int key, SalesPosting::Outcome& outcome) { return bool(outcome = poster(db, key, true)); };
}

void SalesDocumentForm::postShown()
{
    const Kind::PostTexts& t = kind_.post;
    // The document is stored first because the checks and the posting read it by key. Still being
    // in adding mode afterwards is the sign that the store did not succeed.
    cmdUpdate_Click();
    if (addingFlag())
        return; // the store failed and said why
    if (money(tf(SalesBox::Subtotal)).isZero()) {
        Messages::show(t.noLines, t.title, Messages::Icon::Warning, Messages::Buttons::Ok);
        return;
    }
    if (!CheckEmptyFields())
        return;
    // The flag and the locked state are both tested, so either one is enough to stop a second
    // posting.
    if (check(QStringLiteral("chkInvoiced"))->isChecked() || state() == State::Locked) {
        Messages::show(LedgerMessages::kDuplicatePosting, t.title, Messages::Icon::Warning, Messages::Buttons::Ok);
        return;
    }
    if (!postChecks())
        return;
    // The question comes after the checks on the document itself, so the user is not asked to
    // confirm one that they would turn down.
    if (Messages::show(t.question, t.questionTitle, t.questionIcon, Messages::Buttons::YesNo) != Messages::Answer::Yes)
        return;
    // The ledger accounts are checked before the transaction is opened, so a missing account ends
    // the attempt with nothing to roll back.
    if (const SalesPosting::Outcome accounts = SalesPosting::CheckSalesGLAccounts(database(), t.checksCostOfGoods); !accounts) {
        NoticeBox::show(accounts.notices);
        Messages::show(LedgerMessages::kNotPosted, QString(), Messages::Icon::Information, Messages::Buttons::Ok);
        return;
    }
    // The posting writes the posted flag and the next recurrence date; the window shows them as stored.
    const Posting post = posting();
    // Declared outside the lambda so that the notices survive the transaction, whether it was
    // committed or not.
    SalesPosting::Outcome outcome;
    const bool ok = postDocument([&](Database& db, const QVariant& key) { return post(db, key.toInt(), outcome); });
    // The posting's own messages come once the window's transaction has ended.
    NoticeBox::show(outcome.notices);
    // The general failure text is held back when postDocument has already shown a reason of its
    // own, which spares the user a second message.
    if (ok)
        Messages::show(LedgerMessages::kPosted, QString(), t.postedIcon, Messages::Buttons::Ok);
    else if (!postFailureShown())
        Messages::show(LedgerMessages::kNotPosted, QString(), t.notPostedIcon, Messages::Buttons::Ok);
}

std::optional<QVariant> SalesDocumentForm::chooseDocument(const QString& finderButton)
{
    // A finder name not handled below gives nullopt, meaning no document was chosen.
    const QString type = kind_.typeValue;
    if (finderButton == QStringLiteral("cmdLookupCust"))
        return frm_AR_CustomerID::choose(1, QStringLiteral("AR Sales"), QStringLiteral("AR SALE"), type);
    if (finderButton == QStringLiteral("cmdLookupOrderDoc"))
        return frm_LookupFind::choose(QStringLiteral("Find Order Document"), QStringLiteral("Order Document"), kKey,
                                      QStringLiteral("AR Sales"), QStringLiteral("AR SALE Ext Document #"),
                                      QStringLiteral("AR SALE Document Type"), type);
    if (finderButton == QStringLiteral("cmdLookupPurchaseOrder"))
        return frm_LookupFind::choose(QStringLiteral("Find Purchase Order"), QStringLiteral("Purchase Order"), kKey,
                                      QStringLiteral("AR Sales"), QStringLiteral("AR SALE PO ID"), QStringLiteral("AR SALE Document Type"),
                                      type);
    return std::nullopt;
}

// With 25.00 paid, both payment fields are required; with 0.00 or a negative amount neither is, as
// the test is strictly greater than zero. Other controls in the list are required whatever was
// paid.
bool SalesDocumentForm::requiredNow(const QString& control)
{
    // The payment's bank account and method only when money is paid with the document.
    return (control != tf(SalesBox::BankAccount) && control != cb(SalesList::PaymentMethod)) || money(tf(SalesBox::AmountPaid)) > Money();
}

void SalesDocumentForm::writeNewDefaults()
{
    combo(cb(kind_.salesperson))->setEditText(QString());
    combo(cb(SalesList::TaxGroup))->setEditText(QString());
    setText(cb(SalesList::Recurring), QStringLiteral("Never"));
    // Copies the order document box, so that number must already be in place when the defaults are
    // written.
    setText(tf(SalesBox::PurchaseOrder), text(tf(SalesBox::OrderDocument)));
    setText(tf(SalesBox::TaxableSubtotal), QStringLiteral("$0.00"));
    // Boxes 4 and 7 are both dates on either shape, so filling the two needs no test for a memo.
    setText(kDate, today());
    setText(kMemoDate, today());
    // Thirty days is a starting value: a document begun on 01/15/2026 is due 02/14/2026. Picking
    // payment terms while still adding calls SetDueDate, which can replace it.
    setText(tf(SalesBox::DueDate), Clock::today().addDays(30).toString(QStringLiteral("MM/dd/yyyy")));
    if (kind_.memo)
        setText(tf(SalesBox::TaxPercent), QStringLiteral("0"));
}

void SalesDocumentForm::addingShown(bool adding)
{
    // Finding and adding use the customer lookup differently, so one button takes the other's
    // place. These two are used without a test and must exist on every kind; the ones in the loop
    // below may be absent.
    button(QStringLiteral("cmdLookupCust"))->setVisible(!adding);
    button(QStringLiteral("cmdLookupAdd"))->setVisible(adding);
    for (const char* name : {"cmdLookupShip", "cmdAddNewCust"})
        if (QPushButton* b = button(QString::fromLatin1(name)))
            b->setVisible(adding);
}

bool SalesDocumentForm::beforeFirstSave()
{
    // Save stores a new memo unposted and without tax on its freight.
    if (kind_.memo) {
        check(QStringLiteral("chkInvoiced"))->setChecked(false);
        check(QStringLiteral("chkTaxFreight"))->setChecked(false);
    }
    return true;
}

void SalesDocumentForm::afterUpdate()
{
    // Update shows the invoice's tax percent again.
    if (!kind_.memo)
        GetTaxRate();
}

void SalesDocumentForm::lineCellTyped(int, int column)
{
    if (!kind_.memo || column != 0)
        return;
    // A memo line's account typed into its cell is one of the chart, as the list would give.
    Recordset& lines = document()->lines();
    // With no edit under way there is no typed account to check, and nothing may be written to the
    // line.
    if (!lines.hasCurrent() || lines.editMode() == Recordset::EditMode::None)
        return;
    const QString field = QStringLiteral("AR SALED Posting Account");
    const QString typed = lines.text(field);
    const QString account = typed.trimmed();
    QString why;
    // A failed read counts as a refusal, so an account that could not be looked up is not
    // accepted.
    try {
        why = AccountBalances::refusal(database(), account);
    } catch (const DbError& e) {
        why = e.text();
    }
    if (!why.isEmpty()) {
        // The message names what was typed.
        refuseLineEdit(why);
        return;
    }
    // The account was checked without its surrounding spaces, so it is stored that way too: " 1200
    // " becomes "1200". An account typed without spaces is not written again.
    if (account != typed)
        lines.setValue(field, account);
}

void SalesDocumentForm::computeLineTotal(int row)
{
    if (!kind_.memo) {
        CalcLineTotal(row);
        return;
    }
    // A memo line's amount is typed: it is kept to the cent, as the totals and the ledger take it.
    DocumentLinesModel& lines = document()->linesModel();
    if (row < 0 || row >= lines.rowCount() || lines.isNewRow(row))
        return;
    const QModelIndex cell = lines.index(row, 2);
    const QVariant typed = cell.data(RecordsetModel::ValueRole);
    // An empty amount stays empty and is not turned into 0. A typed 12.345 becomes 12.35, while
    // 12.30 already equals its rounded value and is not written back.
    if (!typed.isNull() && Money::fromVariant(typed).roundedHalfUp(2) != Money::fromVariant(typed))
        lines.setData(cell, Money::fromVariant(typed).roundedHalfUp(2).toVariant(), Qt::EditRole);
}

void SalesDocumentForm::printShown()
{
    // makeConfig gives the memo no print button, and this test keeps other ways of printing from
    // running the invoice report for it.
    if (!kind_.memo)
        print();
}

void SalesDocumentForm::print()
{
    // The report is not passed a document number, so this global must be set before the call. It
    // takes the order document number shown in the window, not the record's key.
    gReportDocNumber = text(tf(SalesBox::OrderDocument));
    Reports::RunReport(QStringLiteral("Invoice_entry.htm"), false);
}
