#pragma once
#include "payroll/PayrollNotice.h"

// The payroll windows' way of showing what a routine had to say.
namespace PayrollNoticeBox {
void Show(const PayrollNotice& notice);
void Show(const QList<PayrollNotice>& notices);
} // namespace PayrollNoticeBox
