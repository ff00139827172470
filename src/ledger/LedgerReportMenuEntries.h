#pragma once

// The menu items and toolbar buttons of the ledger's balance sheets, income statements and trial balances.
namespace LedgerReportMenuEntries {
void Install();
}
