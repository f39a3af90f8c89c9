# The cursor table data\mainCursor.dat, built by datatool from demo/cursor/mainCursor.json, and
# the sheet picture of each record that has one (bmp\<image>.png), drawn by cursorsheet from the
# built table so that cells and hot spots match what the game reads.
set(cursor_source ${CMAKE_CURRENT_SOURCE_DIR}/cursor/mainCursor.json)
set(cursor_table ${DEMO_STAGE}/data/mainCursor.dat)
demo_tool_inputs(datatool datatool_inputs)
demo_tool_inputs(cursorsheet cursorsheet_inputs)
demo_generate(data/mainCursor.dat
  COMMAND datatool cursor-build ${cursor_source} ${cursor_table}
  DEPENDS ${datatool_inputs} ${cursor_source})

# The sheet names come from the source; CMake runs again when it changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${cursor_source})
file(READ ${cursor_source} cursor_json)
string(JSON cursor_count LENGTH "${cursor_json}" records)
set(cursor_sheets "")
if(cursor_count GREATER 0)
  math(EXPR cursor_last "${cursor_count} - 1")
  foreach(index RANGE ${cursor_last})
    string(JSON image GET "${cursor_json}" records ${index} image)
    if(NOT image MATCHES "^\\*" AND NOT image IN_LIST cursor_sheets)
      list(APPEND cursor_sheets ${image})
    endif()
  endforeach()
endif()
foreach(image IN LISTS cursor_sheets)
  demo_generate(bmp/${image}.png
    COMMAND cursorsheet ${cursor_table} ${image} ${DEMO_STAGE}/bmp/${image}.png
    DEPENDS ${cursorsheet_inputs} ${cursor_table})
endforeach()
