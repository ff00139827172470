// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payroll/engine/PayrollCheckRun.h"

#include <functional>

class Database;
class frm_Pay_Employees;

// Print Checks of the pay run screen: the check print run over the screen's check kind, bank account and
// check date, with the check number asked in an input box, the checks shown by `showChecks` and the
// question of frm_Check_Rsp.
namespace PayrollPrintChecks {
void Run(frm_Pay_Employees& screen, const std::function<void()>& showChecks);

// The run with what it has to say shown: its notices, and the printer reminder before computer checks
// are shown. `shown`: the checks to print as the window showed them (see PayrollCheckRun::Run).
PayrollCheckRun::Result Print(Database& db, const PayrollCheckRun::Inputs& inputs, PayrollCheckRun::Hooks hooks,
                              const std::optional<QList<PayrollCheckRun::ShownCheck>>& shown = std::nullopt);
} // namespace PayrollPrintChecks
