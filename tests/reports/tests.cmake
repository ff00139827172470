set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_reports
  SOURCES ${dir}/ReportEngineTest.cpp ${dir}/ReportParamsTest.cpp ${dir}/ReportFormatTest.cpp
          ${dir}/UserParamTest.cpp ${dir}/ReportRunTest.cpp ${dir}/ShippedTemplatesTest.cpp ${dir}/ReportStreamTest.cpp ${dir}/data/reports_test.qrc
  LINKS torvik_reports torvik_frame)
