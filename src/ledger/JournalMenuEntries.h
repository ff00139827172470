#pragma once

// The menu items and toolbar buttons of the ledger's journal entry.
namespace JournalMenuEntries {
void Install();
}
