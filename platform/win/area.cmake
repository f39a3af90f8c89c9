# The main window and its events come from SDL2, and the message boxes where GTK cannot show them.
if(NOT TARGET PkgConfig::SDL2)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()
target_link_libraries(${area_target} PUBLIC PkgConfig::SDL2)
# Taking a window's icon away again goes to X11 itself.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(${area_target} PUBLIC PkgConfig::X11)
