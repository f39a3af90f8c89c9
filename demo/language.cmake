# The language record is read from localize.json beside the program, before any archive is
# mounted, so it is copied into the program folder rather than packed.
set(localize_source ${CMAKE_CURRENT_SOURCE_DIR}/program/localize.json)
set(localize_target ${CMAKE_BINARY_DIR}/bin/localize.json)
add_custom_command(OUTPUT ${localize_target}
  COMMAND ${CMAKE_COMMAND} -E copy ${localize_source} ${localize_target}
  DEPENDS ${localize_source}
  VERBATIM)
add_custom_target(demo_localize ALL DEPENDS ${localize_target})
