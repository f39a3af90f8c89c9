// The script functions of the party's growth resources on the game data store: the player's and
// the companions' youkon, the companions' youriki and its ranks.
#pragma once

struct lua_State;

namespace rothmel::bindings {

void RegisterGrowthFunctions(lua_State* L);

}  // namespace rothmel::bindings
