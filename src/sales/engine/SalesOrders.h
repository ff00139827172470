// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/Notices.h"
#include "platform/db/Money.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class Database;

// The order routines of [AR Order]: quotes, sales orders and backorders, the quantities and totals their
// windows compute, the backorder of what an invoice left over and the invoice made from an order.
namespace Sales_Module {

// ---------------------------------------------------------------- lines and totals

enum class OrderKind { Quote, Order };

// The quantity to invoice after the line's quantity was typed: a quote's follows the quantity; an
// order's takes the ordered quantity only while it is 0 (a quantity to invoice the user chose stays).
double QtyToInvoiceAfterQtyEdit(OrderKind kind, double qty, double qtyToInvoice);
// The quantity a line's total is computed on: the quote's quantity, the order's quantity to invoice.
double LineTotalQty(OrderKind kind, double qty, double qtyToInvoice);

// What the document totals are computed from.
struct OrderTotalsInput {
    Money subtotal;     // the sum of the stored line totals
    Money taxableLines; // the sum of the stored taxable line totals
    double discountPercent = 0;
    double taxPercent = 0;
    Money freight;       // the Freight box
    Money storedFreight; // the record's freight (what Tax Freight adds to the taxable part)
    bool taxFreight = false;
    Money amountPaid; // the order's Amount Paid box
};
struct OrderTotals {
    bool zeroSubtotal = false; // order: nothing computed, the boxes show zero and the record stays
    Money subtotal, discount, taxable, salesTax, freight, total, balanceDue, amountPaid;
};
// Discount, taxable subtotal and tax by the one rule of every sales document (Sales_Entry_Module). Every
// amount is kept to the cent, as the window shows it, and the total is the sum of the amounts shown.
OrderTotals CalcOrderTotals(OrderKind kind, const OrderTotalsInput& in);

// ---------------------------------------------------------------- numbers

// The order's number, "-" and the first k from 1 that no [AR Order] row of any type bears.
QString NextBackorderNumber(Database& db, const QString& orderNumber);
// The first invoice of an order bears the order's number, later ones the number, "-" and n, n starting
// at the order's count of invoices; a number [AR Sales] already holds is passed over.
QString NextOrderInvoiceNumber(Database& db, int orderDocumentNumber, const QString& orderNumber);
// Rebuilds the work table [Order Numbers]: one row per distinct number of [AR Order]. Errors are logged
// silently ("Order Transactions", "RedoSalesNumbers").
void RedoSalesNumbers(Database& db);

// ---------------------------------------------------------------- quote to order

// Turns the quote into a sales order in place: same numbers, content and lines, and the recurrence
// "Never" that a new order starts with. False when the document is no quote (nothing changed). Throws
// DbError, of kind Conflict when `asShown` (asked once the quote is held) finds it changed since the
// window read it.
bool CreateOrderFromQuote(Database& db, int documentNumber, const std::function<bool(Database&)>& asShown = {});

// ---------------------------------------------------------------- backorder

enum class BackorderOutcome : short { Created = -1, Failed = 0, NoNumber = 1 };
struct Backorder {
    BackorderOutcome outcome = BackorderOutcome::Failed;
    int document = 0; // the created backorder's [AR ORDER Document #], after Created
    Notices notices;  // what the window shows once the routine has ended
};
// Copies the order into a new "Backorder" of [AR Order], dated today, zero totals and amount paid, with
// one line per order line that has a quantity left over (the left-over quantity, nothing to invoice, a
// zero total). askNumber: the window's question for the number, asked before anything is written (an
// empty answer is NoNumber); without one, N-k numbering. One transaction: a failure leaves nothing. The
// chosen number is left in gNewDocNumber. "Data Not Found" (title "Error") when no order has the number;
// other failures are logged silently.
Backorder CreateBackorder(Database& db, int orderDocumentNumber, const std::function<QString()>& askNumber = {});

// ---------------------------------------------------------------- invoice from an order

struct OrderInvoice {
    int invoiceDocument = 0; // the new invoice's [AR SALE Document #]
    QString invoiceNumber;   // its [AR SALE Ext Document #]
    bool leftOver = false;   // a line taken was invoiced only in part: a backorder is to be offered
};
// Writes an "Invoice" of [AR Sales] from the stored order: the header with the order's totals, one line
// per order line with a quantity to invoice (that quantity, the item's cost), the [AR Order Tracking]
// row, and the order's Invoiced flag, in one transaction. None when the order has no quantity to invoice
// (nothing written). Throws DbError (everything rolled back) when the database refuses any step, the
// order is already invoiced or `asShown` (asked first) finds it changed since the window read it
// (Kind::Conflict).
std::optional<OrderInvoice> CreateInvoiceFromOrder(Database& db, int orderDocumentNumber,
                                                   const std::function<bool(Database&)>& asShown = {});

// Why the invoice made of an order may not post at once, in the order the checks run; empty when it
// may. A payment needs a bank account, the order at least one item line, a paid order a balance not
// below zero and a check number.
QString OrderInvoicePostRefusal(Database& db, const QVariant& orderDocumentNumber, Money amountPaid, const QString& bankAccount,
                                Money balanceDue, const QString& checkNumber);

} // namespace Sales_Module
