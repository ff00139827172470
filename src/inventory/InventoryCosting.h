#pragma once
#include "platform/db/Money.h"

// The average-cost rules of stock postings. Stock below zero carries no value in an average: it counts
// as none. Each answers std::overflow_error when the result does not fit an amount.
namespace InventoryCosting {

// After adding q units at unit cost c to Q units at average A (an adjustment "Increase"): the weighted
// average when Q + q > 0, else c.
Money averageAfterIncrease(double Q, Money A, double q, Money c);
// After taking q units valued at c out of Q units at average A (any other adjustment type): the
// remaining value over the remaining units when Q - q > 0, else c.
Money averageAfterDecrease(double Q, Money A, double q, Money c);
// An assembly after n are built at extended cost E (unit cost `lineCost`): (E + A x Q) / (Q + n) when
// that divisor is above 0, else the line's unit cost; then in whole cents, halves to even.
Money averageAfterBuild(double Q, Money A, double n, Money E, Money lineCost);

// An amount divided by a positive count, to the nearest ten-thousandth (halves away from zero).
Money dividedBy(Money amount, double divisor);

} // namespace InventoryCosting
