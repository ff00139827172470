# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
# Every kind of document window at once: the rules the document kit keeps for all of them.
torvik_test(test_documents
  SOURCES ${dir}/ChangedElsewhereTest.cpp ${dir}/DocumentLinesTest.cpp ${dir}/HeaderFollowsLinesTest.cpp
    ${dir}/LineButtonsTest.cpp ${dir}/LineKeyFirstTest.cpp
  LINKS torvik_sales torvik_purchasing torvik_ledger torvik_inventory torvik_lookups torvik_reports)
