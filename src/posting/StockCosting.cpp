// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posting/StockCosting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace StockCosting {

namespace {

// Works out how an item's average cost and the whole-cent value of its stock change as units come
// in, go out or are taken back. Each movement first finds the new average, then values the stock
// before and after through valueOf, so the change it reports is a difference of two cent figures.
// Nothing is kept between calls: the caller carries quantity and average forward. A result outside
// the range of an amount throws std::overflow_error.
Money checked(Money m)
{
    if (!m.inRange())
        throw std::overflow_error("amount out of range");
    return m;
}

} // namespace

Money checkedSum(Money a, Money b)
{
    const std::optional<Money> s = checked(a).plus(checked(b));
    if (!s)
        throw std::overflow_error("amount out of range");
    return *s;
}

Money dividedBy(Money amount, double divisor)
{
    const long double q = static_cast<long double>(amount.units()) / static_cast<long double>(divisor);
    const long double r = std::roundl(q);
    // A divisor of 0 gives infinity or not a number and is refused here. The limits themselves are
    // refused too, because the largest 64-bit integer may round up to 2^63 as a floating value,
    // which the cast could not hold.
    if (!std::isfinite(static_cast<double>(r)) || r >= static_cast<long double>(std::numeric_limits<std::int64_t>::max())
        || r <= static_cast<long double>(std::numeric_limits<std::int64_t>::min()))
        throw std::overflow_error("amount out of range");
    return Money::fromUnits(static_cast<std::int64_t>(r));
}

Money valueOf(double Q, Money A)
{
    if (A <= Money())
        return Money();
    return checked(A.times(Q, 2, Money::Rounding::HalfEven));
}

Money valueChange(double Q, Money A, double moved)
{
    return checkedSum(valueOf(Q + moved, A), -valueOf(Q, A));
}

Incoming takeIn(double Q, Money A, double q, Money c)
{
    Incoming in;
    in.average = averageAfterIncrease(Q, A, q, c);
    in.stockChange = checkedSum(valueOf(Q + q, in.average), -valueOf(Q, A));
    return in;
}

Money averageAfterIncrease(double Q, Money A, double q, Money c)
{
    if (Q + q <= 0)
        return c;
    // With Q = -3 at 1.00 and 5 units in at 2.00, held is 0 and the average 10.00 / 5 = 2.00;
    // takeIn then reports 4.00 - (-3.00) = 7.00, not the 10.00 that came in.
    const double held = onHandForAverage(Q);
    return dividedBy(checkedSum(A.times(held), c.times(q)), held + q);
}

Outgoing takeOut(double Q, Money A, double q, Money c)
{
    const double held = onHandForAverage(Q);
    // An average below zero left by earlier books values the stock at nothing.
    const Money value = A > Money() ? checked(A.times(held)) : Money();
    const Money asked = checked(c.times(std::clamp(q, 0.0, held)));
    Outgoing out;
    // This first shortfall only selects the branch below; the final one is set from whole cents at
    // the end. Taking 4 at 3.00 from 10 at 1.00 asks 12.00 of 10.00: the average becomes 0, taken
    // 10.00 and shortfall 2.00.
    if (asked > value)
        out.shortfall = checkedSum(asked, -value);
    if (Q - q <= 0)
        out.average = c;
    else if (out.shortfall > Money())
        out.average = Money();
    else
        out.average = dividedBy(checkedSum(value, -checked(c.times(q))), held - q);
    out.taken = checkedSum(valueOf(Q, A), -valueOf(Q - q, out.average));
    out.shortfall = checkedSum(checked(c.times(q, 2, Money::Rounding::HalfEven)), -out.taken);
    return out;
}

TakenBack takeBack(double Q, Money A, double q, Money change, Money kept, Money lastCost)
{
    const double rest = Q - q;
    const Money target = checkedSum(valueOf(Q, A), -change);
    kept = std::max(kept, Money());
    TakenBack out;
    if (rest <= 0)
        out.average = std::max(lastCost, Money());
    else if (valueOf(rest, kept) == target)
        out.average = kept;
    else if (target > Money())
        out.average = dividedBy(target, rest);
    out.stockChange = checkedSum(valueOf(rest, out.average), -valueOf(Q, A));
    return out;
}

Money averageAfterDecrease(double Q, Money A, double q, Money c)
{
    return takeOut(Q, A, q, c).average;
}

} // namespace StockCosting
