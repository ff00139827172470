# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_ledger_reports
  SOURCES ${dir}/FinancialStatementsTest.cpp ${dir}/TrialBalanceReportsTest.cpp ${dir}/LedgerTemplatesTest.cpp
  LINKS torvik_ledger)
