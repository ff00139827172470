#include "sales/OrderDocumentForm.h"

#include "common/Primary_Function.h"
#include "common/Utility_Module.h"
#include "lookups/frm_AR_CustomerID.h"
#include "lookups/frm_LookupBankAccount.h"
#include "lookups/frm_LookupCOA.h"
#include "lookups/frm_LookupFind.h"
#include "lookups/frm_LookupProject.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/DocumentLinesModel.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "reports/RunReport.h"
#include "sales/SalesLookups.h"
#include "sales/Sales_Entry_Module.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <functional>

using K = DocumentConfig::Kind;
using Sales_Module::OrderKind;
namespace SE = Sales_Entry_Module;

namespace {

const QString kKey = QStringLiteral("AR ORDER Document #");

QString tf(int i) { return QStringLiteral("txtFields(%1)").arg(i); }
QString cust(int i) { return QStringLiteral("txtFieldsCust(%1)").arg(i); }
QString ship(int i) { return QStringLiteral("txtFieldsShip(%1)").arg(i); }
QString cb(int i) { return QStringLiteral("cbPurchase(%1)").arg(i); }
QString dateText(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

OrderDocumentForm& orders(DocumentForm& f) { return static_cast<OrderDocumentForm&>(f); }

// The code of a code list item: the text before " : ", the whole text when it has none.
QString codeOf(const QString& item)
{
    const qsizetype at = item.indexOf(QStringLiteral(" : "));
    return at < 0 ? item : item.left(at);
}

DocumentConfig::Field field(const QString& control, const QString& label, const QString& column, K kind, const QString& group, int row,
                            int col = 0)
{
    DocumentConfig::Field f;
    f.control = control;
    f.label = label;
    f.field = column.isEmpty() ? QString() : QStringLiteral("AR ORDER ") + column;
    f.kind = kind;
    f.group = group;
    f.row = row;
    f.column = col;
    return f;
}

} // namespace

DocumentConfig OrderDocumentForm::makeConfig(OrderKind kind)
{
    const bool quote = kind == OrderKind::Quote;
    DocumentConfig c;
    c.formName = quote ? QStringLiteral("frm_AR_Quote_Entry") : QStringLiteral("frm_AR_Order_Entry");
    c.caption = quote ? QStringLiteral("Quote Entry") : QStringLiteral("Order Entry");
    c.emptyName = c.caption;
    c.tables = {QStringLiteral("AR Order"), kKey, QStringLiteral("AR Order Detail"), QStringLiteral("AR ORDERD Document #"),
                quote ? QString() : QStringLiteral("AR ORDER Invoiced"), quote ? QStringLiteral("projARQuote") : QStringLiteral("projARSales7")};
    c.extNumberField = QStringLiteral("AR ORDER Ext Document #");
    c.typeField = QStringLiteral("AR ORDER Document Type");
    c.typeValue = quote ? QStringLiteral("Quote") : QStringLiteral("Order");
    c.linesOrderBy = QStringLiteral("[AR ORDERD ID]");
    c.lockedMessage = QStringLiteral("An invoice has been created from this order: it can no longer change.");
    c.moneyText = [](Money m) { return SE::SalesMoney(m); };

    const QString g1 = quote ? QStringLiteral("Frame1") : QStringLiteral("frFirst");
    const QString g3 = quote ? QStringLiteral("Frame3") : QStringLiteral("frSecond");
    c.groups = {
        {g1, QStringLiteral("Customer"), 0, 0, 2, 1, false},
        {g3, QString(), 0, 1, 1, 1, false},
        {QStringLiteral("Frame2"), QString(), 1, 1, 1, 1, false},
        {QStringLiteral("PcData"), QString(), 0, 2, quote ? 2 : 1, 1, false},
        {QStringLiteral("PicReport"), QString(), 2, 0, 1, 1, false},
        {QStringLiteral("frTotal"), QString(), 2, 1, 1, 2, true},
    };
    if (!quote)
        c.groups << DocumentConfig::Group{QStringLiteral("frStatus"), QStringLiteral("Status"), 1, 2, 1, 1, false};

    QList<DocumentConfig::Field>& f = c.fields;
    f << field(cust(0), QStringLiteral("Customer ID: "), QStringLiteral("Customer ID"), K::Text, g1, 0);
    f.last().readOnly = true;
    f.last().button = QStringLiteral("cmdLookupAdd");
    const QStringList billLabels = {QStringLiteral("Bill To: "), QStringLiteral("Address 1: "), QStringLiteral("Address 2: "),
                                    QStringLiteral("City,State,Zip: "), QString(), QString(), QStringLiteral("Country: ")};
    const QStringList billColumns = {QStringLiteral("Bill To"), QStringLiteral("Billing Address 1"), QStringLiteral("Billing Address 2"),
                                     QStringLiteral("Billing City"), QStringLiteral("Billing State"), QStringLiteral("Billing Postal"),
                                     QStringLiteral("Billing Country")};
    for (int i = 1; i <= 7; ++i)
        f << field(cust(i), billLabels[i - 1], billColumns[i - 1], K::Text, g1, i);
    f << field(ship(0), QStringLiteral("Shipping ID: "), QStringLiteral("Shipping ID"), K::Text, g1, 0, 1);
    f.last().readOnly = true;
    f.last().button = QStringLiteral("cmdLookupShip");
    const QStringList shipLabels = {QStringLiteral("Ship To ID: "), QStringLiteral("Address 1: "), QStringLiteral("Address 2: "),
                                    QStringLiteral("City,State,Zip: "), QString(), QString(), QStringLiteral("Country: ")};
    const QStringList shipColumns = {QStringLiteral("Ship To"), QStringLiteral("Shipping Address 1"), QStringLiteral("Shipping Address 2"),
                                     QStringLiteral("Shipping City"), QStringLiteral("Shipping State"), QStringLiteral("Shipping Postal"),
                                     QStringLiteral("Shipping Country")};
    for (int i = 1; i <= 7; ++i)
        f << field(ship(i), shipLabels[i - 1], shipColumns[i - 1], K::Text, g1, i, 1);

    f << field(cb(244), QStringLiteral("Salesperson"), QString(), K::Combo, g3, 0);
    f.last().labelName = QStringLiteral("lblfields(244)");
    f.last().refreshButton = QStringLiteral("cmdUpdatedua(244)");
    f << field(cust(8), QString(), QStringLiteral("Salesperson"), K::Text, g3, 1);
    f.last().readOnly = true;
    f << field(cb(3), QStringLiteral("Sales Tax"), QString(), K::Combo, g3, 2);
    f.last().labelName = QStringLiteral("lblfields(1)");
    f.last().refreshButton = QStringLiteral("cmdUpdatedua(1)");
    f << field(cust(9), QString(), QStringLiteral("Tax Group"), K::Text, g3, 3);
    f.last().readOnly = true;
    f << field(cb(2), QStringLiteral("Ship Via"), QStringLiteral("Shipping Method"), K::Combo, g3, 4);
    f.last().labelName = QStringLiteral("lblfields(2)");
    f.last().listSql = QStringLiteral("SELECT [LIST SHIP Method] FROM [LIST Shipping Methods]");
    f.last().refreshButton = QStringLiteral("cmdUpdatedua(2)");
    f << field(cb(5), QStringLiteral("Payment Terms"), QStringLiteral("Payment Terms"), K::Combo, g3, 5);
    f.last().labelName = QStringLiteral("lblfields(5)");
    f.last().listSql = QStringLiteral("SELECT [LIST PAY Description] FROM [LIST Payment Terms]");
    f.last().refreshButton = QStringLiteral("cmdUpdatedua(5)");

    const QString g2 = QStringLiteral("Frame2");
    auto dateField = [&](int index, const QString& label, const QString& column, const QString& buttonName, int row) {
        f << field(tf(index), label, column, K::Date, g2, row);
        f.last().labelName = QStringLiteral("lblfields(%1)").arg(index);
        f.last().button = buttonName;
    };
    const QString gd = QStringLiteral("PcData");
    const QString gr = QStringLiteral("PicReport");
    const QString gt = QStringLiteral("frTotal");
    if (quote) {
        dateField(6, QStringLiteral("Date: "), QStringLiteral("Date"), QStringLiteral("cmdDate(1)"), 0);
        dateField(14, QStringLiteral("Due Date: "), QStringLiteral("Due Date"), QStringLiteral("cmdDate(2)"), 1);
        dateField(0, QStringLiteral("Ship Date: "), QStringLiteral("Ship Date"), QStringLiteral("cmdDate(0)"), 2);
        f << field(tf(12), QStringLiteral("Order Document "), QStringLiteral("Ext Document #"), K::Text, gd, 0);
        f.last().labelName = QStringLiteral("lblfields(12)");
        f.last().button = QStringLiteral("cmdLookupOrderDocument");
        f.last().buttonCaption = QStringLiteral("Find");
    } else {
        dateField(7, QStringLiteral("Order Date:  "), QStringLiteral("Date"), QStringLiteral("cmdDate(0)"), 0);
        dateField(6, QStringLiteral("Due Date:  "), QStringLiteral("Due Date"), QStringLiteral("cmdDate(1)"), 1);
        dateField(20, QStringLiteral("Ship Date:  "), QStringLiteral("Ship Date"), QStringLiteral("cmdDate(20)"), 2);
        f << field(tf(12), QStringLiteral("Order Document "), QStringLiteral("Ext Document #"), K::Text, gd, 0);
        f.last().labelName = QStringLiteral("lblfields(12)");
        f.last().button = QStringLiteral("cmdLookupOrderDoc");
        f.last().buttonCaption = QStringLiteral("Find");
        f << field(tf(14), QStringLiteral("Purchase Order "), QStringLiteral("PO ID"), K::Text, gd, 1);
        f.last().labelName = QStringLiteral("lblfields(14)");
        f.last().button = QStringLiteral("cmdLookupPurchaseOrder");
        f.last().buttonCaption = QStringLiteral("Find");
        f << field(tf(36), QStringLiteral("Amount Paid"), QStringLiteral("Amount Paid"), K::Money, gd, 2);
        f << field(tf(34), QStringLiteral("Check Number"), QStringLiteral("Check Number"), K::Text, gd, 3);
        f << field(tf(35), QStringLiteral("Bank Account"), QStringLiteral("Check Acct ID"), K::Text, gd, 4);
        f.last().labelName = QStringLiteral("lblLabels(35)");
        f.last().readOnly = true;
        f.last().button = QStringLiteral("cmdbankAccount");
        f << field(tf(33), QStringLiteral("Balance Due"), QStringLiteral("Balance Due"), K::Money, gd, 5);
        f.last().readOnly = true;
        f << field(cb(16), QStringLiteral("Payment methods "), QStringLiteral("Payment Method"), K::Combo, gd, 6);
        f.last().labelName = QStringLiteral("lblfields(16)");
        f.last().listSql = QStringLiteral("SELECT [LIST PAY Method] FROM [LIST Payment Methods]");
        f.last().refreshButton = QStringLiteral("cmdUpdatedua(16)");
        f << field(cb(15), QStringLiteral("Recurring "), QStringLiteral("Recur Type"), K::Combo, gd, 7);
        f.last().labelName = QStringLiteral("lblfields(15)");
        f.last().listSql = QStringLiteral("SELECT [RECURR TYPE] FROM [RECUR_TYPE]");
        f.last().refreshButton = QStringLiteral("cmdUpdatedua(15)");
        f << field(QStringLiteral("chkInvoiced"), QString(), QStringLiteral("Invoiced"), K::Check, QStringLiteral("frStatus"), 0);
        f.last().readOnly = true;
    }

    f << field(tf(2), QStringLiteral("Document #:"), QStringLiteral("Document #"), K::Number, gr, 0);
    f.last().readOnly = true;
    f << field(tf(3), QStringLiteral("Document Type:"), QStringLiteral("Document Type"), K::Text, gr, 1);
    f.last().readOnly = true;
    f << field(tf(32), QStringLiteral("Description"), QStringLiteral("Description"), K::Text, gr, 2);
    if (!quote) {
        f << field(tf(59), QStringLiteral(" Taxable Subtotal"), QStringLiteral("Taxable Subtotal"), K::Money, gr, 3);
        f.last().readOnly = true;
    }

    f << field(tf(24), quote ? QStringLiteral("Sub Total: ") : QStringLiteral("Sub Total:  "), QStringLiteral("Subtotal"), K::Money, gt, 0);
    f.last().readOnly = true;
    f << field(tf(28), QStringLiteral("Disc %"), QStringLiteral("Discount Percent"), K::Percent, gt, 0, 1);
    f << field(tf(25), QStringLiteral("Discount: "), QStringLiteral("Discount Amount"), K::Money, gt, 1);
    f.last().readOnly = true;
    f << field(tf(29), QStringLiteral("Tax %"), QStringLiteral("Tax Percent"), K::Percent, gt, 1, 1);
    f << field(tf(26), quote ? QStringLiteral("  Sales Tax: ") : QStringLiteral("Sales Tax: "), QStringLiteral("Sales Tax"), K::Money, gt, 2);
    f.last().readOnly = true;
    f << field(tf(27), QStringLiteral("Freight:"), QStringLiteral("Freight"), K::Money, gt, 0, 2);
    f << field(QStringLiteral("chkTaxFreight"), QStringLiteral("Tax Freight?"), QStringLiteral("Tax Freight"), K::Check, gt, 1, 2);
    f << field(tf(30), quote ? QStringLiteral("  Total: ") : QStringLiteral("Total: "), QStringLiteral("Total"), K::Money, gt, 2, 2);
    f.last().readOnly = true;

    const QString empty = QStringLiteral("There is an empty data in ");
    c.required = {{cust(0), QStringLiteral("There is an empty data either in Customer ID")},
                  {ship(0), QStringLiteral("There is an empty data either in Shipping ID")}};
    if (quote) {
        c.required << DocumentConfig::Required{tf(6), empty + QStringLiteral("Date: ")}
                   << DocumentConfig::Required{cb(244), empty + QStringLiteral("Salesperson")}
                   << DocumentConfig::Required{cb(3), empty + QStringLiteral("Sales Tax")}
                   << DocumentConfig::Required{cb(5), empty + QStringLiteral("Payment Terms")}
                   << DocumentConfig::Required{tf(14), empty + QStringLiteral("Due Date: ")}
                   << DocumentConfig::Required{tf(0), empty + QStringLiteral("Ship Date: ")}
                   << DocumentConfig::Required{cb(2), empty + QStringLiteral("Ship Via")};
        c.zeroOnFirstSave = {tf(24), tf(25), tf(26), tf(27), tf(30)};
    } else {
        c.required << DocumentConfig::Required{cb(244), empty + QStringLiteral("Salesperson")}
                   << DocumentConfig::Required{cb(3), empty + QStringLiteral("Sales Tax")}
                   << DocumentConfig::Required{cb(5), empty + QStringLiteral("Payment Terms")}
                   << DocumentConfig::Required{cb(2), empty + QStringLiteral("Ship Via")}
                   << DocumentConfig::Required{cb(15), empty + QStringLiteral("Recurring ")}
                   << DocumentConfig::Required{cb(16), empty + QStringLiteral("Payment methods ")}
                   << DocumentConfig::Required{tf(7), empty + QStringLiteral("Order Date:  ")}
                   << DocumentConfig::Required{tf(6), empty + QStringLiteral("Due Date:  ")}
                   << DocumentConfig::Required{tf(20), empty + QStringLiteral("Ship Date:  ")}
                   << DocumentConfig::Required{tf(35), empty + QStringLiteral("Bank Account")};
        c.zeroOnFirstSave = {tf(24), tf(25), tf(26), tf(27), tf(30), tf(33), tf(36)};
    }

    // The line grid.
    auto col = [](const QString& caption, const QString& column, const DisplayFormat& format = {},
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        DocumentConfig::LineColumn l;
        l.column.caption = caption;
        l.column.field = QStringLiteral("AR ORDERD ") + column;
        l.column.format = format;
        l.column.alignment = align;
        return l;
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    auto item = col(QStringLiteral("Item ID"), QStringLiteral("Item ID"));
    item.button = [](DocumentForm& w, int row) { orders(w).LookupProduct(row); };
    auto description = col(QStringLiteral("Item Desc."), QStringLiteral("Description"));
    auto qty = col(quote ? QStringLiteral("Qty") : QStringLiteral("Order Qty"), QStringLiteral("Qty"), DisplayFormat::number(0), centre);
    qty.typed = qty.numericGuard = true;
    auto toInvoice = col(QStringLiteral("Invoice Qty"), QStringLiteral("Qty To Invoice"), DisplayFormat::number(0), centre);
    toInvoice.typed = toInvoice.numericGuard = !quote;
    auto units = col(QStringLiteral("Units"), QStringLiteral("Units"), {}, centre);
    auto price = col(QStringLiteral("Unit Price"), QStringLiteral("Unit Price"), DisplayFormat::currency(), right);
    price.typed = price.numericGuard = true;
    auto total = col(QStringLiteral("Total"), QStringLiteral("Item Total"), DisplayFormat::currency(), right);
    total.numericGuard = quote;
    auto disc = col(QStringLiteral("Disc %"), QStringLiteral("Discount %"), DisplayFormat::number(2), right);
    disc.typed = disc.numericGuard = true;
    auto tax = col(QStringLiteral("Tax"), QStringLiteral("Tax"), DisplayFormat::yesNo(), centre);
    tax.button = [](DocumentForm& w, int row) {
        // The Tax cell toggles: a taxable line becomes not taxable and the other way round.
        DocumentLinesModel& lines = w.document()->linesModel();
        const QModelIndex cell = lines.index(row, 7);
        const bool taxable = cell.data(RecordsetModel::ValueRole).toInt() == 1;
        lines.setData(cell, taxable ? 0 : 1, Qt::EditRole);
    };
    auto cost = col(QStringLiteral("Cost"), QStringLiteral("Item Cost"), DisplayFormat::currency(), right);
    cost.numericGuard = true;
    auto account = col(QStringLiteral("GL Account"), QStringLiteral("Posting Account"));
    account.typed = true;
    account.button = [](DocumentForm& w, int row) { orders(w).LookupAccount(row); };
    auto project = col(QStringLiteral("Project"), QStringLiteral("Project"));
    project.typed = true;
    project.button = [](DocumentForm& w, int row) { orders(w).LookupProject(row); };
    if (quote)
        c.lineColumns = {item, description, qty, units, price, total, disc, tax, cost, account, project, toInvoice};
    else
        c.lineColumns = {item, description, qty, toInvoice, units, price, disc, tax, total, account, project};
    c.cellUpdated = [](DocumentForm& w, int row, int column) { orders(w).QtyEdited(row, column); };
    c.lineTotal = [](DocumentForm& w, int row) { orders(w).CalcLineTotal(row); };
    c.linesDeletable = true;

    // The date buttons: picking the document date recomputes the due date from the new date.
    using R = DocumentConfig::DateRole;
    if (quote)
        c.dateButtons = {{QStringLiteral("cmdDate(1)"), 1000, R::DocumentDate, tf(6), false},
                         {QStringLiteral("cmdDate(2)"), 1012, R::DueDate, tf(14), false},
                         {QStringLiteral("cmdDate(0)"), 1302, R::Other, tf(0), false}};
    else
        c.dateButtons = {{QStringLiteral("cmdDate(0)"), 1007, R::DocumentDate, tf(7), false},
                         {QStringLiteral("cmdDate(1)"), 1622, R::DueDate, tf(6), false},
                         {QStringLiteral("cmdDate(20)"), 1624, R::Other, tf(20), false}};
    c.termsCombo = cb(5);

    // The finders list the documents of the kind shown (the order window's mode).
    auto findBy = [](const QString& title, const QString& column0, const QString& listField) {
        return [=](DocumentForm& w) {
            return frm_LookupFind::choose(title, column0, kKey, QStringLiteral("AR Order"), listField, QStringLiteral("AR ORDER Document Type"),
                                          w.config().typeValue);
        };
    };
    c.finders = {{QStringLiteral("cmdLookupCust"), QStringLiteral("Find by customer"), g1,
                  [](DocumentForm& w) {
                      return frm_AR_CustomerID::choose(0, QStringLiteral("AR Order"), QStringLiteral("AR ORDER"), w.config().typeValue);
                  }},
                 {quote ? QStringLiteral("cmdLookupOrderDocument") : QStringLiteral("cmdLookupOrderDoc"), QStringLiteral("Find"), gd,
                  findBy(QStringLiteral("Find Order Document"), QStringLiteral("Order Document"), QStringLiteral("AR ORDER Ext Document #"))}};
    if (!quote)
        c.finders << DocumentConfig::Finder{QStringLiteral("cmdLookupPurchaseOrder"), QStringLiteral("Find"), gd,
                                            findBy(QStringLiteral("Find Purchase Order"), QStringLiteral("Purchase Order"),
                                                   QStringLiteral("AR ORDER PO ID"))};

    c.printButton = QStringLiteral("cmdPrint");
    c.print = [quote](DocumentForm& w) {
        gReportDocNumber = w.text(tf(12));
        Main_Access::RunReport(quote ? QStringLiteral("quote_entry.htm") : QStringLiteral("Order_entry.htm"), false);
    };

    c.build = [](DocumentForm& w) { orders(w).build(); };
    c.addDefaults = [quote](DocumentForm& w) {
        w.combo(cb(244))->setEditText(QString());
        w.combo(cb(3))->setEditText(QString());
        const QString today = dateText(QDate::currentDate());
        const QString due = dateText(QDate::currentDate().addDays(30));
        if (quote) {
            w.setText(tf(6), today);
            w.setText(tf(14), due);
        } else {
            w.setText(tf(14), w.text(tf(12)));
            w.setMoney(tf(59), Money());
            w.setText(tf(7), today);
            w.setText(tf(6), due);
            w.setText(cb(15), QStringLiteral("Never"));
        }
    };
    c.addingChanged = [](DocumentForm& w, bool adding) {
        w.button(QStringLiteral("cmdLookupCust"))->setVisible(!adding);
        w.button(QStringLiteral("cmdLookupAdd"))->setVisible(adding);
        w.button(QStringLiteral("cmdLookupShip"))->setVisible(adding);
        w.button(QStringLiteral("cmdAddNewCust"))->setVisible(adding);
    };
    if (quote)
        c.postUpdate = [](DocumentForm& w) { orders(w).CalcSalesTaxPercent(); };
    c.moved = [](DocumentForm& w) {
        orders(w).SelectComboItem(3);
        orders(w).SelectComboItem(244);
    };
    c.totals = [](DocumentForm& w) { orders(w).CalcTotals(); };
    return c;
}

OrderDocumentForm::OrderDocumentForm(OrderKind kind, QWidget* parent) : DocumentForm(makeConfig(kind), parent), kind_(kind) {}

QPushButton* OrderDocumentForm::addBarButton(const QString& name, const QString& caption)
{
    // The button bar is the row of cmdAdd; the new button goes before its stretch.
    QPushButton* add = button(QStringLiteral("cmdAdd"));
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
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
    if (QBoxLayout* bar = find(add->parentWidget()->layout()))
        bar->insertWidget(bar->count() - 1, b);
    return b;
}

void OrderDocumentForm::build()
{
    if (QCheckBox* invoiced = check(QStringLiteral("chkInvoiced")))
        invoiced->setText(QStringLiteral("Invoiced"));
    if (QCheckBox* taxFreight = check(QStringLiteral("chkTaxFreight"))) {
        // The order's captions begin with 17 blanks, as its design has them.
        const QString lead = kind_ == OrderKind::Order ? QString(17, QLatin1Char(' ')) : QString();
        taxFreight->setText(lead + QStringLiteral("No Shipping Tax"));
        connect(taxFreight, &QCheckBox::clicked, this, [taxFreight, lead](bool on) {
            taxFreight->setText(lead + (on ? QStringLiteral("Got Shipping Tax") : QStringLiteral("No Shipping Tax")));
        });
    }
    auto* newCustomer = new QPushButton(QStringLiteral("New"), button(QStringLiteral("cmdLookupAdd"))->parentWidget());
    newCustomer->setObjectName(QStringLiteral("cmdAddNewCust"));
    newCustomer->setToolTip(QStringLiteral("Add new  customer"));
    newCustomer->setAutoDefault(false);
    if (auto* grid = qobject_cast<QGridLayout*>(button(QStringLiteral("cmdLookupAdd"))->parentWidget()->layout()))
        grid->addWidget(newCustomer, grid->rowCount(), 1, 1, 2);
    button(QStringLiteral("cmdLookupAdd"))->setToolTip(QStringLiteral("Find and add customer"));
    for (const char* name : {"cmdLookupAdd", "cmdLookupShip", "cmdAddNewCust"})
        button(QString::fromLatin1(name))->hide();
    connect(button(QStringLiteral("cmdLookupAdd")), &QPushButton::clicked, this, &OrderDocumentForm::cmdLookupAdd_Click);
    connect(button(QStringLiteral("cmdLookupShip")), &QPushButton::clicked, this, &OrderDocumentForm::cmdLookupShip_Click);
    connect(newCustomer, &QPushButton::clicked, this, [this] { SalesLookups::showNewCustomer(this); });
    if (QPushButton* bank = button(QStringLiteral("cmdbankAccount")))
        connect(bank, &QPushButton::clicked, this, &OrderDocumentForm::cmdbankAccount_Click);
    for (int i : {2, 3, 5, 15, 16, 244})
        if (QComboBox* c = combo(cb(i)))
            connect(c, &QComboBox::activated, this, [this, i] { cbPurchase_Click(i); });
    connect(button(QStringLiteral("cmdUpdatedua(244)")), &QPushButton::clicked, this, [this] { FillCodeCombos(244); });
    connect(button(QStringLiteral("cmdUpdatedua(1)")), &QPushButton::clicked, this, [this] {
        FillCodeCombos(3);
        CalcSalesTaxPercent();
    });
    QList<int> leaving = {25, 26, 27, 28, 29, 30};
    if (kind_ == OrderKind::Order)
        leaving << 36;
    for (int i : leaving)
        connect(box(tf(i)), &QLineEdit::editingFinished, this, [this] {
            if (!bindingFlag())
                SumItemTotals();
        });
    for (const auto& [name, tip] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cmdUpdatedua(244)", "Update the Salesperson"}, {"cmdUpdatedua(1)", "Update the Sales Tax"},
             {"cmdUpdatedua(5)", "Update the Payment Terms"}, {"cmdUpdatedua(2)", "Update the Ship Via"},
             {"cmdUpdatedua(15)", "Update the Recurring"}, {"cmdUpdatedua(16)", "Update the Payment Methods"}})
        if (QPushButton* b = button(QString::fromLatin1(name)))
            b->setToolTip(QString::fromLatin1(tip));
    FillCodeCombos(3);
    FillCodeCombos(244);
}

// ---------------------------------------------------------------- code lists

void OrderDocumentForm::FillCodeCombos(int index)
{
    QComboBox* c = combo(cb(index));
    if (!c)
        return;
    // The lists come straight from their tables.
    const QString sql = index == 3 ? QStringLiteral("SELECT [SYS TAXGRP ID], [SYS TAXGRP Name] FROM [SYS Tax Group] ORDER BY [SYS TAXGRP ID]")
                                   : QStringLiteral("SELECT [EMP ID], [EMP Name] FROM [EMP Employees] ORDER BY [EMP ID]");
    const QString code = text(cust(index == 3 ? 9 : 8));
    const QString shown = c->currentText();
    c->clear();
    try {
        for (const QSqlRecord& r : database().rows(sql))
            c->addItem(r.value(0).toString() + QStringLiteral(" : ") + r.value(1).toString());
    } catch (const DbError&) {
        // No such list in this company: it stays empty.
    }
    c->setEditText(shown);
    for (int i = 0; i < c->count(); ++i)
        if (!code.isEmpty() && codeOf(c->itemText(i)) == code)
            c->setEditText(c->itemText(i));
}

void OrderDocumentForm::SelectComboItem(int index)
{
    QComboBox* c = combo(cb(index));
    if (!c)
        return;
    const QString code = text(cust(index == 3 ? 9 : 8));
    for (int i = 0; i < c->count(); ++i) {
        if (code.isEmpty() || codeOf(c->itemText(i)) == code) {
            c->setEditText(code.isEmpty() ? QString() : c->itemText(i));
            return;
        }
    }
    c->setEditText(code);
}

void OrderDocumentForm::cbPurchase_Click(int index)
{
    QComboBox* c = combo(cb(index));
    if ((index == 3 || index == 244) && !c->currentText().isEmpty())
        setText(cust(index == 3 ? 9 : 8), codeOf(c->currentText()));
    if (index == 3) {
        if (text(cust(9)).isEmpty())
            setText(tf(29), QStringLiteral("0"));
        else
            CalcSalesTaxPercent();
    }
}

// ---------------------------------------------------------------- customer

void OrderDocumentForm::cmdLookupAdd_Click()
{
    SalesLookups::pickCustomer(this);
    if (!text(cust(0)).isEmpty())
        AR_ORDER_Customer_ID_AfterUpdate();
}

void OrderDocumentForm::AR_ORDER_Customer_ID_AfterUpdate()
{
    Recordset* h = adoPrimaryRS();
    if (!h || !h->hasCurrent())
        return;
    Database& db = database();
    QSqlRecord r;
    try {
        r = db.recordOf(QStringLiteral("SELECT * FROM [AR Customer] WHERE [AR CUST Customer ID] = ?"), {text(cust(0))});
    } catch (const DbError&) {
        r = QSqlRecord();
    }
    if (r.isEmpty()) {
        Messages::show(QStringLiteral("Customer not found."), QString(), Messages::Icon::None, Messages::Buttons::Ok);
        setText(cust(0), QString());
        h->setValue(QStringLiteral("AR ORDER Customer ID"), QVariant());
        return;
    }
    const QString salesperson = r.value(QStringLiteral("AR CUST Salesperson")).toString();
    const QString taxGroupName = r.value(QStringLiteral("AR CUST Tax Group")).toString();
    setText(cust(8), salesperson);
    setText(cb(5), r.value(QStringLiteral("AR CUST Payment Terms")).toString());
    setText(cust(9), taxGroupName);
    setText(tf(28), QString::number(r.value(QStringLiteral("AR CUST Discount %")).toDouble()));
    if (h->editMode() != Recordset::EditMode::None) {
        try {
            const QVariant name = db.scalar(QStringLiteral("SELECT [EMP Name] FROM [EMP Employees] WHERE [EMP ID] = ?"), {salesperson});
            combo(cb(244))->setEditText(salesperson + (name.isValid() ? QStringLiteral(" : ") + name.toString() : QString()));
            const QSqlRecord group = db.recordOf(
                QStringLiteral("SELECT [SYS TAXGRP ID], [SYS TAXGRP Name] FROM [SYS Tax Group] WHERE [SYS TAXGRP Name] = ? OR [SYS TAXGRP ID] = ?"),
                {taxGroupName, taxGroupName});
            if (!group.isEmpty()) {
                setText(cust(9), group.value(0).toString());
                combo(cb(3))->setEditText(group.value(0).toString() + QStringLiteral(" : ") + group.value(1).toString());
            }
        } catch (const DbError&) {
            // A list this company lacks: the bare codes stay.
        }
        setText(cb(2), Primary_Function::LookupField(QStringLiteral("[SYS COM Sales Shipping Method]"), QStringLiteral("[SYS COMPANY]")).toString());
        if (box(tf(35))) {
            const QString cash = Primary_Function::LookupField(QStringLiteral("[SYS COM Sales Cash Acct]"), QStringLiteral("[SYS COMPANY]")).toString();
            setText(tf(35), cash.trimmed());
        }
    }
    CalcSalesTaxPercent();
}

void OrderDocumentForm::cmdLookupShip_Click()
{
    SalesLookups::pickShipTo(this, text(cust(0)));
}

void OrderDocumentForm::cmdbankAccount_Click()
{
    if (state() == State::Locked)
        return;
    frm_LookupBankAccount::lookup(this, 2);
}

// ---------------------------------------------------------------- tax and totals

void OrderDocumentForm::CalcSalesTaxPercent()
{
    if (!ready())
        return;
    try {
        setText(tf(29), QString::number(SE::GetTaxRate(database(), text(cust(9)))));
    } catch (const DbError& e) {
        Utility_Module::LogError(QStringLiteral("Order Transactions"), QStringLiteral("CalcSalesTaxPercent"), e, true);
    }
}

void OrderDocumentForm::CalcTotals()
{
    Recordset* h = adoPrimaryRS();
    if (!h || !h->hasCurrent())
        return;
    Sales_Module::OrderLineSums sums;
    try {
        sums = Sales_Module::SumOrderLines(database(), currentKey().toInt());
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
    in.discountPercent = number(tf(28));
    in.taxPercent = number(tf(29));
    in.freight = money(tf(27));
    in.storedFreight = h->money(QStringLiteral("AR ORDER Freight"));
    in.taxFreight = h->flag(QStringLiteral("AR ORDER Tax Freight"));
    if (kind_ == OrderKind::Order)
        in.amountPaid = money(tf(36));
    const Sales_Module::OrderTotals t = Sales_Module::CalcOrderTotals(kind_, in);
    if (t.zeroSubtotal) {
        for (int i : {25, 26, 30, 33})
            showMoneyText(tf(i), QStringLiteral("$0.00"));
        return;
    }
    setMoney(tf(24), t.subtotal);
    setMoney(tf(25), t.discount);
    setMoney(tf(26), t.salesTax);
    setMoney(tf(27), t.freight);
    setMoney(tf(30), t.total);
    if (kind_ == OrderKind::Order) {
        setMoney(tf(59), t.taxable);
        setMoney(tf(36), t.amountPaid);
        setMoney(tf(33), t.balanceDue);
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
    if (next != now || toInvoice.data(RecordsetModel::ValueRole).isNull())
        lines.setData(toInvoice, next, Qt::EditRole);
}

void OrderDocumentForm::CalcLineTotal(int row)
{
    DocumentLinesModel& lines = document()->linesModel();
    if (row < 0 || row >= lines.rowCount() || lines.isNewRow(row))
        return;
    const double qty = Sales_Module::LineTotalQty(kind_, lines.index(row, qtyColumn()).data(RecordsetModel::ValueRole).toDouble(),
                                                  lines.index(row, qtyToInvoiceColumn()).data(RecordsetModel::ValueRole).toDouble());
    const Money price = Money::fromVariant(lines.index(row, priceColumn()).data(RecordsetModel::ValueRole));
    const double disc = lines.index(row, 6).data(RecordsetModel::ValueRole).toDouble();
    const Money total = SE::LineTotal(qty, price, disc);
    const QModelIndex cell = lines.index(row, totalColumn());
    if (Money::fromVariant(cell.data(RecordsetModel::ValueRole)) != total || cell.data(RecordsetModel::ValueRole).isNull())
        lines.setData(cell, total.toVariant(), Qt::EditRole);
}

void OrderDocumentForm::LookupProduct(int row)
{
    const std::optional<SalesLookups::Product> p = SalesLookups::pickProduct(this);
    if (!p)
        return;
    DocumentLinesModel& lines = document()->linesModel();
    const bool was = bindingFlag();
    setBindingFlag(true);
    QList<std::pair<int, QVariant>> cells = {{0, p->id}, {1, p->description}, {2, 0}, {priceColumn(), p->price.toVariant()},
                                             {totalColumn(), p->newPrice.toVariant()}, {6, 0}, {7, p->taxable ? 1 : 0},
                                             {9, p->salesAccount}};
    if (kind_ == OrderKind::Quote)
        cells << std::pair<int, QVariant>{3, p->unit} << std::pair<int, QVariant>{8, p->standardCost.toVariant()};
    else
        cells << std::pair<int, QVariant>{4, p->unit};
    for (const auto& [column, value] : cells)
        lines.setData(lines.index(row, column), value, Qt::EditRole);
    setBindingFlag(was);
}

void OrderDocumentForm::LookupAccount(int)
{
    frm_LookupCOA::lookup(this, kind_ == OrderKind::Quote ? 1 : 2);
}

void OrderDocumentForm::LookupProject(int row)
{
    QPointer<frm_LookupProject> dialog = Forms::get<frm_LookupProject>();
    dialog->OpenLookupForm(objectName());
    const std::optional<PickRow> chosen = dialog->choose();
    if (dialog)
        dialog->close();
    if (!chosen)
        return;
    DocumentLinesModel& lines = document()->linesModel();
    lines.setData(lines.index(row, 10), chosen->text(0), Qt::EditRole);
}
