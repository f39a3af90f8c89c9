# Fails when the end-to-end program holds a suite that no ctest entry runs: each suite is its own
# entry, so a new suite left out of the list would never run anywhere.
#   cmake -DPROGRAM=<e2e_tests> -DSUITES=<a|b|c> -P all_suites_listed.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${PROGRAM} --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed: ${status}")
endif()
string(REPLACE "|" ";" listed "${SUITES}")
string(REPLACE "\n" ";" lines "${listing}")
set(missing "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    # A parameterised suite is listed as Instance/Suite.
    string(REGEX REPLACE "^.*/" "" suite "${CMAKE_MATCH_1}")
    if(NOT suite IN_LIST listed)
      list(APPEND missing ${suite})
    endif()
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "end-to-end suites no ctest entry runs (add them to tests/e2e/CMakeLists.txt): ${missing}")
endif()
