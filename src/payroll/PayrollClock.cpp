#include "payroll/PayrollClock.h"

namespace PayrollClock {
namespace {
QDate& fixed()
{
    static QDate d;
    return d;
}
} // namespace

QDate today()
{
    return fixed().isValid() ? fixed() : QDate::currentDate();
}

void setToday(const QDate& date)
{
    fixed() = date;
}
} // namespace PayrollClock
