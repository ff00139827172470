#pragma once
#include "platform/db/Money.h"

// The average-cost rules of every posting that moves stock in or out at a cost (inventory adjustments,
// receivings, returns to vendors). Stock below zero carries no value in an average: it counts as none.
// Each throws std::overflow_error when the result does not fit an amount.
namespace StockCosting {

// After adding q units at unit cost c to Q units at average A: the weighted average when Q + q > 0,
// else c.
Money averageAfterIncrease(double Q, Money A, double q, Money c);
// After taking q units valued at c out of Q units at average A: the remaining value over the remaining
// units when Q - q > 0, else c; never below zero (see takeOut).
Money averageAfterDecrease(double Q, Money A, double q, Money c);

// Taking q units at c out of Q units at average A. The units held can leave only with the value they
// have in stock: what q x c asks of them beyond that value is the shortfall, a cost difference for the
// caller to book elsewhere, and the stock left keeps an average of 0 instead of one below zero. Units
// taken beyond those held leave at c, as ever.
struct Outgoing {
    Money average;
    Money shortfall; // 0 or more
};
Outgoing takeOut(double Q, Money A, double q, Money c);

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
