// A floor filled from its record after the player is placed: enemies from the floor's enemy slots,
// traps, stops (fixed floor features, the room stops depending on the floor's enemies) and items,
// each count drawn from the record's {min, max} pairs and each pick from the drop tables of the
// difficulty, with the battle's own engines, so that the same seeds fill the floor the same way.
// Counts larger than the floor has cells for are cut to the cells.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "dungeon/floor_geometry.h"

#include "zentlib/data/xorshift.h"

namespace rothmel::info {
struct floorinf_t;
struct floor_count_pair_t;
struct unitinf_t;
}  // namespace rothmel::info

namespace rothmel::battle {

class system_t;
class race_distributer_t;

namespace unit {
class unit_t;
}

// The enemy kinds of add_initial_enemy: the first enemy a mutant, or a monster floor.
inline constexpr std::int32_t kMutantFirst = 1;
inline constexpr std::int32_t kMonsterFloor = 2;
// The count that asks for the floor record's own.
inline constexpr std::int32_t kFloorCount = static_cast<std::int32_t>(0x80000000u);

// The floor's enemy races from the slots of the current floor record (weights) and of the record
// 0x80000000 (unit ids), made on the floor's first pick with the floor's seeds.
race_distributer_t& floor_enemy_distributer(system_t& system);

// Up to `count` enemies of the floor's races placed in the rooms away from the player, in at most
// 5 + 1.5 x count attempts. True when one was placed.
bool add_initial_enemy(system_t& system, std::int32_t kind, std::int32_t count);

// Up to `count` enemies of the floor's races arriving in the rooms away from the player, each only
// while the floor's living hostile units (those that count) stay below the room count x tuning 95;
// how many came.
std::int32_t spawn_reinforcements(system_t& system, std::int32_t count);
// `count` wandering enemies of the floor's races: near the position, each on the free cell nearest
// it where its shape passes for the movement kind (on the floor's walkable cells when none is
// free), or in the rooms away from the player when a coordinate is missing; nothing for a position
// off the grid. The units that came. The caller has decided that the floor wants them, so no
// population cap applies.
std::vector<std::shared_ptr<unit::unit_t>> spawn_wanderers(system_t& system, stratum::horizontal_t position,
                                                           std::int32_t movement_kind, std::int32_t count);

// The floor's traps: the record's count (the larger bound with use_max), picked by weight.
bool add_initial_traps(system_t& system, bool use_max, bool exclude_special);
// `count` traps picked by weight among the floor's trap candidates (filtered: only those marked
// for it), placed in the rooms; how many were placed.
std::int32_t place_traps(system_t& system, std::int32_t count, bool exclude_special, bool filtered);

// A floor object of the record on one of the cells (which leaves the list), logged as `what`;
// false when no cell takes it.
bool lay_object(system_t& system, const info::unitinf_t& record, std::vector<std::int32_t>& cells, const char* what);

// The stops of the room pass, then of the corridor pass; true when one was placed.
bool add_initial_stops(system_t& system);
// Whether a stop id is switched off (switch bits: 1011, 1013, 1014, 1015, 1016 from bit 0 up).
bool stop_excluded(std::uint32_t switches, std::int32_t id);

// The floor's items: per category counts cut to the total, then picks by weight of each category.
bool add_initial_items(system_t& system, bool use_max);
// An item record id of the floor's item candidates picked by weight (a breaking object's drop);
// 0 when the floor has none.
std::int32_t floor_item_pick(system_t& system);
// The category 1 to 12 the item counts of a floor record name for an item record; 0 for others.
std::int32_t item_category(std::int32_t unit_type);

// A count from a floor record's {min, max} pair: min, or uniform in [min, max] when min < max.
std::int32_t draw_count(Xorshift::xorshift_t<64>& engine, info::floor_count_pair_t pair);

}  // namespace rothmel::battle
