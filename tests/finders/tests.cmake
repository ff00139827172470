# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_finders
  SOURCES ${dir}/DocumentFindersTest.cpp ${dir}/DrillDownsTest.cpp
  LINKS torvik_sales torvik_customers torvik_lookups torvik_setup torvik_frame torvik_reports)
