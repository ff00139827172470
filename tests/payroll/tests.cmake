# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_payroll
  SOURCES ${dir}/PayrollModuleTest.cpp ${dir}/PayCalculationTest.cpp ${dir}/PayrollRegisterTest.cpp ${dir}/PayrollRulesTest.cpp ${dir}/EmployeeItemListTest.cpp
          ${dir}/BeginningBalancesTest.cpp ${dir}/EmployeeWindowTest.cpp ${dir}/PayrollWindowsTest.cpp
          ${dir}/ManualCheckTest.cpp
  LINKS torvik_payroll)
torvik_test(test_payroll_app
  SOURCES ${dir}/PayrollAppTest.cpp
  LINKS torvik_payroll_menu torvik_reports)
