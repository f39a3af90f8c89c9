// What a battle leaves behind when it ends: the companions that stay in the party (passive 131)
// are listed as active again, and what it loaded (the field's models, its puppets' definitions
// and trail textures) is kept for the next battle in the script global "btl_backuped_resource"
// until the next battle is set up or released.
#pragma once

struct lua_State;

namespace rothmel::core {
class has_3d_t;
}
namespace rothmel::Interface {
class implement_t;
}

namespace rothmel::battle {

class system_t;

// Every living companion of the chain that has passive 131 joins the active companions.
void return_lasting_companions(system_t& system);
// The script host's state; null while no script system runs.
lua_State* battle_script_state();
// The field's resources and those of every actor's puppet, held by the script global (nothing
// without a script state); an empty holder for a battle that never had a floor.
void keep_battle_resources(lua_State* L, core::has_3d_t& layer, Interface::implement_t* presentation);
// The script global let go and the script's garbage collected (nothing without a script state).
void drop_battle_resources(lua_State* L);

}  // namespace rothmel::battle
