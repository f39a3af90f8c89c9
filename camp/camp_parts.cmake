# The camp's game interface, balloon and description texts: their sources join the camp library
# through its folder glob; they need the widgets and the store, which the battle brings.
target_link_libraries(camp PUBLIC ui zentlib)
# GCC 12 reports std::regex's own function members as maybe uninitialized at -O1 and above (a
# false report inside <regex>); only the one file that compiles patterns includes it.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/text/wide_pattern.cpp PROPERTIES
  COMPILE_OPTIONS -Wno-maybe-uninitialized)
