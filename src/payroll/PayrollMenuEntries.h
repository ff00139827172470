// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Payroll menu items (and the employee setup under Setup) that open the payroll set-up windows:
// entered into the main window's dispatch table.
namespace PayrollMenuEntries {
void Install();
} // namespace PayrollMenuEntries
