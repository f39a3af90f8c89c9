# The catalogue benchmark plays effect numbers through the catalogue library.
target_link_libraries(effects_bench PRIVATE effects_catalogue)
