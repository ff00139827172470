#pragma once

// The Setup menu items that open the customer and project windows: entered into the main window's
// dispatch table.
namespace CustomerMenuEntries {
void Install();
} // namespace CustomerMenuEntries
