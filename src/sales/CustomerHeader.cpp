// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/CustomerHeader.h"

#include "common/DocumentForm.h"
#include "lookups/AllLookup.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/DocumentLinesModel.h"
#include "platform/ui/DocumentModel.h"
#include "platform/ui/Forms.h"
#include "sales/SalesBoxes.h"
#include "sales/SalesLookups.h"
#include "sales/engine/DocumentCustomer.h"
#include "sales/engine/Sales_Entry_Module.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>

using K = DocumentConfig::Kind;

namespace CustomerHeader {

// Controls are found by names that carry their index, so cust(9) is "txtFieldsCust(9)". Box 0
// holds the customer ID, 1 to 7 the billing address, 8 the salesperson's code and 9 the tax
// group's. The field builders, the code lists and the lookups below all rely on this numbering, so
// a box cannot change its number in one place alone.
QString cust(int i)
{
    return QStringLiteral("txtFieldsCust(%1)").arg(i);
}
// Numbered like the customer boxes: 0 is the shipping ID, 1 to 7 the address.
QString ship(int i)
{
    return QStringLiteral("txtFieldsShip(%1)").arg(i);
}

QString codeOf(const QString& item)
{
    // The first separator counts, so "E1 : Smith : Jr" gives "E1". A text without one is returned
    // whole, which lets a code typed by hand pass as it is.
    const qsizetype at = item.indexOf(QStringLiteral(" : "));
    return at < 0 ? item : item.left(at);
}

int listIndex(const QString& combo)
{
    const QString prefix = QStringLiteral("cbPurchase(");
    if (!combo.startsWith(prefix) || !combo.endsWith(QLatin1Char(')')))
        return -1;
    bool ok = false;
    // The prefix has 11 characters, so in "cbPurchase(12)", 14 long, the middle part is 14 - 11 -
    // 1 = 2 characters: "12". An empty or non-numeric middle fails toInt and gives -1.
    const int index = combo.mid(prefix.size(), combo.size() - prefix.size() - 1).toInt(&ok);
    return ok ? index : -1;
}

namespace {

// The code box beside a code list.
QString codeBox(int index)
{
    // Every index but the tax group's answers box 8, so callers may pass only the tax group or the
    // salesperson list.
    return cust(index == SalesList::TaxGroup ? 9 : 8);
}

} // namespace

// ---------------------------------------------------------------- fields

DocumentConfig::Field& Fields::add(const QString& control, const QString& label, const QString& column, K kind, const QString& group,
                                   int row, int col)
{
    DocumentConfig::Field f;
    f.control = control;
    f.label = label;
    // "AR SALE" and "Customer ID" make "AR SALE Customer ID". An empty column leaves the field
    // unbound rather than bound to the bare prefix.
    f.field = column.isEmpty() ? QString() : prefix_ + QLatin1Char(' ') + column;
    f.kind = kind;
    f.group = group;
    f.row = row;
    f.column = col;
    list_ << f;
    // The reference points into list_, and the next add may move its elements. Finish setting a
    // field before adding another.
    return list_.last();
}

DocumentConfig::Field& Fields::date(int index, const QString& label, const QString& column, const QString& button, const QString& group,
                                    int row)
{
    DocumentConfig::Field& f = add(tf(index), label, column, K::Date, group, row);
    f.labelName = QStringLiteral("lblfields(%1)").arg(index);
    f.button = button;
    return f;
}

// The label has a number of its own because it can differ from the list's: the tax group list goes
// with label 1. The refresh button follows the label, and wire looks it up by that name.
DocumentConfig::Field& Fields::codeList(int index, int labelIndex, const QString& label, const QString& column, const QString& listSql,
                                        const QString& group, int row)
{
    DocumentConfig::Field& f = add(cb(index), label, column, K::Combo, group, row);
    f.labelName = QStringLiteral("lblfields(%1)").arg(labelIndex);
    f.listSql = listSql;
    f.refreshButton = QStringLiteral("cmdUpdatedua(%1)").arg(labelIndex);
    return f;
}

DocumentConfig::Field& Fields::findBox(int index, const QString& label, const QString& column, const QString& button, const QString& group,
                                       int row)
{
    DocumentConfig::Field& f = add(tf(index), label, column, K::Text, group, row);
    f.labelName = QStringLiteral("lblfields(%1)").arg(index);
    f.button = button;
    f.buttonCaption = QStringLiteral("Find");
    return f;
}

void Fields::addresses(const QString& group, const QStringList& billLabels, const QString& shipIdLabel, const QStringList& shipLabels)
{
    static const QStringList billColumns = {QStringLiteral("Bill To"),           QStringLiteral("Billing Address 1"),
                                            QStringLiteral("Billing Address 2"), QStringLiteral("Billing City"),
                                            QStringLiteral("Billing State"),     QStringLiteral("Billing Postal"),
                                            QStringLiteral("Billing Country")};
    static const QStringList shipColumns = {
        QStringLiteral("Ship To"),         QStringLiteral("Shipping Address 1"), QStringLiteral("Shipping Address 2"),
        QStringLiteral("Shipping City"),   QStringLiteral("Shipping State"),     QStringLiteral("Shipping Postal"),
        QStringLiteral("Shipping Country")};
    DocumentConfig::Field& id = add(cust(0), QStringLiteral("Customer ID: "), QStringLiteral("Customer ID"), K::Text, group, 0);
    id.readOnly = true;
    id.button = QStringLiteral("cmdLookupAdd");
    // Box i takes column i - 1 and row i: box 1 is "Bill To", box 7 "Billing Country". The labels
    // go through value(), so a short list gives empty captions, while the column lists must keep
    // their seven entries.
    for (int i = 1; i <= 7; ++i)
        add(cust(i), billLabels.value(i - 1), billColumns[i - 1], K::Text, group, i);
    // The shipping fields stand in column 1, each beside the billing field of the same row.
    DocumentConfig::Field& shipId = add(ship(0), shipIdLabel, QStringLiteral("Shipping ID"), K::Text, group, 0, 1);
    shipId.readOnly = true;
    shipId.button = QStringLiteral("cmdLookupShip");
    for (int i = 1; i <= 7; ++i)
        add(ship(i), shipLabels.value(i - 1), shipColumns[i - 1], K::Text, group, i, 1);
}

// The salesperson and tax group lists are only a display: the read-only code box after each
// carries the column, so the document stores the code and not the "code : name" item. takeCode
// brings a choice from list to box, selectCode goes the other way.
void Fields::codes(const QString& group, int salesperson, const QString& shipViaLabel)
{
    // The salesperson's index serves for list and label alike, so its refresh button is
    // cmdUpdatedua(<salesperson>), the name wire asks for.
    codeList(salesperson, salesperson, QStringLiteral("Salesperson"), QString(), QString(), group, 0).listTable = QStringLiteral(
        "EMP Employees");
    add(cust(8), QString(), QStringLiteral("Salesperson"), K::Text, group, 1).readOnly = true;
    codeList(SalesList::TaxGroup, 1, QStringLiteral("Sales Tax"), QString(), QString(), group, 2).listTable = QStringLiteral(
        "SYS Tax Group");
    add(cust(9), QString(), QStringLiteral("Tax Group"), K::Text, group, 3).readOnly = true;
    // This list and the payment terms are bound to their columns directly and need no code box.
    codeList(SalesList::ShipVia, SalesList::ShipVia, shipViaLabel, QStringLiteral("Shipping Method"),
             QStringLiteral("SELECT [LIST SHIP Method] FROM [LIST Shipping Methods]"), group, 4);
    codeList(SalesList::PaymentTerms, SalesList::PaymentTerms, QStringLiteral("Payment Terms"), QStringLiteral("Payment Terms"),
             QStringLiteral("SELECT [LIST PAY Description] FROM [LIST Payment Terms]"), group, 5);
}

void Fields::payment(const QString& group, int firstRow)
{
    // The row grows with each field, so a firstRow of 2 fills rows 2 to 8.
    int row = firstRow;
    findBox(SalesBox::PurchaseOrder, QStringLiteral("Purchase Order "), QStringLiteral("PO ID"), QStringLiteral("cmdLookupPurchaseOrder"),
            group, row++);
    add(tf(SalesBox::AmountPaid), QStringLiteral("Amount Paid"), QStringLiteral("Amount Paid"), K::Money, group, row++);
    add(tf(SalesBox::CheckNumber), QStringLiteral("Check Number"), QStringLiteral("Check Number"), K::Text, group, row++);
    DocumentConfig::Field& bank = add(tf(SalesBox::BankAccount), QStringLiteral("Bank Account"), QStringLiteral("Check Acct ID"), K::Text,
                                      group, row++);
    // Set before the next add, while the reference still holds. This label belongs to the
    // lblLabels series, not to lblfields.
    bank.labelName = QStringLiteral("lblLabels(%1)").arg(SalesBox::BankAccount);
    bank.readOnly = true;
    bank.button = QStringLiteral("cmdbankAccount");
    add(tf(SalesBox::BalanceDue), QStringLiteral("Balance Due"), QStringLiteral("Balance Due"), K::Money, group, row++).readOnly = true;
    codeList(SalesList::PaymentMethod, SalesList::PaymentMethod, QStringLiteral("Payment methods "), QStringLiteral("Payment Method"),
             QStringLiteral("SELECT [LIST PAY Method] FROM [LIST Payment Methods]"), group, row++);
    codeList(SalesList::Recurring, SalesList::Recurring, QStringLiteral("Recurring "), QStringLiteral("Recur Type"),
             QStringLiteral("SELECT [RECURR TYPE] FROM [RECUR_TYPE]"), group, row++);
}

DocumentConfig::LineColumn lineColumn(const QString& prefix, const QString& caption, const QString& column, const DisplayFormat& format,
                                      Qt::Alignment align)
{
    DocumentConfig::LineColumn l;
    l.column.caption = caption;
    l.column.field = prefix + QLatin1Char(' ') + column;
    l.column.format = format;
    l.column.alignment = align;
    return l;
}

void toggleTax(DocumentForm& w, int row)
{
    DocumentLinesModel& lines = w.document()->linesModel();
    const QModelIndex cell = lines.index(row, 7);
    // Only a stored 1 counts as taxable; 0 and null both turn to 1. ValueRole reads the value
    // itself, not the text the cell shows.
    const bool taxable = cell.data(RecordsetModel::ValueRole).toInt() == 1;
    lines.setData(cell, taxable ? 0 : 1, Qt::EditRole);
}

// ---------------------------------------------------------------- code lists

void fillCodeList(DocumentForm& w, int index)
{
    QComboBox* c = w.combo(cb(index));
    if (!c)
        return;
    // Any index other than the tax group's loads the employees.
    const QString sql = index == SalesList::TaxGroup
                            ? QStringLiteral("SELECT [SYS TAXGRP ID], [SYS TAXGRP Name] FROM [SYS Tax Group] ORDER BY [SYS TAXGRP ID]")
                            : QStringLiteral("SELECT [EMP ID], [EMP Name] FROM [EMP Employees] ORDER BY [EMP ID]");
    // Code and text are both read before clear(), which would take the shown text with it.
    const QString code = w.text(codeBox(index));
    const QString shown = c->currentText();
    c->clear();
    try {
        for (const QSqlRecord& r : w.database().rows(sql))
            c->addItem(r.value(0).toString() + QStringLiteral(" : ") + r.value(1).toString());
    } catch (const DbError&) {
        // A company without the list: it stays empty and the codes are typed as they are.
    }
    // Put back first, so a text that no item matches survives the reload.
    c->setEditText(shown);
    // An item whose code equals the code box replaces that text: with "ON" in the box, "ON :
    // Ontario" is shown. An empty code matches nothing.
    for (int i = 0; i < c->count(); ++i)
        if (!code.isEmpty() && codeOf(c->itemText(i)) == code)
            c->setEditText(c->itemText(i));
}

// Sets the list from its code box. Where fillCodeList keeps the shown text when nothing matches,
// this shows the bare code, so the item of the document shown before does not linger; an empty
// code empties the list.
void selectCode(DocumentForm& w, int index)
{
    QComboBox* c = w.combo(cb(index));
    if (!c)
        return;
    const QString code = w.text(codeBox(index));
    for (int i = 0; i < c->count(); ++i) {
        if (!code.isEmpty() && codeOf(c->itemText(i)) == code) {
            c->setEditText(c->itemText(i));
            return;
        }
    }
    c->setEditText(code);
}

void takeCode(DocumentForm& w, int index, int salesperson)
{
    // The other lists have no code box. Without this test codeBox would send their text to box 8,
    // over the salesperson's code.
    if (index != SalesList::TaxGroup && index != salesperson)
        return;
    const QString chosen = w.combo(cb(index))->currentText();
    // "E2 : Ann" stores "E2". An emptied list leaves the last code in place.
    if (!chosen.isEmpty())
        w.setText(codeBox(index), codeOf(chosen));
}

// ---------------------------------------------------------------- customer

void pickProject(DocumentForm& w, int row, int code)
{
    DocumentLinesModel& lines = w.document()->linesModel();
    // A row outside the grid has no line for the lookup to write into.
    if (row < 0 || row >= lines.rowCount())
        return;
    // The lookup writes into the grid's current line: the line whose button was pressed. Only the
    // document's customer's projects are offered; with none, the lookup says so and opens nothing.
    if (w.grid()->currentIndex().row() != row) {
        // The flag's earlier value is restored, not simply false, so a call made while binding is
        // already under way does not end it early.
        const bool was = w.bindingFlag();
        w.setBindingFlag(true);
        w.grid()->setCurrentIndex(lines.index(row, 0));
        w.setBindingFlag(was);
    }
    AllLookup::lookup(&w, code,
                      QStringLiteral("SELECT [PROJ ID], [PROJ Name], [PROJ Description] FROM [PROJ Projects] "
                                     "WHERE [PROJ Customer ID] = ? ORDER BY [PROJ ID]"),
                      {w.text(cust(0))}, QStringLiteral("Project"), QStringLiteral("Project ID//Project Name//Description"));
}

// Writes several cells as one step with the binding flag up, the same flag that keeps wire's
// amount boxes from summing. Pairs are written in list order, so for a repeated column the last
// one stays.
void setLineCells(DocumentForm& w, int row, const QList<std::pair<int, QVariant>>& cells)
{
    DocumentLinesModel& lines = w.document()->linesModel();
    const bool was = w.bindingFlag();
    w.setBindingFlag(true);
    for (const auto& [column, value] : cells)
        lines.setData(lines.index(row, column), value, Qt::EditRole);
    w.setBindingFlag(was);
}

// The window says where its price and total stand, but the discount is always read from column 6.
// The quantity comes from the caller, not from the line.
void setLineTotal(DocumentForm& w, int row, double qty, int priceColumn, int totalColumn)
{
    DocumentLinesModel& lines = w.document()->linesModel();
    const Money price = Money::fromVariant(lines.index(row, priceColumn).data(RecordsetModel::ValueRole));
    const double disc = lines.index(row, 6).data(RecordsetModel::ValueRole).toDouble();
    const Money total = Sales_Entry_Module::LineTotal(qty, price, disc);
    const QModelIndex cell = lines.index(row, totalColumn);
    // An unchanged total is not written again, which spares the model a needless edit. Null is
    // tested apart so that an empty cell is filled even where it would compare equal to a total of
    // zero.
    if (Money::fromVariant(cell.data(RecordsetModel::ValueRole)) != total || cell.data(RecordsetModel::ValueRole).isNull())
        lines.setData(cell, total.toVariant(), Qt::EditRole);
}

void showTaxPercent(DocumentForm& w)
{
    // The rate is looked up by the code in box 9, so that box must be up to date before this is
    // called. QString::number keeps six significant digits: 8.25 shows as "8.25".
    w.setText(tf(SalesBox::TaxPercent), QString::number(Sales_Entry_Module::GetTaxRate(w.database(), w.text(cust(9)))));
}

// ---------------------------------------------------------------- buttons and wiring

void setToolTips(DocumentForm& w, const ToolTips& tips)
{
    for (const auto& [name, tip] : tips)
        if (QWidget* c = w.control(name))
            c->setToolTip(tip);
}

QPushButton* addNewCustomerButton(DocumentForm& w)
{
    // cmdLookupAdd must exist: its parent becomes the new button's parent and owner, and its
    // layout places it.
    QPushButton* pick = w.button(QStringLiteral("cmdLookupAdd"));
    auto* newCustomer = new QPushButton(QStringLiteral("&New"), pick->parentWidget());
    newCustomer->setObjectName(QStringLiteral("cmdAddNewCust"));
    newCustomer->setToolTip(QStringLiteral("Add new  customer"));
    // In a dialog a push button is otherwise auto-default, and Enter could press it.
    newCustomer->setAutoDefault(false);
    // rowCount() is the first row below the existing ones; the button starts at column 1 and spans
    // two. Any other layout gets it at its end.
    if (auto* grid = qobject_cast<QGridLayout*>(pick->parentWidget()->layout()))
        grid->addWidget(newCustomer, grid->rowCount(), 1, 1, 2);
    else if (QLayout* layout = pick->parentWidget()->layout())
        layout->addWidget(newCustomer);
    return newCustomer;
}

// Needs the form's controls to exist already: cmdLookupAdd and the two refresh buttons are used
// without a test, while the other buttons, the lists and the amount boxes may be absent. The
// window is the context of every connection, so the handlers end with it.
void wire(DocumentForm& w, const Wiring& wiring)
{
    // Made before the loop below, which hides it by name with the two pick buttons.
    QPushButton* newCustomer = addNewCustomerButton(w);
    // Shown only while adding (the window's adding hook).
    for (const char* name : {"cmdLookupAdd", "cmdLookupShip", "cmdAddNewCust"})
        if (QPushButton* b = w.button(QString::fromLatin1(name)))
            b->hide();
    QObject::connect(w.button(QStringLiteral("cmdLookupAdd")), &QPushButton::clicked, &w, wiring.customerPick);
    if (QPushButton* b = w.button(QStringLiteral("cmdLookupShip")))
        QObject::connect(b, &QPushButton::clicked, &w, wiring.shipToPick);
    if (QPushButton* b = w.button(QStringLiteral("cmdbankAccount")))
        QObject::connect(b, &QPushButton::clicked, &w, wiring.bankPick);
    QObject::connect(newCustomer, &QPushButton::clicked, &w, [&w] { SalesLookups::showNewCustomer(&w); });
    // activated answers only the user's choice, so texts set by selectCode or by the customer's
    // defaults do not come back as picks. The salesperson's index must differ from the other five,
    // or its list would be connected twice.
    for (int i : {SalesList::ShipVia, SalesList::TaxGroup, SalesList::PaymentTerms, SalesList::Recurring, SalesList::PaymentMethod,
                  wiring.salesperson})
        if (QComboBox* list = w.combo(cb(i)))
            QObject::connect(list, &QComboBox::activated, &w, [picked = wiring.listPicked, i] { picked(i); });
    const int person = wiring.salesperson;
    QObject::connect(w.button(QStringLiteral("cmdUpdatedua(%1)").arg(person)), &QPushButton::clicked, &w,
                     [&w, person] { fillCodeList(w, person); });
    // The list is loaded before the callback runs, and the callback may be empty.
    QObject::connect(w.button(QStringLiteral("cmdUpdatedua(1)")), &QPushButton::clicked, &w, [&w, reloaded = wiring.taxReloaded] {
        fillCodeList(w, SalesList::TaxGroup);
        if (reloaded)
            reloaded();
    });
    // editingFinished comes on Enter and on leaving the box. While the binding flag is up the
    // boxes are being filled by code, and no totals are summed.
    for (int i : wiring.amountBoxes)
        if (QLineEdit* amount = w.box(tf(i)))
            QObject::connect(amount, &QLineEdit::editingFinished, &w, [&w] {
                if (!w.bindingFlag())
                    w.SumItemTotals();
            });
    setToolTips(w, wiring.toolTips);
    // First load of both lists; each also shows the item for a code already in its box.
    fillCodeList(w, SalesList::TaxGroup);
    fillCodeList(w, person);
}

std::optional<QString> customerGone(DocumentForm& w, Database& db, const QString& prefix)
{
    // The column is named in full, such as "AR SALE Customer ID", since partyGone does not get the
    // prefix on its own.
    return w.partyGone(db, prefix + QStringLiteral(" Customer ID"), Sales_Module::CustomerNotListed);
}

} // namespace CustomerHeader
