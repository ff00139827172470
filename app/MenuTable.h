// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The menu items of the program's areas: which window or report each one opens.
namespace MenuTable {
// Enters every built window and report into the dispatch table, and the report launcher.
void Install();
} // namespace MenuTable
