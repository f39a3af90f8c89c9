# The effect textures bmp\effect\<name>.png, painted by picturegen from demo/pictures/effect/*.json.
demo_paint_pictures(pictures/effect bmp/effect)
