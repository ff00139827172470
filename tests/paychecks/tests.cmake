# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_paychecks
  SOURCES ${dir}/PrintRunTest.cpp ${dir}/VoidTest.cpp ${dir}/FutaSutaTest.cpp ${dir}/PaycheckWindowsTest.cpp ${dir}/PaycheckReportsTest.cpp ${dir}/WaitingChecksTest.cpp ${dir}/InterruptedRunTest.cpp ${dir}/YearEndTotalsTest.cpp
  LINKS torvik_payroll torvik_reports torvik_banking torvik_ledger_engine)
