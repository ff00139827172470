// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Setup menu items and toolbar buttons that open the code-list, settings, tax and checklist
// windows: entered into the main window's dispatch table.
namespace SetupMenuEntries {
void Install();
} // namespace SetupMenuEntries
