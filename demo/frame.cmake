# The menus' frame pictures bmp\frame0.png .. frame5.png (fill, side edges, top and bottom edges,
# corners, marks, sideways arrows), drawn by framesheet; start-up loads the first five as the frame
# menus' default frame. The frame definition data\mainFrame.dat comes from demo/frame/mainFrame.json.
foreach(piece RANGE 5)
  demo_generate(bmp/frame${piece}.png
    COMMAND framesheet ${piece} ${DEMO_STAGE}/bmp/frame${piece}.png
    DEPENDS framesheet)
endforeach()
demo_generate(bmp/gridmarks.png
  COMMAND framesheet 6 ${DEMO_STAGE}/bmp/gridmarks.png
  DEPENDS framesheet)

set(frame_source ${CMAKE_CURRENT_SOURCE_DIR}/frame/mainFrame.json)
demo_tool_inputs(datatool datatool_inputs)
demo_generate(data/mainFrame.dat
  COMMAND datatool frame-build ${frame_source} ${DEMO_STAGE}/data/mainFrame.dat
  DEPENDS ${datatool_inputs} ${frame_source})

# The balloon frame (bmp\balloon.png, a 4 x 4 grid of cells with the tail in the last column) and
# the image font's digit sheet (bmp\digits.png), painted by picturegen from demo/pictures/menu.
file(GLOB menu_recipes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/pictures/menu/*.json)
foreach(recipe IN LISTS menu_recipes)
  get_filename_component(name ${recipe} NAME_WE)
  demo_generate(bmp/${name}.png
    COMMAND picturegen ${recipe} ${DEMO_STAGE}/bmp/${name}.png
    DEPENDS picturegen ${recipe})
endforeach()
