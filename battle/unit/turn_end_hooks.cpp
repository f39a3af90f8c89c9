/*
 * Defines the three hooks a turn end calls through, each built with the name it goes by and no
 * function yet.
 */
#include "battle/unit/turn_end_hooks.h"

namespace rothmel::battle::unit {

hook_t<std::optional<double>(const info::skillinf_t&, unit_t&, unit_t&, const lower_t*)> compute_hit_hook{
    "compute_hit"};
hook_t<void(act::order_list_t&, unit_t&, unit_t*, double)> present_enemy_death_hook{"present_enemy_death"};
hook_t<bool(stratum::float_point_t)> camera_shows_point_hook{"camera_shows_point"};

}  // namespace rothmel::battle::unit
