# Every outside library comes from Debian; scripts/deps lists the packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
find_package(ICU REQUIRED COMPONENTS uc i18n data)
find_package(Iconv REQUIRED)
