# The update benchmark builds the demo's guide with rigtool from its source.
target_link_libraries(rig2d_bench PRIVATE rigtool_commands)
target_compile_definitions(rig2d_bench PRIVATE ROTHMEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
