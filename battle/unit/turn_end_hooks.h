// The calls a turn end makes into parts of the battle built apart: the hit computation of the
// skill code, the turn step's presentation of a hostile unit's defeat, and the camera's view of
// a point. Unset, each answers the least it may and says so once on the log.
#pragma once
#include <cstdint>
#include <optional>

#include "battle/act/order.h"
#include "battle/battle_hooks.h"
#include "dungeon/floor_geometry.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle::unit {

class unit_t;
class lower_t;

// The damage of the skill from the attacker on the target (with the trap that strikes, if any)
// when it hits (unset: it misses).
extern hook_t<std::optional<double>(const info::skillinf_t&, unit_t&, unit_t&, const lower_t*)> compute_hit_hook;
// A hostile unit's defeat after its death animation (unset: nothing more is shown).
extern hook_t<void(act::order_list_t&, unit_t&, unit_t*, double)> present_enemy_death_hook;
// Whether the battle camera shows the point (unset, headless: it does not).
extern hook_t<bool(stratum::float_point_t)> camera_shows_point_hook;

}  // namespace rothmel::battle::unit
