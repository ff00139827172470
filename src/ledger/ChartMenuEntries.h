#pragma once

// The menu items and toolbar buttons of the ledger's chart of accounts, periods, ledger settings and account views.
namespace ChartMenuEntries {
void Install();
}
