# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_platform_db
  SOURCES ${dir}/db/MoneyTest.cpp ${dir}/db/StoredMoneyTest.cpp ${dir}/db/ConnectionStringTest.cpp ${dir}/db/DialectTest.cpp ${dir}/db/WorkTableBatchesTest.cpp
          ${dir}/db/DatabaseTest.cpp ${dir}/db/SurroundingsFailureTest.cpp ${dir}/db/RecordsetTest.cpp ${dir}/db/ShapedRecordsetTest.cpp
          ${dir}/db/PagedRecordsetTest.cpp
  LINKS torvik_platform_db)
torvik_test(test_platform_ui
  SOURCES ${dir}/ui/MessageScriptTest.cpp ${dir}/ui/FieldBinderTest.cpp ${dir}/ui/RecordsetModelTest.cpp
          ${dir}/ui/DisplayFormatTest.cpp ${dir}/ui/KeyFiltersTest.cpp ${dir}/ui/NavigationKeysTest.cpp ${dir}/ui/BoxHelpersTest.cpp
          ${dir}/ui/RecordHelpersTest.cpp ${dir}/ui/FormsTest.cpp ${dir}/ui/UiDriverTest.cpp ${dir}/ui/ProgressRunTest.cpp
          ${dir}/ui/GuardedApplicationTest.cpp ${dir}/ui/MessagesOnceTest.cpp ${dir}/ui/ListBoxTest.cpp ${dir}/ui/QuestionKeysTest.cpp
          ${dir}/ui/ColumnWidthsTest.cpp ${dir}/ui/TallContentsTest.cpp
  LINKS torvik_platform_ui torvik_common)
