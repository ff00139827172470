set(dir ${CMAKE_CURRENT_LIST_DIR})
torvik_test(test_platform_db
  SOURCES ${dir}/db/MoneyTest.cpp ${dir}/db/ConnectionStringTest.cpp ${dir}/db/DialectTest.cpp
          ${dir}/db/DatabaseTest.cpp ${dir}/db/RecordsetTest.cpp ${dir}/db/ShapedRecordsetTest.cpp
  LINKS torvik_platform_db)
