# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_vendors
  SOURCES ${dir}/VendorStatisticsTest.cpp ${dir}/VendorFormTest.cpp ${dir}/VendorLookupsTest.cpp ${dir}/VendorOpeningBalancesTest.cpp ${dir}/VendorTemplatesTest.cpp
  LINKS torvik_vendors torvik_lookups torvik_posting torvik_setup torvik_frame torvik_reports)
