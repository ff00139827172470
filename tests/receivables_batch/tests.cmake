set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_receivables_batch
  SOURCES ${dir}/BatchPostingTest.cpp ${dir}/InvoiceBalanceTest.cpp
  LINKS torvik_receivables torvik_reports)
