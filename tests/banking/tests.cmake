set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_banking
  SOURCES ${dir}/BankPostingTest.cpp ${dir}/BankTransactionWindowTest.cpp ${dir}/BankSetupWindowTest.cpp
  LINKS torvik_banking)
