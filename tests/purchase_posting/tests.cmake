# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_purchase_posting
  SOURCES ${dir}/PurchasePostingExamples.cpp ${dir}/GoldenPurchasePostingTest.cpp ${dir}/PurchasePostingRulesTest.cpp
    ${dir}/PurchasePostingSafetyTest.cpp ${dir}/PurchaseBatchTest.cpp
    ${dir}/PurchaseBatchWindowTest.cpp ${dir}/OnOrderTest.cpp ${dir}/ReturnCostTest.cpp ${dir}/StockValueRoadsTest.cpp
    ${dir}/CloseWhileCheckWaitsTest.cpp
  LINKS torvik_posting torvik_sales_engine torvik_purchasing torvik_inventory torvik_ledger_engine)
