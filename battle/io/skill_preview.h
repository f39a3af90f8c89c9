// What a skill's preview marks on the floor for the player: the reach beyond the aim, the aimed
// cells and the cells of the units it would hit, each sorted by row and then column without
// repeats. Computed with the same target enumeration as the use, changing nothing.
//
// A skill chosen from a list shows its whole reach as aimed. An item's action (a throw, a use from
// the bag) shows its reach as range and aims at one cell: of the cells it reaches that a unit it
// would hit stands on, the one nearest the player.
#pragma once
#include <vector>

#include "dungeon/floor_geometry.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle {

namespace unit {
class player_unit_t;
}

struct preview_cells_t {
    std::vector<stratum::horizontal_t> range;
    std::vector<stratum::horizontal_t> aim;
    std::vector<stratum::horizontal_t> hits;
    // Some marked cell lies more than one row south of the player, under the menus' balloon.
    bool low = false;
};

enum class preview_form_t { skill, item };

// For a skill that passes through or ignores units it cannot see (byte 0x52 bit 5, byte 0x53
// bit 3), the units the player can neither see nor perceive (out of its room and sight while it
// stands in a corridor or is blind) are set aside for the computation: they neither block nor
// are marked, and stand where they stood afterwards.
preview_cells_t preview_cells(const info::skillinf_t& skill, unit::player_unit_t& player,
                              preview_form_t form = preview_form_t::skill);

}  // namespace rothmel::battle
