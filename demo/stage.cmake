# The lists the test stage plays (stage\<name>.json), copied as they are.
file(GLOB stage_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/stage/*.json)
foreach(list IN LISTS stage_lists)
  get_filename_component(name ${list} NAME)
  demo_generate(stage/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${list} ${DEMO_STAGE}/stage/${name}
    DEPENDS ${list})
endforeach()
