set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_receivables
  SOURCES ${dir}/ReceiptPostingTest.cpp ${dir}/CashReceiptsWindowTest.cpp ${dir}/CashReceiptsKeysTest.cpp
  LINKS torvik_receivables torvik_ledger)
