// The battle's script functions: creating, building, running and releasing the battle, the floor
// position and names, the party's placement, units added by script, the floor's population and
// the camera looks. One registrar adds them all to every new script state.
#pragma once

struct lua_State;

namespace rothmel::battle {

void RegisterBattleScriptFunctions(lua_State* L);
// Adds the registrar to the script engine's groups (start-up).
void InstallBattleScript();
// The store's links to the battle: a game reset releases the battle, and the item rules see
// whether one runs (start-up).
void InstallBattleStoreLinks();

}  // namespace rothmel::battle
