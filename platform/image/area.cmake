find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
target_link_libraries(${area_target} PUBLIC PNG::PNG JPEG::JPEG)
