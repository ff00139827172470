// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The menu items that open the vendor payment windows: entered into the main window's dispatch table.
namespace PaymentsMenuEntries {
void Install();
} // namespace PaymentsMenuEntries
