// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PurchasePostingFixture.h"

QStringList ledger(std::initializer_list<std::tuple<const char*, double, double>> lines)
{
    QStringList out;
    for (const auto& [account, debit, credit] : lines)
        out << QStringLiteral("%1 D%2 C%3").arg(QString::fromLatin1(account), usd(debit).toPlainString(2), usd(credit).toPlainString(2));
    return out;
}

// Goods from Acme: bolts into stock that holds some, nuts into stock below zero, a line on its own
// account; freight, a charge and a discount; 20.00 paid in cash at receipt.
int PurchasePostingTest::receivingExample()
{
    // Ten pieces at 3.00 are on hand and ten more arrive at 5.00, so old and new cost differ; the
    // quantity-weighted average of the two is 4.00. The item names its own inventory account,
    // while NUTS below has none.
    addItem(QStringLiteral("BOLTS"), {{"INV ITEM Inventory Account", "1410"},
                                      {"INV ITEM Qty On Hand", 10.0},
                                      {"INV ITEM Qty On Order", 10.0},
                                      {"INV ITEM Average Cost", money(3)},
                                      {"INV ITEM Last Cost", money(3)}});
    // Three arrive onto -5, which leaves -2, so stock is still below zero after the receipt. The
    // average cost of 3.00 also differs from the 2.00 paid.
    addItem(QStringLiteral("NUTS"), {{"INV ITEM Qty On Hand", -5.0}, {"INV ITEM Average Cost", money(3)}});
    // The header has to agree with the lines below: 50 + 6 + 4 = 60 subtotal, then 60 + 7.50 +
    // 2.50 - 3 = 67 total. With 20 paid, 47 stays owed. The description is blanks only, to cover a
    // text that is present but says nothing.
    const int doc = addPurchase(QStringLiteral("Receiving"), QStringLiteral("1001"),
                                {{"AP PO Subtotal", money(60)},
                                 {"AP PO Shipping", money(7.5)},
                                 {"AP PO Misc Charges", money(2.5)},
                                 {"AP PO Discount Amt", money(3)},
                                 {"AP PO Total Amount", money(67)},
                                 {"AP PO Amount Paid", money(20)},
                                 {"AP PO Payment Method", "Cash"},
                                 {"AP PO Check Number", "555"},
                                 {"AP PO Check Acct ID", "1010"},
                                 {"AP PO Description", "   "}});
    addPurchaseLine(doc, {{"AP POD Item ID", "BOLTS"},
                          {"AP POD Qty", 10.0},
                          {"AP POD Total Qty Received", 10.0},
                          {"AP POD Unit Cost", money(5)},
                          {"AP POD Item Total", money(50)}});
    // Four ordered but three received; the line total of 6.00 follows the received quantity, 3 x
    // 2.00.
    addPurchaseLine(doc, {{"AP POD Item ID", "NUTS"},
                          {"AP POD Qty", 4.0},
                          {"AP POD Total Qty Received", 3.0},
                          {"AP POD Unit Cost", money(2)},
                          {"AP POD Item Total", money(6)}});
    // No item here, so this line touches no stock and carries its account itself.
    addPurchaseLine(doc, {{"AP POD Posting Account", "5010"},
                          {"AP POD Qty", 1.0},
                          {"AP POD Total Qty Received", 1.0},
                          {"AP POD Unit Cost", money(4)},
                          {"AP POD Item Total", money(4)}});
    // This is the internal document number that purchasePosted and the detail rows use, not the
    // outside number 1001.
    return doc;
}

// A credit from Acme: one line on its own account, one on the vendor's default; a discount given back,
// freight and a charge credited.
int PurchasePostingTest::creditMemoExample()
{
    // The lines give 30 + 20 = 50; less the discount of 2, plus 5 freight and 1 charge, the total
    // is 54. Change a line and the subtotal and total must change with it.
    const int doc = addPurchase(QStringLiteral("Credit Memo"), QStringLiteral("5"),
                                {{"AP PO Subtotal", money(50)},
                                 {"AP PO Discount Amt", money(2)},
                                 {"AP PO Shipping", money(5)},
                                 {"AP PO Misc Charges", money(1)},
                                 {"AP PO Total Amount", money(54)},
                                 {"AP PO Description", "Damaged crates"}});
    addPurchaseLine(doc, {{"AP POD Posting Account", "5010"}, {"AP POD Item Total", money(30)}});
    // Names no account, so it relies on V100's default account 1450 from SetUp.
    addPurchaseLine(doc, {{"AP POD Item Total", money(20)}});
    return doc;
}

// A bill from a vendor without a default account, paid whole by company check.
int PurchasePostingTest::voucherExample()
{
    // Added without a default account on purpose; the second line below depends on that.
    addVendor(QStringLiteral("V200"));
    // The lines give 100 + 25 = 125, and 125 + 10 - 5 = 130. The amount paid equals the total, so
    // nothing stays owed. The vendor fields given here replace the V100 values that addPurchase
    // fills in.
    const int doc = addPurchase(QStringLiteral("Voucher"), QStringLiteral("77"),
                                {{"AP PO Vendor ID", "V200"},
                                 {"AP PO Vendor Name", "Power Co"},
                                 {"AP PO Subtotal", money(125)},
                                 {"AP PO Shipping", money(10)},
                                 {"AP PO Discount Amt", money(5)},
                                 {"AP PO Total Amount", money(130)},
                                 {"AP PO Amount Paid", money(130)},
                                 {"AP PO Payment Method", "Company Check"},
                                 {"AP PO Check Number", "1001"},
                                 {"AP PO Check Acct ID", "1010"}});
    addPurchaseLine(doc, {{"AP POD Posting Account", "5010"}, {"AP POD Item Total", money(100)}});
    // Neither this line nor its vendor names an account, unlike the second line of the credit memo
    // example.
    addPurchaseLine(doc, {{"AP POD Item Total", money(25)}});
    return doc;
}

// Goods sent back to Acme: bolts by the piece, widgets by the case of 12; a restocking charge kept by
// the vendor; part of the total refunded into the bank.
int PurchasePostingTest::rmaExample(double refund)
{
    // Four of the ten pieces go back at 6.00 while stock is carried at 5.00, so the credit and the
    // stock value differ.
    addItem(QStringLiteral("BOLTS"), {{"INV ITEM Inventory Account", "1410"},
                                      {"INV ITEM Qty On Hand", 10.0},
                                      {"INV ITEM Qty On Order", 3.0},
                                      {"INV ITEM Average Cost", money(5)},
                                      {"INV ITEM Last Cost", money(5)}});
    // Stock is counted in pieces: 48 of them at 2.50. The two cases returned below are 2 x 12 = 24
    // pieces, half the stock.
    addItem(QStringLiteral("WIDGET"), {{"INV ITEM Qty On Hand", 48.0}, {"INV ITEM Average Cost", money(2.5)}});
    addBreak(QStringLiteral("WIDGET"), QStringLiteral("CASE"), 12);
    // The lines give 24 + 48 = 72, and 72 + 3 - 7 = 68. The restocking charge is negative because
    // it lowers what the vendor gives back. With the usual refund of 40, 28 remains as credit.
    const int doc = addPurchase(QStringLiteral("RMA"), QStringLiteral("12"),
                                {{"AP PO Vendor Invoice No", "RA-9"},
                                 {"AP PO Subtotal", money(72)},
                                 {"AP PO Shipping", money(3)},
                                 {"AP PO Misc Charges", money(-7)},
                                 {"AP PO Total Amount", money(68)},
                                 {"AP PO Amount Paid", money(refund)},
                                 {"AP PO Check Acct ID", "1010"}});
    addPurchaseLine(doc, {{"AP POD Item ID", "BOLTS"},
                          {"AP POD Total Qty Received", 4.0},
                          {"AP POD Unit Cost", money(6)},
                          {"AP POD Item Total", money(24)}});
    // Quantity and unit cost are per case: 2 x 24.00 = 48.00, which is 2.00 a piece against the
    // 2.50 average.
    addPurchaseLine(doc, {{"AP POD Item ID", "WIDGET"},
                          {"AP POD Units", "CASE"},
                          {"AP POD Total Qty Received", 2.0},
                          {"AP POD Unit Cost", money(24)},
                          {"AP POD Item Total", money(48)}});
    return doc;
}
