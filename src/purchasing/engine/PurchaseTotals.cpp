// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "purchasing/engine/PurchaseTotals.h"

#include "platform/db/Database.h"

#include <QSqlRecord>

namespace Purchase_Entry_Module {

// Rounds purchase amounts to the cent at each step, so a unit cost of 1.005 counts as 1.01 before
// it is multiplied and the sums agree with the figures shown.
Money LineTotal(double qty, Money unitCost)
{
    return unitCost.roundedHalfUp(2).times(qty).roundedHalfUp(2);
}

LineSums SumLines(Database& db, const QVariant& documentNo)
{
    const QSqlRecord r = db.recordOf(
        QStringLiteral("SELECT COUNT(*), SUM([AP POD Item Total]) FROM [AP Purchase Detail] WHERE [AP POD Document No] = ?"), {documentNo});
    LineSums s;
    s.lines = r.value(0).toInt();
    s.subtotal = Money::fromStored(r.value(1));
    return s;
}

Totals DocumentTotals(const TotalsInput& in)
{
    Totals t;
    t.subtotal = in.subtotal.roundedHalfUp(2);
    t.shipping = in.shipping.roundedHalfUp(2);
    // Shipping and the zeroSubtotal flag survive this early return; total and balance due keep
    // their defaults, even when shipping was charged.
    if (t.subtotal.isZero()) {
        t.zeroSubtotal = true;
        return t;
    }
    t.discount = t.subtotal.timesPercent(in.discountPercent, 2, Money::Rounding::HalfAwayFromZero);
    t.misc = t.subtotal.timesPercent(in.miscPercent, 2, Money::Rounding::HalfAwayFromZero);
    // The parts are already in cents: 10.10 less 5% (0.505, so 0.51) gives 9.59.
    t.total = t.subtotal - t.discount + t.misc + t.shipping;
    t.balanceDue = t.total - in.amountPaid.roundedHalfUp(2);
    return t;
}

} // namespace Purchase_Entry_Module
