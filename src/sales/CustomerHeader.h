// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/DocumentConfig.h"
#include "platform/ui/ControlNames.h"
#include "sales/SalesBoxes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class DocumentForm;
class QPushButton;

// The customer header that the windows over [AR Sales] (invoice, sales memo, credit memo, return) and
// over [AR Order] (quote, order) share: its control names, its boxes, its code lists, the customer
// fill-in and the line grid's pick lists. A window's own differences come in as arguments; the table
// prefix ("AR SALE", "AR ORDER") names the columns.
namespace CustomerHeader {

using ControlNames::tf; // txtFields(i)
QString cust(int i);    // txtFieldsCust(i): the bill-to boxes, 8 the salesperson code, 9 the tax group code
QString ship(int i);    // txtFieldsShip(i)
using ControlNames::cb; // cbPurchase(i): the code lists (SalesList)

// The code of a code list item: the text before " : ", the whole text when it has none.
QString codeOf(const QString& item);
// The index n of a list named cbPurchase(n); -1 for any other name.
int listIndex(const QString& combo);

// Adds header fields bound to the columns "<prefix> <column>".
class Fields {
public:
    Fields(QList<DocumentConfig::Field>& list, const QString& prefix) : list_(list), prefix_(prefix) {}

    DocumentConfig::Field& add(const QString& control, const QString& label, const QString& column, DocumentConfig::Kind kind,
                               const QString& group, int row, int col = 0);
    // A date box txtFields(index) with its label lblfields(index) and its calendar button (none: empty).
    DocumentConfig::Field& date(int index, const QString& label, const QString& column, const QString& button, const QString& group,
                                int row);
    // A code list cbPurchase(index) with its label lblfields(labelIndex) and reload button cmdUpdatedua(labelIndex).
    DocumentConfig::Field& codeList(int index, int labelIndex, const QString& label, const QString& column, const QString& listSql,
                                    const QString& group, int row);
    // A text box with a "Find" button beside it.
    DocumentConfig::Field& findBox(int index, const QString& label, const QString& column, const QString& button, const QString& group,
                                   int row);

    // The customer ID (picked, never typed) over the seven bill-to boxes; beside them the ship-to ID and
    // its seven boxes. The labels are of rows 1..7.
    void addresses(const QString& group, const QStringList& billLabels, const QString& shipIdLabel, const QStringList& shipLabels);
    // Salesperson list and code, tax group list and code, Ship Via, Payment Terms, in rows 0..5.
    void codes(const QString& group, int salesperson, const QString& shipViaLabel);
    // Purchase order, amount paid, check number, bank account, balance due, payment method and
    // recurrence, from row firstRow on.
    void payment(const QString& group, int firstRow);

private:
    QList<DocumentConfig::Field>& list_;
    QString prefix_;
};

// A grid column over the line column "<prefix> <column>".
DocumentConfig::LineColumn lineColumn(const QString& prefix, const QString& caption, const QString& column,
                                      const DisplayFormat& format = {}, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// The Tax cell's button (column 7 of the item grids): a taxable line becomes not taxable and back.
void toggleTax(DocumentForm& w, int row);

// Fills the tax group list (index 3) or the salesperson list from their tables, keeping what is shown,
// and shows the item of the stored code.
void fillCodeList(DocumentForm& w, int index);
// Shows the item of the stored code: an empty code shows nothing (no item stands for a document that has
// none), a code not in the list shows itself.
void selectCode(DocumentForm& w, int index);
// A pick in the tax group or the salesperson list stores the picked code in its code box.
void takeCode(DocumentForm& w, int index, int salesperson);
// The project pick list (the generic lookup with its code) for a line's project cell: the projects of
// the document's customer.
void pickProject(DocumentForm& w, int row, int code);
// Writes cells of a line as one change: the line is stored once, after the last cell, not per cell.
void setLineCells(DocumentForm& w, int row, const QList<std::pair<int, QVariant>>& cells);
// Sets a stored line's total from its quantity, the unit price in priceColumn and the discount percent
// in column 6; a cell that already holds the total is left alone.
void setLineTotal(DocumentForm& w, int row, double qty, int priceColumn, int totalColumn);
// The percent of the tax group in the code box shown in the tax percent box; DbError when it cannot be read.
void showTaxPercent(DocumentForm& w);

// Tool tips by control name.
using ToolTips = QList<std::pair<QString, QString>>;
// Sets each named control's tool tip; a list keeps its tip when it is filled again.
void setToolTips(DocumentForm& w, const ToolTips& tips);

// The "New" button under the customer pick that opens the customer window (shown only while adding).
QPushButton* addNewCustomerButton(DocumentForm& w);
// Wires the header's buttons and lists: the customer, ship-to and bank pick buttons, the New button,
// each code list's pick, the salesperson and tax group reload buttons (the tax reload then calls
// taxReloaded), and the amount boxes that sum the totals again when left.
struct Wiring {
    int salesperson = SalesList::Salesperson;
    std::function<void()> customerPick, shipToPick, bankPick, taxReloaded;
    std::function<void(int)> listPicked;
    QList<int> amountBoxes;
    ToolTips toolTips; // set once the header's buttons exist
};
void wire(DocumentForm& w, const Wiring& wiring);

// A document's store refusal (DocumentConfig::storeRefusal) while the customer a new document, or a
// document given another customer, names is not in the customer list (deleted at another workstation
// meanwhile): the customer's row is held for the store's transaction, so a delete of it waits for the
// store and then finds the document. `prefix` is the header's column prefix ("AR SALE").
std::optional<QString> customerGone(DocumentForm& w, Database& db, const QString& prefix);

} // namespace CustomerHeader
