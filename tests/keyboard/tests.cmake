# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
# The windows as the program shows them: inside the main window, with its menu table.
torvik_test(test_keyboard
  SOURCES ${dir}/WindowKeysTest.cpp ${dir}/DocumentClosingTest.cpp ${PROJECT_SOURCE_DIR}/app/MenuTable.cpp
  LINKS torvik_frame torvik_setup torvik_ledger torvik_customers torvik_inventory torvik_payroll_menu torvik_sales
        torvik_banking torvik_receivables torvik_vendors torvik_purchasing torvik_payments)
target_include_directories(test_keyboard PRIVATE ${PROJECT_SOURCE_DIR}/app)
# The windows once more on a 1920x1080 screen scaled by 1.5, the screen a high-density laptop has.
add_test(NAME "test_keyboard:high_density" COMMAND test_keyboard "--gtest_filter=*OnAScreenScaledByOneAndAHalf*")
set_tests_properties("test_keyboard:high_density" PROPERTIES TIMEOUT 300 ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${dir}/screen-1920x1080.json;QT_SCALE_FACTOR=1.5;QTWEBENGINE_DISABLE_SANDBOX=1")
