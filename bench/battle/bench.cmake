# The turn benchmark reads the demo's tables from the build's stage and uses the headless turn
# driver of the battle tests.
target_compile_definitions(battle_bench PRIVATE ROTHMEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
