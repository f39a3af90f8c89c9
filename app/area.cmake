# The sound cache reads the voice table of the game tables.
target_link_libraries(${area_target} PUBLIC zentlib)
