set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_sales_credits
  SOURCES ${dir}/CreditReturnTotalsTest.cpp ${dir}/CreditReturnWindowTest.cpp ${dir}/CreditReturnLinesTest.cpp
  LINKS torvik_sales)
