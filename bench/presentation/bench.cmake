# The puppet benchmark loads the demo walker and sprite unit from the preset's staged demo data
# (the demo_data target).
target_compile_definitions(presentation_bench PRIVATE ROTHMEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
