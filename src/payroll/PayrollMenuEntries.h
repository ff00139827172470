#pragma once

// The Payroll menu items (and the employee setup under Setup) that open the payroll set-up windows:
// entered into the main window's dispatch table.
namespace PayrollMenuEntries {
void Install();
} // namespace PayrollMenuEntries
