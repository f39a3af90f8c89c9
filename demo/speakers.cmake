# The speaker-name table data\mainName.dat, built by datatool from demo/speakers/mainName.json:
# the shown name and name colour of each speaker key the scene scripts use.
set(speakers_source ${CMAKE_CURRENT_SOURCE_DIR}/speakers/mainName.json)
demo_tool_inputs(datatool datatool_inputs)
demo_generate(data/mainName.dat
  COMMAND datatool name-build ${speakers_source} ${DEMO_STAGE}/data/mainName.dat
  DEPENDS ${datatool_inputs} ${speakers_source})
