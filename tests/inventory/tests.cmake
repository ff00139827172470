# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_inventory
  SOURCES ${dir}/ItemHistoryTest.cpp ${dir}/ItemPricingTest.cpp ${dir}/ItemWindowTest.cpp ${dir}/AssemblyTest.cpp
          ${dir}/ProductLookupTest.cpp ${dir}/InventoryReportsTest.cpp ${dir}/ItemDeleteTest.cpp
  LINKS torvik_inventory)
