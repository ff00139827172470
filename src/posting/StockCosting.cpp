#include "posting/StockCosting.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace StockCosting {

namespace {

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
    if (!std::isfinite(static_cast<double>(r)) || r >= static_cast<long double>(std::numeric_limits<std::int64_t>::max()) ||
        r <= static_cast<long double>(std::numeric_limits<std::int64_t>::min()))
        throw std::overflow_error("amount out of range");
    return Money::fromUnits(static_cast<std::int64_t>(r));
}

Money averageAfterIncrease(double Q, Money A, double q, Money c)
{
    if (Q + q <= 0)
        return c;
    const double held = onHandForAverage(Q);
    return dividedBy(checkedSum(A.times(held), c.times(q)), held + q);
}

Money averageAfterDecrease(double Q, Money A, double q, Money c)
{
    if (Q - q <= 0)
        return c;
    const double held = onHandForAverage(Q);
    return dividedBy(checkedSum(A.times(held), -checked(c.times(q))), held - q);
}

} // namespace StockCosting
