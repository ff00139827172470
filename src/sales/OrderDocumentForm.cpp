// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/OrderDocumentForm.h"

#include "platform/db/Clock.h"
#include "sales/CustomerHeader.h"

#include "common/PostingShown.h"
#include "lookups/frm_AR_CustomerID.h"
#include "lookups/frm_LookupBankAccount.h"
#include "lookups/frm_LookupCOA.h"
#include "lookups/frm_LookupFind.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/DocumentLinesModel.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NumberInput.h"
#include "posting/Utility_Module.h"
#include "reports/RunReport.h"
#include "sales/SalesBoxes.h"
#include "sales/SalesLookups.h"
#include "sales/SalesPostingShown.h"
#include "sales/engine/Sales_Entry_Module.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>

using K = DocumentConfig::Kind;
using Sales_Module::OrderKind;
namespace SE = Sales_Entry_Module;

namespace {

// Runs both the quote window and the order window: their documents share [AR Order], and the
// OrderKind chosen at construction decides boxes, grid layout, required fields and report.
// makeConfig and orderHeader describe the window as data before the form exists, and the later
// methods supply what depends on the kind while it runs. Grid columns are addressed by position,
// so the layouts in makeConfig and the numbers used in the header settings and the line methods
// have to agree. Header totals come from the stored lines, not from the grid, so a line change has
// to be stored before CalcTotals can count it.
const QString kKey = QStringLiteral("AR ORDER Document #");

using CustomerHeader::cb;
using CustomerHeader::cust;
using CustomerHeader::ship;
using CustomerHeader::tf;
// In a Qt date format MM is the month, while mm would mean minutes, so the case matters. 9 March
// 2026 gives 03/09/2026.
QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace

// Called in the constructor's initializer list, before the base class and kind_ are set up. It
// therefore depends on its argument alone and must not read any state of the form.
DocumentConfig OrderDocumentForm::makeConfig(OrderKind kind)
{
    const bool quote = kind == OrderKind::Quote;
    DocumentConfig c;
    c.formName = quote ? QStringLiteral("frm_AR_Quote_Entry") : QStringLiteral("frm_AR_Order_Entry");
    c.caption = quote ? QStringLiteral("Quote Entry") : QStringLiteral("Order Entry");
    c.emptyName = c.caption;
    // Both kinds name the same header and line tables. The Invoiced column is passed for an order
    // only; a quote passes an empty name in that place.
    c.tables = {QStringLiteral("AR Order"),
                kKey,
                QStringLiteral("AR Order Detail"),
                QStringLiteral("AR ORDERD Document #"),
                quote ? QString() : QStringLiteral("AR ORDER Invoiced"),
                quote ? QStringLiteral("projARQuote") : QStringLiteral("projARSales7")};
    c.extNumberField = QStringLiteral("AR ORDER Ext Document #");
    c.numberCopies = {QStringLiteral("AR ORDER PO ID")};
    c.renumberedNotice = DocumentForm::kRenumberedNotice;
    // Quotes and orders sit side by side in [AR Order], and this column tells them apart.
    // chooseDocument passes the same typeValue to the finders, so a changed text here changes what
    // they list too.
    c.typeField = QStringLiteral("AR ORDER Document Type");
    c.typeValue = quote ? QStringLiteral("Quote") : QStringLiteral("Order");
    c.linesOrderBy = QStringLiteral("[AR ORDERD ID]");
    c.lockedMessage = QStringLiteral("An invoice has been created from this order: it can no longer change.");

    // The same two groups have different names in the two windows. Whatever goes into them uses g1
    // and g3, since a literal name would fit one kind only.
    const QString g1 = quote ? QStringLiteral("Frame1") : QStringLiteral("frFirst");
    const QString g3 = quote ? QStringLiteral("Frame3") : QStringLiteral("frSecond");
    // PcData takes two rows in a quote and one in an order. The cell this frees in an order, row 1
    // of column 2, is where frStatus goes below.
    c.groups = {
        {g1, QStringLiteral("Customer"), 0, 0, 2, 1, false},         {g3, QString(), 0, 1, 1, 1, false},
        {QStringLiteral("Frame2"), QString(), 1, 1, 1, 1, false},    {QStringLiteral("PcData"), QString(), 0, 2, quote ? 2 : 1, 1, false},
        {QStringLiteral("PicReport"), QString(), 2, 0, 1, 1, false}, {QStringLiteral("frTotal"), QString(), 2, 1, 1, 2, true},
    };
    if (!quote)
        c.groups << DocumentConfig::Group{QStringLiteral("frStatus"), QStringLiteral("Status"), 1, 2, 1, 1, false};

    // The helper keeps a reference to c.fields, so each call on f appends to this configuration
    // directly and f must not outlive c. The prefix turns a short name such as "Due Date" into the
    // column "AR ORDER Due Date".
    CustomerHeader::Fields f(c.fields, QStringLiteral("AR ORDER"));
    const QString place = QStringLiteral("City,State,Zip: "), country = QStringLiteral("Country: ");
    const QString line1 = QStringLiteral("Address 1: "), line2 = QStringLiteral("Address 2: ");
    f.addresses(g1, {QStringLiteral("Bill To: "), line1, line2, place, QString(), QString(), country}, QStringLiteral("Shipping ID: "),
                {QStringLiteral("Ship To ID: "), line1, line2, place, QString(), QString(), country});
    f.codes(g3, SalesList::Salesperson, QStringLiteral("Ship Via"));

    const QString g2 = QStringLiteral("Frame2");
    auto dateField = [&](int index, const QString& label, const QString& column, const QString& buttonName, int row) {
        f.date(index, label, column, buttonName, g2, row);
    };
    const QString gd = QStringLiteral("PcData");
    const QString gr = QStringLiteral("PicReport");
    const QString gt = QStringLiteral("frTotal");
    // Button numbers do not mean the same thing in both kinds: cmdDate(0) belongs to the ship date
    // of a quote but to the order date of an order. The names given here have to match those in
    // dateButtons further down.
    if (quote) {
        dateField(QuoteBox::Date, QStringLiteral("Date: "), QStringLiteral("Date"), QStringLiteral("cmdDate(1)"), 0);
        dateField(QuoteBox::DueDate, QStringLiteral("Due Date: "), QStringLiteral("Due Date"), QStringLiteral("cmdDate(2)"), 1);
        dateField(QuoteBox::ShipDate, QStringLiteral("Ship Date: "), QStringLiteral("Ship Date"), QStringLiteral("cmdDate(0)"), 2);
        f.findBox(SalesBox::OrderDocument, QStringLiteral("Order Document "), QStringLiteral("Ext Document #"),
                  QStringLiteral("cmdLookupOrderDocument"), gd, 0);
    } else {
        dateField(OrderBox::OrderDate, QStringLiteral("Order Date:  "), QStringLiteral("Date"), QStringLiteral("cmdDate(0)"), 0);
        dateField(SalesBox::DueDate, QStringLiteral("Due Date:  "), QStringLiteral("Due Date"), QStringLiteral("cmdDate(1)"), 1);
        dateField(SalesBox::ShipDate, QStringLiteral("Ship Date:  "), QStringLiteral("Ship Date"), QStringLiteral("cmdDate(20)"), 2);
        // A second box on the order date, with its label, kept hidden.
        dateField(OrderBox::HiddenDate, QStringLiteral("Date:  "), QStringLiteral("Date"), QString(), 3);
        f.findBox(SalesBox::OrderDocument, QStringLiteral("Order Document "), QStringLiteral("Ext Document #"),
                  QStringLiteral("cmdLookupOrderDoc"), gd, 0);
        // Payment boxes exist in an order only, which is why the required list, the first-save
        // zeros and CalcTotals treat amount paid and balance due by kind. They start at row 1
        // because the order document box holds row 0.
        f.payment(gd, 1);
        f.add(QStringLiteral("chkInvoiced"), QString(), QStringLiteral("Invoiced"), K::Check, QStringLiteral("frStatus"), 0)
            .readOnly = true;
    }

    // readOnly is set in the same statement as the add, so no reference to a list element is kept
    // while later adds grow the list and may move its elements.
    f.add(tf(SalesBox::DocumentNumber), QStringLiteral("Document #:"), QStringLiteral("Document #"), K::Number, gr, 0).readOnly = true;
    f.add(tf(SalesBox::DocumentType), QStringLiteral("Document Type:"), QStringLiteral("Document Type"), K::Text, gr, 1).readOnly = true;
    f.add(tf(SalesBox::Description), QStringLiteral("Description"), QStringLiteral("Description"), K::Text, gr, 2);
    // A quote has no box for the taxable subtotal. CalcTotals writes that column straight to the
    // record instead.
    if (!quote) {
        f.add(tf(SalesBox::TaxableSubtotal), QStringLiteral(" Taxable Subtotal"), QStringLiteral("Taxable Subtotal"), K::Money, gr, 3)
            .readOnly = true;
    }

    f.add(tf(SalesBox::Subtotal), quote ? QStringLiteral("Sub Total: ") : QStringLiteral("Sub Total:  "), QStringLiteral("Subtotal"),
          K::Money, gt, 0)
        .readOnly = true;
    // The discount and tax percents are open to typing, while the amounts derived from them are
    // read-only. CalcTotals reads the percents from these boxes, not from the record.
    f.add(tf(SalesBox::DiscountPercent), QStringLiteral("Disc %"), QStringLiteral("Discount Percent"), K::Percent, gt, 0, 1);
    f.add(tf(SalesBox::Discount), QStringLiteral("Discount: "), QStringLiteral("Discount Amount"), K::Money, gt, 1).readOnly = true;
    f.add(tf(SalesBox::TaxPercent), QStringLiteral("Tax %"), QStringLiteral("Tax Percent"), K::Percent, gt, 1, 1);
    f.add(tf(SalesBox::SalesTax), quote ? QStringLiteral("  Sales Tax: ") : QStringLiteral("Sales Tax: "), QStringLiteral("Sales Tax"),
          K::Money, gt, 2)
        .readOnly = true;
    f.add(tf(SalesBox::Freight), QStringLiteral("Freight:"), QStringLiteral("Freight"), K::Money, gt, 0, 2);
    f.add(QStringLiteral("chkTaxFreight"), QStringLiteral("Tax Freight?"), QStringLiteral("Tax Freight"), K::Check, gt, 1, 2);
    f.add(tf(SalesBox::Total), quote ? QStringLiteral("  Total: ") : QStringLiteral("Total: "), QStringLiteral("Total"), K::Money, gt, 2, 2)
        .readOnly = true;

    const QString empty = QStringLiteral("There is an empty data in ");
    // These entries are the full list for the kind. For an order, requiredNow then drops the ones
    // that do not apply at the moment, so a new conditional field needs an entry here and a case
    // there.
    c.required = {{cust(0), QStringLiteral("There is an empty data either in Customer ID")},
                  {ship(0), QStringLiteral("There is an empty data either in Shipping ID")}};
    if (quote) {
        c.required << DocumentConfig::Required{tf(QuoteBox::Date), empty + QStringLiteral("Date: ")}
                   << DocumentConfig::Required{cb(SalesList::Salesperson), empty + QStringLiteral("Salesperson")}
                   << DocumentConfig::Required{cb(SalesList::TaxGroup), empty + QStringLiteral("Sales Tax")}
                   << DocumentConfig::Required{cb(SalesList::PaymentTerms), empty + QStringLiteral("Payment Terms")}
                   << DocumentConfig::Required{tf(QuoteBox::DueDate), empty + QStringLiteral("Due Date: ")}
                   << DocumentConfig::Required{tf(QuoteBox::ShipDate), empty + QStringLiteral("Ship Date: ")}
                   << DocumentConfig::Required{cb(SalesList::ShipVia), empty + QStringLiteral("Ship Via")};
        // Five amounts here against seven for an order: a quote has no balance due or amount paid
        // box to set to zero.
        c.zeroOnFirstSave = {tf(SalesBox::Subtotal), tf(SalesBox::Discount), tf(SalesBox::SalesTax), tf(SalesBox::Freight),
                             tf(SalesBox::Total)};
    } else {
        // The purchase order only for Create Invoice, which checks it first; the payment's method and
        // bank account only while money is paid with the order.
        c.required.prepend({tf(SalesBox::PurchaseOrder), QStringLiteral("You must specify a purchase order")});
        // Bank account and payment method stand here although many orders need neither.
        // requiredNow asks for them only when the amount paid is above zero.
        c.required << DocumentConfig::Required{cb(SalesList::Salesperson), empty + QStringLiteral("Salesperson")}
                   << DocumentConfig::Required{cb(SalesList::TaxGroup), empty + QStringLiteral("Sales Tax")}
                   << DocumentConfig::Required{cb(SalesList::PaymentTerms), empty + QStringLiteral("Payment Terms")}
                   << DocumentConfig::Required{cb(SalesList::ShipVia), empty + QStringLiteral("Ship Via")}
                   << DocumentConfig::Required{cb(SalesList::Recurring), empty + QStringLiteral("Recurring ")}
                   << DocumentConfig::Required{cb(SalesList::PaymentMethod), empty + QStringLiteral("Payment methods ")}
                   << DocumentConfig::Required{tf(OrderBox::OrderDate), empty + QStringLiteral("Order Date:  ")}
                   << DocumentConfig::Required{tf(SalesBox::DueDate), empty + QStringLiteral("Due Date:  ")}
                   << DocumentConfig::Required{tf(SalesBox::ShipDate), empty + QStringLiteral("Ship Date:  ")}
                   << DocumentConfig::Required{tf(SalesBox::BankAccount), empty + QStringLiteral("Bank Account")};
        c.zeroOnFirstSave = {tf(SalesBox::Subtotal), tf(SalesBox::Discount),   tf(SalesBox::SalesTax),  tf(SalesBox::Freight),
                             tf(SalesBox::Total),    tf(SalesBox::BalanceDue), tf(SalesBox::AmountPaid)};
    }

    // The line grid.
    auto col = [](const QString& caption, const QString& column, const DisplayFormat& format = {},
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        return CustomerHeader::lineColumn(QStringLiteral("AR ORDERD"), caption, column, format, align);
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    // The positions of these columns are used as plain numbers elsewhere. Discount is 6, tax 7 and
    // account 9 in both layouts, while units, price and total move between them.
    auto item = col(QStringLiteral("Item ID"), QStringLiteral("Item ID"));
    item.typed = true; // an ID typed is taken as the list's choice (takeTypedItem)
    c.itemIdColumn = 0;
    auto description = col(QStringLiteral("Item Desc."), QStringLiteral("Description"));
    auto qty = col(quote ? QStringLiteral("Qty") : QStringLiteral("Order Qty"), QStringLiteral("Qty"), DisplayFormat::number(0), centre);
    qty.typed = qty.numericGuard = qty.quantity = true;
    auto toInvoice = col(QStringLiteral("Invoice Qty"), QStringLiteral("Qty To Invoice"), DisplayFormat::number(0), centre);
    // Only an order lets the user type the quantity to invoice. In a quote the column comes last
    // and is filled by QtyEdited.
    toInvoice.typed = toInvoice.numericGuard = !quote;
    toInvoice.quantity = true;
    auto units = col(QStringLiteral("Units"), QStringLiteral("Units"), {}, centre);
    auto price = col(QStringLiteral("Unit Price"), QStringLiteral("Unit Price"), DisplayFormat::currency(), right);
    price.typed = price.numericGuard = true;
    auto total = col(QStringLiteral("Total"), QStringLiteral("Item Total"), DisplayFormat::currency(), right);
    total.numericGuard = quote;
    auto disc = col(QStringLiteral("Disc %"), QStringLiteral("Discount %"), DisplayFormat::number(2), right);
    disc.typed = disc.numericGuard = true;
    disc.column.limits = NumberInput::percentRate();
    auto tax = col(QStringLiteral("Tax"), QStringLiteral("Tax"), DisplayFormat::yesNo(), centre);
    auto cost = col(QStringLiteral("Cost"), QStringLiteral("Item Cost"), DisplayFormat::currency(), right);
    cost.numericGuard = true;
    auto account = col(QStringLiteral("GL Account"), QStringLiteral("Posting Account"));
    account.typed = true;
    auto project = col(QStringLiteral("Project"), QStringLiteral("Project"));
    project.typed = true;
    // A quote has units 3, price 4, total 5, cost 8 and invoice quantity 11. An order has invoice
    // quantity 3, units 4, price 5 and total 8, with no cost column. Moving a column means
    // changing fillProductLine, taxColumn and the column accessors such as priceColumn() along
    // with it.
    if (quote)
        c.lineColumns = {item, description, qty, units, price, total, disc, tax, cost, account, project, toInvoice};
    else
        c.lineColumns = {item, description, qty, toInvoice, units, price, disc, tax, total, account, project};
    c.linesDeletable = true;
    c.lineButtonStopsAtFailure = quote;

    // The date buttons: picking the document date recomputes the due date from the new date.
    using R = DocumentConfig::DateRole;
    // Each entry ties a button to the box its date goes into, and the role marks which date is the
    // document date and which the due date. Both kinds give the ship date the role Other, which
    // keeps it apart from those two.
    if (quote)
        c.dateButtons = {{QStringLiteral("cmdDate(1)"), 1000, R::DocumentDate, tf(QuoteBox::Date), false},
                         {QStringLiteral("cmdDate(2)"), 1012, R::DueDate, tf(QuoteBox::DueDate), false},
                         {QStringLiteral("cmdDate(0)"), 1302, R::Other, tf(QuoteBox::ShipDate), false}};
    else
        c.dateButtons = {{QStringLiteral("cmdDate(0)"), 1007, R::DocumentDate, tf(OrderBox::OrderDate), false},
                         {QStringLiteral("cmdDate(1)"), 1622, R::DueDate, tf(SalesBox::DueDate), false},
                         {QStringLiteral("cmdDate(20)"), 1624, R::Other, tf(SalesBox::ShipDate), false}};
    c.termsCombo = cb(SalesList::PaymentTerms);

    // chooseDocument compares these button names as text. A finder added here without a branch
    // there returns no choice.
    c.finders = {{QStringLiteral("cmdLookupCust"), QStringLiteral("Find by customer"), g1},
                 {quote ? QStringLiteral("cmdLookupOrderDocument") : QStringLiteral("cmdLookupOrderDoc"), QStringLiteral("Find"), gd}};
    if (!quote)
        c.finders << DocumentConfig::Finder{QStringLiteral("cmdLookupPurchaseOrder"), QStringLiteral("Find"), gd};

    c.printButton = QStringLiteral("cmdPrint");
    return c;
}

namespace {

// Like makeConfig, this runs before the form exists and so takes the kind as an argument. It holds
// the settings that the shared customer header needs from this pair of windows.
CustomerDocumentForm::Header orderHeader(OrderKind kind)
{
    CustomerDocumentForm::Header h;
    h.prefix = QStringLiteral("AR ORDER");
    h.bankCode = 2;
    h.coaCode = kind == OrderKind::Quote ? 1 : 2;
    h.projectCode = 1003;
    // Position of the Tax column, which is 7 in both grid layouts, so one value serves the two
    // kinds.
    h.taxColumn = 7;
    // The order's captions begin with 17 blanks, as its design has them.
    h.taxFreightLead = kind == OrderKind::Order ? QString(17, QLatin1Char(' ')) : QString();
    h.toolTips = {{QStringLiteral("cmdLookupAdd"), QStringLiteral("Find and add customer")},
                  {QStringLiteral("cmdUpdatedua(244)"), QStringLiteral("Update the Salesperson")},
                  {QStringLiteral("cmdUpdatedua(1)"), QStringLiteral("Update the Sales Tax")},
                  {QStringLiteral("cmdUpdatedua(5)"), QStringLiteral("Update the Payment Terms")},
                  {QStringLiteral("cmdUpdatedua(2)"), QStringLiteral("Update the Ship Via")}};
    // The button beside the order document box is named differently in the two windows, so its tip
    // has to be listed per kind even though the text is the same.
    if (kind == OrderKind::Quote) {
        h.toolTips << std::pair{QStringLiteral("cmdLookupOrderDocument"), QStringLiteral("Find and open order document")};
    } else {
        h.toolTips << std::pair{QStringLiteral("cmdUpdatedua(15)"), QStringLiteral("Update the Recurring")}
                   << std::pair{QStringLiteral("cmdUpdatedua(16)"), QStringLiteral("Update the Payment Methods")}
                   << std::pair{QStringLiteral("cmdLookupOrderDoc"), QStringLiteral("Find and open order document")}
                   << std::pair{QStringLiteral("cmdLookupPurchaseOrder"), QStringLiteral("Find and open Purchase order")};
    }
    return h;
}

} // namespace

// The base class is built first and kind_ is set after it. Code that reads kind_, such as
// buildKind or requiredNow, must therefore not run from the base constructor.
OrderDocumentForm::OrderDocumentForm(OrderKind kind, QWidget* parent)
    : CustomerDocumentForm(makeConfig(kind), orderHeader(kind), parent), kind_(kind)
{
}

// Adds a button to the row that already holds cmdAdd, so cmdAdd has to exist before this is
// called. The form is the parent and owns the new button, and the caller gets a pointer for wiring
// it.
QPushButton* OrderDocumentForm::addBarButton(const QString& name, const QString& caption)
{
    // The button bar is the row of cmdAdd; the new button goes before its stretch.
    QPushButton* add = button(QStringLiteral("cmdAdd"));
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // In a dialog, an auto-default button can be pressed by the Enter key. Turning that off keeps
    // Enter in a box from starting this button's action.
    b->setAutoDefault(false);
    // Searches the layouts depth first for the one that holds cmdAdd as a direct item, because
    // indexOf does not look into nested layouts. It is a std::function since a plain lambda cannot
    // call itself by name.
    std::function<QBoxLayout*(QLayout*)> find = [&](QLayout* l) -> QBoxLayout* {
        if (!l)
            return nullptr;
        if (l->indexOf(add) >= 0)
            return qobject_cast<QBoxLayout*>(l);
        for (int i = 0; i < l->count(); ++i)
            if (QBoxLayout* inner = find(l->itemAt(i)->layout()))
                return inner;
        return nullptr;
    };
    // The last item of the bar is its stretch, so the button takes that index. With five items it
    // goes in at index 4 and the stretch moves to 5. Without a matching box layout the button
    // still exists but no layout places it.
    if (QBoxLayout* bar = find(add->parentWidget()->layout()))
        bar->insertWidget(bar->count() - 1, b);
    return b;
}

// Decides whether an entry of the required list counts right now. A quote needs its whole list; an
// order has three entries that depend on what is being done.
bool OrderDocumentForm::requiredNow(const QString& control)
{
    if (kind_ == OrderKind::Quote)
        return true;
    if (control == tf(SalesBox::PurchaseOrder))
        return creatingInvoice();
    // An order with $0.00 paid can leave both empty, and one with $50.00 paid needs both. A
    // negative amount is not above zero and does not ask for them.
    if (control == tf(SalesBox::BankAccount) || control == cb(SalesList::PaymentMethod))
        return money(tf(SalesBox::AmountPaid)) > Money();
    return true;
}

// Maps the finder button pressed to its lookup window and hands back that window's result. A
// button name not handled here gives nullopt.
std::optional<QVariant> OrderDocumentForm::chooseDocument(const QString& finderButton)
{
    // The finders list the documents of the kind shown (the order window's mode).
    const QString type = config().typeValue;
    auto findBy = [&](const QString& title, const QString& column0, const QString& listField) {
        return frm_LookupFind::choose(title, column0, kKey, QStringLiteral("AR Order"), listField, QStringLiteral("AR ORDER Document Type"),
                                      type);
    };
    if (finderButton == QStringLiteral("cmdLookupCust"))
        return frm_AR_CustomerID::choose(0, QStringLiteral("AR Order"), QStringLiteral("AR ORDER"), type);
    // The two names are the same finder in the quote and in the order window. Only one of them
    // exists in a given form.
    if (finderButton == QStringLiteral("cmdLookupOrderDocument") || finderButton == QStringLiteral("cmdLookupOrderDoc"))
        return findBy(QStringLiteral("Find Order Document"), QStringLiteral("Order Document"), QStringLiteral("AR ORDER Ext Document #"));
    if (finderButton == QStringLiteral("cmdLookupPurchaseOrder"))
        return findBy(QStringLiteral("Find Purchase Order"), QStringLiteral("Purchase Order"), QStringLiteral("AR ORDER PO ID"));
    return std::nullopt;
}

void OrderDocumentForm::printShown()
{
    // The number has to be in the global before RunReport starts. It comes from the order document
    // box, not from the read-only Document # box.
    gReportDocNumber = text(tf(SalesBox::OrderDocument));
    Reports::RunReport(kind_ == OrderKind::Quote ? QStringLiteral("quote_entry.htm") : QStringLiteral("Order_entry.htm"), false);
}

// Fills the boxes of a document being added. The dates are text in the form dateText gives, as the
// boxes hold text.
void OrderDocumentForm::writeNewDefaults()
{
    // Both lists are in the required list, so emptying them means the user has to choose a
    // salesperson and a tax group for each new document.
    combo(cb(SalesList::Salesperson))->setEditText(QString());
    combo(cb(SalesList::TaxGroup))->setEditText(QString());
    const QString today = dateText(Clock::today());
    // Thirty calendar days, not a month: 01/15/2026 gives 02/14/2026. Payment terms play no part
    // in this first value.
    const QString due = dateText(Clock::today().addDays(30));
    if (kind_ == OrderKind::Quote) {
        setText(tf(QuoteBox::Date), today);
        setText(tf(QuoteBox::DueDate), due);
    } else {
        // The purchase order starts as a copy of the order document number, so that number has to
        // be in its box already. The column behind it is the one listed in numberCopies.
        setText(tf(SalesBox::PurchaseOrder), text(tf(SalesBox::OrderDocument)));
        setText(tf(SalesBox::TaxableSubtotal), QStringLiteral("$0.00"));
        setText(tf(OrderBox::OrderDate), today);
        // The hidden box is bound to the same column as the order date. Giving both the same text
        // keeps them from holding two different dates for one column.
        setText(tf(OrderBox::HiddenDate), today);
        setText(tf(SalesBox::DueDate), due);
        setText(cb(SalesList::Recurring), QStringLiteral("Never"));
    }
}

// Swaps the customer buttons between two states: finding an existing document by its customer, or
// picking and creating a customer and a ship-to for a new one.
void OrderDocumentForm::addingShown(bool adding)
{
    button(QStringLiteral("cmdLookupCust"))->setVisible(!adding);
    button(QStringLiteral("cmdLookupAdd"))->setVisible(adding);
    button(QStringLiteral("cmdLookupShip"))->setVisible(adding);
    button(QStringLiteral("cmdAddNewCust"))->setVisible(adding);
    // A quote that is not saved yet can be neither printed nor made an order.
    if (kind_ == OrderKind::Quote)
        for (const char* name : {"cmdPrint", "cmdCreateOrder"})
            if (QPushButton* b = button(QString::fromLatin1(name)))
                b->setEnabled(!adding);
}

void OrderDocumentForm::afterUpdate()
{
    // Update shows the quote's tax percent again.
    if (kind_ == OrderKind::Quote)
        CalcSalesTaxPercent();
}

// Finishes what the configuration cannot express and then wires the shared header. The controls
// must exist by now, since they are looked up by name.
void OrderDocumentForm::buildKind()
{
    // The label is a control of its own, so hiding the box alone would leave its caption on the
    // window.
    if (kind_ == OrderKind::Order)
        for (const QString& hidden : {tf(OrderBox::HiddenDate), QStringLiteral("lblfields(%1)").arg(OrderBox::HiddenDate)})
            if (QWidget* w = control(hidden))
                w->hide();
    // Only an order has this check box, so the lookup finds nothing in a quote. The caption is set
    // here because the field was added with an empty label.
    if (QCheckBox* invoiced = check(QStringLiteral("chkInvoiced")))
        invoiced->setText(QStringLiteral("Invoiced"));
    QList<int> amountBoxes = {SalesBox::Discount,        SalesBox::SalesTax,   SalesBox::Freight,
                              SalesBox::DiscountPercent, SalesBox::TaxPercent, SalesBox::Total};
    // Amount paid changes the balance due, so leaving that box has to sum the totals again. A
    // quote has no such box.
    if (kind_ == OrderKind::Order)
        amountBoxes << SalesBox::AmountPaid;
    wireHeader(true, amountBoxes);
}

// ---------------------------------------------------------------- code lists

void OrderDocumentForm::cbPurchase_Click(int index)
{
    // takeCode has to come first: it stores the picked code in its code box, and the tax group
    // branch below reads that box, cust(9), to tell whether the code is empty.
    CustomerHeader::takeCode(*this, index, SalesList::Salesperson);
    if (index == SalesList::TaxGroup)
        taxGroupPicked(text(cust(9)).isEmpty());
}

// ---------------------------------------------------------------- tax and totals

void OrderDocumentForm::CalcSalesTaxPercent()
{
    // Nothing is looked up until the form reports that it is ready. A failed read is logged rather
    // than passed on, so callers need not catch DbError.
    if (!ready())
        return;
    try {
        CustomerHeader::showTaxPercent(*this);
    } catch (const DbError& e) {
        Utility_Module::LogError(QStringLiteral("Order Transactions"), QStringLiteral("CalcSalesTaxPercent"), e, true);
    }
}

// Works out the header amounts from three sources: sums of the stored lines, figures in the boxes,
// and values in the current record. It needs a current record and does nothing without one.
void OrderDocumentForm::CalcTotals()
{
    Recordset* h = adoPrimaryRS();
    if (!h || !h->hasCurrent())
        return;
    SE::LineSums sums;
    try {
        // The sums are read from the database, so an edit still pending in the grid is not in
        // them. If the read fails the message is shown and no box has been changed yet.
        sums = SE::SumOrderLines(database(), currentKey());
    } catch (const DbError& e) {
        Messages::show(e.text());
        return;
    }
    // A document without stored lines keeps its totals.
    if (sums.lines == 0)
        return;
    Sales_Module::OrderTotalsInput in;
    in.subtotal = sums.subtotal;
    in.taxableLines = sums.taxable;
    in.discountPercent = number(tf(SalesBox::DiscountPercent));
    in.taxPercent = number(tf(SalesBox::TaxPercent));
    in.freight = money(tf(SalesBox::Freight));
    // Freight goes in twice, as typed in the box and as held by the record, so the calculation can
    // see both. The tax freight flag comes from the record as well, not from the check box.
    in.storedFreight = h->money(QStringLiteral("AR ORDER Freight"));
    in.taxFreight = h->flag(QStringLiteral("AR ORDER Tax Freight"));
    if (kind_ == OrderKind::Order)
        in.amountPaid = money(tf(SalesBox::AmountPaid));
    const Sales_Module::OrderTotals t = Sales_Module::CalcOrderTotals(kind_, in);
    // With a zero subtotal only the boxes listed below are written and the method ends, so the
    // assignments further down are reached only for a subtotal other than zero.
    if (t.zeroSubtotal) {
        for (int i : {SalesBox::Discount, SalesBox::SalesTax, SalesBox::Total, SalesBox::BalanceDue})
            showMoneyText(tf(i), QStringLiteral("$0.00"));
        return;
    }
    setMoney(tf(SalesBox::Subtotal), t.subtotal);
    setMoney(tf(SalesBox::Discount), t.discount);
    setMoney(tf(SalesBox::SalesTax), t.salesTax);
    setMoney(tf(SalesBox::Freight), t.freight);
    setMoney(tf(SalesBox::Total), t.total);
    // The taxable subtotal is kept for both kinds but by different routes: an order shows it in a
    // box, while a quote, having no box for it, sets the record's column.
    if (kind_ == OrderKind::Order) {
        setMoney(tf(SalesBox::TaxableSubtotal), t.taxable);
        setMoney(tf(SalesBox::AmountPaid), t.amountPaid);
        setMoney(tf(SalesBox::BalanceDue), t.balanceDue);
    } else {
        h->setValue(QStringLiteral("AR ORDER Taxable Subtotal"), t.taxable.toVariant());
    }
}

// ---------------------------------------------------------------- lines

void OrderDocumentForm::QtyEdited(int row, int column)
{
    if (column != qtyColumn())
        return;
    DocumentLinesModel& lines = document()->linesModel();
    if (row < 0 || row >= lines.rowCount() || lines.isNewRow(row))
        return;
    const double qty = lines.index(row, qtyColumn()).data(RecordsetModel::ValueRole).toDouble();
    const QModelIndex toInvoice = lines.index(row, qtyToInvoiceColumn());
    const double now = toInvoice.data(RecordsetModel::ValueRole).toDouble();
    const double next = Sales_Module::QtyToInvoiceAfterQtyEdit(kind_, qty, now);
    // A null cell reads as 0, so comparing numbers alone would miss it: with next at 0 and the
    // cell null the two look equal, yet 0 still has to be written. An equal value that is already
    // there is not written again.
    if (next != now || toInvoice.data(RecordsetModel::ValueRole).isNull())
        lines.setData(toInvoice, next, Qt::EditRole);
}

// LineTotalQty picks the quantity the total is based on, because the kinds can differ in whether
// the ordered or the to-be-invoiced quantity counts. Call it after QtyEdited, so that the second
// figure is up to date.
void OrderDocumentForm::CalcLineTotal(int row)
{
    DocumentLinesModel& lines = document()->linesModel();
    if (row < 0 || row >= lines.rowCount() || lines.isNewRow(row))
        return;
    const double qty = Sales_Module::LineTotalQty(kind_, lines.index(row, qtyColumn()).data(RecordsetModel::ValueRole).toDouble(),
                                                  lines.index(row, qtyToInvoiceColumn()).data(RecordsetModel::ValueRole).toDouble());
    CustomerHeader::setLineTotal(*this, row, qty, priceColumn(), totalColumn());
}

// Puts a chosen product into a line. Quantity and discount start at 0, so values left from an
// earlier product do not carry over to the new one.
void OrderDocumentForm::fillProductLine(int row, const SalesLookups::Product& p)
{
    QList<std::pair<int, QVariant>> cells = {{0, p.id},
                                             {1, p.description},
                                             {2, 0},
                                             {priceColumn(), p.price.toVariant()},
                                             {totalColumn(), p.newPrice.toVariant()},
                                             {6, 0},
                                             {7, p.taxable ? 1 : 0},
                                             {9, p.salesAccount}};
    // Units and cost need a branch because their positions differ. Position 8 is the cost in a
    // quote but the total in an order, and position 4 is the price in a quote but the units in an
    // order, so a shared number would overwrite another value.
    if (kind_ == OrderKind::Quote)
        cells << std::pair<int, QVariant>{3, p.unit} << std::pair<int, QVariant>{8, p.standardCost.toVariant()};
    else
        cells << std::pair<int, QVariant>{4, p.unit};
    CustomerHeader::setLineCells(*this, row, cells);
}
