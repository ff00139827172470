#pragma once
#include <QDate>

// Today's date for the payroll windows: the computer's, unless a test has set one.
namespace PayrollClock {
QDate today();
// An invalid date goes back to the computer's clock.
void setToday(const QDate& date);
} // namespace PayrollClock
