# Build helpers shared by every area folder.

function(rothmel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ROTHMEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# UBSan's default set leaves out float-to-integer overflow, which data can cause.
if(ROTHMEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

if(ROTHMEL_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz programs link the fuzzer itself (fuzz/).
  # The first UBSan report stops the run, so that the fuzzer keeps the input.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# rothmel_add_area(NAME [DEPENDS lib...] [EXCLUDE file...])
# One static library per area folder, made of every .cpp below it.
function(rothmel_add_area name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT sources)
    # A folder of headers only so far: still a real library, so fragments can link to it.
    set(sources ${CMAKE_BINARY_DIR}/empty.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  target_precompile_headers(${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)
  rothmel_warnings(${name})
  # Subfolders bring their own outside libraries: AREA/**/area.cmake, included here
  # with the library's name in ${area_target}.
  set(area_target ${name})
  file(GLOB_RECURSE fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/area.cmake)
  foreach(fragment IN LISTS fragments)
    include(${fragment})
  endforeach()
endfunction()

# rothmel_add_tests(AREA [DEPENDS lib...])
# One GoogleTest binary per area: every .cpp of tests/AREA.
function(rothmel_add_tests area)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target ${area}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${area} ${ARG_DEPENDS} GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    ROTHMEL_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    ROTHMEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ROTHMEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)
  rothmel_warnings(${target})
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${area})
endfunction()
