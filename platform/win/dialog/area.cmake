# The real dialog backend is GTK 3.
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
target_link_libraries(${area_target} PUBLIC PkgConfig::GTK3)
# The launcher's information page is a WebKitGTK view.
pkg_check_modules(WEBKIT2GTK REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
target_link_libraries(${area_target} PUBLIC PkgConfig::WEBKIT2GTK)
