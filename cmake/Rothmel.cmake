# Build helpers shared by every area folder.

function(rothmel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ROTHMEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Test programs compile without optimisation in the ci preset (Debug): their code is most of
# the build and takes three times as long at -O1, while the code under test keeps the preset's
# flags.
function(rothmel_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
  if(ROTHMEL_SANITIZE)
    # The undefined-behaviour checks are about a third of a test batch's compile and would check
    # the test bodies; the code under test keeps them, and the test code keeps the address checks.
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined,float-cast-overflow)
  endif()
  rothmel_unity_batches(${target} ${ROTHMEL_UNITY_TESTS} 16)
  rothmel_test_paths(${target} paths "kSourceDir=${CMAKE_SOURCE_DIR}" "kBinaryDir=${CMAKE_BINARY_DIR}"
                     "kFixtures=${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # A test's failure names its file by __FILE__, relative to the checkout here: the objects of
  # another checkout are then the same.
  target_compile_options(${target} PRIVATE -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
  get_target_property(precompiled ${target} PRECOMPILE_HEADERS)
  if(precompiled)
    # A precompiled header must come before anything else a source includes.
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/rothmel_test_paths.h)
  else()
    # Found through the include path, so that the compile line names no folder of the checkout.
    target_compile_options(${target} PRIVATE -include rothmel_test_paths.h)
  endif()
endfunction()

# rothmel_test_paths(TARGET PART NAME=PATH ...)
# Defines the named paths of tests/rothmel_test_paths.h for one test program in a source the
# build writes (TARGET_PART.cpp; generator expressions allowed), kept out of the unity batches:
# only that small source names the checkout.
function(rothmel_test_paths target part)
  set(text "// Written by the build for ${target}.\n#include \"rothmel_test_paths.h\"\n")
  foreach(pair IN LISTS ARGN)
    string(FIND "${pair}" "=" split)
    string(SUBSTRING "${pair}" 0 ${split} name)
    math(EXPR start "${split} + 1")
    string(SUBSTRING "${pair}" ${start} -1 value)
    string(APPEND text "const char* const rothmel::test_paths::${name} = \"${value}\";\n")
  endforeach()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_${part}.cpp)
  file(GENERATE OUTPUT ${file} CONTENT "${text}")
  set_source_files_properties(${file} PROPERTIES GENERATED ON SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE ${file})
endfunction()

# Test programs and area libraries compile as unity builds: most of a test file's compile time
# is parsing the same headers (GoogleTest, the area's own), and a library's units instantiate
# the same templates and emit the same inline functions, which under the sanitizers is most of
# the code generation; a batch of files shares that work. File-local names therefore need names
# of their own. A batch includes its files, so GCC takes each for a header and warns of every
# type holding a member of an anonymous-namespace type (subobject linkage), which in a source
# file is harmless. Test programs take sixteen files a batch, which costs about a third less CPU
# than eight (the battle tests: 381 against 544 CPU-seconds); the libraries keep eight.
set(ROTHMEL_UNITY_TESTS ON CACHE BOOL "Compile test programs as batches of combined sources")
set(ROTHMEL_UNITY_LIBRARIES ON CACHE BOOL "Compile the area libraries as batches of combined sources")
function(rothmel_unity_batches target enabled size)
  if(enabled)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# UBSan's default set leaves out float-to-integer overflow, which data can cause.
if(ROTHMEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # GNU ld links the instrumented test programs on one core, several seconds each; lld links the
  # same objects in about a third of the time. Without lld the default linker stays.
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld ROTHMEL_HAVE_LLD)
  if(ROTHMEL_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

if(ROTHMEL_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz programs link the fuzzer itself (fuzz/).
  # The first UBSan report stops the run, so that the fuzzer keeps the input.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Every area library compiles with the same flags, so they share one precompiled header: each
# library building its own spent about ten CPU-seconds and 60 MB apiece.
function(rothmel_shared_pch)
  if(TARGET rothmel_pch)
    return()
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/rothmel_pch.cpp "")
  add_library(rothmel_pch STATIC ${CMAKE_BINARY_DIR}/rothmel_pch.cpp)
  # Every area sits on the platform layer, whose window library (SDL2) adds these to their
  # compiles; a header made without them is refused (-Winvalid-pch).
  target_compile_definitions(rothmel_pch PRIVATE _REENTRANT)
  target_compile_options(rothmel_pch PRIVATE -pthread)
  target_precompile_headers(rothmel_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)
  rothmel_warnings(rothmel_pch)
endfunction()

# rothmel_add_area(NAME [FLAT] [DEPENDS lib...] [EXCLUDE file...])
# One static library per area folder, made of every .cpp below it; FLAT takes the folder's own
# files only, for an area whose rooms are libraries of their own.
function(rothmel_add_area name)
  cmake_parse_arguments(ARG "FLAT" "" "DEPENDS;EXCLUDE" ${ARGN})
  if(ARG_FLAT)
    set(glob GLOB)
  else()
    set(glob GLOB_RECURSE)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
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
  rothmel_shared_pch()
  target_precompile_headers(${name} REUSE_FROM rothmel_pch)
  rothmel_warnings(${name})
  rothmel_unity_batches(${name} ${ROTHMEL_UNITY_LIBRARIES} 8)
  # Subfolders bring their own outside libraries: AREA/**/area.cmake, included here
  # with the library's name in ${area_target}.
  set(area_target ${name})
  file(${glob} fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/area.cmake)
  foreach(fragment IN LISTS fragments)
    include(${fragment})
  endforeach()
endfunction()

# Test programs run as a few processes each rather than one per test: under the sanitizers a
# process start costs more than most tests, and every test program passes run whole.
set(ROTHMEL_TEST_SHARDS 4 CACHE STRING "Processes each test program is split into")

# rothmel_add_gtest_shards(TARGET LABEL [FILTER gtest-filter])
# Registers LABEL.1/N .. LABEL.N/N, each running its share of TARGET's tests (GoogleTest's own
# sharding); FILTER narrows the tests all shards choose from.
function(rothmel_add_gtest_shards target label)
  cmake_parse_arguments(ARG "" "FILTER" "" ${ARGN})
  set(filter_argument)
  if(ARG_FILTER)
    set(filter_argument --gtest_filter=${ARG_FILTER})
  endif()
  math(EXPR last "${ROTHMEL_TEST_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(name ${label}.${number}/${ROTHMEL_TEST_SHARDS})
    add_test(NAME ${name} COMMAND $<TARGET_FILE:${target}> --gtest_brief=1 ${filter_argument})
    set_tests_properties(${name} PROPERTIES LABELS ${label}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ROTHMEL_TEST_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# rothmel_add_tests(AREA [DEPENDS lib...] [DISPLAY_SUITES suite...])
# One GoogleTest binary per area: every .cpp of tests/AREA, registered as shards, except the
# DISPLAY_SUITES, which need a real display: for them the whole binary runs once more under a
# virtual X server (AREA.on_display), so they also meet whatever the other tests leave behind in
# the process.
function(rothmel_add_tests area)
  cmake_parse_arguments(ARG "" "" "DEPENDS;DISPLAY_SUITES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target ${area}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${area} ${ARG_DEPENDS} GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  rothmel_warnings(${target})
  rothmel_test_code(${target})
  if(NOT ARG_DISPLAY_SUITES)
    rothmel_add_gtest_shards(${target} ${area})
    return()
  endif()
  list(TRANSFORM ARG_DISPLAY_SUITES APPEND ".*" OUTPUT_VARIABLE display_filter)
  list(JOIN display_filter ":" display_filter)
  rothmel_add_gtest_shards(${target} ${area} FILTER "-${display_filter}")
  if(ROTHMEL_VIRTUAL_DISPLAY)
    add_test(NAME ${area}.on_display COMMAND ${ROTHMEL_VIRTUAL_DISPLAY} 1280x1024x24 $<TARGET_FILE:${target}>)
    # The desktop libraries a window system loads keep allocations to the end that leak checking
    # cannot tell from ours.
    set_tests_properties(${area}.on_display PROPERTIES LABELS ${area} TIMEOUT 300
                         ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;LIBGL_ALWAYS_SOFTWARE=1;NO_AT_BRIDGE=1"
                         RESOURCE_GROUPS ${ROTHMEL_DISPLAY_GROUP})
  endif()
endfunction()
