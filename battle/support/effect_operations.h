// Small operations the effect actions, the skill execution and the NPC evaluation share: the
// action order's maker, list filters over units, the field-wide passive refresh and the AI's id
// set test. Lists keep their order; a removal keeps the order of what remains.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/act/action.h"
#include "battle/battle_system.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/unit_snapshot.h"

namespace rothmel::battle {

std::shared_ptr<act::action_t> make_shared_action_order();

// Drops the fallen valets and those neither summoned by kind nor holding passive 134.
void keep_living_marked_valets(unit_list_t& valets);
// The first unit (empty entries passed over) whose area overlaps the rectangle; end when none.
unit_list_t::const_iterator first_unit_overlapping(const unit_list_t& units, const both_edge_t& rect);
// The first unit whose friendly byte lacks bit 0x04; end when none.
unit_list_t::const_iterator first_unit_without_flag4(const unit_list_t& units);
// The first k objects end up nearest first (area centres against the point); the rest in no
// given order. Objects without a centre (a missing coordinate) come after the others.
void nearest_first_partial_sort(std::vector<std::shared_ptr<unit::object_t>>& objects, std::size_t k,
                                stratum::float_point_t point);
void make_unit_snapshots(const unit_list_t& units, std::vector<std::unique_ptr<unit::unit_snapshot_t>>& out);

// Mode 0 and units that are no NPC answer true; otherwise the AI's id set is marked used and
// the answer is whether it holds the id (mode > 0) or lacks it (mode < 0).
bool ai_id_set_test(unit::unit_t& unit, std::int32_t id, std::int32_t mode);

// Before a field-wide passive change is computed: the shared passive map dropped, then for every
// unit in serial order its caches dropped and its condition display appended to the action.
void refresh_field_passives(system_t& system, act::action_t& action);

}  // namespace rothmel::battle
