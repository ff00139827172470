set(dir ${CMAKE_CURRENT_LIST_DIR})
# The vendor figures rule comes from the vendors' side; until it is in the posting area a stand-in serves.
set(purchasing_vendor_rule "")
if(NOT EXISTS ${PROJECT_SOURCE_DIR}/src/posting/VendorStatistics.cpp)
  set(purchasing_vendor_rule ${CMAKE_CURRENT_LIST_DIR}/../purchase_posting/VendorStatisticsStandIn.cpp)
endif()
torvik_test(test_purchasing
  SOURCES ${dir}/PurchaseEntryModuleTest.cpp ${dir}/PurchaseWindowTest.cpp ${dir}/ReceivingPostTest.cpp ${purchasing_vendor_rule}
  LINKS torvik_purchasing)
