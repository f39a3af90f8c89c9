# The archive benchmark builds its archive with paktool's writer.
target_link_libraries(base_bench PRIVATE pak_writer)
