set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_sales_posting
  SOURCES ${dir}/SalesPostingExamples.cpp ${dir}/GoldenPostingTest.cpp
    ${dir}/PostingSafetyTest.cpp ${dir}/PostingRulesTest.cpp ${dir}/PostingReadTest.cpp ${dir}/TermsDiscountTest.cpp
  LINKS torvik_sales torvik_inventory)
