# The real dialog backend is GTK 3.
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
target_link_libraries(${area_target} PUBLIC PkgConfig::GTK3 ${CMAKE_DL_LIBS})
# The launcher's information page is a WebKitGTK view, in a library of its own that the first
# page loads: WebKitGTK brings about a hundred libraries a start would otherwise load.
pkg_check_modules(WEBKIT2GTK REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
set(web_view_folder ${CMAKE_CURRENT_LIST_DIR})
add_library(rothmel_web_view MODULE ${web_view_folder}/web_view_module.cpp ${web_view_folder}/web_address.cpp
                                    ${web_view_folder}/../utf16.cpp)
target_include_directories(rothmel_web_view PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(rothmel_web_view PRIVATE PkgConfig::GTK3 PkgConfig::WEBKIT2GTK)
set_target_properties(rothmel_web_view PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
                                                  PREFIX "lib" OUTPUT_NAME rothmel_web_view
                                                  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
rothmel_warnings(rothmel_web_view)
add_dependencies(${area_target} rothmel_web_view)
