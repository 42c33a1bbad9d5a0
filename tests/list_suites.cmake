# Run after each link of the test program (cmake -P): asks it for its tests and writes the names of their suites
# to OUTPUT as a CMake list, `set(glimra_test_suites "Suite;Prefix/Suite;...")`, for the test registration to read.
#   cmake -D TEST_PROGRAM=path -D OUTPUT=path [-D TIMEOUT=seconds] -P tests/list_suites.cmake
if(NOT TEST_PROGRAM OR NOT OUTPUT)
  message(FATAL_ERROR "list_suites.cmake needs TEST_PROGRAM and OUTPUT")
endif()
if(NOT TIMEOUT)
  set(TIMEOUT 60)
endif()

execute_process(COMMAND "${TEST_PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT ${TIMEOUT})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_PROGRAM} --gtest_list_tests failed (${status}):\n${errors}${listing}")
endif()

# A suite's line starts in the first column and ends its name with a dot ("Suite." or, for a parameterised or
# typed suite, "Prefix/Suite." and "Suite/0.  # TypeParam = ..."); its cases follow, indented.
set(suites "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${TEST_PROGRAM} lists no test suite:\n${listing}")
endif()

# Written only when it changed, so that ctest's view of the tests moves only with them.
set(content "set(glimra_test_suites [==[${suites}]==])\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
