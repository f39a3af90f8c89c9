# The main window, its events and message boxes come from SDL2.
if(NOT TARGET PkgConfig::SDL2)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()
target_link_libraries(${area_target} PUBLIC PkgConfig::SDL2)
