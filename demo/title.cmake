# The title screen: its data files (items, animations, gallery names, balloons, pages, scramble
# code) built by datatool from demo/tables/title.json, its pictures (bmp\title\) painted by
# picturegen, and the staff roll file (data\staffroll.dat) from demo/title/staffroll.json.
set(title_source ${CMAKE_CURRENT_SOURCE_DIR}/tables/title.json)
demo_tool_inputs(datatool datatool_inputs)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${title_source})
file(READ ${title_source} title_json)
string(JSON title_file_count LENGTH "${title_json}" files)
math(EXPR title_last "${title_file_count} - 1")
foreach(index RANGE ${title_last})
  string(JSON file MEMBER "${title_json}" files ${index})
  demo_generate(data/${file}.dat
    COMMAND datatool title-build ${title_source} ${file} ${DEMO_STAGE}/data/${file}.dat
    DEPENDS ${datatool_inputs} ${title_source})
endforeach()

set(staff_source ${CMAKE_CURRENT_SOURCE_DIR}/title/staffroll.json)
demo_generate(data/staffroll.dat
  COMMAND datatool ssr-build ${staff_source} ${DEMO_STAGE}/data/staffroll.dat
  DEPENDS ${datatool_inputs} ${staff_source})

demo_paint_pictures(pictures/title bmp/title)
