# Pictures of the configuration dialog's pages (bmp\dialog\<name>.png), painted by picturegen from
# demo/pictures/dialog/*.json: the message page's gradient beside its opacity slider.
demo_paint_pictures(pictures/dialog bmp/dialog)
