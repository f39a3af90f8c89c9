// The battle's script functions that read and flag the running battle from outside it: the
// floor table's queries, the player's cell, the enemies, the latest result, the party's rows a
// battle refuses or drives, and the rows that keep old scripts working with fixed answers. Each
// answers its neutral value when no battle runs.
#pragma once
#include <cstdint>

struct lua_State;

namespace rothmel::battle {

void RegisterBattleScriptRows(lua_State* L);

// Script cells are the battle's cells minus 2; the unset coordinate passes both ways and the
// shift saturates at the 32-bit range.
std::int32_t script_cell(std::int32_t internal);
std::int32_t internal_cell(std::int32_t script);

}  // namespace rothmel::battle
