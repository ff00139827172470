# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_ledger_entry
  SOURCES ${dir}/GLEntryModuleTest.cpp ${dir}/ReverseGLEntryTest.cpp ${dir}/GLEntryWindowTest.cpp ${dir}/EntryAfterFailureTest.cpp ${dir}/DocumentModelTest.cpp
          ${dir}/ReportViewerTest.cpp
  LINKS torvik_ledger torvik_lookups)
