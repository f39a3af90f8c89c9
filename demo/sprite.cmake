# Sprites (sprite\<name>.spr) built by spritetool from demo/sprite/*.json, and the pictures they
# cut their cells from and the message window's back (MsgBack.png), painted by picturegen from
# demo/pictures/*.json into the same folder;
# scene backgrounds (bmp\visual\<name>.png) painted from demo/pictures/visual/*.json, and the
# transition rules (bmp\trans\<name>.png, alpha rising where the picture appears first) from
# demo/pictures/trans/*.json.
file(GLOB sprite_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sprite/*.json)
foreach(source IN LISTS sprite_sources)
  get_filename_component(name ${source} NAME_WE)
  demo_generate(sprite/${name}.spr
    COMMAND spritetool build ${source} ${DEMO_STAGE}/sprite/${name}.spr
    DEPENDS spritetool ${source})
endforeach()
# The battle units' sprites (sprite\unit\<name>.spr) and the battle's own (sprite\battle\<name>.spr,
# the thrown item) with their cell sheets beside them.
foreach(folder unit battle)
  file(GLOB folder_sprite_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sprite/${folder}/*.json)
  foreach(source IN LISTS folder_sprite_sources)
    get_filename_component(name ${source} NAME_WE)
    demo_generate(sprite/${folder}/${name}.spr
      COMMAND spritetool build ${source} ${DEMO_STAGE}/sprite/${folder}/${name}.spr
      DEPENDS spritetool ${source})
    set(recipe ${CMAKE_CURRENT_SOURCE_DIR}/pictures/${name}.json)
    demo_generate(sprite/${folder}/${name}.png
      COMMAND picturegen ${recipe} ${DEMO_STAGE}/sprite/${folder}/${name}.png
      DEPENDS picturegen ${recipe})
  endforeach()
endforeach()
foreach(name lantern lanternlink voice msgparts indicator MsgBack runner)
  set(recipe ${CMAKE_CURRENT_SOURCE_DIR}/pictures/${name}.json)
  demo_generate(sprite/${name}.png
    COMMAND picturegen ${recipe} ${DEMO_STAGE}/sprite/${name}.png
    DEPENDS picturegen ${recipe})
endforeach()
file(GLOB visual_recipes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/pictures/visual/*.json)
foreach(recipe IN LISTS visual_recipes)
  get_filename_component(name ${recipe} NAME_WE)
  demo_generate(bmp/visual/${name}.png
    COMMAND picturegen ${recipe} ${DEMO_STAGE}/bmp/visual/${name}.png
    DEPENDS picturegen ${recipe})
endforeach()
file(GLOB trans_recipes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/pictures/trans/*.json)
foreach(recipe IN LISTS trans_recipes)
  get_filename_component(name ${recipe} NAME_WE)
  demo_generate(bmp/trans/${name}.png
    COMMAND picturegen ${recipe} ${DEMO_STAGE}/bmp/trans/${name}.png
    DEPENDS picturegen ${recipe})
endforeach()
