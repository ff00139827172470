list(APPEND ledger_sources ChartMenuEntries.cpp)
