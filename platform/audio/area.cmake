# Sound output through OpenAL Soft; Ogg Vorbis and MPEG audio decoders.
pkg_check_modules(AV_OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(AV_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(AV_MPG123 REQUIRED IMPORTED_TARGET libmpg123)
target_link_libraries(${area_target} PUBLIC PkgConfig::AV_OPENAL PkgConfig::AV_VORBISFILE PkgConfig::AV_MPG123)
