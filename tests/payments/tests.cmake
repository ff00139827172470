# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_payments
  SOURCES ${dir}/PaymentPostingTest.cpp ${dir}/CheckNumbersTest.cpp ${dir}/CheckStubTest.cpp ${dir}/CashPaymentsWindowTest.cpp ${dir}/PaymentReportsTest.cpp
    ${dir}/PayManyTest.cpp ${dir}/PayManyWindowTest.cpp ${dir}/MisprintTest.cpp ${dir}/CheckRunCutOffTest.cpp ${dir}/PayManyVoidTest.cpp
  LINKS torvik_payments torvik_receivables_engine torvik_sales_engine torvik_ledger_engine)
