# The Japanese scripts (demo/script/ja-JP/*.scb, kept in UTF-8) written into the stage's
# ja-JP\script\ in code page 932, which the game sets as the scripts' text encoding in Japanese.
file(GLOB japanese_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/script/ja-JP/*.scb)
foreach(source IN LISTS japanese_scripts)
  get_filename_component(name ${source} NAME)
  demo_generate(ja-JP/script/${name}
    COMMAND iconv -f UTF-8 -t CP932 -o ${DEMO_STAGE}/ja-JP/script/${name} ${source}
    DEPENDS ${source})
endforeach()
