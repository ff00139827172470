// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

// The average-cost rules of every posting that moves stock (sales and returns, inventory adjustments,
// production, receivings, returns to vendors). Stock below zero carries no value in an average: it
// counts as none. Each throws std::overflow_error when the result does not fit an amount.
//
// The stock account holds the value of the stock: per item, on hand x average in whole cents
// (valueOf). Every posting moves it by what the stock's value changed by, never by a figure of its own:
// what a document's figure differs from that change by (rounding of the average, stock below zero
// taken at a new cost, more asked of the stock than it holds) is a cost difference.
namespace StockCosting {

// Q units at average A in whole cents, halves to even; stock below zero is owed at the average, an
// average below zero counts as none.
Money valueOf(double Q, Money A);
// What moving `moved` units (below zero: taken out) at the unchanged average A does to the value of Q
// units: the cost at which a sale takes goods out or a return brings them back.
Money valueChange(double Q, Money A, double moved);

// Adding q units at unit cost c (0 for free goods, which lower the average) to Q units at average A.
struct Incoming {
    Money average;
    Money stockChange; // what the stock's value rose by
};
Incoming takeIn(double Q, Money A, double q, Money c);

// After adding q units at unit cost c to Q units at average A: the weighted average when Q + q > 0,
// else c.
Money averageAfterIncrease(double Q, Money A, double q, Money c);
// After taking q units valued at c out of Q units at average A: the remaining value over the remaining
// units when Q - q > 0, else c; never below zero (see takeOut).
Money averageAfterDecrease(double Q, Money A, double q, Money c);

// Taking q units at c out of Q units at average A. The units held can leave only with the value they
// have in stock: what q x c asks of them beyond that value is the shortfall, a cost difference for the
// caller to book elsewhere, and the stock left keeps an average of 0 instead of one below zero. Units
// taken beyond those held leave at c, and stock taken to nothing takes all its value with it.
struct Outgoing {
    Money average;
    Money taken;     // what the stock's value fell by
    Money shortfall; // round(q x c) - taken: below 0 when the stock gives more than q x c
};
Outgoing takeOut(double Q, Money A, double q, Money c);

// Taking back a posting that moved q units (below zero: took them out) of an item and changed its
// stock's value by `change`, from Q units at average A as they stand now: the units go back out (or
// come back) with the value they brought (or took), so that what other postings moved since keeps its
// own. `kept` is the average to keep where it values the rest at that (nothing else moved the item).
// The rest keeps an average of 0 when it would be worth less than nothing. Stock brought to nothing or
// below it takes `lastCost`, the item's last cost once the posting is taken back (never below zero), as
// a receiving, RMA or adjustment that brings stock to nothing leaves it at the cost it moved at; what
// was kept from the other postings meanwhile may value nothing. What the stock's value then changes by
// beyond -change is the caller's cost difference.
struct TakenBack {
    Money average;
    Money stockChange; // what the stock's value changed by
};
TakenBack takeBack(double Q, Money A, double q, Money change, Money kept, Money lastCost);

// a + b, each and the sum checked against the range of an amount.
Money checkedSum(Money a, Money b);
// Stock below zero counts as none in an average.
inline double onHandForAverage(double Q)
{
    return Q >= 0 ? Q : 0.0;
}
// An amount divided by a positive count, to the nearest ten-thousandth (halves away from zero).
Money dividedBy(Money amount, double divisor);

} // namespace StockCosting
