list(APPEND ledger_sources JournalMenuEntries.cpp)
