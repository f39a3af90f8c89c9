/*
 * Gathers the player's gauge figures into one struct and hands them to the cockpit, the DP pair
 * through its fields and the rest as arguments of make_drawers.
 */
#include "battle/cockpit_start.h"

#include "base/stored_values.h"
#include "battle/unit/player_unit.h"

namespace rothmel::battle {

// HP, MP and TP go in as the player returns them, while DP is cut to a whole number: 12.7 becomes
// 12.
cockpit_gauges_t cockpit_gauges(unit::player_unit_t& player)
{
    return {Interface::drawer_values_t{player.hp(), player.player_mp(), player.player_tp()},
            Interface::drawer_values_t{player.max_hp(), player.player_max_mp(), player.player_max_tp()},
            truncate_to_int32(player.player_dp_raw()), truncate_to_int32(player.max_dp())};
}

void start_cockpit(Interface::cockpit_t& cockpit, unit::player_unit_t* player, std::int32_t floor)
{
    // Without a player, DP and its maximum are 0, and the panels below are made for race 0 at
    // level 1.
    const cockpit_gauges_t gauges = player != nullptr ? cockpit_gauges(*player) : cockpit_gauges_t{};
    cockpit.max_dp = gauges.max_dp;
    cockpit.dp_value = gauges.dp;
    cockpit.make_drawers(player != nullptr ? player->race() : 0, player != nullptr ? player->level() : 1,
                         gauges.values, gauges.maxima, floor);
}

}  // namespace rothmel::battle
