// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Inventory menu's item window (also Setup > Inventory > Items and the checklist's "Items"), the
// adjustment and production windows and the transaction history report: entered into the main window's dispatch table.
namespace InventoryMenuEntries {
void Install();
} // namespace InventoryMenuEntries
