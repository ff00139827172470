#pragma once

// The menu items that open the banking windows: entered into the main window's dispatch table.
namespace BankingMenuEntries {
void Install();
} // namespace BankingMenuEntries
