# The floors' pictures: the area frame bmp\battle\<name>.png painted by picturegen from
# demo/pictures/battle/*.json. The field models and settings are plain files under files/mesh.
demo_paint_pictures(pictures/battle bmp/battle)
