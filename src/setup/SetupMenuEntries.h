#pragma once

// The Setup menu items and toolbar buttons that open the code-list windows: entered into the main
// window's dispatch table.
namespace SetupMenuEntries {
void Install();
} // namespace SetupMenuEntries
