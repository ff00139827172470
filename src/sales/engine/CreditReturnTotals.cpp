// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/engine/CreditReturnTotals.h"

namespace CreditReturnTotals {

using Sales_Entry_Module::Totals;
using Sales_Entry_Module::TotalsInput;

namespace {

// The parts every kind shares once its taxable subtotal is known. An empty amount paid counts as 0.
void finish(const TotalsInput& in, Totals& t)
{
    // The caller has to set subtotal, freight, discount and taxable first, since the tax and the
    // total are worked from them.
    t.salesTax = Sales_Entry_Module::SalesTaxOn(t.taxable, in.taxPercent);
    // Subtotal 100.00 less discount 10.00 plus freight 5.00 and tax 7.60 makes 102.60; with 50.00
    // paid, 52.60 is due.
    t.total = t.freight + t.salesTax + t.subtotal - t.discount;
    t.amountPaid = in.storedAmountPaid.roundedHalfUp(2);
    t.balanceDue = t.total - t.amountPaid;
}

} // namespace

Totals CreditMemoTotals(const TotalsInput& in)
{
    Totals t;
    t.subtotal = in.lines.subtotal.roundedHalfUp(2);
    t.freight = in.freight.roundedHalfUp(2);
    t.discount = Sales_Entry_Module::DocumentDiscount(t.subtotal, in.discountPercent);
    // The tax base takes the freight as stored, not the rounded t.freight, and only when freight
    // is taxed.
    t.taxable = Sales_Entry_Module::TaxableSubtotal(t.subtotal, in.discountPercent, in.taxFreight ? in.storedFreight : Money());
    finish(in, t);
    return t;
}

Totals ReturnTotals(const TotalsInput& in)
{
    Totals t;
    t.subtotal = in.lines.subtotal.roundedHalfUp(2);
    t.freight = in.freight.roundedHalfUp(2);
    // Leaves before discount and tax are worked out. What was paid still counts: 20.00 paid gives
    // a balance of -20.00.
    if (t.subtotal.isZero()) {
        t.zeroSubtotal = true;
        t.amountPaid = in.storedAmountPaid.roundedHalfUp(2);
        t.balanceDue = -t.amountPaid;
        return t;
    }
    t.discount = Sales_Entry_Module::DocumentDiscount(t.subtotal, in.discountPercent);
    t.taxable = Sales_Entry_Module::TaxableSubtotal(in.lines.taxable, in.discountPercent, in.taxFreight ? in.storedFreight : Money());
    finish(in, t);
    return t;
}

} // namespace CreditReturnTotals
