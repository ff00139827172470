# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_aging
  SOURCES ${dir}/AgedReceivablesTest.cpp ${dir}/AgedPayablesTest.cpp ${dir}/ProjectProfitAndLossTest.cpp ${dir}/AgingTemplatesTest.cpp
  LINKS torvik_posting torvik_customers torvik_receivables torvik_purchasing torvik_reports)
# The fixtures' rows are written with designated initializers that name only what a case needs.
target_compile_options(test_aging PRIVATE -Wno-missing-field-initializers)
