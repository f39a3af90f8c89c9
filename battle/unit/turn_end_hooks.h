// The calls a turn end makes into parts of the battle built apart: the hit computation of the
// skill code, the defeats (a hostile unit's defeat shown, a dead unit's death processed, the
// player's and a companion's fall), the DP gauge's turn drain and step change, a condition put
// on quietly, and the camera's view of a point. Unset, each answers the least it may and says
// so once on the log.
#pragma once
#include <cstdint>
#include <optional>

#include "battle/act/order.h"
#include "battle/battle_hooks.h"
#include "battle/unit/unit_falls.h"
#include "dungeon/floor_geometry.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::unit {

class unit_t;
class lower_t;
class player_unit_t;
class valet_unit_t;

// The damage of the skill from the attacker on the target (with the trap that strikes, if any)
// when it hits (unset: it misses).
extern hook_t<std::optional<double>(const info::skillinf_t&, unit_t&, unit_t&, const lower_t*)> compute_hit_hook;
// A hostile unit's defeat after its death animation (unset: nothing more is shown).
extern hook_t<void(act::order_list_t&, unit_t&, unit_t*, double)> present_enemy_death_hook;
// A dead companion or enemy taken out of the battle with its rewards (unset: it only leaves the
// unit map).
extern hook_t<void(act::order_list_t&, unit_t&, unit_t*)> unit_death_hook;
// A companion's fall (unset: nothing).
extern hook_t<void(act::order_list_t&, valet_unit_t&, unit_t*)> valet_fall_hook;
// The player's fall with its cause and felling party (unset: nothing).
extern hook_t<void(act::order_list_t&, player_unit_t&, unit_t*, std::int32_t, const felling_party_t&)>
    player_fall_hook;
// The DP gauge's drain at the player's turn end: true when it showed a change (unset: none).
extern hook_t<bool(act::order_list_t&, player_unit_t&, unit_t*)> dp_turn_drain_hook;
// The DP change of the step, shown when the player acted with companions (unset: nothing).
extern hook_t<void(act::order_list_t&, player_unit_t&, unit_t*)> step_dp_change_hook;
// The condition put on the unit without presentation (unset: not put on).
extern hook_t<void(unit_t&, std::int32_t)> apply_condition_quietly_hook;
// Whether the battle camera shows the point (unset, headless: it does not).
extern hook_t<bool(stratum::float_point_t)> camera_shows_point_hook;

}  // namespace rothmel::battle::unit
