# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
list(APPEND ledger_sources
  LedgerReportMenuEntries.cpp FinancialStatementsRun.cpp ReportBuildRun.cpp TrialBalanceRun.cpp)
list(APPEND ledger_links torvik_reports)
