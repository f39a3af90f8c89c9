# The real dialog backend is GTK 3.
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
target_link_libraries(${area_target} PUBLIC PkgConfig::GTK3)
