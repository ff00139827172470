list(APPEND ledger_sources LedgerReportMenuEntries.cpp)
