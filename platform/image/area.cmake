find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
# Targa and run-length-encoded bitmaps: gdk-pixbuf's loaders, the library GTK 3 already brings.
pkg_check_modules(GDK_PIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)
target_link_libraries(${area_target} PUBLIC PNG::PNG JPEG::JPEG PkgConfig::GDK_PIXBUF)
