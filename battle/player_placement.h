// The party put on the floor: the active member's unit at a cell, or in the middle of a room the
// placement engine names without moving on, and its companions behind it; and the switch of the
// active member while a battle runs.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/battle_system.h"

namespace rothmel::battle {

namespace unit {
class player_unit_t;
class valet_unit_t;
}  // namespace unit

struct set_player_result_t {
    bool ok = false;
    std::shared_ptr<unit::player_unit_t> player;
    std::vector<std::shared_ptr<unit::valet_unit_t>> valets;
};

// Places member `id` (a unit record id) at the position facing the direction (-1 or 8 and
// above: south). A missing coordinate takes the middle of the room the peeked placement engine
// names; a floor without rooms takes a placement over every walkable cell. Refused (logged)
// when no cell is found or the position lies off the grid. The active companions follow, the
// first one on the cell behind the player when that is free.
set_player_result_t set_player(system_t& system, std::int32_t id, stratum::horizontal_t position,
                               std::int32_t direction);

// The active member becomes `id`: without an active player it is placed as by set_player with
// both coordinates missing, facing south; else it takes the active player's place and facing.
// False when its unit cannot be made or placed.
bool switch_active_player(system_t& system, std::int32_t id);

// The party's active member by the rules of the set-up script: variable 0 when that member is
// in the party, else the smallest member (stored in variable 0); none for an empty party.
std::optional<std::int32_t> active_party_member();

}  // namespace rothmel::battle
