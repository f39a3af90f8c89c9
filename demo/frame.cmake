# The frame menus' pictures bmp\frame0.png .. frame4.png (fill, side edges, top and bottom edges,
# corners, marks), drawn by framesheet; start-up loads them as the menus' default frame.
foreach(piece RANGE 4)
  demo_generate(bmp/frame${piece}.png
    COMMAND framesheet ${piece} ${DEMO_STAGE}/bmp/frame${piece}.png
    DEPENDS framesheet)
endforeach()
