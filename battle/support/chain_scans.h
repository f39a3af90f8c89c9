// Scans of the companion chain and of the unit map that the turn step and the NPCs' decisions
// share, with the cell tests they use. Chain walks follow the chain's walk rule (only the
// outermost walk erases gone companions).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "battle/battle_system.h"
#include "battle/logic/targeting/target_tests.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle {

// Two cells at most one apart on both axes (the same cell included).
bool cells_adjacent(stratum::horizontal_t a, stratum::horizontal_t b);
// The cell lies in the rectangle grown by one cell on every side.
bool cell_near_rect(stratum::horizontal_t cell, const stratum::both_edge_t& rect);

// Not switched to another record and not hidden: what another unit can perceive.
bool unit_unhidden(const unit::unit_t& unit);

// Runs the enemy's decision step on every companion, in chain order.
void for_each_chain_member(system_t& system, const std::function<void(unit::unit_t&)>& enemy_decision_step);
// The centre of every companion's area, in chain order.
void chain_centres(system_t& system, std::vector<stratum::float_point_t>& centres);
// Some unhidden companion's area overlaps the unit's area grown by `margin` on every side.
bool chain_member_near_area(system_t& system, const unit::unit_t& unit, std::int32_t margin);
// Some unhidden companion lies in the room or within the margin of the reference unit (the
// area test of the targeting code).
bool chain_member_in_area(system_t& system, const unit::unit_t& reference, std::int32_t room,
                          const logic::area_options_t& options);
// Each unhidden companion that lies there, under the index of the room its low corner is in (-1
// outside every room), in chain order.
void chain_members_by_room(system_t& system, const unit::unit_t& reference, std::int32_t room,
                           const logic::area_options_t& options, std::multimap<std::int32_t, unit_ptr>& members);
// Every companion but the unit whose area starts on the unit's own low corner.
void chain_members_sharing_cell(system_t& system, const unit::unit_t& unit, std::vector<unit_ptr>& members);
// The living companions before the unit in the chain that stand on its low corner, in chain
// order (the unit itself ends the walk).
void stacked_chain_valets(system_t& system, const unit::unit_t& unit, std::vector<unit_ptr>& stacked);
// The serials of the companions with at least 1 stored HP, in chain order.
void collect_living_valets(system_t& system, std::vector<std::int32_t>& serials);
// A companion with at least 1 stored HP; with `fit_only` also without passive 131.
bool has_living_chain_valet(system_t& system, bool fit_only);
// A living companion a summoning skill binds: one summoned, or one with passive 134.
bool summon_bound_valet(unit::unit_t& valet);
struct chain_binding_t {
    bool eligible = false;  // some living companion may be bound
    bool bound = false;     // one of them is bound to the skill
};
chain_binding_t chain_valet_binding_test(system_t& system, std::int32_t skill_id);
// A living companion is under condition 0x24000028.
bool chain_valet_blocked(system_t& system);
// The companion of the valet id fighting in the battle, if any.
unit::valet_unit_t* fighting_valet(system_t& system, std::int32_t valet_id);

using unit_test_t = std::function<bool(const unit::unit_t&)>;
// The first unit in serial order that passes the test; empty when none does.
unit_ptr find_unit_matching(const std::map<serial_t, unit_ptr>& units, const unit_test_t& test);
// The same among the units whose area overlaps the reference unit's grown by the margin (a
// negative margin counts as 0).
unit_ptr find_unit_matching_in_rect(const std::map<serial_t, unit_ptr>& units, const unit_test_t& test,
                                    const unit::unit_t& reference, std::int32_t margin);

}  // namespace rothmel::battle
