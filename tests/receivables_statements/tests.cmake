# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_receivables_statements
  SOURCES ${dir}/CustomerStatementsTest.cpp ${dir}/FinanceChargesTest.cpp ${dir}/PeriodWorkWindowsTest.cpp ${dir}/MonthEndTest.cpp
  LINKS torvik_receivables torvik_frame)
# The fixtures' rows are written with designated initializers that name only what a case needs.
target_compile_options(test_receivables_statements PRIVATE -Wno-missing-field-initializers)
