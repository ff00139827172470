/*
 * Keeps no date of its own: both calls go to Clock, an invalid date as an empty optional.
 */
#include "payroll/PayrollClock.h"

#include "platform/db/Clock.h"

namespace PayrollClock {

QDate today()
{
    return Clock::today();
}

void setToday(const QDate& date)
{
    Clock::setToday(date.isValid() ? std::optional<QDate>(date) : std::nullopt);
}
} // namespace PayrollClock
