// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What each txtFields(i) box of the purchase document windows holds. The index is the box's control name,
// so it never changes; where windows give an index different meanings, each window's names say which.

// The boxes every purchase document window has, meaning the same on each.
namespace PurchaseBox {
constexpr int VendorInvoice = 1; // captioned "RMA #" on the return
constexpr int DocumentNumber = 2;
constexpr int DocumentType = 3;
constexpr int Date = 7;
constexpr int OrderDocument = 12;
constexpr int Subtotal = 24;
constexpr int Discount = 25;
constexpr int MiscCharges = 26; // captioned "Restocking: " on the return
constexpr int Shipping = 27;
constexpr int DiscountPercent = 28;
constexpr int MiscPercent = 29;
constexpr int Total = 30;

// On every window but the vendor credit memo, whose due date is in 6 (CreditMemoBox).
constexpr int RequestedDate = 4; // captioned "Ship Date: " on the order, "Req. Date: " elsewhere
constexpr int DueDate = 14;

// On the order alone; the other windows keep their description in txtNotes.
constexpr int Description = 32;

// The payment boxes, on the receiving, the voucher and the RMA (a refund there).
constexpr int CheckDate = 31;
constexpr int BalanceDue = 33;
constexpr int CheckNumber = 34;
constexpr int BankAccount = 35;
constexpr int AmountPaid = 36;
} // namespace PurchaseBox

// The vendor credit memo's due date.
namespace CreditMemoBox {
constexpr int DueDate = 6;
} // namespace CreditMemoBox

// What each cbPurchase(i) code list of the purchase document windows holds; the vendor credit memo has none.
namespace PurchaseList {
constexpr int ShipVia = 2;
constexpr int PaymentMethod = 3; // on the windows with the payment boxes
constexpr int PaymentTerms = 5;
constexpr int OrderedBy = 244; // captioned "Returned By" on the RMA
} // namespace PurchaseList
