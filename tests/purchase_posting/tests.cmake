set(dir ${CMAKE_CURRENT_LIST_DIR})
# The vendor figures rule comes from the vendors' side; until it is in the posting area a stand-in serves.
set(purchase_posting_vendor_rule "")
if(NOT EXISTS ${PROJECT_SOURCE_DIR}/src/posting/VendorStatistics.cpp)
  set(purchase_posting_vendor_rule ${dir}/VendorStatisticsStandIn.cpp)
endif()
torvik_test(test_purchase_posting
  SOURCES ${dir}/PurchasePostingExamples.cpp ${dir}/GoldenPurchasePostingTest.cpp ${dir}/PurchasePostingRulesTest.cpp
    ${dir}/PurchasePostingSafetyTest.cpp ${dir}/PurchaseBatchTest.cpp ${purchase_posting_vendor_rule}
  LINKS torvik_posting)
