set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_frame_company
  SOURCES ${dir}/CompanyCommandsTest.cpp ${dir}/CompanyExitTest.cpp
  LINKS torvik_company torvik_frame)
