# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_sales_posting
  SOURCES ${dir}/SalesPostingExamples.cpp ${dir}/GoldenPostingTest.cpp
    ${dir}/PostingSafetyTest.cpp ${dir}/PostingRulesTest.cpp ${dir}/PostingReadTest.cpp ${dir}/TermsDiscountTest.cpp
  LINKS torvik_sales torvik_inventory)
