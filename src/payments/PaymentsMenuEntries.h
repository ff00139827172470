#pragma once

// The menu items that open the vendor payment windows: entered into the main window's dispatch table.
namespace PaymentsMenuEntries {
void Install();
} // namespace PaymentsMenuEntries
