# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_customers
  SOURCES ${dir}/CustomerFormTest.cpp ${dir}/CustomerTotalsTest.cpp ${dir}/ProjectsTest.cpp ${dir}/CustomerLookupsTest.cpp ${dir}/CustomerTemplatesTest.cpp ${dir}/OpeningBalancesTest.cpp
  LINKS torvik_customers torvik_lookups torvik_setup torvik_frame torvik_reports)
