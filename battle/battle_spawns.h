// Units the battle makes: NPC units from a unit record (their seeds turned by their cell, the
// level from the floor and the difficulty), companions near a unit, and the player unit that
// replaces the active one. Presentation is the caller's: nothing here touches an actor.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/battle_seeds.h"
#include "battle/battle_system.h"

namespace rothmel::battle {

// The floor's seed words turned by the cell: w0 left by (x ^ z) & 31, w1 by x & 31, w2 by z & 31,
// w3 by (x + z) & 31.
seed_words_t unit_seed_words(const seed_words_t& floor_words, stratum::horizontal_t cell);

// A new enemy unit at the request's cell, in the units and, a boss, in the boss list; none
// without a record.
std::shared_ptr<unit::npc_unit_t> spawn_npc(system_t& system, const unit_spawn_t& request);

// A new companion of the request's kind at its cell when that is free, else near its area, at
// the end of the chain; none without a record or a free cell.
std::shared_ptr<unit::valet_unit_t> spawn_companion(system_t& system, const valet_spawn_t& request);

// Whether a unit (walking) or floor object (passing by its kind) of the record fits at the cell.
bool cell_free_for(system_t& system, const info::unitinf_t& record, stratum::horizontal_t cell);

// A script's cell on the grid: two cells further in on both axes (saturated at the largest
// coordinate); a missing coordinate stays missing.
stratum::horizontal_t script_cell(stratum::horizontal_t script);

// A unit or floor object of the record id added by script near the cell (missing coordinates:
// anywhere in the rooms): a plain unit (type 0) through the spawn hook at level `a` (missing:
// the floor's), boss with bit 0 of `b` and mutant with bit 1; an object (types 3 and above)
// through the floor-object hook with `a` and `b`. Its serial; 0 for other types, without a
// record, or without a passable cell on the grid.
serial_t add_unit_by_script(system_t& system, std::int32_t id, stratum::horizontal_t cell, std::int32_t direction,
                            std::int32_t a, std::int32_t b);

// The new active player of the record id at the position facing the direction, in place of
// every other player unit; its stored HP the lower of its own and the old player's, at least 1.
// None without a record.
std::shared_ptr<unit::player_unit_t> replace_player_unit(system_t& system, std::int32_t id,
                                                         stratum::horizontal_t position, std::int32_t direction);

}  // namespace rothmel::battle
