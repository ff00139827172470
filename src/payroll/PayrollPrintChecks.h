#pragma once
#include <functional>

class frm_Pay_Employees;

// Print Checks of the pay run screen: the check print run over the screen's check kind, bank account and
// check date, with the check number asked in an input box, the checks shown by `showChecks` and the
// question of frm_Check_Rsp.
namespace PayrollPrintChecks {
void Run(frm_Pay_Employees& screen, const std::function<void()>& showChecks);
} // namespace PayrollPrintChecks
