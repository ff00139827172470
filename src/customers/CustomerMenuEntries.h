// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Setup menu items that open the customer and project windows: entered into the main window's
// dispatch table.
namespace CustomerMenuEntries {
void Install();
} // namespace CustomerMenuEntries
