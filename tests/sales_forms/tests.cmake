# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_sales_forms
  SOURCES ${dir}/SalesEntryModuleTest.cpp ${dir}/SalesWindowTest.cpp ${dir}/SalesRefusalTest.cpp ${dir}/SalesWiringTest.cpp ${dir}/SalesToolTipsTest.cpp ${dir}/ShipToPickTest.cpp ${dir}/CustomerDefaultsTest.cpp
    ${dir}/DocumentTotalsTest.cpp ${dir}/SalesPagedWindowTest.cpp
  LINKS torvik_sales torvik_customers torvik_purchasing_engine)
