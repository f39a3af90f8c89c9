# The floors' pictures: the area frame bmp\battle\<name>.png painted by picturegen from
# demo/pictures/battle/*.json. The field models and settings are plain files under files/mesh.
file(GLOB battle_recipes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/pictures/battle/*.json)
foreach(recipe IN LISTS battle_recipes)
  get_filename_component(name ${recipe} NAME_WE)
  demo_generate(bmp/battle/${name}.png
    COMMAND picturegen ${recipe} ${DEMO_STAGE}/bmp/battle/${name}.png
    DEPENDS picturegen ${recipe})
endforeach()
