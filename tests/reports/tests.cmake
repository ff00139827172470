# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_reports
  SOURCES ${dir}/ReportEngineTest.cpp ${dir}/ReportParamsTest.cpp ${dir}/ReportFormatTest.cpp
          ${dir}/UserParamTest.cpp ${dir}/ReportRunTest.cpp ${dir}/ShippedTemplatesTest.cpp ${dir}/ReportStreamTest.cpp ${dir}/SheetWriterTest.cpp ${dir}/SheetFilesTest.cpp
          ${dir}/TemplateClassesTest.cpp ${dir}/ReportReadTest.cpp ${dir}/data/reports_test.qrc
  LINKS torvik_reports torvik_frame torvik_receivables_engine torvik_purchasing_engine PkgConfig::QPDF)
# qpdf's own smart pointer is left for the standard one.
target_compile_definitions(test_reports PRIVATE POINTERHOLDER_TRANSITION=4)
