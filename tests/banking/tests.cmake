# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_banking
  SOURCES ${dir}/BankPostingTest.cpp ${dir}/BankTransactionWindowTest.cpp ${dir}/BankSetupWindowTest.cpp
          ${dir}/BankReconciliationTest.cpp ${dir}/BankReconciliationWindowTest.cpp ${dir}/BankReportsTest.cpp
          ${dir}/BankChangedElsewhereTest.cpp
  LINKS torvik_banking torvik_reports torvik_receivables_engine)
