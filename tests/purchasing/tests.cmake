set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_purchasing
  SOURCES ${dir}/PurchaseEntryModuleTest.cpp ${dir}/PurchaseWindowTest.cpp ${dir}/ReceivingPostTest.cpp
  LINKS torvik_purchasing)
