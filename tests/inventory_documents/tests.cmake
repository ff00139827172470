# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_inventory_documents
  SOURCES ${dir}/AdjustmentPostingTest.cpp ${dir}/ProductionPostingTest.cpp ${dir}/ProductionLedgerTest.cpp ${dir}/BillOfMaterialsTest.cpp
    ${dir}/InventoryWindowsTest.cpp ${dir}/PostingCheckTest.cpp
  LINKS torvik_inventory torvik_ledger)
