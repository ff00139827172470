# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_ledger
  SOURCES ${dir}/FiscalPeriodsTest.cpp ${dir}/GLPostingTest.cpp ${dir}/PostingCoreTest.cpp ${dir}/GLModuleTest.cpp
          ${dir}/CashAccountsTest.cpp
  LINKS torvik_ledger)
