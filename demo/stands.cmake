# Characters of the scenes as pictures: stands (bmp\stand\<name>.png; a name with an "r" or "l"
# picture per side of the screen) and faces beside the message text (bmp\face\<name>.png),
# painted by picturegen from demo/pictures/stand/*.json and demo/pictures/face/*.json.
foreach(kind stand face)
  file(GLOB recipes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/pictures/${kind}/*.json)
  foreach(recipe IN LISTS recipes)
    get_filename_component(name ${recipe} NAME_WE)
    demo_generate(bmp/${kind}/${name}.png
      COMMAND picturegen ${recipe} ${DEMO_STAGE}/bmp/${kind}/${name}.png
      DEPENDS picturegen ${recipe})
  endforeach()
endforeach()
