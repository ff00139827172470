// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Read-only text boxes (totals, balances, locked documents) are drawn on the window's colour instead of
// the white of a box that takes typing, so a user sees at once which boxes cannot be changed. Installed
// once for the program; it follows every box's read-only switch as it happens.
namespace ReadOnlyLook {

void install();

} // namespace ReadOnlyLook
