set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_frame
  SOURCES
    ${dir}/CalculatorTest.cpp ${dir}/CalendarTest.cpp ${dir}/CloseCompanyTest.cpp ${dir}/ClosingTest.cpp
    ${dir}/DeskToolsTest.cpp ${dir}/MainWindowTest.cpp ${dir}/PlacementTest.cpp ${dir}/StartTest.cpp
    ${dir}/WindowLookTest.cpp ${dir}/KeyboardAccessTest.cpp
  LINKS torvik_frame torvik_common)
