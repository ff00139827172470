list(APPEND ledger_sources
  LedgerReportMenuEntries.cpp StatementAmounts.cpp GL_Report_Module.cpp Year_End_Module.cpp StatementLines.cpp
  FinancialStatements.cpp ReportBuildRun.cpp TrialBalanceReports.cpp)
list(APPEND ledger_links torvik_reports)
