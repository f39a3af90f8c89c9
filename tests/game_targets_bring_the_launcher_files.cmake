# Fails when the targets ./run.sh builds (the game and its data) do not make every file the
# launcher opens beside the program: its information page, the manual and the language record.
#   cmake -DNINJA=<ninja> -DBINARY_DIR=<build dir> -P game_targets_bring_the_launcher_files.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${NINJA} -C ${BINARY_DIR} -t commands brenmora2 demo_data
                OUTPUT_VARIABLE commands RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ninja -t commands failed: ${status}")
endif()
set(missing "")
foreach(file doc/index.html doc/manual.pdf doc/ja-JP/index.html doc/ja-JP/manual.pdf localize.json)
  string(FIND "${commands}" "${BINARY_DIR}/bin/${file}" at)
  if(at EQUAL -1)
    list(APPEND missing bin/${file})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "the game's targets do not make: ${missing}")
endif()
