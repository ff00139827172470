// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

class Database;

// The rules of the invoice and sales memo windows that need no window: money display, line and document
// totals, the tax percent of a tax group, the credit-limit question, the checks before a posting and
// the recurrence of a posted document.
namespace Sales_Entry_Module {

// A sales window's money: Utility_Module::DocumentMoney.
QString SalesMoney(Money amount);

// A line's total: quantity times the unit price as shown (to the cent), less the line discount,
// stored to the cent.
Money LineTotal(double qty, Money unitPrice, double discountPercent);

// The saved lines of a document: their count, the sum of their totals and of the taxable ones.
struct LineSums {
    int lines = 0;
    Money subtotal;
    Money taxable;
};
LineSums SumLines(Database& db, const QVariant& documentNumber);
// The same for the lines of a quote or an order, in [AR Order Detail].
LineSums SumOrderLines(Database& db, const QVariant& documentNumber);

// The tax percent of a tax group: the sum of its taxes' percents; 0 for a group without taxes.
double GetTaxRate(Database& db, const QString& taxGroupId);

// What the totals are computed from, as the window's boxes and record hold them.
struct TotalsInput {
    LineSums lines;
    double discountPercent = 0;
    double taxPercent = 0;
    Money freight;       // the Freight box
    Money storedFreight; // the record's freight (what Tax Freight adds to the taxable subtotal)
    bool taxFreight = false;
    Money amountPaid;       // the Amount Paid box
    Money storedAmountPaid; // the record's amount paid
};
struct Totals {
    bool zeroSubtotal = false; // invoice: nothing to compute, the record is left as it is
    Money subtotal, discount, taxable, salesTax, freight, total, balanceDue, amountPaid;
};
// One sale, one tax, whatever window or road makes the document (invoice, sales memo, quote, order,
// credit memo, return): these three are the only rule of every kind's totals.
// The document discount: the percent of the subtotal, to the cent.
Money DocumentDiscount(Money subtotal, double discountPercent);
// What the tax is figured on: the taxable lines less their share of the document discount (the customer
// pays the discounted amount, and a line that is not taxed takes no tax off the others), plus the
// stored freight when it is taxed. To the cent.
Money TaxableSubtotal(Money taxableLines, double discountPercent, Money taxedFreight);
// The tax on it: currency (four places, half to even), then to the cent; none at a zero percent.
Money SalesTaxOn(Money taxable, double taxPercent);

// Every kind stores each amount to the cent, as its window shows it, and its total is the sum of the
// amounts shown (subtotal less discount, plus tax and freight); the balance due is the total less the
// Amount Paid box.
// Invoice: only taxable lines are taxed.
Totals InvoiceTotals(const TotalsInput& in);
// Sales memo: every line is taxed (its lines carry no tax flag).
Totals MemoTotals(const TotalsInput& in);

// The date of the next copy of a recurring document, or none ("Never" and unknown types).
std::optional<QDate> NextRecur(const QString& recurType, const QDate& documentDate);

// The credit-limit question: none when the customer has no limit (missing, empty or not above 0) or
// the new balance stays within it. A missing balance counts as 0.
struct CreditCheck {
    Money limit, previousBalance, request, newBalance;
};
std::optional<CreditCheck> CheckCreditLimit(Database& db, const QString& customerId, Money request);
// How the question writes the amount requested: as the other amounts, or as a plain number ("44.13",
// "150"), as the order window's invoice creation asks.
enum class RequestShown { Formatted, Plain };
QString CreditLimitQuestion(const CreditCheck& check, RequestShown shown = RequestShown::Formatted);
// The limit tested again inside the posting's transaction, on the balance as stored now, the customer's
// row held until the posting ends (as the posting's own update holds it), so that two workstations
// posting to one customer at once are tested one after the other. `accepted` is what the question showed
// and the user accepted (none when the balance was within the limit then). A refusal, in words, when the
// new balance now exceeds the limit beyond what was accepted (another workstation posted meanwhile); the
// question is not asked here, as no question waits inside a transaction: Post asks it again.
QString CreditLimitRefusal(Database& db, const QString& customerId, Money request, const std::optional<CreditCheck>& accepted);

// The payment-at-entry and line checks before a posting: the message to show, empty when the posting may go on.
QString ValidateInvoicePost(Database& db, const QVariant& documentNumber, Money amountPaid, const QString& bankAccount, Money balanceDue,
                            const QString& checkNumber);
QString ValidateMemoPost(Money amountPaid, const QString& bankAccount, Money balanceDue, const QString& checkNumber);

} // namespace Sales_Entry_Module
