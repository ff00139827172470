list(APPEND ledger_sources
  LedgerReportMenuEntries.cpp GL_Report_Module.cpp StatementLines.cpp
  FinancialStatements.cpp ReportBuildRun.cpp TrialBalanceRun.cpp)
list(APPEND ledger_links torvik_reports)
