# The main window and its events come from SDL2, and the message boxes where GTK cannot show them.
if(NOT TARGET PkgConfig::SDL2)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()
target_link_libraries(${area_target} PUBLIC PkgConfig::SDL2)
