# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
# Every test company is made by the New Company code path, so the fixture needs the common area.
target_link_libraries(torvik_test_support PUBLIC torvik_common)
torvik_test(test_common
  SOURCES ${dir}/CompanyCreatorTest.cpp ${dir}/UtilityModuleTest.cpp ${dir}/PrimaryFunctionTest.cpp
          ${dir}/PrimarySubTest.cpp ${dir}/SchemaUpgradeTest.cpp
  LINKS torvik_common torvik_posting)
