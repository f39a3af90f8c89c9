// The cockpit's first picture of the active player: its HP, MP and TP gauges with their maxima and
// the party's DP, as they stand when the player is placed.
#pragma once
#include <cstdint>

#include "presentation/interface/cockpit.h"

namespace rothmel::battle {

namespace unit {
class player_unit_t;
}

struct cockpit_gauges_t {
    Interface::drawer_values_t values;
    Interface::drawer_values_t maxima;
    std::int32_t dp = 0;
    std::int32_t max_dp = 0;
};

cockpit_gauges_t cockpit_gauges(unit::player_unit_t& player);

// Makes the cockpit's panels for the player (empty gauges without one) on the floor given.
void start_cockpit(Interface::cockpit_t& cockpit, unit::player_unit_t* player, std::int32_t floor);

}  // namespace rothmel::battle
