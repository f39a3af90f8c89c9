# The battle benchmarks read the demo's tables from the build's staged demo data (the demo_data
# target); the turn benchmark also uses the headless turn driver of the battle tests, the AI
# benchmark battlesim's scenario battles.
target_compile_definitions(battle_bench PRIVATE ROTHMEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
target_link_libraries(battle_bench PRIVATE battlesim_scenario)
# The AI benchmark records the target enumerations an act makes: every call of
# collect_targets_with_roll from the battle library goes through its recorder.
target_link_options(battle_bench PRIVATE
  -Wl,--wrap=_ZN7rothmel6battle5logic25collect_targets_with_rollERKNS_4info10skillinf_tERKNS1_12skill_roll_tERNS0_4unit6unit_tEibb)
