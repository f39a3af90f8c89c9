# Lua 5.1 from Debian; tolua++'s run time is a static library without a pkg-config file.
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
find_library(TOLUAPP_LIBRARY NAMES tolua++5.1 REQUIRED)
find_path(TOLUAPP_INCLUDE_DIR tolua++.h REQUIRED)
target_include_directories(${area_target} PUBLIC ${TOLUAPP_INCLUDE_DIR})
target_link_libraries(${area_target} PUBLIC ${TOLUAPP_LIBRARY} PkgConfig::LUA51)
