// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What each txtFields(i) box of the sales document windows holds. The index is the box's control name,
// so it never changes; where windows give an index different meanings, each window's names say which.

// The boxes every sales document window has, meaning the same on each.
namespace SalesBox {
constexpr int DocumentNumber = 2;
constexpr int DocumentType = 3;
constexpr int OrderDocument = 12;
constexpr int Subtotal = 24;
constexpr int Discount = 25;
constexpr int SalesTax = 26;
constexpr int Freight = 27;
constexpr int DiscountPercent = 28;
constexpr int TaxPercent = 29;
constexpr int Total = 30;
constexpr int Description = 32;

// On every window but the quote, whose dates are in 6, 14 and 0 (QuoteBox).
constexpr int DueDate = 6;
constexpr int PurchaseOrder = 14;
constexpr int ShipDate = 20;
constexpr int TaxableSubtotal = 59;

// The payment boxes, on the invoice, the sales memo and the order; the credit and the return drop them.
constexpr int BalanceDue = 33;
constexpr int CheckNumber = 34;
constexpr int BankAccount = 35;
constexpr int AmountPaid = 36;
} // namespace SalesBox

// The quote's dates.
namespace QuoteBox {
constexpr int Date = 6;
constexpr int DueDate = 14;
constexpr int ShipDate = 0;
} // namespace QuoteBox

// The sales order's dates: the order date, and a second box on the same date kept hidden.
namespace OrderBox {
constexpr int OrderDate = 7;
constexpr int HiddenDate = 4;
} // namespace OrderBox

// The invoice's dates: the date the user picks, and a second box on the same date below it.
namespace InvoiceBox {
constexpr int Date = 4;
constexpr int SecondDate = 7;
} // namespace InvoiceBox

// The dates of the memo-shaped windows (the sales memo, the credit memo, the return): the date the user
// picks, and the order date (the credit keeps that box hidden, on the document date).
namespace MemoBox {
constexpr int Date = 7;
constexpr int OrderDate = 4;
} // namespace MemoBox

// What each cbPurchase(i) code list of the sales document windows holds.
namespace SalesList {
constexpr int ShipVia = 2;
constexpr int TaxGroup = 3; // captioned "Sales Tax"
constexpr int PaymentTerms = 5;
constexpr int Recurring = 15;
constexpr int PaymentMethod = 16;
constexpr int Salesperson = 244; // on every window but the credit memo (CreditList)
} // namespace SalesList

namespace CreditList {
constexpr int Salesperson = 6;
} // namespace CreditList
