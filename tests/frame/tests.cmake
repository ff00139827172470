# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_frame
  SOURCES
    ${dir}/CalculatorTest.cpp ${dir}/CalendarTest.cpp ${dir}/CloseCompanyTest.cpp ${dir}/ClosingTest.cpp
    ${dir}/DeskToolsTest.cpp ${dir}/MainWindowTest.cpp ${dir}/PlacementTest.cpp ${dir}/StartTest.cpp
    ${dir}/WindowLookTest.cpp ${dir}/KeyboardAccessTest.cpp ${dir}/CommandLineTest.cpp
  LINKS torvik_frame torvik_common)
# The command line is tried on the program itself.
add_dependencies(test_frame torvik)
target_compile_definitions(test_frame PRIVATE TORVIK_PROGRAM="$<TARGET_FILE:torvik>" TORVIK_VERSION="${PROJECT_VERSION}")
