#include "battle/unit/turn_end_hooks.h"

namespace rothmel::battle::unit {

hook_t<std::optional<double>(const info::skillinf_t&, unit_t&, unit_t&, const lower_t*)> compute_hit_hook{
    "compute_hit"};
hook_t<void(act::order_list_t&, unit_t&, unit_t*, double)> present_enemy_death_hook{"present_enemy_death"};
hook_t<void(act::order_list_t&, unit_t&, unit_t*)> unit_death_hook{"process_unit_death"};
hook_t<void(act::order_list_t&, valet_unit_t&, unit_t*)> valet_fall_hook{"valet_fall"};
hook_t<void(act::order_list_t&, player_unit_t&, unit_t*, std::int32_t, const felling_party_t&)> player_fall_hook{
    "player_fall"};
hook_t<bool(act::order_list_t&, player_unit_t&, unit_t*)> dp_turn_drain_hook{"dp_turn_drain"};
hook_t<void(act::order_list_t&, player_unit_t&, unit_t*)> step_dp_change_hook{"change_dp_in_orders"};
hook_t<void(unit_t&, std::int32_t)> apply_condition_quietly_hook{"apply_condition_quietly"};
hook_t<bool(stratum::float_point_t)> camera_shows_point_hook{"camera_shows_point"};

}  // namespace rothmel::battle::unit
