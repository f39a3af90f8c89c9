# Requests to web services go through libcurl (HTTPS, verified).
pkg_check_modules(NET_CURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(${area_target} PRIVATE PkgConfig::NET_CURL)
# Secrets (the service account) go to the desktop's secret store.
pkg_check_modules(NET_SECRET REQUIRED IMPORTED_TARGET libsecret-1)
target_link_libraries(${area_target} PRIVATE PkgConfig::NET_SECRET)
