# The floor benchmarks build the demo's layout table with datatool's writer.
target_link_libraries(dungeon_bench PRIVATE datatool_commands)
target_compile_definitions(dungeon_bench PRIVATE ROTHMEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
