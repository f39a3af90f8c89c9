# The device draws with OpenGL (through libepoxy) into SDL2 windows.
if(NOT TARGET PkgConfig::SDL2)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
target_link_libraries(${area_target} PUBLIC PkgConfig::SDL2 PkgConfig::EPOXY)
