# Rig2D characters (model\<name>\) built by rigtool from demo/model/<name>.rig.json, each read back
# through the Core and the framework by `rigtool check` before it is packed.
set(demo_tool_formats_rigtool rig2d/core/*.cpp rig2d/core/*.h rig2d/framework/*.cpp rig2d/framework/*.h
    tools/picturegen/picture_recipe.* platform/image/*.cpp platform/image/*.h)
demo_tool_inputs(rigtool rigtool_inputs)
file(GLOB character_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/model/*.rig.json)
foreach(source IN LISTS character_sources)
  get_filename_component(file ${source} NAME)
  string(REGEX REPLACE "\\.rig\\.json$" "" name ${file})
  set(folder ${DEMO_STAGE}/model/${name})
  set(settings ${folder}/${name}.rigmodel.json)
  add_custom_command(OUTPUT ${settings}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder}
    COMMAND rigtool build ${source} ${folder}
    COMMAND rigtool check ${folder}
    DEPENDS ${source} ${rigtool_inputs}
    COMMENT "Building the Rig2D character ${name}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY DEMO_OUTPUTS ${settings})
endforeach()
