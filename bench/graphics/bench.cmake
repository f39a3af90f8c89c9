# The field frame benchmark draws the demo's cave room from the preset's staged demo data (the
# demo_data target).
target_compile_definitions(graphics_bench PRIVATE ROTHMEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
