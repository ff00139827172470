# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_ledger_chart
  SOURCES ${dir}/PeriodAutoSetupTest.cpp ${dir}/ChartModulesTest.cpp ${dir}/ChartFormsTest.cpp
  LINKS torvik_ledger)
