# The game tables: FLD tables and the two tagged-value documents of the data folder, built by
# datatool from the JSON sources in demo/tables.
file(GLOB table_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tables/*.json)
demo_tool_inputs(datatool datatool_inputs)
set(value_documents btConfig btMotion btParam btPuppet btRange)
foreach(source IN LISTS table_sources)
  get_filename_component(name ${source} NAME_WE)
  # The title's source makes several files of its own (demo/title.cmake).
  if(name STREQUAL "title")
    continue()
  endif()
  if(name IN_LIST value_documents)
    set(command value-build)
  else()
    set(command fld-build)
  endif()
  demo_generate(data/${name}.dat
    COMMAND datatool ${command} ${source} ${DEMO_STAGE}/data/${name}.dat
    DEPENDS ${datatool_inputs} ${source})
endforeach()

# The battle texts, one document per language: data\btText.dat in the language's folder.
foreach(language en-US ja-JP)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/tables/${language}/btText.json)
  demo_generate(${language}/data/btText.dat
    COMMAND datatool value-build ${source} ${DEMO_STAGE}/${language}/data/btText.dat
    DEPENDS ${datatool_inputs} ${source})
endforeach()
