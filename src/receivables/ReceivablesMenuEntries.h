#pragma once

// The menu items that open the receivables windows: entered into the main window's dispatch table.
namespace ReceivablesMenuEntries {
void Install();
} // namespace ReceivablesMenuEntries
