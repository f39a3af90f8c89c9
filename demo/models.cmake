# Models (mesh\<folder>\<name>.x, the thrown ball among them) built by meshtool from
# demo/models/*.json, their textures painted by picturegen from demo/models/textures/*.json beside
# them, and the inline-icon sheet bmp\icon.png.
set(model_folders hero obj walker enemy sword enemy cave_roomway map/cave cave_roomwayB map/cave cave_room map/cave
    space_stone01 effect space_stone02 effect arrow01 obj crush_break obj obj033 effect ice04 effect
    kunai obj syuriken obj rock01 obj CH490ZASHIKIW_WEAPON enemy
    eftest_tornad effect caves_05a map/lantern caves_05b map/lantern caves_bg05a map/lantern
    hall_05a map/lantern floor_item obj stairs_down obj floor_trap obj stalagmite obj
    valet obj warden enemy trap_spikes obj trap_pitfall obj)
demo_tool_inputs(meshtool meshtool_inputs)
while(model_folders)
  list(POP_FRONT model_folders name folder)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/models/${name}.json)
  demo_generate(mesh/${folder}/${name}.x
    COMMAND meshtool build ${source} ${DEMO_STAGE}/mesh/${folder}/${name}.x
    DEPENDS meshtool ${source} ${meshtool_inputs})
endwhile()
# The wall models of each cave field (<field>_01a.x .. <field>_14a.x, but for the floor's 05),
# written by meshtool from one kit source demo/models/<field>_walls.json.
foreach(field caves hall)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/models/${field}_walls.json)
  set(folder ${DEMO_STAGE}/mesh/map/lantern)
  set(outputs)
  foreach(shape 01 02 03 04 06 07 08 09 10 11 12 13 14)
    list(APPEND outputs ${folder}/${field}_${shape}a.x)
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND meshtool kit ${source} ${folder}
    DEPENDS meshtool ${source} ${meshtool_inputs}
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY DEMO_OUTPUTS ${outputs})
endforeach()
set(model_textures hero_skin obj @hero_metal obj hero_cloth obj walker_hide enemy walker_eyes_open enemy
    walker_eyes_shut enemy walker_eyes_angry enemy cave_floor map/cave
    cave_wall map/cave cave_stalagmite map/cave cave_water map/cave cave_water_n map/cave cave_moss map/cave cave_moss_mix map/cave
    lantern_glow0 map/cave lantern_glow1 map/cave lantern_glow2 map/cave lantern_glow3 map/cave
    cave_rune map/cave cave_crystal map/cave cave_crystal_n map/cave cave_crystal_cube map/cave
    cave_bg map/cave cave_sky map/cave cave_floor map/lantern cave_face map/lantern
    cave_rock_top map/lantern)
while(model_textures)
  list(POP_FRONT model_textures name folder)
  set(recipe ${CMAKE_CURRENT_SOURCE_DIR}/models/textures/${name}.json)
  demo_generate(mesh/${folder}/${name}.png
    COMMAND picturegen ${recipe} ${DEMO_STAGE}/mesh/${folder}/${name}.png
    DEPENDS picturegen ${recipe})
endwhile()
demo_generate(bmp/icon.png
  COMMAND picturegen ${CMAKE_CURRENT_SOURCE_DIR}/models/textures/icon.json ${DEMO_STAGE}/bmp/icon.png
  DEPENDS picturegen ${CMAKE_CURRENT_SOURCE_DIR}/models/textures/icon.json)
