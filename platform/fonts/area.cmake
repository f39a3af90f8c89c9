pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
target_link_libraries(${area_target} PUBLIC PkgConfig::FONTCONFIG PkgConfig::FREETYPE PkgConfig::HARFBUZZ)
