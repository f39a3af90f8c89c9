# The lists the test stage plays (stage\<name>.json), copied as they are.
file(GLOB stage_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/stage/*.json)
foreach(list IN LISTS stage_lists)
  get_filename_component(name ${list} NAME)
  demo_generate(stage/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${list} ${DEMO_STAGE}/stage/${name}
    DEPENDS ${list})
endforeach()

# The demo's saved battle (files/battle.json, the data tool's JSON form) as the tagged document a
# save holds: the units' battle view restores it (stage\battle.dat).
demo_tool_inputs(datatool datatool_inputs)
demo_generate(stage/battle.dat
  COMMAND datatool value-build ${CMAKE_CURRENT_SOURCE_DIR}/files/battle.json ${DEMO_STAGE}/stage/battle.dat
  DEPENDS ${datatool_inputs} ${CMAKE_CURRENT_SOURCE_DIR}/files/battle.json)
