// The party's script functions on the game data store: the players present and the active one,
// the player's level and experience, the companions (valets) with their levels, experience and
// active state.
#pragma once
#include <cstdint>

struct lua_State;

namespace rothmel::bindings {

void RegisterPartyFunctions(lua_State* L);

// The present player after (forward) or before the active one in ascending id order, wrapping
// around; an active id that is not present starts from the lowest. 0 when nobody is present or
// the neighbour is the active player itself.
std::int32_t NeighbourPlayer(bool forward);

}  // namespace rothmel::bindings
