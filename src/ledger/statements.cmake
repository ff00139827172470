list(APPEND ledger_sources
  LedgerReportMenuEntries.cpp FinancialStatementsRun.cpp ReportBuildRun.cpp TrialBalanceRun.cpp)
list(APPEND ledger_links torvik_reports)
