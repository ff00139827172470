# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_setup_company
  SOURCES ${dir}/TaxTest.cpp ${dir}/PreferencesTest.cpp ${dir}/ChecklistTest.cpp ${dir}/CompanySettingsTest.cpp ${dir}/WiringTest.cpp
  LINKS torvik_setup torvik_company torvik_frame torvik_common torvik_lookups)
