#pragma once

// The Setup menu items and toolbar buttons that open the code-list, settings, tax and checklist
// windows: entered into the main window's dispatch table.
namespace SetupMenuEntries {
void Install();
} // namespace SetupMenuEntries
