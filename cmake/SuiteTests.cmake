# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Read by ctest before it runs (see torvik_test()): asks one test program for its tests and adds one ctest
# test per test suite and backend. A program then starts once per suite instead of once per test case;
# its start (loading Qt and the browser engine) costs more than most of the tests it runs.
#   TORVIK_TEST_PROGRAM  the test program
#   TORVIK_TEST_TARGET   its target name, the prefix of the ctest names
#   TORVIK_TEST_ENV      the environment of every test
#   TORVIK_TEST_TIMEOUT  seconds a suite may take
execute_process(COMMAND "${TORVIK_TEST_PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listed TIMEOUT 60)
if(NOT listed EQUAL 0)
  # Shows the program's failure as a failing test instead of a silently empty list.
  add_test("${TORVIK_TEST_TARGET}:listing" "${TORVIK_TEST_PROGRAM}" --gtest_list_tests)
  return()
endif()

string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(groups "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)")
    # A test of a suite that runs once per backend ends in /<backend>: each backend is its own group.
    if(CMAKE_MATCH_1 MATCHES "/([^/]+)$")
      list(APPEND groups "${suite}.*/${CMAKE_MATCH_1}")
    else()
      list(APPEND groups "${suite}.*")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES groups)

foreach(group IN LISTS groups)
  set(name "${TORVIK_TEST_TARGET}:${group}")
  add_test("${name}" "${TORVIK_TEST_PROGRAM}" "--gtest_filter=${group}")
  set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${TORVIK_TEST_ENV}" TIMEOUT ${TORVIK_TEST_TIMEOUT})
endforeach()
