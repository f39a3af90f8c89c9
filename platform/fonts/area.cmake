pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(${area_target} PUBLIC PkgConfig::FONTCONFIG)
