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
constexpr int TaxableSubtotal = 59;

// On every window but the quote, where these indexes hold its dates (QuoteBox).
constexpr int DueDate = 6;
constexpr int PurchaseOrder = 14;
constexpr int ShipDate = 20;

// The payment boxes: the invoice and the order have them, the memo has them, the credit and the return drop them.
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
