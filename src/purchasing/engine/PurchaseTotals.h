// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QVariant>

class Database;

// A purchase document's line and document totals, which its windows, its copy and the receiving made from
// an order all work out the same way. A file of its own at the bottom of the purchase engine, so that the
// receiving made from an order uses them without reaching up to the module that converts it.
namespace Purchase_Entry_Module {

// A line's total: the unit cost as shown (to the cent) times the quantity, stored to the cent.
Money LineTotal(double qty, Money unitCost);

// The saved lines of a document: how many there are and the sum of their totals.
struct LineSums {
    int lines = 0;
    Money subtotal;
};
LineSums SumLines(Database& db, const QVariant& documentNo);

struct TotalsInput {
    Money subtotal;
    double discountPercent = 0;
    double miscPercent = 0;
    Money shipping;
    Money amountPaid;
};
struct Totals {
    bool zeroSubtotal = false; // nothing to compute: discount, misc and total show zero, nothing is stored
    Money subtotal, discount, misc, shipping, total, balanceDue;
};
// Discount and misc charges are the percentages of the subtotal rounded to cents half away from zero;
// the total is the sum of the rounded parts, so that the document balances to the cent as shown.
Totals DocumentTotals(const TotalsInput& in);

} // namespace Purchase_Entry_Module
