// Kotodama: the collectable words of a unit family. Their typed ids, the two questions the
// battle asks the game's scripts (a stage's rank, which kotodama of a stage the player has
// opened), and the roll of a defeat: the family's next unopened kotodama, bosses always, others
// by the tuning chance unless their record gives none. Scripts may switch either kind off.
#pragma once
#include <cstdint>
#include <optional>

struct lua_State;

namespace rothmel::battle {

class system_t;
struct defeat_drop_state_t;

// 0x08000000 | variant (1 to 15) << 20 | the stage rounded down to ten (its low 20 bits); 0 when
// the stage or the variant is 0.
std::uint32_t make_kotodama_id(std::int32_t stage, std::int32_t variant);

// The first result of the global script function called with the integer: "BTL_GetStageRank" or
// "BTL_GetOpenedKotodama". None without a script state, on an error or without a number; the
// script's stack is left as it was.
std::optional<double> script_get_stage_rank(lua_State* state, std::int32_t stage);
std::optional<double> script_get_opened_kotodama(lua_State* state, std::int32_t stage);

// The stage's rank, at least 1 (1 when the script does not answer).
std::int32_t stage_rank(lua_State* state, std::int32_t stage);

// The kotodama a defeat of unit id `id` gives, or 0.
std::uint32_t kotodama_drop(system_t& system, const defeat_drop_state_t& switches, lua_State* state, std::int32_t id,
                            bool boss);

}  // namespace rothmel::battle
