# The battle benchmarks read the demo's tables from the build's staged demo data (the demo_data
# target); the turn benchmark also uses the headless turn driver of the battle tests.
target_compile_definitions(battle_bench PRIVATE ROTHMEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
