# The update benchmark writes its model with rigtool's mold3 writer.
target_link_libraries(rig2d_bench PRIVATE mold3_writer)
