# The camp's game interface, balloon and description texts: their sources join the camp library
# through its folder glob; they need the widgets and the store, which the battle brings.
target_link_libraries(camp PUBLIC ui zentlib)
