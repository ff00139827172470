# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_sales_credits
  SOURCES ${dir}/CreditReturnTotalsTest.cpp ${dir}/CreditReturnWindowTest.cpp ${dir}/CreditReturnLinesTest.cpp
  LINKS torvik_sales)
